// Writes the headers of the fixtures in the three styles below the folder given: the offset style under
// "layout", the context style under "context" and the wrapper style under "wrapper".

#include "native/support/HeaderFixtures.h"

#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

using namespace QuorAssets2009;

namespace
{

template <class Writer>
bool WriteStyle(const std::filesystem::path& folder, const char* prefix)
{
    Testing::HeaderFixtures fixtures(prefix);
    Writer writer(&fixtures.registry);
    for (const auto& [file, header] : fixtures.mFiles)
    {
        const std::filesystem::path path = folder / header;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        if (!writer.Write(file.c_str(), &out, nullptr))
        {
            std::cerr << "cannot write " << path << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    const bool written = WriteStyle<TypesCPPWriter>(folder, "layout") &&
                         WriteStyle<BasePointerTypesCPPWriter>(folder, "context") &&
                         WriteStyle<IValueTypesCPPWriter>(folder, "wrapper");
    return written ? 0 : 1;
}
