#include "files/TemplateFiles.h"
#include "support/FileTree.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

/// Defines one of each kind of item; the file "user.template" and an asset point at some of them.
constexpr const char* kShapes = R"(<templates package="geo">
  <type name="Meters" type="DOUBLE" align="16"><label>Meters</label></type>
  <type name="Triple" type="INT32[3]"/>
  <enum name="Color" type="UINT8">
    <item name="Red" value="0"/>
    <item name="Green" value="1"/>
    <label>Colour</label>
  </enum>
  <template name="Base"><attribute name="id" type="INT32"/></template>
  <template name="Point">
    <extends template="Base"/>
    <attribute name="x" type="Meters"/>
    <attribute name="colour" type="Color"/>
    <attribute name="spare" type="Triple"/>
    <label>Point</label>
  </template>
  <template name="Point"><extends template="Base" version="2"/><attribute name="z" type="INT32" version="2"/></template>
  <function name="Area"><input type="Point"/><output type="Meters"/></function>
  <template name="Unused"><attribute name="u" type="INT32"/></template>
</templates>)";

constexpr const char* kUser = R"(<templates package="app">
  <using package="geo"/>
  <template name="User">
    <attribute name="where" type="Point"/>
    <attribute name="length" type="Meters"/>
    <attribute name="colour" type="Color"/>
    <attribute name="area" type="Area*"/>
  </template>
</templates>)";

/// What the registry holds, by kind: a reload that forgot something would leave more behind each time.
struct Counts
{
    std::size_t mTemplates;
    std::size_t mEnumerations;
    std::size_t mTypes;
    std::size_t mAssets;

    bool operator==(const Counts&) const = default;
};

Counts CountsOf(TemplateManager& manager)
{
    Vector<String> assets;
    manager.GetAssetManager()->GetAssets(assets);
    return {manager.GetTemplateCount(), manager.GetEnumerationCount(), manager.GetTypeCount(),
            assets.GetCount()};
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The shapes file loaded, the user file beside it, and an asset of Point.
class Reload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mShapes = mFiles.Write(kShapes, "geo/shapes.template");
        ASSERT_TRUE(mManager.LoadTemplateFile(mShapes.c_str()));
        ASSERT_TRUE(mFiles.Load(kUser, "app/user.template"));
        ASSERT_EQ(mFiles.Messages(), std::vector<Reported>{});
        mPoint = mManager.GetTemplateVersion("geo.Point", 1);
        mMeters = dynamic_cast<Alias*>(mManager.GetType("geo.Meters"));
        mColor = mManager.GetEnumeration("geo.Color");
        ASSERT_TRUE(mPoint && mMeters && mColor);
        mAsset = new Asset("app.here", mPoint->NewValue());
        ASSERT_TRUE(mManager.GetAssetManager()->AddAsset(mAsset));
    }

    /// The property that the slot `name` of `asset`, by default the asset of Point, stands for.
    const Property* SlotOf(const char* name, const IAsset* asset = nullptr) const
    {
        const IAttributeInstance* slot =
            dynamic_cast<const IInstance&>(*(asset ? asset : mAsset)->GetValue()).GetAttributeInstance(name);
        return slot ? slot->GetProperty() : nullptr;
    }

    std::string Saved()
    {
        const std::string target = mFiles.mTree.Path("saved.template");
        EXPECT_TRUE(mManager.SaveTemplateFile(std::string(mPoint->GetFileName()).c_str(), target.c_str()));
        return ReadText(target);
    }

    TemplateFiles mFiles;
    TemplateManager& mManager = mFiles.mManager;
    std::string mShapes;
    Template* mPoint = nullptr;
    Alias* mMeters = nullptr;
    Enumeration* mColor = nullptr;
    Asset* mAsset = nullptr;
};

