// Any bytes as a template file: load it, save it, load what was saved (which must load when the first
// load succeeded, and give the same model when the first load reported nothing), save that again (the
// same bytes), generate the three kinds of header from it, unload it, load it again and destroy all.

#include "FuzzSupport.h"
#include "support/ModelDump.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace QuorAssets2009;
using namespace QuorAssets2009::Fuzzing;

namespace
{

/// A registry over `folder` whose messages go to `errors` rather than to the terminal.
void Prepare(TemplateManager& types, ErrorManager& errors, const std::filesystem::path& folder)
{
    errors.SetVerbose(false);
    types.SetErrorManager(&errors);
    types.AddSearchPath(folder.c_str(), false);
}

std::string Read(const std::string& path)
{
    std::ifstream text(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(text), {});
}

void GenerateHeaders(TemplateManager& types, const char* file)
{
    TypesCPPWriter layout(&types);
    BasePointerTypesCPPWriter pointers(&types);
    IValueTypesCPPWriter wrappers(&types);
    for (TypesCPPWriter* writer :
         {&layout, static_cast<TypesCPPWriter*>(&pointers), static_cast<TypesCPPWriter*>(&wrappers)})
    {
        std::ostringstream out;
        writer->Write(file, &out, "include");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path in = Scratch() / "in";
    const std::filesystem::path out = Scratch() / "out";
    const std::string file = (in / "fuzz" / "input.template").string();
    const std::string saved = (out / "fuzz" / "input.template").string();
    WriteFile(file, data, size);

    ErrorManager errors;
    TemplateManager types;
    Prepare(types, errors, in);
    const bool loaded = types.LoadTemplateFile(file.c_str());
    const bool quiet = Testing::MessagesOf(errors).empty();
    if (types.SaveTemplateFile(file.c_str(), saved.c_str()) && loaded)
    {
        ErrorManager otherErrors;
        TemplateManager other;
        Prepare(other, otherErrors, in);
        const bool reloaded = other.LoadTemplateFile(saved.c_str());
        const auto show = [&] {
            std::fprintf(stderr, "saved file:\n%s\nits messages:\n%s", Read(saved).c_str(),
                         Testing::MessagesOf(otherErrors).c_str());
        };
        if (!reloaded)
            show();
        Require(reloaded, "a saved template file loads again");
        if (quiet)
        {
            const std::string before = Testing::DumpModel(types, in.string());
            const std::string after = Testing::DumpModel(other, out.string());
            const std::string again = (Scratch() / "again" / "fuzz" / "input.template").string();
            const bool same = before == after && Testing::MessagesOf(otherErrors).empty() &&
                              other.SaveTemplateFile(saved.c_str(), again.c_str()) &&
                              Read(again) == Read(saved);
            if (!same)
            {
                show();
                std::fprintf(stderr, "first model:\n%s\nreloaded model:\n%s", before.c_str(), after.c_str());
            }
            Require(same, "a file that loads without a message reloads, saved, as the same model and bytes");
        }
    }
    GenerateHeaders(types, file.c_str());
    types.UnloadTemplateFile(file.c_str(), false);
    types.LoadTemplateFile(file.c_str());
    GenerateHeaders(types, file.c_str());
    return 0;
}
