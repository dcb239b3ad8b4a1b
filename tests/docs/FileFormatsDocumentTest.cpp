// The examples of docs/file-formats.md load as the page says they do.

#include "docs/DocBlocks.h"
#include "support/FileTree.h"

#include <QuorAssets/QuorAssets.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using namespace Testing;

/// The page's example files, written out as their names say, and a registry that searches them.
class FileFormatsDocument : public ::testing::Test
{
protected:
    // Only blocks marked xml become files, in page order. A page that cannot be read yields no
    // blocks and no error here, so a test has to notice an empty list itself.
    FileFormatsDocument()
    {
        for (const DocBlock& block : NamedBlocks(QUOR_ASSETS_SOURCE_TREE "/docs/file-formats.md"))
            if (block.mLanguage == "xml")
                mFiles.push_back(mTree.Write(block.mName, block.mText));
        // Both managers report to one collection, so a single call of Messages covers templates
        // and assets.
        mTemplates.SetErrorManager(&mErrors);
        mAssets.SetErrorManager(&mErrors);
        mTemplates.AddSearchPath(mTree.Path().c_str(), false);
        mAssets.AddSearchPath(mTree.Path().c_str());
    }

    /// Every message reported so far, one a line.
    std::string Messages()
    {
        // Builds lines of the form "name:line: message". Comparing the result with an empty string
        // makes a failing test print what was reported.
        std::string all;
        for (std::size_t i = 0; i < mErrors.GetErrorItemCount(0xFFFF); ++i)
        {
            const ErrorItem& item = *mErrors.GetErrorItemAt(i);
            all.append(item.GetSourceName())
                .append(":")
                .append(std::to_string(item.GetLineNumber()))
                .append(": ");
            all.append(item.GetErrorMessage()).append("\n");
        }
        return all;
    }

    template <class T>
    T Number(const char* path)
    {
        // A path that does not resolve and a value of another type both end as null here. T must
        // therefore match the stored type exactly: reading a 16-bit value as int fails instead of
        // converting.
        auto* value = dynamic_cast<INumericValue<T>*>(mAssets.ResolveValue(PropertyPath(path)));
        EXPECT_NE(value, nullptr) << path;
        // The failure is already recorded, so zero is returned to let the remaining checks of the
        // test run.
        return value ? value->GetValue() : T();
    }

    FileTree mTree;
    std::vector<std::string> mFiles;
    // Declared before the template manager that is given its address, so it is destroyed after it.
    ErrorManager mErrors;
    TemplateManager mTemplates;
    // Bound to a manager obtained from mTemplates, so it must stay below that member: members are
    // initialised in declaration order.
    AssetManager& mAssets = *mTemplates.GetAssetManager();
};

TEST_F(FileFormatsDocument, EveryExampleLoadsWithoutAMessage)
{
    // Without this floor, an unreadable page would leave the loop empty and the test would pass
    // having checked nothing.
    ASSERT_GE(mFiles.size(), 5u);
    for (const std::string& file : mFiles)
    {
        // The file name's ending chooses the loader; everything that is not a template file is
        // loaded as assets.
        const bool loaded = file.ends_with(".template") ? mTemplates.LoadTemplateFile(file.c_str())
                                                        : mAssets.LoadFile(file.c_str());
        EXPECT_TRUE(loaded) << file;
    }
    EXPECT_EQ(Messages(), "");
}

TEST_F(FileFormatsDocument, AssetsLoadTheTemplatesTheyNeedAndHoldTheValuesShown)
{
    // Nothing is loaded beforehand: the asset's package, its type's package and the package of the
    // reference's target come in as they are needed.
    ASSERT_NE(mAssets.GetAsset("game.world.hero"), nullptr);
    // Each expected number repeats one on the page, so a changed example needs its check changed
    // here too.
    EXPECT_EQ(Number<int>("game.world.hero.health"), 100);
    EXPECT_EQ(Number<float>("game.world.hero.patrol[0].x"), 4.0f);
    EXPECT_EQ(Number<float>("game.world.hero.patrol[1].y"), 2.5f);
    // This path goes on through the hero's weapon to the price of the asset it refers to.
    EXPECT_EQ(Number<int>("game.world.hero.weapon.price"), 120);
    EXPECT_EQ(Number<int>("game.core.stick.price"), 10);
    EXPECT_EQ(Number<unsigned char>("game.core.stick.level"), 5); // the override's default
    EXPECT_EQ(Number<short>("game.core.sword.size[1]"), 3);
    EXPECT_EQ(Number<short>("game.core.stick.size[1]"), 1);
    EXPECT_EQ(Number<unsigned char>("game.core.Rare"), 1); // an enumeration item is an asset
    EXPECT_EQ(Number<int>("game.core.answer"), 42);
    auto* greeting = dynamic_cast<IStringValue*>(mAssets.ResolveValue(PropertyPath("game.core.greeting")));
    ASSERT_NE(greeting, nullptr);
    EXPECT_STREQ(greeting->GetValue(), "Welcome, traveller");

    // Point was used before its definition and is the template all the same.
    auto* patrol = dynamic_cast<AttributeProperty*>(
        mTemplates.GetTemplate("game.world.Character")->GetProperty("patrol", false));
    ASSERT_NE(patrol, nullptr);
    auto* points = dynamic_cast<ArrayType*>(patrol->GetType());
    ASSERT_NE(points, nullptr);
    // Dimension 0 does not mean empty: the hero's patrol above resolves at indices 0 and 1. The
    // type simply fixes no length.
    EXPECT_EQ(points->GetDimension(), 0u);
    // Compares addresses: the early use and the later definition must yield one and the same
    // object, not two with equal names.
    EXPECT_EQ(points->GetContentType(), mTemplates.GetTemplate("game.world.Point"));
    EXPECT_EQ(Messages(), "");
}

TEST_F(FileFormatsDocument, VersionsAreAsDescribed)
{
    // The only load in this test; the versions and parents checked below must all come in with it.
    // The messages are printed if it fails.
    ASSERT_TRUE(mTemplates.LoadTemplate("shop.Shop", nullptr)) << Messages();
    Template* latest = mTemplates.GetTemplate("shop.Offer");
    // The lookup without a number gives the newest version, 2, while version 1 stays reachable by
    // its number.
    Template* first = mTemplates.GetTemplateVersion("shop.Offer", 1);
    ASSERT_NE(latest, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(latest->GetVersion(), 2);
    // The count is asserted before indexing: version 2 has a second parent at index 1, whereas
    // version 1 has Price alone.
    ASSERT_EQ(latest->GetParentCount(), 2u);
    EXPECT_EQ(latest->GetParentAt(1), mTemplates.GetTemplate("shop.Discount"));
    ASSERT_EQ(first->GetParentCount(), 1u);
    EXPECT_EQ(first->GetParentAt(0), mTemplates.GetTemplate("shop.Price"));
    EXPECT_NE(first->GetProperty("title", false), nullptr);
    EXPECT_NE(latest->GetProperty("title", false), nullptr);
    // The parent is the version 1 object itself, so a later version does not replace it in
    // templates that derive from the earlier one.
    EXPECT_EQ(mTemplates.GetTemplate("shop.OldOffer")->GetParentAt(0), first);
    EXPECT_EQ(Messages(), "");
}

} // namespace
} // namespace QuorAssets2009