TEST_F(Reload, RefillsTheRecycledObjectsWithoutAMessageNorGrowth)
{
    Template* point2 = mManager.GetTemplateVersion("geo.Point", 2);
    Template* area = mManager.GetTemplate("geo.Area");
    // An asset of the latest version holds its copy of x and its own z.
    auto* latest = new Asset("app.there", point2->NewValue());
    ASSERT_TRUE(mManager.GetAssetManager()->AddAsset(latest));
    const Property* x = SlotOf("x");
    const Property* x2 = SlotOf("x", latest);
    const Property* z = SlotOf("z", latest);
    ASSERT_TRUE(x && x2 && z && x != x2);
    const std::string saved = Saved();
    const Counts loaded = CountsOf(mManager);

    for (int round = 0; round < 100; ++round)
    {
        mManager.UnloadTemplateFile(mShapes.c_str(), false);
        ASSERT_TRUE(mPoint->IsRecycled() && mMeters->IsRecycled() && mColor->IsRecycled());
        EXPECT_EQ(mManager.GetTemplate("geo.Unused"), nullptr);
        ASSERT_TRUE(mManager.LoadTemplateFile(mShapes.c_str())) << round;
        ASSERT_EQ(mFiles.Messages(), std::vector<Reported>{}) << round;

        EXPECT_EQ(mManager.GetTemplateVersion("geo.Point", 1), mPoint);
        EXPECT_EQ(mManager.GetTemplate("geo.Point"), point2);
        EXPECT_EQ(mManager.GetTemplate("geo.Area"), area);
        EXPECT_EQ(mManager.GetType("geo.Meters"), mMeters);
        EXPECT_EQ(mManager.GetEnumeration("geo.Color"), mColor);
        for (const Type* type : std::initializer_list<const Type*>{mPoint, point2, area, mMeters, mColor})
            EXPECT_FALSE(type->IsRecycled()) << type->GetFullName();
        // The asset's slot still stands for the template's own property, which holds the definition.
        EXPECT_EQ(SlotOf("x"), x);
        EXPECT_EQ(mPoint->GetProperty("x", false), x);
        EXPECT_EQ(SlotOf("x", latest), x2);
        EXPECT_EQ(point2->GetProperty("x", false), x2);
        EXPECT_EQ(SlotOf("z", latest), z);
        EXPECT_EQ(mColor->GetItemCount(), 2U);
        ASSERT_EQ(Saved(), saved) << round;
        ASSERT_EQ(CountsOf(mManager), loaded) << round;
    }
}

TEST_F(Reload, TakesTheDefinitionsAsTheFileHasThemNow)
{
    const Property* x = SlotOf("x");
    auto* area = dynamic_cast<Function*>(mManager.GetTemplate("geo.Area"));
    ASSERT_NE(area, nullptr);
    mManager.UnloadTemplateFile(mShapes.c_str(), false);
    mFiles.Write(R"(<templates package="geo">
  <type name="Meters" type="INT64"/>
  <enum name="Color" type="UINT16">
    <item name="Red" value="0"/>
    <item name="Blue" value="2"/>
    <item name="Green" value="1"/>
  </enum>
  <template name="Base"/>
  <template name="Point">
    <attribute name="colour" type="Color"/>
    <attribute name="x" type="INT32"/>
    <label>Dot</label>
  </template>
  <function name="Area"><input type="Point"/></function>
</templates>)",
                 "geo/shapes.template");
    ASSERT_TRUE(mManager.LoadTemplateFile(mShapes.c_str()));
    EXPECT_EQ(mFiles.Messages(), std::vector<Reported>{});

    EXPECT_EQ(mMeters->GetBaseType(), mManager.GetType("INT64"));
    EXPECT_EQ(mMeters->GetAlignment(), 8);
    EXPECT_EQ(mMeters->GetLabelCount(), 0);
    EXPECT_EQ(mColor->GetBaseType(), mManager.GetType("UINT16"));
    ASSERT_EQ(mColor->GetItemCount(), 3U);
    EXPECT_NE(mColor->GetItem("geo.Blue"), nullptr);

    // In the file's order, without what it no longer defines; the slot of x keeps its property.
    ASSERT_EQ(mPoint->GetPropertyCount(), 2U);
    EXPECT_STREQ(mPoint->GetPropertyAt(0, false)->GetName(), "colour");
    EXPECT_EQ(mPoint->GetPropertyAt(1, false), x);
    EXPECT_EQ(dynamic_cast<const AttributeProperty&>(*x).GetType(), mManager.GetType("INT32"));
    EXPECT_EQ(SlotOf("spare"), nullptr);
    EXPECT_STREQ(mPoint->GetLabel(""), "Dot");
    ASSERT_EQ(mPoint->GetParentCount(), 1U);
    EXPECT_EQ(mPoint->GetParentAt(0), mManager.GetTemplate("Object"));
    // Version 2, which the file no longer makes, waits on; the unversioned name is version 1 again.
    EXPECT_EQ(mManager.GetTemplate("geo.Point"), mPoint);
    EXPECT_TRUE(mManager.GetTemplateVersion("geo.Point", 2)->IsRecycled());
    EXPECT_EQ(mManager.GetTemplate("geo.Area"), area);
    EXPECT_EQ(area->GetInputType(), mPoint);
    EXPECT_EQ(area->GetOutputType(), nullptr);
}

