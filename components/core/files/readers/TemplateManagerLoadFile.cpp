#include "files/readers/DeferredValue.h"
#include "foundation/Containers.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "xml/ParserImpl.h"

#include <QuorAssets/files/readers/TemplatesXMLContextParser.h>
#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

#include <atomic>
#include <memory>
#include <string>

namespace QuorAssets2009
{

namespace
{

/// How many template files have been read, by every registry: a type name that was not found stays
/// unfound until this changes.
std::atomic<std::uint64_t> sFilesRead{0};

/// The name a placeholder stands for, as the file wrote it: never only its last part, so that
/// other.Point cannot be found as geo.Point.
const char* WrittenNameOf(const UnknownType& placeholder)
{
    const char* full = placeholder.GetFullName();
    return full && *full ? full : placeholder.GetName();
}

/// Takes `property` out of its template and of the other versions that list it, and deletes it.
void DropProperty(TemplateManager& manager, Property* property)
{
    Template* owner = property->GetTemplate();
    if (!owner)
        return;
    const std::string_view name = ViewOf(owner->GetFullName());
    for (std::size_t i = manager.GetTemplateCount(); i-- > 0;)
    {
        Template* version = manager.GetTemplateAt(i);
        if (version != owner && ViewOf(version->GetFullName()) == name &&
            version->GetProperty(property->GetName(), false) == property)
            version->RemoveProperty(property);
    }
    if (owner->RemoveProperty(property))
        delete property;
}

/// Puts the type that each placeholder's name stands for, or a custom type of that name, wherever the
/// placeholder is used, and unlinks the placeholder from the template tree, so that nothing refers to it
/// when it goes with the reader.
void ResolvePlaceholders(TemplateManager& manager, const TemplatesXMLContextParser& reader)
{
    const Vector<UnknownType*>* placeholders = reader.GetUnknownTypes();
    if (!placeholders)
        return;
    const XMLParser& parser = *reader.GetParser();
    // Many placeholders share a name. One that nothing defined is not looked for again, which would ask
    // the file system, until another file has been read.
    StringMap<std::uint64_t> unfound;
    for (UnknownType* placeholder : *placeholders)
    {
        const char* name = WrittenNameOf(*placeholder);
        const auto miss = unfound.find(std::string_view(name));
        Type* replacement = nullptr;
        if (miss == unfound.end() || miss->second != sFilesRead)
            replacement = manager.ResolveType(name, reader.GetUsingPackages());
        if (!replacement)
            unfound.insert_or_assign(name, sFilesRead.load());

        std::unique_ptr<CustomType> custom;
        if (!replacement)
        {
            custom = std::make_unique<CustomType>(name, 1);
            custom->SetTemplateManager(&manager);
            replacement = custom.get();
            Report(parser, Messages::kCreatingCustomType, {ViewOf(name)});
        }

        SubstituteTypeVisitor substitution(placeholder, replacement);
        substitution.Substitute();
        for (std::size_t i = 0; i < substitution.GetRefusalCount(); ++i)
        {
            NamedObject* user = substitution.GetRefusalAt(i);
            if (auto* property = dynamic_cast<AttributeProperty*>(user))
            {
                Report(parser, Messages::kCircularAttribute, {ViewOf(name), ViewOf(property->GetName())});
                DropProperty(manager, property);
            }
            else
                Report(parser, Messages::kTypeNotResolved, {ViewOf(name)});
        }

        // A placeholder that stood for a parent and was replaced by no template is no parent any more.
        while (placeholder->GetChildCount() > 0)
            placeholder->GetChildAt(0)->RemoveParent(placeholder);
        while (placeholder->GetParentCount() > 0)
            placeholder->RemoveParent(placeholder->GetParentAt(0));

        // A custom type that nothing took up is the loader's to delete; one that was taken is shared.
        if (custom && Anchor::IsShared(*custom))
            static_cast<void>(custom.release());
    }
}

} // namespace

bool TemplateManager::LoadFile(const char* file)
{
    // On disk the name keeps its letter case; the set of loaded files compares without it.
    const String fileName = MakeFileName(file);
    if (!FileExists(fileName))
        return false;
    std::size_t index = 0;
    if (!mImpl->mLoadedFiles.add_unique(LowerCase(fileName.View()), index))
        return true;
    ++sFilesRead;

    TemplatesXMLContextParser reader(this, static_cast<XMLParser*>(nullptr));
    reader.Activate();
    XMLParser& parser = *reader.GetParser();
    if (mImpl->mErrorManager)
        parser.SetErrorListener(mImpl->mErrorManager);
    const bool read = parser.Parse(fileName, nullptr);
    // Also after a failed read: what the file registered must not keep a placeholder.
    ResolvePlaceholders(*this, reader);
    SettleDeferredValues(*this, reader);
    reader.FinishFile();
    return read;
}

} // namespace QuorAssets2009
