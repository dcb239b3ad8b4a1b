#include "foundation/Containers.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/ReferenceType.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// A type name taken apart: the base name, then the reference marks and array dimensions that make the
/// derived type from it, in the order written.
struct DerivedName
{
    /// A dimension, or nothing for a reference mark.
    using Step = std::optional<std::uint64_t>;

    std::string_view mBase;
    std::vector<Step> mSteps;
};

/// The parts of `name`, or nothing when a mark or dimension after the base is malformed: a bracket that
/// does not close, text in brackets that is no decimal number of 64 bits or a dimension of more than
/// `kMaxValueElements`, or text after the last step.
std::optional<DerivedName> ParseDerivedName(std::string_view name)
{
    DerivedName parts;
    const std::size_t first = name.find_first_of("*[");
    parts.mBase = name.substr(0, first);
    for (std::size_t at = first; at < name.size();)
    {
        if (parts.mSteps.size() == kMaxDerivationSteps)
            return std::nullopt;
        if (name[at] == '*')
        {
            parts.mSteps.emplace_back();
            ++at;
            continue;
        }
        const std::size_t close = name.find(']', at);
        if (name[at] != '[' || close == std::string_view::npos || close == at + 1)
            return std::nullopt;
        std::uint64_t dimension = 0;
        const char* begin = name.data() + at + 1;
        const char* end = name.data() + close;
        const auto [stop, error] = std::from_chars(begin, end, dimension);
        // No value of a larger dimension could be built: the name makes no type.
        if (error != std::errc() || stop != end || !IsDigit(*begin) || dimension > kMaxValueElements)
            return std::nullopt;
        parts.mSteps.emplace_back(dimension);
        at = close + 1;
    }
    return parts;
}

} // namespace

Type* TemplateManager::Impl::ResolveLoaded(TemplateManager& self, std::string_view name)
{
    if (Type* type = TypeNamed(name))
        return type;
    const auto parts = ParseDerivedName(name);
    if (!parts || parts->mBase.empty() || parts->mSteps.empty())
        return nullptr;
    Type* type = self.ResolveType(std::string(parts->mBase).c_str(), nullptr);
    // Each step is the type of the name so far, with its dimensions in plain decimal: T[02] is T[2].
    std::string built(parts->mBase);
    for (const DerivedName::Step& step : parts->mSteps)
    {
        if (!type)
            return nullptr;
        if (step)
            built.append("[").append(std::to_string(*step)).append("]");
        else
            built += '*';
        if (Type* known = TypeNamed(built))
        {
            type = known;
            continue;
        }
        std::unique_ptr<Type> derived;
        if (step)
            derived = std::make_unique<ArrayType>(built.c_str(), type, static_cast<std::size_t>(*step));
        else
            derived = std::make_unique<ReferenceType>(built.c_str(), type);
        type = self.AddType(derived.get()) ? derived.release() : nullptr;
    }
    return type;
}

Type* TemplateManager::Impl::ResolveLoaded(TemplateManager& self, std::string_view written,
                                           const Vector<String>* usings)
{
    if (!usings)
        return ResolveLoaded(self, written);
    // A using package that the name merely begins with makes the name be tried as written; the name
    // under that package comes last, after every other candidate.
    std::vector<std::string_view> passedOver;
    for (const String& package : *usings)
    {
        const bool asWritten = package.Empty() || written.starts_with(package.View());
        if (Type* type = asWritten ? ResolveLoaded(self, written)
                                   : ResolveLoaded(self, Qualify(package.View(), written)))
            return type;
        if (!package.Empty() && asWritten)
            passedOver.push_back(package.View());
    }
    for (std::string_view package : passedOver)
        if (Type* type = ResolveLoaded(self, Qualify(package, written)))
            return type;
    return nullptr;
}

Type* TemplateManager::ResolveLoadedType(const char* name)
{
    return mImpl->ResolveLoaded(*this, ViewOf(name));
}

Type* TemplateManager::ResolveLoadedType(const char* name, const Vector<String>* usings)
{
    // No name names no type, under any package.
    return name ? mImpl->ResolveLoaded(*this, ViewOf(name), usings) : nullptr;
}

namespace
{

/// The type of that name that loading the file or package that should define it makes available. The
/// loaded types are searched again only once a file has been read since (`filesRead` counts them).
Type* LoadDefinitionOf(TemplateManager& self, PacMan& packages, bool loading, const std::uint64_t& filesRead,
                       const char* name, const Vector<String>* usings)
{
    // How many files had been read when the loaded types were last searched; the caller has just done so.
    std::uint64_t searched = filesRead;
    if (packages.LoadPackagedItem(name, "template", usings))
    {
        searched = filesRead;
        if (Type* type = self.ResolveLoadedType(name, usings))
            return type;
    }

    const std::string_view written = ViewOf(name);
    if (loading)
    {
        // The item under each using package; the unqualified one was tried above. A file read above whose
        // load failed may still have defined the name.
        if (usings)
            for (const String& package : *usings)
            {
                if (!package.Empty())
                    packages.LoadPackagedItem(Qualify(package.View(), written).c_str(), "template", nullptr);
                if (filesRead == searched)
                    continue;
                searched = filesRead;
                if (Type* type = self.ResolveLoadedType(name, usings))
                    return type;
            }
        return nullptr;
    }

    const std::string_view prefix = PackageOf(written);
    if (!usings)
    {
        self.LoadPackage(std::string(prefix).c_str());
        return self.ResolveLoadedType(name, nullptr);
    }
    for (const String& package : *usings)
    {
        self.LoadPackage(Qualify(package.View(), prefix).c_str());
        if (Type* type = self.ResolveLoadedType(name, usings))
            return type;
    }
    return nullptr;
}

} // namespace