TEST_F(Reload, LeavesWhatWaitsForItsOwnFileToOtherFiles)
{
    mManager.UnloadTemplateFile(mShapes.c_str(), false);
    EXPECT_FALSE(mFiles.Load(R"(<templates package="geo">
  <enum name="Color" type="UINT8"/>
  <type name="Meters" type="INT32"><label>Meters</label></type>
</templates>)",
                             "geo/other.template"));
    EXPECT_EQ(mFiles.Messages(),
              (std::vector<Reported>{{1, 4, "Ignoring </label> element inside an invalid <type> element"}}));
    EXPECT_TRUE(mMeters->IsRecycled());
    EXPECT_TRUE(mColor->IsRecycled());
    EXPECT_EQ(mMeters->GetBaseType(), mManager.GetType("DOUBLE"));
}

/// The views and binding sets of T, each as its name and the names of the properties it shows; a
/// property that T does not list (any more) is marked with "!".
std::string AnnotationsOfT(TemplateManager& manager)
{
    const Template* type = manager.GetTemplate("T");
    std::string text;
    const auto shown = [&](const Property* property) {
        if (!property)
            return std::string("?");
        return std::string(property->GetName()) +
               (type->GetProperty(property->GetName(), false) == property ? "" : "!");
    };
    for (std::size_t i = 0; const View* view = manager.GetViewAt(type, i); ++i)
    {
        text += std::string(" ") + view->GetName() + ":";
        for (std::size_t j = 0; j < view->GetViewItemCount(); ++j)
            text.append(j ? "," : "")
                .append(shown(dynamic_cast<const ViewProperty*>(view->GetViewItemAt(j))->GetProperty()));
    }
    for (std::size_t i = 0; const BindingSet* set = manager.GetBindingSetAt(type, i); ++i)
    {
        text += std::string(" ") + set->GetName() + ":";
        for (std::size_t j = 0; j < set->GetBindingCount(); ++j)
            text.append(j ? "," : "").append(shown(set->GetBindingAt(j)->GetProperty()));
    }
    return text;
}

// a.template defines T with its own view V and binding set S; b.template, which stays loaded, uses T and
// has a view W and a binding set SB of it. a.template is unloaded and read again with another text: what
// the new text defines is there, what it dropped is gone from every annotation, and the annotations of
// b.template stay with what still exists. The file saved afterwards reads back without a message.
TEST(ReloadAnnotations, FollowWhatTheFileDefinesNow)
{
    const struct
    {
        const char* mName;
        const char* mAgain;
        const char* mExpected;
    } cases[] = {
        {"property kept",
         "<template name='T'><attribute name='x' type='INT32'/><attribute name='y' type='FLOAT'/></template>"
         "<view name='V' template='T'><property name='y'/></view>"
         "<bindingset name='S' template='T'><binding property='y' condition='a'/></bindingset>",
         " V:y W:x,y S:y SB:x,y"},
        {"property dropped",
         "<template name='T'><attribute name='x' type='STRING'/></template>"
         "<view name='V' template='T'><property name='x'/></view>",
         " V:x W:x SB:x"},
        {"own annotations dropped",
         "<template name='T'><attribute name='x' type='INT32'/><attribute name='y' type='FLOAT'/></template>",
         " W:x,y SB:x,y"},
        {"template dropped", "<template name='U'/>", " W:x,y SB:x,y"},
    };
    for (const auto& kase : cases)
    {
        SCOPED_TRACE(kase.mName);
        TemplateFiles files;
        ASSERT_TRUE(files.Load("<templates><template name='T'><attribute name='x' type='INT32'/>"
                               "<attribute name='y' type='FLOAT'/></template>"
                               "<view name='V' template='T'><property name='x'/><property name='y'/></view>"
                               "<bindingset name='S' template='T'><binding property='y' condition='a'/>"
                               "</bindingset></templates>",
                               "a.template"));
        ASSERT_TRUE(files.Load("<templates><template name='B'><attribute name='t' type='T'/></template>"
                               "<view name='W' template='T'><property name='x'/><property name='y'/></view>"
                               "<bindingset name='SB' template='T'><binding property='x' condition='x'/>"
                               "<binding property='y' condition='y'/></bindingset></templates>",
                               "b.template"));
        const std::string a = files.mTree.Path("a.template");
        EXPECT_FALSE(files.mManager.UnloadTemplateFile(a.c_str(), false));
        // While the file is away, T keeps the properties that b.template's annotations show.
        EXPECT_EQ(AnnotationsOfT(files.mManager), " V:x,y W:x,y S:y SB:x,y");
        files.Load(std::string("<templates>") + kase.mAgain + "</templates>", "a.template");
        EXPECT_EQ(AnnotationsOfT(files.mManager), kase.mExpected);
        EXPECT_EQ(files.Messages(), std::vector<Reported>{});

        const std::string saved = files.mTree.Path("saved/a.template");
        ASSERT_TRUE(files.mManager.SaveTemplateFile(
            std::string(files.GetTemplate("T")->GetFileName()).c_str(), saved.c_str()));
        TemplateFiles again;
        again.Load(ReadText(saved).substr(ReadText(saved).find("<templates")), "a.template");
        EXPECT_EQ(again.Messages(), std::vector<Reported>{}) << ReadText(saved);
    }
}

