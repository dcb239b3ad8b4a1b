// The game side of the example: reads character images in place through the generated headers. Nothing
// is parsed or copied: the bytes of the file are the objects, and strings, the weapon and the patrol
// points are reached through the offsets stored in them.
//
//   reader <image>...

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <game/world/Characters.h>
#include <vector>

namespace
{

const char* RarityName(game::core::Rarity rarity)
{
    switch (rarity)
    {
    case game::core::Common:
        return "common";
    case game::core::Rare:
        return "rare";
    case game::core::Legendary:
        return "legendary";
    }
    return "unknown";
}

/// The bytes of an image file, at an address aligned for every class of the headers. Empty when the
/// file cannot be read.
std::vector<std::max_align_t> ReadImage(const std::filesystem::path& file, std::size_t& size)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    size = static_cast<std::size_t>(in.tellg());
    std::vector<std::max_align_t> image((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(size)))
        return {};
    return image;
}

void Print(const game::world::Character& character)
{
    // Each image holds one character at its start, which is where the offsets of its strings, its
    // weapon and its patrol points are measured from. The weapon starts a block of its own, so its
    // accessors work the same way. A patrol point holds no offsets: had it a string, reaching that
    // would need the context style of header, which is told where the array's data starts.
    std::printf("  %s, level %u: health %d, speed %g\n", character.GetName(), unsigned(character.GetLevel()),
                int(character.GetHealth()), double(character.GetSpeed()));
    if (const game::core::Item* weapon = character.GetWeapon())
        std::printf("  weapon: %s, %s, level %u, %g kg, %d gold\n", weapon->GetName(),
                    RarityName(weapon->GetRarity()), unsigned(weapon->GetLevel()),
                    double(weapon->GetWeight()), int(weapon->GetPrice()));
    else
        std::printf("  no weapon\n");
    if (character.GetPatrolCount() == 0)
        std::printf("  stays where it is\n");
    else
    {
        std::printf("  patrols");
        for (QUOR_ASSETS_NS::UINT32 index = 0; index < character.GetPatrolCount(); ++index)
        {
            const game::core::Vec2* point = character.GetPatrolAt(index);
            std::printf(" (%g, %g)", double(point->GetX()), double(point->GetY()));
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int arg = 1; arg < argc; ++arg)
    {
        const std::filesystem::path file = argv[arg];
        std::size_t size = 0;
        const std::vector<std::max_align_t> image = ReadImage(file, size);
        // The offsets inside are not checked: read only images that the exporter wrote.
        if (size < sizeof(game::world::Character))
        {
            std::fprintf(stderr, "%s: no character image\n", file.c_str());
            return 1;
        }
        std::printf("%s, %zu bytes:\n", file.filename().c_str(), size);
        Print(*reinterpret_cast<const game::world::Character*>(image.data()));
    }
    return 0;
}
