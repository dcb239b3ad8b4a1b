/*
 * Reads the text of a label element together with its language and stores both in a named object.
 * The begin tag sets the language and empties the text, and Reset, called once the text is
 * complete, copies the two into the object it is given. Constructors that take an element name let
 * the same code read elements with other tags.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/ElementXMLContextParserImpl.h"

#include <QuorAssets/files/readers/LabelXMLContextParser.h>
#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String LabelXMLContextParser::sTagName = Tags::kLabel;

struct LabelXMLContextParser::Impl : ElementXMLContextParser::Impl
{
    using ElementXMLContextParser::Impl::Impl;
    String mLanguage;
};

LabelXMLContextParser::LabelXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : LabelXMLContextParser(manager, sTagName, parent)
{
}

LabelXMLContextParser::LabelXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : LabelXMLContextParser(manager, sTagName, parser)
{
}

LabelXMLContextParser::LabelXMLContextParser(TemplateManager* manager, const char* elementName,
                                             XMLContextParser* parent)
    : ElementXMLContextParser(new Impl(manager), elementName, parent)
{
}

LabelXMLContextParser::LabelXMLContextParser(TemplateManager* manager, const char* elementName,
                                             XMLParser* parser)
    : ElementXMLContextParser(new Impl(manager), elementName, parser)
{
}

LabelXMLContextParser::~LabelXMLContextParser() = default;

bool LabelXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    // Compares with the name given at construction rather than sTagName, so that a reader made for
    // another element name recognises its own tag.
    if (!IsTag(tag, GetElementName()))
        return XMLContextParser::OnBeginElement(tag);
    // A language of "-" is stored as an empty one, while "de" stays "de". The view is copied into
    // a String because attribute text lasts only as long as its element.
    const std::string_view language = ViewOf(GetParser()->FindAttribute("language"));
    GetImplAs<Impl>().mLanguage = String(language == "-" ? std::string_view() : language);
    // The text of the label before must not stand in for a label without text.
    GetText().Clear();
    return true;
}

bool LabelXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    return XMLContextParser::OnEndElement(tag);
}

// A null object discards the label. Language and text are not cleared here; they stay readable
// until the next begin tag.
void LabelXMLContextParser::Reset(NamedObject* object)
{
    if (object)
        object->SetLabel(GetLanguage(), GetText());
}

const char* LabelXMLContextParser::GetLanguage() const
{
    return GetImplAs<Impl>().mLanguage;
}

} // namespace QuorAssets2009
