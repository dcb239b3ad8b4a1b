#pragma once

#include <QuorAssets/xml/IXMLListener.h>
#include <QuorAssets/xml/Parser.h>

namespace QuorAssets2009
{

/// Reads an XML document and hands its elements, texts and comments to one `IXMLListener`.
///
/// It reads a subset of XML: a mandatory "<?xml ... ?>" header, elements with attributes in double
/// quotes or apostrophes, character data, comments and the entities for '<', '>', '&', '"' and '\''.
/// Declarations are skipped; there is no CDATA, no character reference and no '>' inside an
/// attribute value. Elements nest at most 256 deep. Every fault is reported as an error with the
/// document's name and line.
class QUOR_ASSETS_API XMLParser : public Parser
{
public:
    /// As `Parser`: a null `listener` gives the parser an error manager of its own.
    explicit XMLParser(IErrorListener* listener);
    ~XMLParser() override;

    /// Sends the events of later documents to `listener`, which stays the caller's and must outlive the
    /// parser or be replaced, and makes this parser the listener's parser (`IXMLListener::GetParser`),
    /// which must then outlive every use that the listener makes of it. Without a listener a document is
    /// still checked, and its events go nowhere.
    void SetXMLListener(IXMLListener* listener);

    /// Reads a whole document, delivering its events as they come. True when it is well formed and
    /// every event returned true. A false return leaves the events already delivered as they were.
    bool Parse(const char* fileName, const char* text = nullptr) override;

    /// The value of the attribute `name` of the innermost open element, null when there is none. It
    /// stays valid until that element's end event has returned.
    const char* FindAttribute(const char* name) const;
    /// As above, with the value converted to the type of `value` and stored there. A text that is no
    /// such number is reported and gives null; `value` changes only on success.
    const char* FindAttribute(const char* name, int& value) const;
    const char* FindAttribute(const char* name, long& value) const;
    const char* FindAttribute(const char* name, float& value) const;

    /// Whether `name` is the name of the innermost open element.
    bool IsElementName(const char* name) const;

    /// Until the innermost open element ends, the elements inside it deliver no begin or end events;
    /// texts and comments still come, and so does the end of the element itself.
    void SkipCurrentElementContent();

protected:
    /// Opens the element `name` with the attributes of the start tag read last.
    bool BeginElement(const char* name);
    /// Closes the innermost element, which must be named `name`.
    bool EndElement(const char* name);
    /// Decodes the five entities of `text` in place, from left to right; returns `text`.
    static char* ConvertSpecialChars(char* text);

private:
    friend struct XMLParserAccess;
    struct QUOR_ASSETS_LOCAL Impl;
    Impl& State() const;
};

} // namespace QuorAssets2009