TEST(ReloadAnnotations, WhatIsFiledUnderATemplateOfAnotherRegistryThatWentIsLeftAlone)
{
    TemplateFiles files;
    ASSERT_TRUE(
        files.Load("<templates><template name='T'><attribute name='x' type='INT32'/></template></templates>",
                   "a.template"));
    ASSERT_TRUE(files.Load("<templates><template name='B'><attribute name='t' type='T'/></template>"
                           "<view name='W' template='T'><property name='x'/></view></templates>",
                           "b.template"));
    {
        TemplateManager other;
        Template* far = other.CreateTemplate("Far");
        auto view = std::make_unique<View>("Moved", files.GetTemplate("T"));
        ASSERT_TRUE(files.mManager.AddView(view.get()));
        View* moved = view.release();
        moved->SetTemplate(far);
        ASSERT_EQ(moved->GetTemplate(), far);
        // The view goes with that template, the next time the registry looks under it.
    }
    const std::string a = files.mTree.Path("a.template");
    files.mManager.UnloadTemplateFile(a.c_str(), false);
    // Read again without the property that the view of the other file kept.
    ASSERT_TRUE(
        files.Load("<templates><template name='T'><attribute name='y' type='INT32'/></template></templates>",
                   "a.template"));
    EXPECT_NE(files.mManager.GetView(files.GetTemplate("T"), "W", false), nullptr);
    EXPECT_EQ(files.Messages(), std::vector<Reported>{});
}

TEST(ReloadTemplateFile, FilesReadAgainOneAfterAnotherCostInProportionToTheFiles)
{
    // Each file holds a record, which the template of the next file extends, and a template of its own
    // that nothing uses. Unloaded one after another from the first, each file leaves its record recycled
    // for the next file and takes its own template along; read again, each file adds a template and
    // brings its record back. The registry holds fifty more templates for each of these files, so that a
    // look over every template at each file would stand out.
    const Testing::FileTree tree;
    Testing::ExpectTenTimesTheItemsToCostInProportion(
        [&tree](int count) {
            const std::string folder = std::to_string(count);
            const std::string header = "<?xml version='1.0' encoding='UTF-8'?>\n";
            std::vector<std::string> files;
            for (int i = 0; i < count; ++i)
            {
                const std::string own = std::to_string(i);
                std::string text = header + "<templates package='p'><template name='B";
                text += own + "'><attribute name='v' type='INT32'/></template><template name='T" + own + "'>";
                if (i > 0)
                    text.append("<extends template='B").append(std::to_string(i - 1)).append("'/>");
                text += "</template></templates>";
                files.push_back(tree.Write(folder + "/F" + own + ".template", text));
            }
            TemplateManager types;
            for (int i = 0; i < 50 * count; ++i)
                EXPECT_NE(types.CreateTemplate(std::string("p.M").append(std::to_string(i)).c_str()),
                          nullptr);
            for (const std::string& file : files)
                EXPECT_TRUE(types.LoadTemplateFile(file.c_str()));
            for (const std::string& file : files)
                types.UnloadTemplateFile(file.c_str(), false);
            const auto start = Testing::ProcessorClock::now();
            for (const std::string& file : files)
                EXPECT_TRUE(types.LoadTemplateFile(file.c_str()));
            const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
            EXPECT_EQ(types.GetTemplateCount(), static_cast<std::size_t>(52 * count + 1));
            EXPECT_NE(types.GetTemplate("p.T1"), nullptr);
            return seconds.count();
        },
        100);
}

} // namespace
} // namespace QuorAssets2009
