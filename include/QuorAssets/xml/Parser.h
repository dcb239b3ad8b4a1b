#pragma once

#include <QuorAssets/Export.h>
#include <QuorAssets/foundation/IErrorListener.h>

#include <memory>

namespace QuorAssets2009
{

/// The base of the library's text readers. It holds the name of the document being read, which every
/// message carries, the document's text, a buffer that collects the piece of text being read, the
/// current line and the error listener.
///
/// A parser is a resource: it is neither copied nor assigned. It reads one document per `Parse`; each
/// call starts clean.
class QUOR_ASSETS_API Parser
{
public:
    /// Messages go to `listener`, which stays the caller's and must outlive the parser or be replaced.
    /// Without one the parser keeps an error manager of its own that prints every message to standard
    /// error.
    explicit Parser(IErrorListener* listener);
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    virtual ~Parser();

    /// Reads a whole document: `text` when it is not null (then `fileName` only names it in messages),
    /// otherwise the file `fileName`. False when the file cannot be read or the document is faulty.
    virtual bool Parse(const char* fileName, const char* text = nullptr) = 0;

    /// Passes `message`, already translated and formatted, to the listener with the document's name and
    /// the current line.
    void OnError(int level, const char* message) const;

    IErrorListener* GetErrorListener() const;
    /// Sends later messages to `listener`, which stays the caller's. The parser's own listener, made when
    /// it was given none, lives as long as the parser, so that it can be set again (as a saved
    /// `GetErrorListener` is restored); null sets it again, making it when there is none.
    void SetErrorListener(IErrorListener* listener);

    /// The line of the last character read, counting from 1.
    int GetLineCount() const;
    /// Valid until the name changes.
    const char* GetSourceName() const;
    /// Null is the empty name.
    void SetSourceName(const char* name);

    /// Discards the collected text; the buffer keeps its size.
    void Clear();

    /// False for null, for the empty text and for a text that starts with '0' or 'f'; true otherwise.
    static bool IsValueTrue(const char* text);

protected:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Takes ownership of `state`, which a subclass extends.
    explicit Parser(Impl* state);

    /// Reads the whole file named by the source name and makes it the input, from line 1. False, with
    /// nothing reported, when it cannot be read (the input is then empty) or when the parser has read a
    /// file already (the input stays as it is).
    bool SetInput();

    /// Collects characters of the input up to and including `stop`; true when `stop` was reached. False
    /// at the end of the input, or at a line feed when `allowNewline` is false: that line feed has been
    /// collected and counted, but it stays the next character.
    bool ReadUntil(char stop, bool allowNewline);

    /// ASCII digits, 'A' to 'Z' and the bytes from '_' to 'z'.
    static bool IsName(char c);
    /// Only the blank.
    static bool IsWhiteSpace(char c);

    Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
