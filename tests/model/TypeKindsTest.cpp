/*
 * Compares the library's own kind tests, As and AsAttribute, with dynamic_cast as the reference.
 * One test gathers type objects of many classes, adds their clones and some sliced copies, and
 * asks each of them for seven kinds. The other does the same for properties, where the question is
 * only whether one is an attribute property. The small client classes stand for subclasses defined
 * outside the library.
 */
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Relation.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

// Classes that a client derives from the library's kinds, which the library never saw.
struct ClientTemplate : Template
{
    ClientTemplate() : Template("ClientTemplate", 1) {}
};

struct ClientCustomType : CustomType
{
    ClientCustomType() : CustomType("ClientCustomType", 4) {}
};

struct ClientAttribute : AttributeProperty
{
    ClientAttribute() : AttributeProperty("clientAttribute", 1) {}
};

// Derives from Property directly, not from AttributeProperty. The overrides only let the class be
// instantiated; the test itself calls none of them.
struct ClientProperty : Property
{
    ClientProperty() : Property("clientProperty", 1) {}
    Property* Clone() const override { return new ClientProperty; }
    int GetBinaryAlignmentSize(std::int64_t) const override { return 0; }
    bool IsBinaryCompatible(const Property*) const override { return false; }
    std::size_t GetSize() const override { return 0; }
    IAttributeInstance* NewInstance(IInstance*) override { return nullptr; }
};

template <class Kind>
void ExpectSameAsDynamicCast(const Type& type, const char* kind)
{
    // The pointers are compared, not just whether they are null, so a hit with a wrongly adjusted
    // address fails as well.
    EXPECT_EQ(As<Kind>(&type), dynamic_cast<const Kind*>(&type)) << type.GetName() << " as " << kind;
}

void ExpectKindsAgree(const Type& type)
{
    ExpectSameAsDynamicCast<Alias>(type, "Alias");
    ExpectSameAsDynamicCast<ArrayType>(type, "ArrayType");
    ExpectSameAsDynamicCast<ReferenceType>(type, "ReferenceType");
    ExpectSameAsDynamicCast<CustomType>(type, "CustomType");
    ExpectSameAsDynamicCast<Template>(type, "Template");
    ExpectSameAsDynamicCast<Function>(type, "Function");
    ExpectSameAsDynamicCast<UnknownType>(type, "UnknownType");
}

// The cheap answer to "what kind is this type" must be the one of `dynamic_cast` for every kind of the
// library, a client's classes derived from them, clones, and a copy that is of a more general class than
// its source.
TEST(TypeKinds, AgreeWithTheClassHierarchy)
{
    // Declared before the vector, so it is destroyed after the types that refer to its INT32.
    TemplateManager manager;
    Type* number = manager.GetType("INT32");
    ASSERT_NE(number, nullptr);
    std::vector<std::unique_ptr<Type>> types;
    types.push_back(std::make_unique<Alias>("Alias", number, 1));
    types.push_back(std::make_unique<Enumeration>("Enumeration", number, 1));
    types.push_back(std::make_unique<ArrayType>("INT32[2]", number, 2));
    types.push_back(std::make_unique<ReferenceType>("INT32*", number));
    types.push_back(std::make_unique<CustomType>("Custom", 1));
    types.push_back(std::make_unique<Template>("Template", 1));
    types.push_back(std::make_unique<Function>("Function"));
    types.push_back(std::make_unique<Relation>("Relation"));
    types.push_back(std::make_unique<UnknownType>("Unknown"));
    types.push_back(std::make_unique<ClientTemplate>());
    types.push_back(std::make_unique<ClientCustomType>());
    // The count is taken before the loop because each push_back makes the vector longer. With
    // types.size() as the bound, clones would be cloned in turn and the loop would not end. The 11
    // originals stay at 0 to 10 and their clones take 11 to 21.
    const std::size_t made = types.size();
    for (std::size_t i = 0; i < made; ++i)
        types.push_back(std::unique_ptr<Type>(types[i]->Clone()));
    // Copying through a base reference slices the source: index 6 is a Function, but the new
    // object is a plain Template. A kind stored in the object must therefore come from the class
    // being constructed and not from the source. The indices here and below depend on the order of
    // the push_back calls above.
    types.push_back(std::make_unique<Template>(static_cast<const Template&>(*types[6]))); // of a function
    types.push_back(std::make_unique<Template>(static_cast<const Template&>(*types[8]))); // of a placeholder
    types.push_back(std::make_unique<Alias>(static_cast<const Alias&>(*types[1])));       // of an enumeration
    types.push_back(
        std::make_unique<CustomType>(static_cast<const CustomType&>(*types[10]))); // of a client's

    // The built-in number and the root are checked in place; in the vector they would be deleted
    // by its unique_ptr elements.
    ExpectKindsAgree(*number);
    ExpectKindsAgree(*manager.GetRoot());
    for (const auto& type : types)
        ExpectKindsAgree(*type);
}

TEST(TypeKinds, AttributePropertiesAreKnownWhateverTheirClass)
{
    AttributeProperty attribute("attribute", 1);
    PropertyOverride override("override", 1);
    ClientAttribute client;
    // The expected answer for this one is null, while the client's attribute class must be
    // recognised.
    ClientProperty other;
    for (Property* property : std::initializer_list<Property*>{&attribute, &override, &client, &other})
        EXPECT_EQ(AsAttribute(property), dynamic_cast<AttributeProperty*>(property)) << property->GetName();
    // The cast gives the null pointer a property type; the answer must be null, without reading
    // through it.
    EXPECT_EQ(AsAttribute(static_cast<Property*>(nullptr)), nullptr);
}

} // namespace
} // namespace QuorAssets2009
