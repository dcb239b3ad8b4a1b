#include "support/FileTree.h"
#include "support/ProcessorClock.h"

#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// A registered template of `file`.
Template* Define(TemplateManager& types, const char* name, const char* file)
{
    auto* type = new Template(name, 1);
    type->SetFileName(file);
    EXPECT_TRUE(types.AddTemplate(type));
    types.MarkTemplateFileAsLoaded(file);
    return type;
}

AttributeProperty* Member(Template& owner, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    EXPECT_TRUE(owner.AddProperty(property, -1));
    return property;
}

TEST(SaveTemplateFile, ASavedFileCostsTheSameHoweverManyOtherFilesTheRegistryHolds)
{
    // The registry finds a file's types by its name, absolute and normal as its types keep it, rather
    // than by working out again the name of every file that it holds.
    constexpr int kSaved = 100;
    const auto save = [](int others) {
        const Testing::FileTree tree;
        const auto named = [&tree](const char* folder, char letter, int i) {
            std::string name(1, letter);
            name.append(std::to_string(i));
            return std::pair(name,
                             tree.Path(std::string(folder).append("/").append(name).append(".template")));
        };
        TemplateManager types;
        for (int i = 0; i < others; ++i)
        {
            const auto [name, file] = named("others", 'O', i);
            Define(types, name.c_str(), file.c_str());
        }
        std::vector<std::string> files;
        for (int i = 0; i < kSaved; ++i)
        {
            const auto [name, file] = named("saved", 'S', i);
            Define(types, name.c_str(), file.c_str());
            files.push_back(file);
        }
        tree.MakeFolder("out");
        const auto start = Testing::ProcessorClock::now();
        for (int i = 0; i < kSaved; ++i)
            EXPECT_TRUE(types.SaveTemplateFile(files[i].c_str(), named("out", 'S', i).second.c_str()));
        const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
        EXPECT_NE(Testing::ReadFile(named("out", 'S', 7).second).find("<template name='S7'/>"),
                  std::string::npos);
        return seconds.count();
    };
    const double few = std::min(save(300), save(300));
    const double many = std::min(save(30000), save(30000));
    EXPECT_LT(many, 3 * few) << kSaved << " files saved beside 300 others in " << few
                             << " s, beside 30,000 in " << many << " s";
}

TEST(UnloadTemplateFile, DeletesWhatNothingUsesAndRecyclesTheRest)
{
    for (const bool usedElsewhere : {false, true})
    {
        TemplateManager types;
        Template* a = Define(types, "A", "/f.template");
        Template* b = Define(types, "B", "/f.template");
        Member(*a, "x", types.GetType("INT32"));
        Member(*b, "y", types.GetType("INT32"));
        if (usedElsewhere)
            Member(*Define(types, "User", "/g.template"), "a", a);

        // A, first in key order, is handled last and decides the result.
        EXPECT_EQ(types.UnloadTemplateFile("/f.template", false), !usedElsewhere);
        EXPECT_EQ(types.GetTemplate("B"), nullptr);
        if (usedElsewhere)
        {
            ASSERT_EQ(types.GetTemplate("A"), a);
            EXPECT_TRUE(a->IsRecycled());
            EXPECT_EQ(a->GetPropertyCount(), 0U);
            EXPECT_EQ(a->GetParentCount(), 0U);
        }
        else
            EXPECT_EQ(types.GetTemplate("A"), nullptr);
        EXPECT_EQ(types.GetTypesByFileName("/f.template", nullptr, false), usedElsewhere ? 1U : 0U);
    }
}

TEST(UnloadTemplateFile, AnswersFalseForAFileWithoutItems)
{
    // The root, the built-in types and what a client registered without a file belong to no file, not
    // to one of an empty name or of the current folder's; and the root stays, whatever file it names.
    for (const char* file : {"/none.template", "", static_cast<const char*>(nullptr), ".", "./"})
    {
        TemplateManager types;
        Define(types, "A", "/f.template");
        EXPECT_TRUE(types.AddTemplate(new Template("Loose", 1)));
        EXPECT_FALSE(types.UnloadTemplateFile(file, true)) << (file ? file : "null");
        EXPECT_NE(types.GetTemplate("A"), nullptr);
        EXPECT_NE(types.GetTemplate("Loose"), nullptr);
        EXPECT_EQ(types.GetTemplate("Object"), types.GetRoot());
        EXPECT_EQ(types.GetTypeCount(), 13U);
    }
    TemplateManager types;
    Template* root = types.GetRoot();
    root->SetFileName("/f.template");
    Define(types, "A", "/f.template");
    types.UnloadTemplateFile("/f.template", true);
    EXPECT_EQ(types.GetTemplate("A"), nullptr);
    EXPECT_EQ(types.GetRoot(), root);
    EXPECT_EQ(types.GetTemplate("Object"), root);
    EXPECT_TRUE(types.AddTemplate(new Template("B", 1)));
    EXPECT_EQ(types.GetTemplate("B")->GetParentAt(0), root);
}

TEST(UnloadTemplateFile, FollowsParentsLeftWithoutChildrenWhenRecursive)
{
    TemplateManager types;
    Template* parent = Define(types, "P", "/g.template");
    Template* child = Define(types, "C", "/f.template");
    child->AddParent(parent);
    Template* grandParent = Define(types, "Q", "/h.template");
    parent->AddParent(grandParent);
    types.UnloadTemplateFile("/f.template", true);
    EXPECT_EQ(types.GetTemplate("C"), nullptr);
    EXPECT_EQ(types.GetTemplate("P"), nullptr);
    EXPECT_EQ(types.GetTemplate("Q"), nullptr);
}

