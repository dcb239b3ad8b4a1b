#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

/// \file
/// The examples of the documents in docs/, which the tests load, compile and compare. An example is a
/// fenced block whose info string gives a language and a file name, as in "```xml shop/Shop.template";
/// blocks without a name are prose and are not checked.

namespace QuorAssets2009::Testing
{

struct DocBlock
{
    std::string mLanguage;
    std::string mName;
    std::string mText;
    int mLine = 0; ///< Of the opening fence.
};

/// The named blocks of the document at `path`, in order; none when it cannot be read.
inline std::vector<DocBlock> NamedBlocks(const std::string& path)
{
    std::vector<DocBlock> blocks;
    std::ifstream in(path);
    std::string line;
    DocBlock* open = nullptr;
    bool inside = false;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.starts_with("```"))
        {
            if (open)
                open->mText.append(line).append("\n");
            continue;
        }
        if (inside)
        {
            inside = false;
            open = nullptr;
            continue;
        }
        inside = true;
        std::istringstream info(line.substr(3));
        DocBlock block;
        block.mLine = number;
        if (info >> block.mLanguage >> block.mName)
            open = &blocks.emplace_back(std::move(block));
    }
    return blocks;
}

/// The text of the block named `name`, or empty.
inline std::string BlockText(const std::vector<DocBlock>& blocks, std::string_view name)
{
    for (const DocBlock& block : blocks)
        if (block.mName == name)
            return block.mText;
    return {};
}

} // namespace QuorAssets2009::Testing
