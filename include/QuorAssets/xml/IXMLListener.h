#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

class XMLParser;

/// Receives the events of an `XMLParser`. Each event's text is valid during the call only; a false
/// result stops the document, and `XMLParser::Parse` then returns false.
class QUOR_ASSETS_API IXMLListener
{
public:
    virtual ~IXMLListener() = default;

    virtual bool OnBeginElement(const char* name) = 0;
    virtual bool OnEndElement(const char* name) = 0;
    virtual bool OnComment(const char* text) = 0;
    virtual bool OnText(const char* text) = 0;

    /// The parser that delivers the events; it is not owned. `XMLParser::SetXMLListener` sets it.
    XMLParser* GetParser() const { return mParser; }
    void SetParser(XMLParser* parser) { mParser = parser; }

private:
    XMLParser* mParser = nullptr;
};

} // namespace QuorAssets2009