TEST(UnloadTemplateFile, ABigFileGoesInNoMoreTimeThanItTookToBuild)
{
    // Each template holds an array of the one before; their keys sort before the root's, whose children
    // they are, in an order other than the one they came in, and that order has been asked for. Each
    // template searched the root's children as it left them, and the registry sorted its types again
    // after each array that went with them.
    constexpr int kCount = 12000;
    TemplateManager types;
    const auto start = Testing::ProcessorClock::now();
    for (int i = 0; i < kCount; ++i)
    {
        const std::string name = std::string("A.T").append(std::to_string(i));
        Template* type = Define(types, name.c_str(), "/f.template");
        if (i > 0)
            Member(*type, "b",
                   types.ResolveLoadedType(
                       std::string("A.T").append(std::to_string(i - 1)).append("[2]").c_str()));
    }
    ASSERT_EQ(types.GetTemplateAt(0)->GetKey(), std::string("A.T0#1"));
    const auto built = Testing::ProcessorClock::now();
    EXPECT_TRUE(types.UnloadTemplateFile("/f.template", false));
    const auto unloaded = Testing::ProcessorClock::now();
    EXPECT_LT(unloaded - built, built - start)
        << "built in " << std::chrono::duration<double>(built - start).count() << " s, unloaded in "
        << std::chrono::duration<double>(unloaded - built).count() << " s";
    EXPECT_EQ(types.GetTemplateCount(), 1u);
    EXPECT_EQ(types.GetType("A.T0[2]"), nullptr);
    EXPECT_EQ(types.GetRoot()->GetChildCount(), 0u);
}

TEST(UnloadTemplateFile, KeepsWhatAssetsValuesViewsAndReferencesPointAt)
{
    TemplateManager types;
    Type* int32 = types.GetType("INT32");
    Template* held = Define(types, "Held", "/f.template");
    Member(*held, "kept", int32);
    Template* shown = Define(types, "Shown", "/f.template");
    AttributeProperty* shownProperty = Member(*shown, "mass", int32);
    Member(*shown, "spare", int32);
    Template* bound = Define(types, "Bound", "/f.template");
    AttributeProperty* boundProperty = Member(*bound, "arm", int32);
    Template* pointed = Define(types, "Pointed", "/f.template");
    Template* defaulted = Define(types, "Defaulted", "/f.template");
    Member(*defaulted, "d", int32);
    Define(types, "Gone", "/f.template");

    // An asset of Held; a view and a binding set of another file's template that show a property of Shown
    // and bind one of Bound; a reference to Pointed and a default value of Defaulted in another file.
    auto* asset = new Asset("a", held->NewValue());
    ASSERT_TRUE(types.GetAssetManager()->AddAsset(asset));
    Template* other = Define(types, "Other", "/g.template");
    auto* view = new View("V", other);
    view->AddViewItemAt(new ViewProperty("mass", shownProperty), -1);
    ASSERT_TRUE(types.AddView(view));
    auto* rig = new BindingSet("Rig", other);
    rig->AddBinding(new Binding(boundProperty));
    ASSERT_TRUE(types.AddBindingSet(rig));
    auto* reference = new ReferenceType("Pointed*", pointed);
    ASSERT_TRUE(types.AddType(reference));
    Member(*other, "next", reference);
    Member(*other, "d", defaulted)->SetDefaultValue(defaulted->NewValue());
    // Made for the file's own use only: it goes with what it is made of.
    ASSERT_TRUE(types.AddType(new ArrayType("Gone[2]", types.GetTemplate("Gone"), 2)));

    types.UnloadTemplateFile("/f.template", false);
    EXPECT_EQ(types.GetTemplate("Gone"), nullptr);
    EXPECT_EQ(types.GetType("Gone[2]"), nullptr);
    for (const char* name : {"Held", "Shown", "Bound", "Pointed", "Defaulted"})
    {
        ASSERT_NE(types.GetTemplate(name), nullptr) << name;
        EXPECT_TRUE(types.GetTemplate(name)->IsRecycled()) << name;
    }
    const auto* value = dynamic_cast<const IInstance*>(asset->GetValue());
    ASSERT_EQ(value->GetType(), held);
    EXPECT_NE(value->GetAttributeInstance("kept")->GetProperty(), nullptr);
    EXPECT_EQ(dynamic_cast<ViewProperty*>(view->GetViewItemAt(0))->GetProperty(), shownProperty);
    EXPECT_EQ(shownProperty->GetTemplate(), shown);
    EXPECT_EQ(rig->GetBindingAt(0)->GetProperty(), boundProperty);
    EXPECT_EQ(boundProperty->GetTemplate(), bound);
    ASSERT_EQ(shown->GetPropertyCount(), 1U);
    EXPECT_EQ(shown->GetPropertyAt(0, false), shownProperty);
    EXPECT_EQ(reference->GetReferencedType(), pointed);
    const auto* otherDefault = dynamic_cast<const IInstance*>(
        dynamic_cast<AttributeProperty&>(*other->GetProperty("d", false)).GetDefaultValue());
    EXPECT_NE(otherDefault->GetAttributeInstance("d")->GetProperty(), nullptr);
}

} // namespace
} // namespace QuorAssets2009
