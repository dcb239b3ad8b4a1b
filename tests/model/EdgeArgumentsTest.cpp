// What a new user may hand the public interface by mistake: null pointers, indices past the end, objects
// of another registry, objects that have an owner already, an object given to itself, the same call twice.
// Each is refused or answers nothing, and nothing is freed twice or lost; the sanitizers judge the rest.

#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace QuorAssets2009
{
namespace
{

/// A registry with a template that has a property, a view, a binding set, a level of detail, an
/// enumeration with an item and an asset; and a second registry.
struct Model
{
    Model()
    {
        // The messages are attached before anything is added, so that whatever the setup reports
        // already goes to this manager.
        mRegistry.SetErrorManager(&mMessages);
        mMessages.SetVerbose(false);
        mTemplate = mRegistry.CreateTemplate("T");
        mProperty = new AttributeProperty("x", 1);
        mProperty->SetType(mRegistry.GetType("INT32"));
        // A negative index appends. The template takes over the property, which is why the raw
        // pointer kept in the model is never deleted here.
        mTemplate->AddProperty(mProperty, -1);
        mView = new View("V", mTemplate);
        mView->AddViewItemAt(new ViewProperty("x", mProperty), -1);
        mRegistry.AddView(mView);
        mSet = new BindingSet("S", mTemplate);
        mBinding = new Binding(mProperty);
        mSet->AddBinding(mBinding);
        mRegistry.AddBindingSet(mSet);
        mLOD = new LOD("near");
        mRegistry.AddLOD(mLOD);
        mEnumeration = new Enumeration("E", mRegistry.GetType("INT32"), 4);
        mRegistry.AddEnumeration(mEnumeration);
        // Unlike the objects handed to the registry, an enumeration item remains its creator's, so
        // the model holds it in a unique_ptr.
        mItem.reset(mEnumeration->CreateItem("e"));
        // The asset's value is a record of T, which lets the path "x" resolve through the asset
        // until that value is taken away.
        mAsset = new Asset("a.b", mTemplate->NewValue());
        mRegistry.GetAssetManager()->AddAsset(mAsset);
        // The same name as in the first registry, on purpose: a registry that looked only at names
        // would mistake one template for the other.
        mOtherTemplate = mOther.CreateTemplate("T");
    }

    // Members are destroyed in reverse order. The messages therefore outlive the registry that
    // points at them, and the item goes while the enumeration that lists it still exists. Keep
    // this order when adding members.
    ErrorManager mMessages;
    TemplateManager mRegistry;
    TemplateManager mOther;
    Template* mTemplate;
    AttributeProperty* mProperty;
    View* mView;
    BindingSet* mSet;
    Binding* mBinding;
    LOD* mLOD;
    Enumeration* mEnumeration;
    std::unique_ptr<Asset> mItem;
    Asset* mAsset;
    Template* mOtherTemplate;
};

/// `object = object`, written so that no compiler warns about it.
template <class T>
void AssignToItself(T& object)
{
    // The second reference names the same object, so the assignment operator receives its own
    // address as the source.
    T& same = object;
    object = same;
}

// One scenario: the name labels its failures, and the function runs against a model made for it
// alone.
struct Case
{
    const char* mName;
    std::function<void(Model&)> mRun;
};

void RunAll(std::initializer_list<Case> cases)
{
    for (const Case& kase : cases)
    {
        SCOPED_TRACE(kase.mName);
        // A new model for each case keeps changes from leaking into the next one, and its
        // destruction at the end of the loop body runs the teardown after each misuse. A failed
        // ASSERT leaves only the lambda, so later cases still run.
        Model model;
        kase.mRun(model);
    }
}

TEST(EdgeArguments, NullPointersAreRefusedOrFindNothing)
{
    RunAll({
        {"registry additions and removals",
         [](Model& m) {
             // Each refusal is checked on a registry that has contents, so a null must neither
             // match an existing entry nor be stored as one.
             EXPECT_FALSE(m.mRegistry.AddTemplate(nullptr));
             EXPECT_FALSE(m.mRegistry.AddEnumeration(nullptr));
             EXPECT_FALSE(m.mRegistry.AddType(nullptr));
             EXPECT_FALSE(m.mRegistry.AddLOD(nullptr));
             EXPECT_FALSE(m.mRegistry.AddView(nullptr));
             EXPECT_FALSE(m.mRegistry.AddBindingSet(nullptr));
             EXPECT_FALSE(m.mRegistry.RemoveTemplate(nullptr));
             EXPECT_FALSE(m.mRegistry.RemoveEnumeration(nullptr));
             EXPECT_FALSE(m.mRegistry.RemoveType(nullptr));
             EXPECT_FALSE(m.mRegistry.RemoveLOD(nullptr));
             EXPECT_FALSE(m.mRegistry.RemoveView(nullptr));
             EXPECT_FALSE(m.mRegistry.RemoveBindingSet(nullptr));
             m.mRegistry.UpdateContainer(nullptr);
             EXPECT_FALSE(m.mRegistry.UsesType(nullptr, nullptr));
         }},
        {"registry lookups by name",
         [](Model& m) {
             EXPECT_EQ(m.mRegistry.GetType(nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.GetEnumeration(nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.GetLOD(nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.GetTemplate(nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.GetTemplateVersion(nullptr, 1), nullptr);
             EXPECT_EQ(m.mRegistry.CreateTemplate(nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.CreateTemplateVersion(nullptr, 2), nullptr);
             EXPECT_EQ(m.mRegistry.GetProperty(nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.ResolveLoadedType(nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.ResolveType(nullptr, nullptr), nullptr);
             EXPECT_EQ(m.mRegistry.GetRefenceTypeof(nullptr), nullptr);
             // A discarded result, here and below, means that only returning normally is required;
             // the answer itself is left open.
             static_cast<void>(m.mRegistry.GetTypesByFileName(nullptr, nullptr, false));
         }},
        {"registry versions and their parents and properties",
         [](Model& m) {
             EXPECT_EQ(m.mRegistry.AddTemplateParent(nullptr, 1, m.mTemplate), nullptr);
             const Template* version = m.mRegistry.AddTemplateParent("T", 1, nullptr);
             // Either answer is accepted, null or the version concerned. What is fixed is the
             // parent count below, which stays at the one parent that T has without any being
             // added.
             EXPECT_TRUE(version == nullptr || version == m.mTemplate);
             EXPECT_EQ(m.mTemplate->GetParentCount(), 1u);
             // The refused call must not take ownership, so the property stays in the unique_ptr
             // and is freed here exactly once.
             auto property = std::make_unique<AttributeProperty>("y", 1);
             EXPECT_EQ(m.mRegistry.AddTemplateProperty(nullptr, property.get()), nullptr);
             version = m.mRegistry.AddTemplateProperty("T", nullptr);
             EXPECT_TRUE(version == nullptr || version == m.mTemplate);
             version = m.mRegistry.RemoveTemplateProperty("T", nullptr);
             EXPECT_TRUE(version == nullptr || version == m.mTemplate);
             EXPECT_EQ(m.mRegistry.RemoveTemplateProperty(nullptr, m.mProperty), nullptr);
             EXPECT_EQ(m.mTemplate->GetPropertyCount(), 1u);
         }},
        {"registry annotations",
         [](Model& m) {
             Vector<View*> views;
             Vector<BindingSet*> sets;
             EXPECT_EQ(m.mRegistry.GetView(nullptr, "V", true), nullptr);
             EXPECT_EQ(m.mRegistry.GetView(m.mTemplate, nullptr, true), nullptr);
             EXPECT_EQ(m.mRegistry.GetViewAt(nullptr, 0), nullptr);
             EXPECT_EQ(m.mRegistry.GetViewCount(nullptr), 0u);
             EXPECT_EQ(m.mRegistry.GetViews(nullptr, views, true), 0u);
             EXPECT_EQ(m.mRegistry.GetBindingSet(nullptr, "S", true), nullptr);
             EXPECT_EQ(m.mRegistry.GetBindingSet(m.mTemplate, nullptr, true), nullptr);
             EXPECT_EQ(m.mRegistry.GetBindingSetAt(nullptr, 0), nullptr);
             EXPECT_EQ(m.mRegistry.GetBindingSetCount(nullptr), 0u);
             EXPECT_EQ(m.mRegistry.GetBindingSets(nullptr, sets, true), 0u);
         }},
        {"registry files and search paths",
         [](Model& m) {
             EXPECT_FALSE(m.mRegistry.LoadTemplateFile(nullptr));
             EXPECT_FALSE(m.mRegistry.LoadTemplate(nullptr, nullptr));
             static_cast<void>(m.mRegistry.LoadPackage(nullptr));
             EXPECT_FALSE(m.mRegistry.UnloadTemplateFile(nullptr, true));
             EXPECT_FALSE(m.mRegistry.SaveTemplateFile(nullptr, nullptr));
             m.mRegistry.MarkTemplateFileAsLoaded(nullptr);
             m.mRegistry.MarkTemplateFileAsUnloaded(nullptr);
             static_cast<void>(m.mRegistry.AddSearchPath(nullptr, false));
             static_cast<void>(m.mRegistry.RemoveSearchPath(nullptr, false));
             Vector<String> files;
             EXPECT_EQ(m.mRegistry.EnumerateFilesInPackage(nullptr, files, nullptr), 0u);
         }},
        {"templates",
         [](Model& m) {
             Template& t = *m.mTemplate;
             EXPECT_FALSE(t.AddParent(nullptr));
             EXPECT_FALSE(t.RemoveParent(nullptr));
             EXPECT_EQ(t.GetParent(nullptr), nullptr);
             EXPECT_EQ(t.GetChild(nullptr), nullptr);
             EXPECT_FALSE(t.IsChildOf(nullptr));
             EXPECT_FALSE(t.IsDescendantOf(nullptr));
             EXPECT_FALSE(t.AddProperty(nullptr, 0));
             EXPECT_FALSE(t.RemoveProperty(nullptr));
             EXPECT_EQ(t.GetProperty(nullptr, true), nullptr);
             EXPECT_FALSE(t.IsA(nullptr));
             EXPECT_FALSE(t.IsBinaryCompatible(nullptr));
             EXPECT_FALSE(t.UsesType(nullptr, nullptr));
             // This index is signed, unlike those of most lists here, so a negative one has to be
             // caught as well.
             EXPECT_EQ(t.GetChildAt(-1), nullptr);
             EXPECT_EQ(t.GetParentCount(), 1u);
         }},
        {"types and properties",
         [](Model& m) {
             Alias alias("A", m.mRegistry.GetType("INT32"), 1);
             alias.SetBaseType(nullptr);
             ArrayType array("A[2]", nullptr, 2);
             array.SetContentType(nullptr);
             ReferenceType reference("A*", nullptr);
             reference.SetReferencedType(nullptr);
             Function function("F");
             function.SetInputType(nullptr);
             function.SetOutputType(nullptr);
             for (Type* type : std::initializer_list<Type*>{&alias, &array, &reference, &function})
             {
                 // NewValue may answer null for a type with nothing to build on. Deleting null
                 // does nothing, and deleting a real value keeps the test from leaking it.
                 delete type->NewValue();
                 static_cast<void>(type->GetValueSize());
                 static_cast<void>(type->GetAlignment());
                 EXPECT_FALSE(type->SetName(nullptr));
                 type->SetFileName(nullptr);
                 type->SetPackageName(nullptr);
             }
             EXPECT_FALSE(Type::IsValidTypeName(nullptr));
             EXPECT_FALSE(Type::IsValidPackageName(nullptr));
             EXPECT_FALSE(m.mProperty->SetName(nullptr));
             // Null is a valid type for a property, unlike a null name. The record made next must
             // therefore cope with a property that has no type.
             EXPECT_TRUE(m.mProperty->SetType(nullptr));
             const std::unique_ptr<IValue> record(m.mTemplate->NewValue());
             EXPECT_NE(record, nullptr);
         }},
        {"annotations",
         [](Model& m) {
             // The call returns nothing, so the unchanged count is the only sign of the refusal.
             m.mView->AddViewItemAt(nullptr, 0);
             EXPECT_EQ(m.mView->GetViewItemCount(), 1u);
             m.mView->SetTemplate(nullptr);
             // Null does not detach an annotation: both the view and the binding set keep the
             // template they had.
             EXPECT_EQ(m.mView->GetTemplate(), m.mTemplate);
             m.mSet->SetTemplate(nullptr);
             EXPECT_EQ(m.mSet->GetTemplate(), m.mTemplate);
             EXPECT_FALSE(m.mSet->AddBinding(nullptr));
             Vector<Property*> found;
             EXPECT_FALSE(m.mSet->FindProperties(nullptr, found));
             EXPECT_FALSE(m.mBinding->SetCondition(nullptr));
             EXPECT_FALSE(m.mBinding->TestCondition(nullptr));
             m.mBinding->SetProperty(nullptr);
             // A null property is allowed at construction and is reported back as null.
             ViewProperty shows("none", nullptr);
             EXPECT_EQ(shows.GetProperty(), nullptr);
         }},
        {"enumerations and assets",
         [](Model& m) {
             EXPECT_FALSE(m.mEnumeration->AddItem(nullptr));
             EXPECT_FALSE(m.mEnumeration->RemoveItem(nullptr));
             EXPECT_EQ(m.mEnumeration->GetItem(nullptr), nullptr);
             // This may give null or a real item. In either case the result is the caller's, and
             // the deletion covers both.
             delete m.mEnumeration->CreateItem(nullptr);
             AssetManager& assets = *m.mRegistry.GetAssetManager();
             EXPECT_FALSE(assets.AddAsset(nullptr));
             EXPECT_FALSE(assets.RemoveAsset(nullptr));
             EXPECT_EQ(assets.GetAsset(nullptr), nullptr);
             EXPECT_FALSE(assets.LoadFile(nullptr));
             static_cast<void>(assets.AddSearchPath(nullptr));
             static_cast<void>(assets.RemoveSearchPath(nullptr));
             EXPECT_EQ(assets.ResolveValue(PropertyPath("")), nullptr);
             EXPECT_FALSE(m.mAsset->SetName(nullptr));
             // The pointer has to be fetched first: SetValue does not free the old value, and
             // afterwards the asset no longer leads to it. The caller then deletes it.
             IValue* value = m.mAsset->GetValue();
             m.mAsset->SetValue(nullptr);
             delete value;
             EXPECT_EQ(m.mAsset->Resolve(PropertyPath("x")), nullptr);
         }},
        {"visitors, generators and images",
         [](Model& m) {
             // One call lacks the type to replace and the other its replacement; both need only
             // return without harm.
             SubstituteTypeVisitor(nullptr, m.mTemplate).Substitute();
             SubstituteTypeVisitor(m.mOtherTemplate, nullptr).Substitute();
             EXPECT_FALSE(m.mRegistry.VisitTypes(nullptr));
             std::ostringstream out;
             TypesCPPWriter writer(&m.mRegistry);
             // The types of no file are written for a null name; without a stream, nothing is.
             EXPECT_TRUE(writer.Write(nullptr, &out, ""));
             EXPECT_FALSE(writer.Write(nullptr, nullptr, ""));
             EXPECT_FALSE(TypesCPPWriter(nullptr).Write("missing.template", &out, ""));
             const char image[64] = {};
             EXPECT_FALSE(ValueBinaryReader().Read(nullptr, image, nullptr));
             // The two directions fail differently: the reader answers false, while the writer
             // throws.
             EXPECT_THROW(ValueBinaryWriter().Write(nullptr, 0), BinaryWriterException);
         }},
    });
}

TEST(EdgeArguments, IndicesPastTheEndGiveNullAndChangeNothing)
{
    RunAll({
        {"lists of the registry",
         [](Model& m) {
             // 1000 is an ordinary index past the end. The other is the largest std::size_t, to
             // which adding 1 gives 0, so a bounds check that adds to the index before comparing
             // would let it through.
             for (const std::size_t past : {std::size_t{1000}, static_cast<std::size_t>(-1)})
             {
                 EXPECT_EQ(m.mRegistry.GetTypeAt(past), nullptr);
                 EXPECT_EQ(m.mRegistry.GetTemplateAt(past), nullptr);
                 EXPECT_EQ(m.mRegistry.GetEnumerationAt(past), nullptr);
                 EXPECT_EQ(m.mRegistry.GetLODAt(past), nullptr);
                 EXPECT_EQ(m.mRegistry.GetSearchPathAt(past), nullptr);
                 EXPECT_EQ(m.mRegistry.GetViewAt(m.mTemplate, past), nullptr);
                 EXPECT_EQ(m.mRegistry.GetBindingSetAt(m.mTemplate, past), nullptr);
                 EXPECT_EQ(m.mRegistry.GetAssetManager()->GetSearchPathAt(past), nullptr);
                 EXPECT_EQ(m.mMessages.GetErrorItemAt(past), nullptr);
             }
         }},
        {"lists of the model",
         [](Model& m) {
             for (const std::size_t past : {std::size_t{1000}, static_cast<std::size_t>(-1)})
             {
                 EXPECT_EQ(m.mTemplate->GetParentAt(past), nullptr);
                 EXPECT_EQ(m.mTemplate->GetPropertyAt(past, true), nullptr);
                 EXPECT_EQ(m.mTemplate->GetPropertyAt(past, false), nullptr);
                 EXPECT_EQ(m.mEnumeration->GetItemAt(past), nullptr);
                 EXPECT_EQ(m.mView->GetViewItemAt(past), nullptr);
                 EXPECT_EQ(m.mSet->GetBindingAt(past), nullptr);
                 // Removal past the end has to answer false as well; the binding count at the end
                 // of the case confirms that nothing was taken out.
                 EXPECT_FALSE(m.mSet->RemoveBindingAt(past));
             }
             EXPECT_EQ(m.mTemplate->GetChildAt(INT_MAX), nullptr);
             EXPECT_EQ(m.mTemplate->GetChildAt(INT_MIN), nullptr);
             // The view holds one item, so 1 is the first index past the end. No negative index
             // may be read as the last item, and INT_MIN also catches code that negates the index.
             for (const int index : {-1, -1000, 1, 1000, INT_MAX, INT_MIN})
                 m.mView->RemoveViewItemAt(index);
             EXPECT_EQ(m.mView->GetViewItemCount(), 1u);
             EXPECT_EQ(m.mSet->GetBindingCount(), 1u);
         }},
        {"items added past the end are appended",
         [](Model& m) {
             // The view starts with x. Adding at INT_MAX gives x, last; at 0 gives first, x, last;
             // and at INT_MIN gives first, x, last, appended. Both extremes append, so the four
             // items end with "appended" at index 3.
             m.mView->AddViewItemAt(new Group("last"), INT_MAX);
             m.mView->AddViewItemAt(new Group("first"), 0);
             m.mView->AddViewItemAt(new Group("appended"), INT_MIN);
             ASSERT_EQ(m.mView->GetViewItemCount(), 4u);
             EXPECT_STREQ(m.mView->GetViewItemAt(0)->GetName(), "first");
             EXPECT_STREQ(m.mView->GetViewItemAt(3)->GetName(), "appended");
             auto* property = new AttributeProperty("y", 1);
             ASSERT_TRUE(m.mTemplate->AddProperty(property, INT_MAX));
             // The template already holds x at index 0, so an appended property must land at index
             // 1.
             EXPECT_EQ(m.mTemplate->GetPropertyAt(1, false), property);
         }},
    });
}

TEST(EdgeArguments, ObjectsOfAnotherRegistryOrWithAnOwnerAreRefused)
{
    RunAll({
        {"removed by a registry that does not hold them",
         [](Model& m) {
             // The other registry has a template T of its own. Removal must compare the objects
             // and not their names, or it would drop its own T here; the lookups below check that
             // both are still in place.
             EXPECT_FALSE(m.mOther.RemoveTemplate(m.mTemplate));
             EXPECT_FALSE(m.mOther.RemoveEnumeration(m.mEnumeration));
             EXPECT_FALSE(m.mOther.RemoveType(m.mRegistry.GetType("INT32")));
             EXPECT_FALSE(m.mOther.RemoveLOD(m.mLOD));
             EXPECT_FALSE(m.mOther.RemoveView(m.mView));
             EXPECT_FALSE(m.mOther.RemoveBindingSet(m.mSet));
             // Updating a foreign template must not move it into this registry or replace the T
             // already there.
             m.mOther.UpdateContainer(m.mTemplate);
             EXPECT_EQ(m.mRegistry.GetTemplate("T"), m.mTemplate);
             EXPECT_EQ(m.mOther.GetTemplate("T"), m.mOtherTemplate);
             EXPECT_FALSE(m.mOther.GetAssetManager()->RemoveAsset(m.mAsset));
         }},
        {"added to a second registry",
         [](Model& m) {
             // A registry frees what it holds, so accepting an object that already has a holder
             // would leave two owners for it and free it twice at teardown.
             EXPECT_FALSE(m.mOther.AddTemplate(m.mTemplate));
             EXPECT_FALSE(m.mOther.AddEnumeration(m.mEnumeration));
             EXPECT_FALSE(m.mOther.AddType(m.mRegistry.GetType("INT32")));
             EXPECT_FALSE(m.mOther.AddLOD(m.mLOD));
             EXPECT_FALSE(m.mOther.AddView(m.mView));
             EXPECT_FALSE(m.mOther.AddBindingSet(m.mSet));
             EXPECT_FALSE(m.mOther.GetAssetManager()->AddAsset(m.mAsset));
         }},
        {"added twice, or a part that has an owner",
         [](Model& m) {
             EXPECT_FALSE(m.mRegistry.AddTemplate(m.mTemplate));
             EXPECT_FALSE(m.mRegistry.AddEnumeration(m.mEnumeration));
             EXPECT_FALSE(m.mRegistry.AddLOD(m.mLOD));
             EXPECT_FALSE(m.mRegistry.AddView(m.mView));
             EXPECT_FALSE(m.mRegistry.AddBindingSet(m.mSet));
             EXPECT_FALSE(m.mRegistry.GetAssetManager()->AddAsset(m.mAsset));
             EXPECT_FALSE(m.mTemplate->AddProperty(m.mProperty, -1));
             EXPECT_FALSE(m.mSet->AddBinding(m.mBinding));
             // The second set must refuse the binding because the first one owns it. Both sets
             // describe the same template, so the template cannot be the reason for the refusal.
             BindingSet other("other", m.mTemplate);
             EXPECT_FALSE(other.AddBinding(m.mBinding));
             Group group("group");
             // The group is offered an item that the view owns, and then the view itself, which
             // the registry owns. Neither call returns anything, so the counts show that the group
             // stayed empty and the view lost nothing.
             group.AddViewItemAt(m.mView->GetViewItemAt(0), -1);
             group.AddViewItemAt(m.mView, -1);
             EXPECT_EQ(group.GetViewItemCount(), 0u);
             EXPECT_EQ(m.mView->GetViewItemCount(), 1u);
         }},
        {"an object given to itself",
         [](Model& m) {
             EXPECT_FALSE(m.mTemplate->AddParent(m.mTemplate));
             // The registry answers with the version concerned even though no parent is added, so
             // a result that is not null does not prove a change. The descent check below does.
             EXPECT_EQ(m.mRegistry.AddTemplateParent("T", 1, m.mTemplate), m.mTemplate);
             EXPECT_FALSE(m.mTemplate->IsDescendantOf(m.mTemplate));
             m.mView->AddViewItemAt(m.mView, 0);
             EXPECT_EQ(m.mView->GetViewItemCount(), 1u);
             Alias alias("A", m.mRegistry.GetType("INT32"), 1);
             // Each of these setters returns nothing and refuses silently: the alias and the array
             // keep INT32, and the function, which had no input type, still has none.
             alias.SetBaseType(&alias);
             EXPECT_EQ(alias.GetBaseType(), m.mRegistry.GetType("INT32"));
             ArrayType array("A[2]", m.mRegistry.GetType("INT32"), 2);
             array.SetContentType(&array);
             EXPECT_EQ(array.GetContentType(), m.mRegistry.GetType("INT32"));
             Function function("F");
             function.SetInputType(&function);
             EXPECT_EQ(function.GetInputType(), nullptr);
             // Replacing a type with itself must leave the property in its template instead of
             // moving it out and losing it.
             SubstituteTypeVisitor(m.mTemplate, m.mTemplate).Substitute();
             EXPECT_EQ(m.mProperty->GetTemplate(), m.mTemplate);
         }},
        {"a value given back to its holder",
         [](Model& m) {
             IValue* value = m.mRegistry.GetType("INT32")->NewValue();
             m.mProperty->SetDefaultValue(value);
             // The property owns its default value. A setter that freed the old value before
             // storing the new one would keep a dangling pointer here, as both are the same
             // object.
             m.mProperty->SetDefaultValue(m.mProperty->GetDefaultValue());
             EXPECT_EQ(m.mProperty->GetDefaultValue(), value);
             IValue* held = m.mAsset->GetValue();
             // The same holds for the asset: it must end up with the value it had, neither
             // replaced nor dropped.
             m.mAsset->SetValue(held);
             EXPECT_EQ(m.mAsset->GetValue(), held);
         }},
    });
}

TEST(EdgeArguments, AssignmentToItselfKeepsTheObjectWhole)
{
    RunAll({
        {"registry",
         [](Model& m) {
             // An assignment that cleared its target before copying would also empty its source,
             // and both lookups would then find nothing.
             AssignToItself(m.mRegistry);
             EXPECT_NE(m.mRegistry.GetTemplate("T"), nullptr);
             EXPECT_NE(m.mRegistry.GetEnumeration("E"), nullptr);
         }},
        {"types",
         [](Model& m) {
             AssignToItself(*m.mTemplate);
             EXPECT_STREQ(m.mTemplate->GetKey(), "T#1");
             AssignToItself(*m.mEnumeration);
             // This enumeration lists an item it does not own, so self-assignment must keep that
             // very pointer and not swap it for a clone.
             EXPECT_EQ(m.mEnumeration->GetItem("e"), m.mItem.get());
             // The copy covers the other kind of ownership: it owns clones, and must not free them
             // before they are read as the source. Reading the name afterwards touches the
             // surviving item.
             Enumeration copy(*m.mEnumeration);
             AssignToItself(copy);
             ASSERT_EQ(copy.GetItemCount(), 1u);
             EXPECT_STREQ(copy.GetItemAt(0)->GetName(), "e");
             Alias alias("A", m.mRegistry.GetType("INT32"), 1);
             AssignToItself(alias);
             EXPECT_EQ(alias.GetBaseType(), m.mRegistry.GetType("INT32"));
             ArrayType array("A[2]", m.mRegistry.GetType("INT32"), 2);
             AssignToItself(array);
             EXPECT_EQ(array.GetContentType(), m.mRegistry.GetType("INT32"));
             Function function("F");
             // The output type is set first so that there is a pointer to lose; a function without
             // one would pass even if the assignment cleared it.
             function.SetOutputType(m.mTemplate);
             AssignToItself(function);
             EXPECT_EQ(function.GetOutputType(), m.mTemplate);
         }},
        {"properties and values",
         [](Model& m) {
             // The default value gives the property an owned object, which the assignment could
             // otherwise free before copying it.
             m.mProperty->SetDefaultValue(m.mRegistry.GetType("INT32")->NewValue());
             AssignToItself(*m.mProperty);
             EXPECT_NE(m.mProperty->GetDefaultValue(), nullptr);
             EXPECT_EQ(m.mProperty->GetType(), m.mRegistry.GetType("INT32"));
             AssignToItself(*m.mAsset);
             ASSERT_NE(m.mAsset->GetValue(), nullptr);
             // Resolving "x" goes through the asset into its record, so it shows that the value is
             // still usable and not merely a pointer that is not null.
             EXPECT_NE(m.mAsset->Resolve(PropertyPath("x")), nullptr);
         }},
        {"annotations",
         [](Model& m) {
             AssignToItself(*m.mView);
             EXPECT_EQ(m.mView->GetViewItemCount(), 1u);
             EXPECT_EQ(m.mView->GetTemplate(), m.mTemplate);
             AssignToItself(*m.mSet);
             EXPECT_EQ(m.mSet->GetBindingCount(), 1u);
             // The condition is a pattern: "a.*" accepts "ab" as an "a" followed by anything.
             // Testing a string after the assignment shows that the pattern still works.
             m.mBinding->SetCondition("a.*");
             AssignToItself(*m.mBinding);
             EXPECT_TRUE(m.mBinding->TestCondition("ab"));
             m.mLOD->SetThreshold(3);
             AssignToItself(*m.mLOD);
             EXPECT_EQ(m.mLOD->GetThreshold(), 3);
         }},
        {"messages, writers and visitors",
         [](Model& m) {
             // One recorded message makes both mistakes visible: a lost list would count 0, and a
             // list appended to itself would count 2.
             m.mMessages.OnError(1, "here", 1, "text");
             AssignToItself(m.mMessages);
             EXPECT_EQ(m.mMessages.GetErrorItemCount(0xF), 1u);
             ValueBinaryWriter writer;
             // Writing a record first gives the writer contents, so the assignment has something
             // to copy onto itself.
             writer.Write(m.mAsset->GetValue(), 0);
             AssignToItself(writer);
             TypesCPPWriter generator(&m.mRegistry);
             AssignToItself(generator);
             SubstituteTypeVisitor substitute(m.mTemplate, m.mOtherTemplate);
             AssignToItself(substitute);
             // The visitor must still know both of its types after the assignment: it replaces T
             // of the first registry with T of the second and reports success.
             EXPECT_TRUE(substitute.Substitute());
         }},
    });
}

} // namespace
} // namespace QuorAssets2009
