/*
 * Passes the events of one XML parser around a tree of readers, each with a registry from element
 * names to child readers. A start tag with a registered name hands the parser over to that child,
 * and an end tag that names no child hands it back to the parent. An element without a reader is
 * reported and its content skipped. ChildPlaces records where the child readers stand in the
 * registry, so that they can be registered as a group; the methods that change single entries keep
 * that shortcut consistent.
 */
#include "foundation/OutOfLine.h"
#include "foundation/Text.h"
#include "xml/ParserImpl.h"
#include "xml/XMLContextParserImpl.h"

#include <QuorAssets/xml/XMLContextParser.h>
#include <QuorAssets/xml/XMLParser.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// Reports through the reader's parser; without one the message is dropped.
void ReportThrough(const XMLContextParser& reader, const Message& message, MessageArguments arguments)
{
    if (const XMLParser* parser = reader.GetParser())
        Report(*parser, message, arguments);
}

QUOR_ASSETS_OUT_OF_LINE void EndSkipOf(XMLContextParser& reader, const char* name)
{
    reader.UnRegisterUnknownElement(name);
}

} // namespace

XMLContextParser::XMLContextParser(XMLParser* parser) : mImpl(std::make_unique<Impl>())
{
    if (!parser)
    {
        mImpl->mOwnedParser = std::make_unique<XMLParser>(nullptr);
        parser = mImpl->mOwnedParser.get();
    }
    SetParser(parser);
}

XMLContextParser::XMLContextParser(XMLContextParser* parent)
    : XMLContextParser(parent ? parent->GetParser() : nullptr)
{
    // Set before a derived constructor can name the element, so that SetElementName counts the
    // name at the parent.
    mImpl->mParent = parent;
}

XMLContextParser::~XMLContextParser() = default;

bool XMLContextParser::OnBeginElement(const char* name)
{
    if (XMLContextParser* child = Select(name))
    {
        if (!child->GetParser())
            child->SetParser(GetParser());
        DeActivate();
        // The parser has already delivered this start tag here, so it is passed on by hand; the
        // child gets the later events as the parser's listener, even when this call returns false.
        const bool result = child->OnBeginElement(name);
        child->Activate();
        return result;
    }
    RegisterUnknownElement(name);
    ReportThrough(*this, Messages::kUnknownTag, {ViewOf(name)});
    return true;
}

bool XMLContextParser::OnEndElement(const char* name)
{
    if (Select(name))
        return true;
    // For "</b>" arriving at the reader of "b", the parent finds "b" in its own registry and
    // answers true, then becomes the listener again. A name that no reader on the way up knows
    // reaches the root, which accepts only its own element name.
    if (XMLContextParser* parent = mImpl->mParent)
    {
        const bool result = parent->OnEndElement(name);
        DeActivate();
        parent->Activate();
        return result;
    }
    if (mImpl->mElementName.View() == ViewOf(name))
        return true;
    ReportThrough(*this, Messages::kClosingTagMismatch, {ViewOf(name), mImpl->mElementName.View()});
    return false;
}

bool XMLContextParser::OnComment(const char* text)
{
    mImpl->mComment = text;
    return true;
}

bool XMLContextParser::OnText(const char* text)
{
    // Mostly the same line break and indentation as the text before: that needs no copy. The texts are
    // short, so a loop compares them faster than a call would.
    String& kept = mImpl->mText;
    const std::string_view known = kept.View();
    std::size_t at = 0;
    if (text)
        while (at < known.size() && text[at] != '\0' && known[at] == text[at])
            ++at;
    // With "ab" kept, "ab" ends the loop at 2 on the NUL and is not copied; "abc" stops at 2 on
    // 'c' and "a" stops at 1, so both replace it.
    if (!text || at != known.size() || text[at] != '\0')
        kept = text;
    return true;
}

void XMLContextParser::Activate()
{
    XMLContextParserAccess::Activate(*this);
}

void XMLContextParser::DeActivate()
{
    XMLContextParserAccess::DeActivate(*this);
}

bool XMLContextParser::IsActive() const
{
    return mImpl->mActive;
}

bool XMLContextParser::Register(const char* name, XMLContextParser* child)
{
    Impl& impl = *mImpl;
    const std::size_t place = impl.Place(name ? name : "");
    if (impl.mRegistry[place].mChild)
    {
        impl.WriteOutChildren();
        // Needed even when nothing was written out: the entry is about to hold a reader of its
        // own, which registering the children as a group would not replace.
        impl.mChildEntriesClear = false;
    }
    impl.mRegistry[place].mReader = child;
    return true;
}

