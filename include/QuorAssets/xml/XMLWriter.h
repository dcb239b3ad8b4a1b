#pragma once

#include <QuorAssets/xml/IXMLWriter.h>

#include <iosfwd>
#include <memory>

namespace QuorAssets2009
{

/// Writes XML to a stream, indented by tabs, with attribute values in apostrophes. A start tag stays
/// open for attributes until something else is written, and an element without content becomes an
/// empty-element tag.
///
/// The writer never owns, closes or checks its stream. It is a resource: neither copied nor assigned.
/// While no stream is open, writing does nothing.
class QUOR_ASSETS_API XMLWriter : public IXMLWriter
{
public:
    XMLWriter();
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;
    /// Closes the open document.
    ~XMLWriter() override;

    /// Closes the open document, then starts one on `stream`, which must stay alive until `Close`. With
    /// `writeHeader`, it begins with "<?xml version='1.0' encoding='UTF-8'?>".
    void Open(std::ostream* stream, bool writeHeader);
    /// Closes every open element, flushes the stream and lets it go.
    void Close();

    void NewLine() override;
    void WriteOpeningElement(const char* name) override;
    void WriteAttribute(const char* name, const char* value) override;
    /// The value in decimal, whatever the stream's locale, so that the reader takes it back.
    void WriteAttribute(const char* name, int value) override;
    /// The value with six significant digits, in the fixed or the exponent form, whichever is shorter,
    /// with a '.' whatever the stream's locale.
    void WriteAttribute(const char* name, double value) override;
    void WriteText(const char* text) override;
    void WriteComment(const char* text) override;
    /// An element without content ends as "/>"; one whose last content was an element ends on a line
    /// of its own.
    void WriteClosingElement() override;

protected:
    /// Writes `text` with '"', '&', '\'', '<' and '>' as entities.
    void WriteSpecialChars(const char* text);

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
