#include "files/readers/AliasBases.h"
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "model/registry/Revival.h"

#include <QuorAssets/files/readers/EnumerationItemXMLContextParser.h>
#include <QuorAssets/files/readers/EnumerationXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/xml/XMLParser.h>

#include <utility>
#include <vector>

namespace QuorAssets2009
{

const String EnumerationXMLContextParser::sTagName = Tags::kEnumeration;

namespace
{

/// Lists the item that `reader` has read in `owner`. A nameless item made no asset, and its value is
/// deleted.
void TakeItem(Enumeration& owner, EnumerationItemXMLContextParser& reader)
{
    IAsset* asset = reader.GetAsset();
    // An item that replaces one of the same name is listed all the same: the asset manager owns both.
    if (asset)
        owner.AddItem(asset);
    reader.Reset(asset != nullptr);
}

} // namespace

struct EnumerationXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    /// The registry's, or `mRefused`.
    Enumeration* mEnumeration = nullptr;
    std::unique_ptr<Enumeration> mRefused;
    EnumerationItemXMLContextParser* mItemReader = nullptr;
    /// From an "enum" begin tag, refused or not, to its end tag.
    bool mOpen = false;
    /// An item of an enumeration that the registry refused, or of an element that made none, passed over.
    bool mPassingItem = false;
    PendingAlignments mPendingAlignments;
};

EnumerationXMLContextParser::EnumerationXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    AddLabelReaders();
    GetImplAs<Impl>().mItemReader = AddChildReader<EnumerationItemXMLContextParser>();
}

EnumerationXMLContextParser::EnumerationXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    AddLabelReaders();
    GetImplAs<Impl>().mItemReader = AddChildReader<EnumerationItemXMLContextParser>();
}

EnumerationXMLContextParser::~EnumerationXMLContextParser() = default;

bool EnumerationXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    Impl& impl = GetImplAs<Impl>();
    XMLParser& parser = *GetParser();
    if (IsTag(tag, Tags::kEnumerationItem))
    {
        // Nothing inside a refused element reaches the asset manager; an item without an enumeration
        // is reported at its end, which stops the load.
        if (impl.mEnumeration && !impl.mRefused)
            return XMLContextParser::OnBeginElement(tag);
        impl.mPassingItem = true;
        parser.SkipCurrentElementContent();
        return true;
    }
    if (!IsTag(tag, Tags::kEnumeration))
        return XMLContextParser::OnBeginElement(tag);

    if (impl.mOpen)
    {
        Report(Messages::kNestedEnum);
        return false;
    }
    impl.mOpen = true;
    const char* name = parser.FindAttribute("name");
    if (ViewOf(name).empty())
    {
        Report(Messages::kEnumWithoutName);
        return true;
    }
    if (!CheckName(name, Messages::kInvalidEnumName))
        return true;
    const char* typeName = parser.FindAttribute("type");
    if (ViewOf(typeName).empty())
    {
        Report(Messages::kEnumWithoutBase);
        return true;
    }

    Type* base = ResolveBase(*this, typeName);
    if (!base)
        return true;
    auto enumeration = std::make_unique<Enumeration>(name, base, 1);
    enumeration->SetPackageName(GetPackage());
    enumeration->SetFileName(parser.GetSourceName());
    impl.mItemReader->SetType(base);
    impl.mEnumeration = enumeration.get();
    if (GetTemplateManager()->AddEnumeration(impl.mEnumeration))
        static_cast<void>(enumeration.release());
    // One that the registry kept when this file was unloaded takes the definition again.
    else if (Alias* revived =
                 Revival::ReviveAlias(*GetTemplateManager(), *enumeration, parser.GetSourceName()))
        impl.mEnumeration = static_cast<Enumeration*>(revived);
    else
    {
        impl.mRefused = std::move(enumeration);
        return true;
    }
    impl.mPendingAlignments.Add(impl.mEnumeration);
    return true;
}

bool EnumerationXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    Impl& impl = GetImplAs<Impl>();
    if (IsTag(tag, Tags::kEnumerationItem))
    {
        if (!std::exchange(impl.mPassingItem, false))
            TakeItem(*impl.mEnumeration, *impl.mItemReader);
        else if (!impl.mEnumeration)
        {
            Report(Messages::kItemInInvalidEnum);
            return false;
        }
        return true;
    }
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, impl.mEnumeration, LabelRefusals::kEnumeration);
    return XMLContextParser::OnEndElement(tag);
}

void EnumerationXMLContextParser::FinishFile()
{
    GetImplAs<Impl>().mPendingAlignments.Store();
    PackageXMLContextParser::FinishFile();
}

Enumeration* EnumerationXMLContextParser::GetEnumeration() const
{
    return GetImplAs<Impl>().mEnumeration;
}

void EnumerationXMLContextParser::Reset(bool)
{
    Impl& impl = GetImplAs<Impl>();
    impl.mEnumeration = nullptr;
    impl.mRefused.reset();
    impl.mOpen = false;
    impl.mPassingItem = false;
}

} // namespace QuorAssets2009
