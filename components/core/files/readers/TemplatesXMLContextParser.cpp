#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "model/registry/TemplateManagerImpl.h"

#include <QuorAssets/files/readers/BindingSetXMLContextParser.h>
#include <QuorAssets/files/readers/EnumerationXMLContextParser.h>
#include <QuorAssets/files/readers/FunctionXMLContextParser.h>
#include <QuorAssets/files/readers/LODXMLContextParser.h>
#include <QuorAssets/files/readers/RelationXMLContextParser.h>
#include <QuorAssets/files/readers/TemplateXMLContextParser.h>
#include <QuorAssets/files/readers/TemplatesXMLContextParser.h>
#include <QuorAssets/files/readers/TypeXMLContextParser.h>
#include <QuorAssets/files/readers/ViewXMLContextParser.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/xml/XMLParser.h>

#include <functional>
#include <vector>

namespace QuorAssets2009
{

const String TemplatesXMLContextParser::sTagName = Tags::kTemplates;

namespace
{

/// A binding set joins the registry at its end; one that the registry refuses is deleted by its reader.
bool RegisterBindingSet(TemplateManager& manager, BindingSet* set)
{
    return set && manager.AddBindingSet(set);
}

/// A level of detail found by name is registered already, and adding it again changes nothing.
bool RegisterLOD(TemplateManager& manager, LOD* lod)
{
    return lod && (manager.AddLOD(lod) || manager.GetLOD(lod->GetName()) == lod);
}

} // namespace

struct TemplatesXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    /// What happens at the end of a top-level element.
    struct TopLevelEnd
    {
        const char* mTag;
        std::function<void()> mTake;
    };
    std::vector<TopLevelEnd> mEnds;
};

TemplatesXMLContextParser::TemplatesXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    AddTopLevelReaders();
}

TemplatesXMLContextParser::TemplatesXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    AddTopLevelReaders();
}

TemplatesXMLContextParser::~TemplatesXMLContextParser() = default;

template <class Reader, class Owner, class Object>
void TemplatesXMLContextParser::AddTopLevelReader(Object* (Owner::*object)() const,
                                                  bool (*keep)(TemplateManager&, Object*))
{
    Reader* reader = AddChildReader<Reader>();
    GetImplAs<Impl>().mEnds.push_back({reader->GetElementName(), [this, reader, object, keep] {
                                           Object* built = (reader->*object)();
                                           const bool kept =
                                               keep ? keep(*GetTemplateManager(), built) : built != nullptr;
                                           PassCommentTo(built);
                                           reader->Reset(kept);
                                       }});
}

// The readers, one line each, in the order in which they are made and registered: template, relation,
// function, type, enumeration, view, binding set, level of detail. Templates, types, enumerations and
// views reach the registry when their element begins; binding sets and levels of detail at its end. The
// three template kinds hand over `GetTemplate`: a template that the element reopened is the registry's
// whatever its kind, and its reader must never delete it.
void TemplatesXMLContextParser::AddTopLevelReaders()
{
    AddTopLevelReader<TemplateXMLContextParser>(&TemplateXMLContextParser::GetTemplate);
    AddTopLevelReader<RelationXMLContextParser>(&TemplateXMLContextParser::GetTemplate);
    AddTopLevelReader<FunctionXMLContextParser>(&TemplateXMLContextParser::GetTemplate);
    AddTopLevelReader<TypeXMLContextParser>(&TypeXMLContextParser::GetType);
    AddTopLevelReader<EnumerationXMLContextParser>(&EnumerationXMLContextParser::GetEnumeration);
    AddTopLevelReader<ViewXMLContextParser>(&ViewXMLContextParser::GetView);
    AddTopLevelReader<BindingSetXMLContextParser>(&BindingSetXMLContextParser::GetBindingSet,
                                                  RegisterBindingSet);
    AddTopLevelReader<LODXMLContextParser>(&LODXMLContextParser::GetLOD, RegisterLOD);
}

void TemplatesXMLContextParser::Init()
{
    SetPackage(nullptr);
}

bool TemplatesXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    const bool isRoot = IsTag(tag, Tags::kTemplates);
    if (!isRoot && !IsTag(tag, Tags::kUsing))
        return XMLContextParser::OnBeginElement(tag);
    const char* package = GetParser()->FindAttribute("package");
    if (ViewOf(package).empty())
        return true;
    if (isRoot)
    {
        SetPackage(package);
        return true;
    }
    AddUsingPackage(package);
    // Other files are read with parsers of their own: the attribute stays valid.
    if (TemplateManager* manager = GetTemplateManager())
    {
        TemplateManagerAccess::Of(*manager)
            .mUsingsRead[FileIndex::KeyOf(ViewOf(GetParser()->GetSourceName()))]
            .emplace_back(package);
        if (!manager->LoadPackage(package))
            Report(Messages::kPackageNotFound, {package});
    }
    return true;
}

bool TemplatesXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    for (const Impl::TopLevelEnd& end : GetImplAs<Impl>().mEnds)
        if (IsTag(tag, end.mTag))
        {
            end.mTake();
            return true;
        }
    if (IsTag(tag, Tags::kUsing))
        return true;
    return XMLContextParser::OnEndElement(tag);
}

} // namespace QuorAssets2009
