/*
 * Streams an XML document out as the calls arrive, remembering only the names of the elements
 * still open. A start tag is left unfinished after its name so that attributes can follow; a new
 * line, text or the closing of the element finishes it. Without a stream the writing calls do
 * nothing.
 */
#include "foundation/Numbers.h"
#include "foundation/Text.h"

#include <QuorAssets/xml/XMLWriter.h>

#include <charconv>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace QuorAssets2009
{

struct XMLWriter::Impl
{
    /// Ends a start tag that is still open for attributes.
    void EndStartTag()
    {
        if (mStartTagOpen)
        {
            *mStream << '>';
            mStartTagOpen = false;
        }
    }

    /// A number as the reader takes it back: in the classic form, whatever the stream's locale.
    void WriteNumberAttribute(const char* name, std::string_view number)
    {
        if (mStream && mStartTagOpen)
            *mStream << ' ' << ViewOf(name) << "='" << number << '\'';
    }

    std::ostream* mStream = nullptr;
    bool mStartTagOpen = false;
    // Set by a closing element and cleared by an opening one; text and comments leave it alone. So
    // an element with only text ends on the same line, as in <a>text</a>, while one that held a
    // child gets its end tag on a new line.
    bool mLastWasClose = false;
    std::vector<std::string> mOpenElements; ///< Innermost last.
};

XMLWriter::XMLWriter() : mImpl(std::make_unique<Impl>()) {}

XMLWriter::~XMLWriter()
{
    // This may still write end tags and flush, so a stream that is still set must outlive the
    // writer.
    Close();
}

void XMLWriter::Open(std::ostream* stream, bool writeHeader)
{
    Close();
    mImpl->mStream = stream;
    mImpl->mStartTagOpen = mImpl->mLastWasClose = false;
    if (stream && writeHeader)
        *stream << "<?xml version='1.0' encoding='UTF-8'?>";
}

void XMLWriter::Close()
{
    if (mImpl->mStream)
    {
        // Each call pops one name, which ends the loop. The stream must stay set until then:
        // without it the call returns before popping.
        while (!mImpl->mOpenElements.empty())
            WriteClosingElement();
        mImpl->mStream->flush();
        mImpl->mStream = nullptr;
    }
    mImpl->mOpenElements.clear();
}

void XMLWriter::NewLine()
{
    if (!mImpl->mStream)
        return;
    mImpl->EndStartTag();
    *mImpl->mStream << '\n' << std::string(mImpl->mOpenElements.size(), '\t');
}

void XMLWriter::WriteOpeningElement(const char* name)
{
    if (!mImpl->mStream)
        return;
    // Comes before the name is pushed, so the indent counts only the enclosing elements: inside
    // two open ones the tag gets two tabs.
    NewLine();
    mImpl->mOpenElements.emplace_back(ViewOf(name));
    *mImpl->mStream << '<' << mImpl->mOpenElements.back();
    mImpl->mLastWasClose = false;
    mImpl->mStartTagOpen = true;
}

void XMLWriter::WriteAttribute(const char* name, const char* value)
{
    // A null value leaves the attribute out, name included.
    if (!mImpl->mStream || !mImpl->mStartTagOpen || !value)
        return;
    *mImpl->mStream << ' ' << ViewOf(name) << "='";
    WriteSpecialChars(value);
    *mImpl->mStream << '\'';
}

void XMLWriter::WriteAttribute(const char* name, int value)
{
    mImpl->WriteNumberAttribute(name, FormatNumber(value));
}

void XMLWriter::WriteAttribute(const char* name, double value)
{
    // Six significant digits, in the fixed or the exponent form, whichever is shorter.
    char text[32];
    // The longest results, such as -1.23457e-308, take 13 characters, so the buffer suffices. No
    // terminator is written; the length comes from the returned pointer.
    const auto written = std::to_chars(text, std::end(text), value, std::chars_format::general, 6);
    mImpl->WriteNumberAttribute(name, std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

void XMLWriter::WriteText(const char* text)
{
    if (!mImpl->mStream)
        return;
    mImpl->EndStartTag();
    WriteSpecialChars(text);
}

void XMLWriter::WriteComment(const char* text)
{
    if (!mImpl->mStream)
        return;
    NewLine();
    *mImpl->mStream << "<!--";
    WriteSpecialChars(text);
    *mImpl->mStream << "-->";
}

void XMLWriter::WriteClosingElement()
{
    if (!mImpl->mStream || mImpl->mOpenElements.empty())
        return;
    const std::string name = std::move(mImpl->mOpenElements.back());
    mImpl->mOpenElements.pop_back();
    if (mImpl->mStartTagOpen)
    {
        *mImpl->mStream << "/>";
        // Without this the next EndStartTag would put a stray '>' after the "/>".
        mImpl->mStartTagOpen = false;
    }
    else
    {
        if (mImpl->mLastWasClose)
            NewLine(); // One level out already, so the end tag lines up with its start tag.
        *mImpl->mStream << "</" << name << '>';
    }
    mImpl->mLastWasClose = true;
}

void XMLWriter::WriteSpecialChars(const char* text)
{
    if (!mImpl->mStream)
        return;
    std::ostream& stream = *mImpl->mStream;
    std::string_view rest = ViewOf(text);
    for (std::size_t special; (special = rest.find_first_of("\"&'<>")) != rest.npos;)
    {
        stream << rest.substr(0, special);
        switch (rest[special])
        {
        case '"':
            stream << "&quot;";
            break;
        case '&':
            stream << "&amp;";
            break;
        case '\'':
            stream << "&apos;";
            break;
        case '<':
            stream << "&lt;";
            break;
        // Only '>' is left of the five characters searched for.
        default:
            stream << "&gt;";
            break;
        }
        rest.remove_prefix(special + 1);
    }
    stream << rest;
}

} // namespace QuorAssets2009
