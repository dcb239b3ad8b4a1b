// The bytes shown in docs/images-and-headers.md are those that the two image writers write.

#include "docs/DocBlocks.h"
#include "support/FileTree.h"

#include <QuorAssets/QuorAssets.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace QuorAssets2009
{
namespace
{

using namespace Testing;

/// Sixteen bytes a line after their offset, in groups of four.
std::string HexDump(const char* bytes, unsigned long long length)
{
    std::string dump;
    // Large enough for the longest piece: a 64-bit offset takes at most 16 hexadecimal digits and
    // the terminator.
    char cell[24];
    for (unsigned long long at = 0; at < length; ++at)
    {
        // Offset 16 starts a second line with "0010"; the line feed comes before each offset
        // except the first.
        if (at % 16 == 0)
        {
            std::snprintf(cell, sizeof cell, "%04llx", at);
            dump.append(at == 0 ? "" : "\n").append(cell);
        }
        // The mask keeps a negative char from widening to ffffffff. Five bytes 1 to 5 give "0000
        // 01 02 03 04  05".
        std::snprintf(cell, sizeof cell, at % 4 == 0 ? "  %02x" : " %02x", unsigned(bytes[at] & 0xFF));
        dump.append(cell);
    }
    // The closing line feed matches the blocks, whose text ends every line with one.
    return dump.append("\n");
}

TEST(ImagesDocument, ImagesAreTheBytesShown)
{
    const std::vector<DocBlock> blocks = NamedBlocks(QUOR_ASSETS_SOURCE_TREE "/docs/images-and-headers.md");
    FileTree tree;
    for (const DocBlock& block : blocks)
        tree.Write(block.mName, block.mText);
    TemplateManager templates;
    ErrorManager errors;
    templates.SetErrorManager(&errors);
    AssetManager& assets = *templates.GetAssetManager();
    assets.SetErrorManager(&errors);
    // Both managers search the folder, as the asset's template is not loaded beforehand.
    templates.AddSearchPath(tree.Path().c_str(), false);
    assets.AddSearchPath(tree.Path().c_str());
    IAsset* deal = assets.GetAsset("store.deal");
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(errors.GetErrorItemCount(0xFFFF), 0u);

    ValueBinaryWriter blocksWriter;
    blocksWriter.Write(deal->GetValue(), 0);
    // A missing block gives an empty text, which never equals a dump because that holds at least a
    // line feed.
    EXPECT_EQ(HexDump(blocksWriter.GetBinaryStream(), blocksWriter.GetBytesWritten()),
              BlockText(blocks, "store.deal.hex"));

    // The second writer starts from the same value, so the two dumps differ only by image format.
    IValueBinaryWriter windowsWriter;
    windowsWriter.Write(deal->GetValue());
    EXPECT_EQ(HexDump(windowsWriter.GetBinaryStream(), windowsWriter.GetBytesWritten()),
              BlockText(blocks, "store.deal.strategy.hex"));
}

} // namespace
} // namespace QuorAssets2009
