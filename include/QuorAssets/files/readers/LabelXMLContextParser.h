#pragma once

#include <QuorAssets/files/readers/ElementXMLContextParser.h>
#include <QuorAssets/foundation/String.h>

namespace QuorAssets2009
{

/// Reads a "label" element: its "language" attribute and its text, which `Reset` gives to an object.
/// The reader keeps the text exactly as the XML reader delivers it, line breaks and indentation included;
/// an element without text gives the empty text.
class QUOR_ASSETS_API LabelXMLContextParser : public ElementXMLContextParser
{
public:
    static const String sTagName;

    /// The registry is kept and not used.
    LabelXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    LabelXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~LabelXMLContextParser() override;

    /// Its own element notes the language: absent or "-" is the empty language. Any other element inside
    /// is skipped with a warning.
    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// Sets the label of `object` for the element's language to the element's text.
    virtual void Reset(NamedObject* object);

    /// The language of the element read last.
    const char* GetLanguage() const;

protected:
    /// A reader of the same kind for the elements called `elementName`.
    LabelXMLContextParser(TemplateManager* manager, const char* elementName, XMLContextParser* parent);
    LabelXMLContextParser(TemplateManager* manager, const char* elementName, XMLParser* parser);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
