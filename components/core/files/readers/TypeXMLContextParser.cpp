/*
 * Turns each type element into an Alias over a resolved base type and puts it in the template
 * registry. The begin handler checks the attributes, builds the alias and keeps it in the shared
 * Impl, where the label and description handling at the end of nested elements picks it up. An
 * enclosing reader then fetches it through GetType and calls Reset before the next element.
 * Aliases without an alignment of their own are collected across the file and stored by
 * FinishFile.
 */
#include "files/readers/AliasBases.h"
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "model/registry/Revival.h"

#include <QuorAssets/files/readers/TypeXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/xml/XMLParser.h>

#include <bit>
#include <string>

namespace QuorAssets2009
{

const String TypeXMLContextParser::sTagName = Tags::kType;

struct TypeXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    // Not owned here: it points at the registry's alias, or is null when the element was refused.
    Alias* mType = nullptr;
    PendingAlignments mPendingAlignments;
};

TypeXMLContextParser::TypeXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    AddLabelReaders();
}

TypeXMLContextParser::TypeXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    AddLabelReaders();
}

TypeXMLContextParser::~TypeXMLContextParser() = default;

// A refused element still returns true; the refusal shows only in GetType returning null.
bool TypeXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (!IsTag(tag, Tags::kType))
        return XMLContextParser::OnBeginElement(tag);

    Impl& impl = GetImplAs<Impl>();
    // Cleared before the checks, so an early return cannot leave the previous element's alias to
    // receive this one's labels.
    impl.mType = nullptr;
    const XMLParser& parser = *GetParser();
    const char* name = parser.FindAttribute("name");
    if (ViewOf(name).empty())
    {
        Report(Messages::kTypeWithoutName);
        return true;
    }
    if (!CheckName(name, Messages::kInvalidTypeName))
        return true;
    std::string typeText(ViewOf(parser.FindAttribute("type")));
    if (typeText.empty())
    {
        Report(Messages::kTypeWithoutBase);
        return true;
    }
    if (const char* dim = parser.FindAttribute("dim"); !ViewOf(dim).empty())
    {
        Report(Messages::kDeprecatedDim, {dim, typeText});
        int count = 0;
        if (!ReadWholeNumber("dim", count))
            return true;
        // The deprecated attribute is folded into the type text: type "float" with dim "4"
        // resolves as "float[4]".
        typeText += '[' + std::to_string(count) + ']';
    }
    int align = 0;
    if (!ReadWholeNumber("align", align))
        return true;
    // Images pad to multiples of an alignment and headers declare it: only powers of two have both.
    if (align != 0 && !std::has_single_bit(static_cast<unsigned>(align)))
    {
        // For example, 16 has one bit set and passes, while 12 has two and is refused; 0 skips the
        // check and sets no alignment.
        Report(Messages::kAlignmentNotPowerOfTwo, {parser.FindAttribute("align")});
        return true;
    }

    Type* base = ResolveBase(*this, typeText.c_str());
    if (!base)
        return true;
    auto alias = std::make_unique<Alias>(name, base, 1);
    alias->SetPackageName(GetPackage());
    alias->SetFileName(parser.GetSourceName());
    if (align != 0)
        alias->SetAlignment(align);
    TemplateManager& manager = *GetTemplateManager();
    // Ownership is released only once the registry accepts the alias; otherwise the new object
    // serves as the source for the revival and is deleted on return.
    if (manager.AddType(alias.get()))
        impl.mType = alias.release();
    else // one that the registry kept when this file was unloaded takes the definition again
        impl.mType = Revival::ReviveAlias(manager, *alias, parser.GetSourceName());
    if (impl.mType && align == 0)
        impl.mPendingAlignments.Add(impl.mType);
    return true;
}

bool TypeXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, GetImplAs<Impl>().mType, LabelRefusals::kType);
    return XMLContextParser::OnEndElement(tag);
}

void TypeXMLContextParser::FinishFile()
{
    GetImplAs<Impl>().mPendingAlignments.Store();
    PackageXMLContextParser::FinishFile();
}

Alias* TypeXMLContextParser::GetType() const
{
    return GetImplAs<Impl>().mType;
}

// The flag is ignored because there is never an alias here to delete.
void TypeXMLContextParser::Reset(bool)
{
    GetImplAs<Impl>().mType = nullptr;
}

} // namespace QuorAssets2009
