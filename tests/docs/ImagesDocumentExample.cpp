// Prepares the program of docs/images-and-headers.md for the build: writes out the page's example files,
// the layout header of its template file and the image of the asset that the program reads.
//
//   images_document_example <page> <folder>

#include "docs/DocBlocks.h"

#include <QuorAssets/QuorAssets.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{

using namespace QuorAssets2009;
namespace fs = std::filesystem;

/// The header generator, with the path by which generated headers include each other made public.
class HeaderWriter : public TypesCPPWriter
{
public:
    using TypesCPPWriter::FileToInclude;
    using TypesCPPWriter::TypesCPPWriter;
};

int Fail(const char* what)
{
    std::fprintf(stderr, "images_document_example: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: images_document_example <page> <folder>");
    const fs::path folder = argv[2];
    for (const Testing::DocBlock& block : Testing::NamedBlocks(argv[1]))
    {
        fs::create_directories((folder / block.mName).parent_path());
        std::ofstream(folder / block.mName, std::ios::binary) << block.mText;
    }

    TemplateManager templates;
    ErrorManager errors;
    templates.SetErrorManager(&errors);
    AssetManager& assets = *templates.GetAssetManager();
    assets.SetErrorManager(&errors);
    assets.AddSearchPath(folder.c_str());
    const fs::path templateFile = folder / "store" / "Store.template";
    if (!templates.LoadTemplateFile(templateFile.c_str()))
        return Fail("the template file does not load");

    HeaderWriter headers(&templates);
    const fs::path header = folder / "include" / headers.FileToInclude("store", templateFile.c_str()).Data();
    fs::create_directories(header.parent_path());
    std::ofstream out(header);
    if (!headers.Write(templateFile.c_str(), &out, nullptr))
        return Fail("no header");

    IAsset* deal = assets.GetAsset("store.deal");
    if (!deal || errors.GetErrorItemCount(0xFFFF) != 0)
        return Fail("the asset does not load");
    ValueBinaryWriter image;
    image.Write(deal->GetValue(), 0);
    std::ofstream(folder / "deal.image", std::ios::binary)
        .write(image.GetBinaryStream(), static_cast<std::streamsize>(image.GetBytesWritten()));
    return 0;
}
