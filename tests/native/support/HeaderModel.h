/*
 * Builds types in code and registers them, each filed under a template file name or none, so that
 * tests get a model without reading template files. The builders take pointers to types that
 * already exist, so a model is put together from its parts upward, starting with types fetched by
 * name. Arrays and references are looked up first and made once, while the other builders create a
 * new type at each call. A refused registration is reported as a gtest failure, but the builder
 * still returns its pointer and the test runs on.
 */
#pragma once

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009::Testing
{

/// An enumeration item: a named value, which the item owns.
class TestItem : public IAsset
{
public:
    TestItem(const char* name, IValue* value) : mName(name), mValue(value) {}
    TestItem* Clone() const override
    {
        // The copy gets its own clone of the value, since two items owning one value would delete
        // it twice. An item without a value gives a copy without one.
        return new TestItem(mName.c_str(), mValue ? mValue->Clone() : nullptr);
    }
    const IValue* Resolve(const PropertyPath&) const override { return mValue.get(); }
    IValue* Resolve(const PropertyPath&) override { return mValue.get(); }
    bool operator<(const char* name) const override { return mName < name; }
    bool operator>(const char* name) const override { return mName > name; }
    const char* GetName() const override { return mName.c_str(); }
    bool SetName(const char* name) override { return mName = name, true; }
    IValue* GetValue() const override { return mValue.get(); }
    // Takes ownership of `value` and deletes the one held before, so pointers got earlier from
    // GetValue or Resolve no longer hold.
    void SetValue(IValue* value) override { mValue.reset(value); }
    bool Visit(IValueVisitor*) override { return true; }

private:
    std::string mName;
    std::unique_ptr<IValue> mValue;
};

/// A registry whose types are built in code, each filed under a template file.
class HeaderModel
{
    // Declared before the registry, whose enumerations list them until it goes.
    std::vector<std::unique_ptr<TestItem>> mItems;

public:
    TemplateManager registry;

    Type* Get(const char* name) { return registry.GetType(name); }

    /// A registered template of `file` with the given properties, declared in order.
    Template* Record(const char* name, const char* file,
                     std::initializer_list<std::pair<const char*, Type*>> members,
                     std::initializer_list<Template*> parents = {})
    {
        auto* record = new Template(name, 1);
        for (Template* parent : parents)
            record->AddParent(parent);
        for (const auto& [member, type] : members)
        {
            auto* property = new AttributeProperty(member, 1);
            property->SetType(type);
            EXPECT_TRUE(record->AddProperty(property, -1));
        }
        record->SetFileName(file);
        EXPECT_TRUE(registry.AddTemplate(record));
        return record;
    }

    /// Files `record`, built by the caller (a function or a relation), under `file` and registers it.
    Template* Register(Template* record, const char* file)
    {
        record->SetFileName(file);
        EXPECT_TRUE(registry.AddTemplate(record));
        return record;
    }

    /// A registered type of no file (arrays, references) or of `file` (aliases).
    template <class T>
    T* Add(T* type, const char* file = "")
    {
        // Returns the concrete type passed in, so that callers can go on using the members of an
        // alias, array or reference without a cast.
        type->SetFileName(file);
        EXPECT_TRUE(registry.AddType(type));
        return type;
    }

    // The array of `dimension` elements of `content`, made at the first request and shared
    // afterwards. The dimension is appended to the content's name, so for content named N, 3 gives
    // N[3], and an array of 2 of those is N[3][2], with the outer dimension last, the reverse of
    // C++.
    ArrayType* Array(Type* content, std::size_t dimension)
    {
        std::string name = content->GetName();
        name += '[';
        name += std::to_string(dimension);
        name += ']';
        const std::string key = Qualified(content->GetPackageName(), name);
        if (auto* known = dynamic_cast<ArrayType*>(registry.GetType(key.c_str())))
            return known;
        auto* array = new ArrayType(name.c_str(), content, dimension);
        // Set before Add, so that the array is registered with the package that the lookup above
        // searches under.
        array->SetPackageName(content->GetPackageName());
        return Add(array);
    }

    // The reference to `target`, shared like the arrays: a target T in package p is looked up as
    // p.T*.
    ReferenceType* Reference(Type* target)
    {
        const std::string name = std::string(target->GetName()) + "*";
        if (auto* known = dynamic_cast<ReferenceType*>(
                registry.GetType(Qualified(target->GetPackageName(), name).c_str())))
            return known;
        auto* reference = new ReferenceType(name.c_str(), target);
        reference->SetPackageName(target->GetPackageName());
        return Add(reference);
    }

    /// An enumeration of `file` whose items get the values 0, 1, ... in the order given.
    Enumeration* Enum(const char* name, const char* file, Type* base,
                      std::initializer_list<const char*> items)
    {
        auto* enumeration = new Enumeration(name, base, 1);
        int value = 0;
        for (const char* item : items)
        {
            IValue* itemValue = base->NewValue();
            // Item names carry the enumeration's name, so item A of Mode is called Mode.A. The
            // item owns the value from here on, and itemValue stays usable below because the item
            // lives as long as mItems.
            mItems.push_back(std::make_unique<TestItem>((std::string(name) + "." + item).c_str(), itemValue));
            SetNumber(itemValue, value++);
            // The enumeration gets a plain pointer. It stays good when mItems grows, because only
            // the owning pointers move, not the items.
            enumeration->AddItem(mItems.back().get());
        }
        enumeration->SetFileName(file);
        EXPECT_TRUE(registry.AddEnumeration(enumeration));
        return enumeration;
    }

    static std::string Qualified(const std::string& package, const std::string& name)
    {
        // Without a package there is no leading dot: an empty package and T give T, while p and T
        // give p.T.
        return package.empty() ? name : package + "." + name;
    }

    // Stores `number` through whichever numeric interface the value has, converted to that type,
    // so 300 in an unsigned 8-bit value becomes 44. A null value, or one with no numeric
    // interface, is left alone without a failure.
    static void SetNumber(IValue* value, long long number)
    {
#define QUOR_ASSETS_SET_NUMBER(T)                                                                            \
    if (auto* numeric = dynamic_cast<INumericValue<T>*>(value))                                              \
        numeric->SetValue(static_cast<T>(number));
        QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_SET_NUMBER)
#undef QUOR_ASSETS_SET_NUMBER
    }
};

} // namespace QuorAssets2009::Testing
