// Writes each named block of a document to a folder, under its name:
//
//   write_doc_blocks <page> <folder>

#include "docs/DocBlocks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: write_doc_blocks <page> <folder>\n");
        return 1;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[2];
    const auto blocks = QuorAssets2009::Testing::NamedBlocks(argv[1]);
    if (blocks.empty())
    {
        std::fprintf(stderr, "write_doc_blocks: %s has no named block\n", argv[1]);
        return 1;
    }
    for (const auto& block : blocks)
    {
        fs::create_directories((folder / block.mName).parent_path());
        std::ofstream(folder / block.mName, std::ios::binary) << block.mText;
    }
    return 0;
}
