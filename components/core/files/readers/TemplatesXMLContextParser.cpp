#include "files/readers/DeferredValue.h"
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
#include <QuorAssets/model/types/Template.h>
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
    /// The views and binding sets met so far.
    std::size_t mAnnotations = 0;
};

namespace
{

bool IsAnnotation(const char* tag)
{
    return IsTag(tag, Tags::kView) || IsTag(tag, Tags::kBindingSet);
}

/// The template that the view or binding set beginning in `reader`'s file names, when a template file
/// around it is still to complete it: its properties are not all there yet. Null otherwise.
const char* UnfinishedTemplateNamed(TemplatesXMLContextParser& reader)
{
    TemplateManager* manager = reader.GetTemplateManager();
    const XMLParser* parser = reader.GetParser();
    if (!manager || !ReadsTemplateFile(*manager, parser))
        return nullptr;
    const char* name = parser->FindAttribute("template");
    if (ViewOf(name).empty())
        return nullptr;
    const auto* type = dynamic_cast<const Template*>(manager->ResolveType(name, reader.GetUsingPackages()));
    return type && IsUnfinished(*type) ? name : nullptr;
}

/// A second reading of a template file, for the views and binding sets that the first put off: every
/// other element is passed over, and says nothing.
class SecondReading final : public TemplatesXMLContextParser, public IErrorListener
{
public:
    SecondReading(TemplateManager& manager, IErrorListener* next, std::vector<std::size_t> numbers)
        : TemplatesXMLContextParser(&manager, static_cast<XMLParser*>(nullptr)), mNext(next),
          mNumbers(std::move(numbers))
    {
        GetParser()->SetErrorListener(this);
    }

    bool OnBeginElement(const char* tag) override
    {
        if (IsUnknownElementRegistered())
            return true;
        if (IsTag(tag, Tags::kUsing))
        {
            // The packages are loaded; their names are what the elements are read under.
            if (const char* package = GetParser()->FindAttribute("package"); !ViewOf(package).empty())
                AddUsingPackage(package);
            return true;
        }
        if (IsAnnotation(tag) && std::binary_search(mNumbers.begin(), mNumbers.end(), mAnnotations++))
        {
            mInside = true;
            return TemplatesXMLContextParser::OnBeginElement(tag);
        }
        static constexpr const char* kTopLevel[] = {Tags::kTemplate,   Tags::kRelation,    Tags::kFunction,
                                                    Tags::kType,       Tags::kEnumeration, Tags::kView,
                                                    Tags::kBindingSet, Tags::kLOD};
        if (std::any_of(std::begin(kTopLevel), std::end(kTopLevel),
                        [tag](const char* name) { return IsTag(tag, name); }))
        {
            GetParser()->SkipCurrentElementContent();
            return true;
        }
        return TemplatesXMLContextParser::OnBeginElement(tag);
    }

    bool OnEndElement(const char* tag) override
    {
        const bool ends = IsAnnotation(tag) && !IsUnknownElementRegistered();
        const bool result = TemplatesXMLContextParser::OnEndElement(tag);
        if (ends)
            mInside = false;
        return result;
    }

    void OnError(int level, const char* source, int line, const char* message) override
    {
        if (mInside && mNext)
            mNext->OnError(level, source, line, message);
    }

private:
    IErrorListener* mNext;
    std::vector<std::size_t> mNumbers;
    std::size_t mAnnotations = 0;
    bool mInside = false;
};

} // namespace

bool AnnotationsMustWait(TemplateManager& manager, const XMLParser& parser, const Vector<String>* usings)
{
    const auto& putOff = TemplateManagerAccess::Of(manager).mPutOffAnnotations;
    const auto found = putOff.find(&parser);
    return found != putOff.end() &&
           std::any_of(found->second.begin(), found->second.end(), [&](const auto& annotation) {
               const auto* type = dynamic_cast<const Template*>(
                   manager.ResolveLoadedType(annotation.second.c_str(), usings));
               return type && IsUnfinished(*type);
           });
}

bool ReadPutOffAnnotations(TemplateManager& manager, const XMLParser& parser)
{
    auto& putOff = TemplateManagerAccess::Of(manager).mPutOffAnnotations;
    const auto found = putOff.find(&parser);
    if (found == putOff.end())
        return true;
    std::vector<std::size_t> numbers;
    for (const auto& annotation : found->second)
        numbers.push_back(annotation.first);
    putOff.erase(found);
    SecondReading reader(manager, parser.GetErrorListener(), std::move(numbers));
    reader.Activate();
    return reader.GetParser()->Parse(parser.GetSourceName(), nullptr);
}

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
    if (IsAnnotation(tag))
    {
        // One of a template that a file around this one is still to complete is read once it is.
        const std::size_t number = GetImplAs<Impl>().mAnnotations++;
        if (const char* unfinished = UnfinishedTemplateNamed(*this))
        {
            TemplateManagerAccess::Of(*GetTemplateManager())
                .mPutOffAnnotations[GetParser()]
                .emplace_back(number, unfinished);
            GetParser()->SkipCurrentElementContent();
            return true;
        }
    }
    const bool isRoot = IsTag(tag, Tags::kTemplates);
    if (!isRoot && !IsTag(tag, Tags::kUsing))
        return XMLContextParser::OnBeginElement(tag);
    const char* package = GetParser()->FindAttribute("package");
    // The first "templates" element of a file is its root.
    if (TemplateManager* manager = GetTemplateManager(); isRoot && manager)
        TemplateManagerAccess::Of(*manager).mPackagesRead.try_emplace(
            FileIndex::KeyOf(ViewOf(GetParser()->GetSourceName())), ViewOf(package));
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