Type* TemplateManager::ResolveType(const char* name, const Vector<String>* usings)
{
    if (!name)
        return nullptr;
    const std::string_view written = ViewOf(name);
    if (Type* type = mImpl->ResolveLoaded(*this, written, usings))
        return type;
    // What the files hold does not change while they are read, except by reading more of them: a name
    // that they did not define is not looked for on disk again until another file has been read.
    std::string unfound;
    if (mImpl->mFilesReading > 0)
    {
        unfound.assign(written).append(1, mImpl->mLoading ? '\1' : '\2');
        if (usings)
            for (const String& package : *usings)
                unfound.append(package.View()).append(1, '\0');
        const auto known = mImpl->mUnfoundNames.find(unfound);
        if (known != mImpl->mUnfoundNames.end() && known->second == mImpl->mFilesRead)
            return nullptr;
    }
    Type* type = LoadDefinitionOf(*this, mImpl->mPacMan, mImpl->mLoading, mImpl->mFilesRead, name, usings);
    if (!type && !unfound.empty())
        mImpl->mUnfoundNames.insert_or_assign(std::move(unfound), mImpl->mFilesRead);
    return type;
}

const ReferenceType* TemplateManager::GetRefenceTypeof(const Type* type)
{
    if (!type)
        return nullptr;
    const std::string name = std::string(ViewOf(type->GetFullName())) + "*";
    return dynamic_cast<const ReferenceType*>(ResolveLoadedType(name.c_str()));
}

namespace
{

/// Runs `load` with the registry in its loading mode. When it fails and reported nothing to the attached
/// error manager, reports `missing` there for `source`.
template <class Load>
bool LoadReporting(ErrorManager* errors, bool& loading, const char* source, const Message& missing, Load load)
{
    const std::size_t before = errors ? errors->GetErrorItemCount(0xFFFF) : 0;
    bool loaded = false;
    {
        const ScopedValue<bool> mode(loading, true);
        loaded = load();
    }
    if (!loaded && errors && errors->GetErrorItemCount(0xFFFF) == before)
        Report(errors, source, -1, missing);
    return loaded;
}

} // namespace

bool TemplateManager::LoadTemplateFile(const char* file)
{
    return LoadReporting(mImpl->mErrorManager, mImpl->mLoading, file, Messages::kFileNotLocated,
                         [&] { return LoadFile(file); });
}

bool TemplateManager::LoadTemplate(const char* name, const Vector<String>* usings)
{
    const Impl::LoadScope scope(*mImpl);
    return LoadReporting(mImpl->mErrorManager, mImpl->mLoading, name, Messages::kTemplateNotLocated,
                         [&] { return mImpl->mPacMan.LoadPackagedItem(name, "template", usings); });
}

/// The template files of a package, in the order in which the package manager offers them, and how many
/// of them have been offered.
struct PackageLoad
{
    std::string mPackage;
    Vector<String> mFiles;
    std::size_t mOffered = 0;
    bool mFolderRead = false;
    /// How many files had been read when the load began.
    std::uint64_t mStart = 0;
    /// Whether a file of the package failed to load, whichever of the loads offered it.
    bool mFailed = false;
};

namespace
{

/// Keeps a package load listed while it runs.
class RunningLoad
{
public:
    RunningLoad(std::vector<PackageLoad*>& running, PackageLoad& load) : mRunning(running)
    {
        mRunning.push_back(&load);
    }
    RunningLoad(const RunningLoad&) = delete;
    RunningLoad& operator=(const RunningLoad&) = delete;
    ~RunningLoad() { mRunning.pop_back(); }

private:
    std::vector<PackageLoad*>& mRunning;
};

} // namespace

bool TemplateManager::Impl::FailedSince(const char* file, std::uint64_t since)
{
    if (mFailedReads.empty())
        return false;
    const auto found = mFailedReads.find(LowerCase(*NormalFileName(file)));
    return found != mFailedReads.end() && found->second > since;
}

// The package manager offers each template file of the package in turn. A file of the package that uses
// its own package, or names a type of it that nothing defines, starts a load of it while this one runs;
// that inner load goes on with the files not offered yet instead of offering all of them again, since
// those offered before count as loaded. So a package of files that all use each other is read in time
// proportional to its files. A file that another way read first, and whose read failed, counts as failed
// when it is offered, so that every load of the package fails when any of its files did.
bool TemplateManager::LoadPackage(const char* name)
{
    const Impl::LoadScope scope(*mImpl);
    PacMan& packages = mImpl->mPacMan;
    if (packages.GetSearchPathCount() == 0)
        return packages.LoadPackage(name, "template");

    const std::string_view package = ViewOf(name);
    auto& running = mImpl->mPackageLoads;
    const auto enclosing = std::find_if(running.begin(), running.end(), [package](const PackageLoad* load) {
        return load->mPackage == package;
    });
    PackageLoad fresh;
    PackageLoad* load = enclosing != running.end() ? *enclosing : &fresh;
    std::optional<RunningLoad> listed;
    if (load == &fresh)
    {
        fresh.mPackage = package;
        fresh.mStart = mImpl->mFilesRead;
        fresh.mFolderRead = packages.EnumerateFilesInPackage(name, fresh.mFiles, "template");
        listed.emplace(running, fresh);
    }

    while (load->mOffered < load->mFiles.GetCount())
    {
        const String file = load->mFiles[load->mOffered++];
        if (!LoadFile(file) || mImpl->FailedSince(file, load->mStart))
            load->mFailed = true;
    }
    return load->mFolderRead && !load->mFailed;
}

} // namespace QuorAssets2009
