#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/xml/IXMLListener.h>

#include <functional>
#include <memory>

namespace QuorAssets2009
{

/// The base of the element readers. A reader stands for one kind of element and keeps a table from the
/// names of child elements to the readers of those children. While a child element is open, the child's
/// reader is the parser's listener; at the child's end the enclosing reader takes over again. An element
/// without a registered reader is skipped with a warning.
///
/// All readers of a document share one `XMLParser`. A reader never owns the readers in its table; it
/// owns the parser only when it made it. Readers are resources: neither copied nor assigned.
class QUOR_ASSETS_API XMLContextParser : public IXMLListener
{
public:
    /// The reader of a document's root element. A null `parser` makes the reader create its own, without
    /// an error listener, and delete it with itself; otherwise `parser` must outlive the reader.
    explicit XMLContextParser(XMLParser* parser);
    /// A reader of child elements, sharing the parser of `parent`, which must outlive it. A null
    /// `parent` gives a root reader with a parser of its own.
    explicit XMLContextParser(XMLContextParser* parent);
    XMLContextParser(const XMLContextParser&) = delete;
    XMLContextParser& operator=(const XMLContextParser&) = delete;
    ~XMLContextParser() override;

    /// Hands the element to the reader registered for `name`, which becomes the listener; otherwise
    /// skips the element with a warning.
    bool OnBeginElement(const char* name) override;
    /// A registered child's end is true here. Any other end goes to the parent, which becomes the
    /// listener again; the root accepts only its own element's end.
    bool OnEndElement(const char* name) override;
    /// Keeps the text as the comment, replacing the previous one.
    bool OnComment(const char* text) override;
    /// Keeps the text, replacing the previous one; also a text of white space only.
    bool OnText(const char* text) override;

    /// Makes this reader the parser's listener. Subclasses register their child readers here.
    virtual void Activate();
    /// Subclasses unregister their child readers here.
    virtual void DeActivate();
    bool IsActive() const;

    /// Maps `name` to `child`, which stays the caller's; a reader mapped to it before is forgotten.
    bool Register(const char* name, XMLContextParser* child);
    /// Forgets the reader mapped to `name`; a name without one is reported as a debug message.
    bool UnRegister(const char* name);
    /// The reader mapped to `name`, or null.
    XMLContextParser* Select(const char* name) const;

    /// A flag for subclasses; the base does not act on it.
    void SetKeepRegistered(bool keep);
    bool IsKeepRegistered() const;

    /// The last comment and the last text received. Callers may read, clear or take them over.
    String& GetComment();
    String& GetText();

    /// Whether an element is being skipped.
    bool IsUnknownElementRegistered() const;
    /// Whether an element is being skipped; when `name` is the skipped element, the skip ends here
    /// (and the result is still true).
    bool IsUnknownElementRegistered(const char* name);
    /// Skips the content of the current element, which is called `name`, without a message.
    void RegisterUnknownElement(const char* name);
    /// Ends the skip when `name` is the skipped element; false otherwise.
    bool UnRegisterUnknownElement(const char* name);

    /// The reader of the enclosing element; null for a root reader.
    XMLContextParser* GetParent() const;
    /// The element this reader stands for.
    const char* GetElementName() const;

protected:
    /// Subclasses name their element in their constructors.
    void SetElementName(const char* name);
    /// Calls `visit` with each reader registered now, in no particular order.
    void ForEachRegistered(const std::function<void(XMLContextParser& child)>& visit) const;

private:
    friend struct XMLContextParserAccess;
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
