/*
 * Reads level elements by name, either completing a level that the registry holds or making a new
 * one. OnBeginElement finds or creates the level and settles its threshold, OnEndElement adds
 * labels and descriptions, and GetLOD gives the result. Reset must follow each element, or the
 * next one is reported as nested.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/ElementXMLContextParserImpl.h"

#include <QuorAssets/files/readers/LODXMLContextParser.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String LODXMLContextParser::sTagName = Tags::kLOD;

struct LODXMLContextParser::Impl : ElementXMLContextParser::Impl
{
    using ElementXMLContextParser::Impl::Impl;

    /// The level of the open element: `mNew`, or one that the registry holds.
    LOD* mLOD = nullptr;
    // Owns a level only if the registry had none of that name, so Reset cannot destroy one that
    // the registry holds.
    std::unique_ptr<LOD> mNew;
};

LODXMLContextParser::LODXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : ElementXMLContextParser(new Impl(manager), sTagName, parent)
{
    AddLabelReaders();
}

LODXMLContextParser::LODXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : ElementXMLContextParser(new Impl(manager), sTagName, parser)
{
    AddLabelReaders();
}

LODXMLContextParser::~LODXMLContextParser() = default;

bool LODXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (!IsTag(tag, Tags::kLOD))
        return XMLContextParser::OnBeginElement(tag);

    Impl& impl = GetImplAs<Impl>();
    if (impl.mLOD)
    {
        Report(Messages::kNestedLOD, {ViewOf(impl.mLOD->GetName())});
        Reset(false);
        return false;
    }
    const XMLParser& parser = *GetParser();
    const char* name = parser.FindAttribute("name");
    if (ViewOf(name).empty())
    {
        Report(Messages::kLODWithoutName);
        return true;
    }
    impl.mLOD = GetTemplateManager()->GetLOD(name);
    if (!impl.mLOD)
    {
        impl.mNew = std::make_unique<LOD>(name);
        impl.mLOD = impl.mNew.get();
    }
    else if (impl.mLOD->GetThreshold() != 0)
        Report(Messages::kLODAlreadyDefined, {name});
    // A threshold of 0 counts as not yet given. A registered level with 5 that is read again with
    // 8 is reported and keeps 5; one with 0 takes the 8 without a message.
    if (impl.mLOD->GetThreshold() == 0)
    {
        int threshold = 0;
        parser.FindAttribute("threshold", threshold);
        impl.mLOD->SetThreshold(threshold);
    }
    return true;
}

bool LODXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, GetLOD(), LabelRefusals::kLOD);
    return XMLContextParser::OnEndElement(tag);
}

LOD* LODXMLContextParser::GetLOD() const
{
    return GetImplAs<Impl>().mLOD;
}

// `keep` matters for a new level only: it is let go for its new owner instead of destroyed. For a
// registered level mNew is null and just the pointer is dropped.
void LODXMLContextParser::Reset(bool keep)
{
    Impl& impl = GetImplAs<Impl>();
    if (keep)
        static_cast<void>(impl.mNew.release());
    impl.mNew.reset();
    impl.mLOD = nullptr;
}

} // namespace QuorAssets2009