bool XMLContextParser::UnRegister(const char* name)
{
    Impl& impl = *mImpl;
    if (Impl::Entry* entry = impl.Find(name ? name : ""); entry && impl.ReaderOf(*entry))
    {
        // While the children are registered as a group, an entry with a null `mReader` still
        // answers its child, so clearing it alone would unregister nothing. The other children
        // must stay registered, hence the write-out.
        if (entry->mChild)
            impl.WriteOutChildren();
        entry->mReader = nullptr;
    }
    else
        ReportThrough(*this, Messages::kNoReaderRegistered, {ViewOf(name)});
    return true;
}

XMLContextParser* XMLContextParser::Select(const char* name) const
{
    const Impl::Entry* entry = mImpl->Find(name ? name : "");
    return entry ? mImpl->ReaderOf(*entry) : nullptr;
}

void XMLContextParser::SetKeepRegistered(bool keep)
{
    mImpl->mKeepRegistered = keep;
}

bool XMLContextParser::IsKeepRegistered() const
{
    return mImpl->mKeepRegistered;
}

String& XMLContextParser::GetComment()
{
    return mImpl->mComment;
}

String& XMLContextParser::GetText()
{
    return mImpl->mText;
}

bool XMLContextParser::IsUnknownElementRegistered() const
{
    return mImpl->mSkipping;
}

bool XMLContextParser::IsUnknownElementRegistered(const char* name)
{
    // Asked at the end of every element: the common answer takes no call.
    if (!mImpl->mSkipping)
        return false;
    // The parser delivers no events from inside a skipped element, so the next end tag is normally
    // its own. Another name leaves the skip in force, though the answer is still true.
    EndSkipOf(*this, name);
    return true;
}

void XMLContextParser::RegisterUnknownElement(const char* name)
{
    mImpl->mSkippedElement = name;
    mImpl->mSkipping = true;
    // The parser opens an element before it reports the start tag, so the depth it notes here
    // includes the skipped element, whose end tag is still delivered.
    if (XMLParser* parser = GetParser())
        parser->SkipCurrentElementContent();
}

bool XMLContextParser::UnRegisterUnknownElement(const char* name)
{
    if (!mImpl->mSkipping || mImpl->mSkippedElement.View() != ViewOf(name))
        return false;
    mImpl->mSkippedElement.Clear();
    mImpl->mSkipping = false;
    return true;
}

XMLContextParser* XMLContextParser::GetParent() const
{
    return mImpl->mParent;
}

const char* XMLContextParser::GetElementName() const
{
    return mImpl->mElementName;
}

void XMLContextParser::SetElementName(const char* name)
{
    mImpl->mElementName = name;
    if (XMLContextParser* parent = mImpl->mParent)
        ++parent->mImpl->mChildRenames;
}

// `visit` must not register a new name: the added entry could move the registry while it is being
// walked. A reader registered under two names is visited twice.
void XMLContextParser::ForEachRegistered(const std::function<void(XMLContextParser& child)>& visit) const
{
    for (const Impl::Entry& entry : mImpl->mRegistry)
        if (XMLContextParser* reader = mImpl->ReaderOf(entry))
            visit(*reader);
}

// Rebuilds the link between children and entries from nothing. Children named "a", "b", "a" in an
// empty registry get the places 0, 1, 0: the third finds its entry taken, which clears
// `mChildNamesDistinct`, and the entry keeps the later child.
void ChildPlaces::Find(XMLContextParserAccess::Data& registry,
                       const std::vector<std::unique_ptr<XMLContextParser>>& children)
{
    // What was registered under the places worked out before stays registered there.
    registry.WriteOutChildren();
    for (XMLContextParserAccess::Entry& entry : registry.mRegistry)
        entry.mChild = nullptr;
    mNameChanges = registry.mChildRenames;
    mPlaces.clear();
    registry.mChildNamesDistinct = true;
    registry.mChildEntriesClear = true;
    for (const auto& child : children)
    {
        const std::size_t place = registry.Place(XMLContextParserAccess::Of(*child).mElementName);
        XMLContextParserAccess::Entry& entry = registry.mRegistry[place];
        if (entry.mChild)
            registry.mChildNamesDistinct = false;
        // A reader written out or registered earlier is still in the entry, so the children cannot
        // yet be registered by the flag alone.
        if (entry.mReader)
            registry.mChildEntriesClear = false;
        entry.mChild = child.get();
        mPlaces.push_back(place);
    }
    // Counted afresh, since Place counts an entry it adds as no child's, including those just
    // added for children.
    registry.mOtherEntries = 0;
    for (const XMLContextParserAccess::Entry& entry : registry.mRegistry)
        registry.mOtherEntries += entry.mChild ? 0 : 1;
}

} // namespace QuorAssets2009
