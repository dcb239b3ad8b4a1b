// The tool side of the example: loads the game's templates and assets, writes a C++ header per template
// file and a binary image per character, and shows how a mistake in a file is reported.
//
//   exporter <game folder> <output folder>
//
// The game folder holds "templates", "assets" and "broken"; the headers go to <output>/include, the
// images to <output>/images.

#include <QuorAssets/QuorAssets.h>
#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace QuorAssets2009;
namespace fs = std::filesystem;

namespace
{

/// Prints what `errors` holds as "file(line): level: message", and forgets it.
void PrintMessages(ErrorManager& errors)
{
    const std::size_t count = errors.GetErrorItemCount(kAllLevels);
    for (std::size_t index = 0; index < count; ++index)
    {
        const ErrorItem* item = errors.GetErrorItemAt(index);
        const char* level = item->GetErrorLevel() == kError ? "error" : "warning";
        std::printf("  %s(%d): %s: %s\n", item->GetSourceName(), item->GetLineNumber(), level,
                    item->GetErrorMessage());
    }
    errors.Clear();
}

/// The layout header generator, with the rule by which its headers include each other made public, so
/// that each header is written where the others look for it.
class HeaderWriter : public TypesCPPWriter
{
public:
    using TypesCPPWriter::FileToInclude;
    using TypesCPPWriter::TypesCPPWriter;
};

/// Writes the layout header of each template file that `registry` has loaded. False when one fails.
bool WriteHeaders(TemplateManager& registry, const fs::path& includeDir)
{
    // The files that the types came from; one type of each names the file's package. Built-in types
    // have no file.
    std::map<std::string, const Type*> files;
    const auto add = [&files](const Type* type) {
        if (*type->GetFileName())
            files.emplace(type->GetFileName(), type);
    };
    for (std::size_t index = 0; index < registry.GetTemplateCount(); ++index)
        add(registry.GetTemplateAt(index));
    for (std::size_t index = 0; index < registry.GetEnumerationCount(); ++index)
        add(registry.GetEnumerationAt(index));
    for (std::size_t index = 0; index < registry.GetTypeCount(); ++index)
        add(registry.GetTypeAt(index));
    HeaderWriter writer(&registry);
    for (const auto& [file, type] : files)
    {
        const fs::path header =
            includeDir / writer.FileToInclude(type->GetPackageName(), file.c_str()).Data();
        fs::create_directories(header.parent_path());
        std::ofstream out(header, std::ios::binary);
        if (!writer.Write(file.c_str(), &out, nullptr))
        {
            std::printf("cannot write %s\n", header.c_str());
            return false;
        }
        std::printf("  %s\n", header.c_str());
    }
    return true;
}

/// Writes the value of `asset` alone into an image file. False when it cannot.
bool WriteImage(IAsset& asset, const fs::path& file)
{
    ValueBinaryWriter writer;
    try
    {
        writer.Write(asset.GetValue(), 0);
    }
    catch (const BinaryWriterException&)
    {
        std::printf("%s does not fit its image\n", asset.GetName());
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(writer.GetBinaryStream(), static_cast<std::streamsize>(writer.GetBytesWritten()));
    if (!out.flush())
        return false;
    std::printf("  %s: %s, %llu bytes\n", file.c_str(), asset.GetName(), writer.GetBytesWritten());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <game folder> <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path game = argv[1];
    const fs::path output = argv[2];

    // The registry finds a package's template files below its search paths (package game.world lies in
    // game/world), and the asset manager finds asset files the same way below its own.
    ErrorManager errors;
    errors.SetVerbose(false);
    TemplateManager registry;
    registry.SetErrorManager(&errors);
    registry.AddSearchPath((game / "templates").c_str(), false);
    AssetManager& assets = *registry.GetAssetManager();
    assets.SetErrorManager(&errors);
    assets.AddSearchPath((game / "assets").c_str());

    // Loading game.world loads game.core too, which its file uses.
    std::printf("Templates:\n");
    if (!registry.LoadPackage("game.world"))
    {
        PrintMessages(errors);
        return 1;
    }
    for (std::size_t index = 0; index < registry.GetTemplateCount(); ++index)
    {
        const Template* type = registry.GetTemplateAt(index);
        if (type == registry.GetRoot())
            continue;
        std::printf("  %s", type->GetFullName());
        for (std::size_t parent = 0; parent < type->GetParentCount(); ++parent)
            if (type->GetParentAt(parent) != registry.GetRoot())
                std::printf(" : %s", type->GetParentAt(parent)->GetFullName());
        for (std::size_t property = 0; property < type->GetPropertyCount(); ++property)
            std::printf("%s%s", property ? ", " : " { ", type->GetPropertyAt(property, false)->GetName());
        std::printf(" }\n");
    }
    for (std::size_t index = 0; index < registry.GetEnumerationCount(); ++index)
    {
        const Enumeration* type = registry.GetEnumerationAt(index);
        std::printf("  enum %s", type->GetFullName());
        for (std::size_t item = 0; item < type->GetItemCount(); ++item)
        {
            const char* name = type->GetItemAt(item)->GetName(); // a full name: game.core.Rare
            std::printf("%s%s", item ? ", " : " { ", std::strrchr(name, '.') + 1);
        }
        std::printf(" }\n");
    }

    // One header per template file, which includes "types.h" and the headers of the files it uses.
    std::printf("Headers:\n");
    if (!WriteHeaders(registry, output / "include"))
        return 1;

    // An asset is read, with the others of its package, when it is first asked for. Its image holds
    // what it refers to, too: the weapon's record and the patrol points follow the character's.
    std::printf("Images:\n");
    fs::create_directories(output / "images");
    for (const char* name : {"hero", "goblin", "villager"})
    {
        IAsset* asset = assets.GetAsset((std::string("game.world.") + name).c_str());
        if (!asset || !WriteImage(*asset, output / "images" / (std::string(name) + ".image")))
        {
            PrintMessages(errors);
            return 1;
        }
    }
    if (errors.GetErrorItemCount(kAllLevels) != 0)
    {
        PrintMessages(errors);
        return 1;
    }

    // Messages name the file and the line. After a value that cannot be read the load goes on; a broken
    // structure ends it, and the load answers false.
    std::printf("A template file with mistakes:\n");
    TemplateManager scratch;
    scratch.SetErrorManager(&errors);
    const bool loaded = scratch.LoadTemplateFile((game / "broken" / "Chest.template").c_str());
    PrintMessages(errors);
    std::printf("  loaded: %s\n", loaded ? "yes" : "no");
    return 0;
}
