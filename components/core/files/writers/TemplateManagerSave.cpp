#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/registry/UsingPackageVisitor.h"
#include "platform/Platform.h"

#include <QuorAssets/files/writers/BindingXMLWriter.h>
#include <QuorAssets/files/writers/TypeXmlWriter.h>
#include <QuorAssets/files/writers/ViewXmlWriter.h>
#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// What a template file holds, each kind in key order. Recycled items are left out: they are shells that
/// wait for their file to be read again, not definitions of it.
struct FileContents
{
    FileContents(FileIndex& files, const char* file)
    {
        for (Type* type : files.TypesOfFile(ViewOf(file)))
        {
            if (type->IsRecycled())
                continue;
            if (auto* record = dynamic_cast<Template*>(type))
                mTemplates.push_back(record);
            else if (auto* enumeration = dynamic_cast<Enumeration*>(type))
                mEnumerations.push_back(enumeration);
            else
                mTypes.push_back(type);
        }
        std::sort(mTypes.begin(), mTypes.end(), TypeKeyLess());
        std::sort(mEnumerations.begin(), mEnumerations.end(), TypeKeyLess());
        std::sort(mTemplates.begin(), mTemplates.end(), TypeKeyLess());
    }

    /// That of the first template that is its latest version; without one, that of the first type or
    /// enumeration, so that they keep their package when they are read back.
    const char* Package() const
    {
        for (const Template* type : mTemplates)
            if (IsLatest(*type))
                return type->GetPackageName();
        if (!mTypes.empty())
            return mTypes.front()->GetPackageName();
        return mEnumerations.empty() ? "" : mEnumerations.front()->GetPackageName();
    }

    static bool IsLatest(const Template& type) { return type.GetVersion() == type.GetLatestVersion(); }

    std::vector<Type*> mTypes;
    std::vector<Enumeration*> mEnumerations;
    /// Every version.
    std::vector<Template*> mTemplates;
};

void WriteUsings(IXMLWriter& xml, const FileContents& contents, std::string_view package)
{
    UsingPackageVisitor packages;
    for (Type* type : contents.mTypes)
        type->Visit(&packages);
    for (Enumeration* type : contents.mEnumerations)
        type->Visit(&packages);
    // Older versions too: their parents and properties are written with the latest.
    for (Template* type : contents.mTemplates)
        type->Visit(&packages);

    for (std::size_t i = 0; i < packages.GetPackageCount(); ++i)
    {
        const std::string_view used = packages.GetPackageAt(i).View();
        if (used.empty() || EqualIgnoringCase(used, package))
            continue;
        xml.WriteOpeningElement("using");
        xml.WriteAttribute("package", std::string(used).c_str());
        xml.WriteClosingElement();
    }
}

/// The annotations filed under `type`, in key order.
template <class T, class Writer>
void WriteFiled(const FiledLists<T>& lists, const Template* type, Writer& writer)
{
    if (const auto filed = lists.find(type); filed != lists.end())
        for (T* annotation : filed->second)
            annotation->Visit(&writer);
}

/// The versions of each template, grouped, in the order in which they are written: key order, except that
/// a template of the file comes after the parents that the file holds. A template read before its parent
/// would meet an empty stand-in for it, and its views and binding sets could not name what it inherits.
std::vector<std::vector<Template*>> GroupVersions(const std::vector<Template*>& templates)
{
    std::vector<std::vector<Template*>> groups;
    std::unordered_map<std::string_view, std::size_t> groupOf;
    for (Template* type : templates)
    {
        const auto [at, added] = groupOf.emplace(ViewOf(type->GetFullName()), groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(type);
    }

    std::vector<std::vector<Template*>> ordered;
    std::vector<bool> placed(groups.size(), false);
    const auto place = [&](std::size_t group, const auto& self) -> void {
        if (placed[group])
            return;
        placed[group] = true;
        for (const Template* version : groups[group])
            for (std::size_t i = 0; i < version->GetParentCount(); ++i)
                if (const Template* parent = version->GetParentAt(i))
                    if (const auto filed = groupOf.find(ViewOf(parent->GetFullName()));
                        filed != groupOf.end())
                        self(filed->second, self);
        ordered.push_back(std::move(groups[group]));
    };
    for (std::size_t group = 0; group < groups.size(); ++group)
        place(group, place);
    return ordered;
}

} // namespace

bool TemplateManager::SaveTemplateFile(const char* file, const char* target) const
{
    const char* output = target ? target : file;
    const FileContents contents(mImpl->mFiles, file);
    const std::string package(ViewOf(contents.Package()));

    std::ostringstream text;
    XMLWriter xml;
    xml.Open(&text, true);
    xml.WriteOpeningElement("templates");
    if (!package.empty())
        xml.WriteAttribute("package", package.c_str());
    WriteUsings(xml, contents, package);

    TypeXmlWriter types(&xml);
    for (Type* type : contents.mTypes)
        type->Visit(&types);
    for (Enumeration* type : contents.mEnumerations)
        type->Visit(&types);

    ViewXmlWriter views(&xml);
    BindingXMLWriter bindings(&xml);
    // The views and binding sets of every version come after the element of the latest, which is where
    // the reader can take them.
    for (const std::vector<Template*>& versions : GroupVersions(contents.mTemplates))
    {
        for (Template* version : versions)
            if (FileContents::IsLatest(*version))
                version->Visit(&types);
        for (Template* version : versions)
        {
            WriteFiled(mImpl->mViews, version, views);
            WriteFiled(mImpl->mBindingSets, version, bindings);
        }
    }
    xml.Close();

    const String path = MakeFileName(output);
    ValidatePath(path);
    if (!Platform::ReplaceTextFile(path, text.view()))
    {
        Report(mImpl->mErrorManager, output, -1, Messages::kCannotWriteFile);
        return false;
    }
    // The registry now holds what the file holds.
    mImpl->mLoadedFiles.insert(std::string(MakeFileNameToLower(file).View()));
    return true;
}

} // namespace QuorAssets2009
