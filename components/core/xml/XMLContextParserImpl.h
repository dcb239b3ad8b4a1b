#pragma once

#include <QuorAssets/xml/XMLContextParser.h>
#include <QuorAssets/xml/XMLParser.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{

struct XMLContextParser::Impl
{
    XMLContextParser* mParent = nullptr;
    std::unique_ptr<XMLParser> mOwnedParser;
    String mElementName;
    String mComment;
    String mText;
    String mSkippedElement;
    /// Apart from the name, since an element's name may be empty.
    bool mSkipping = false;
    /// How often the readers made with this one as their parent were given an element name: where their
    /// names stand in `mRegistry` is known while this stays.
    std::uint64_t mChildRenames = 0;
    struct Entry
    {
        std::string mName;
        /// Registered by `Register`, or written out from `mChild`.
        XMLContextParser* mReader;
        /// The child reader of an element reader (see `ChildPlaces`) whose element this is, or null.
        XMLContextParser* mChild = nullptr;
    };
    /// A reader has few children, so their names are searched in turn, which is faster than hashing
    /// them. A name keeps its entry when unregistered, with a null reader, so that the readers
    /// registered again for each element cost no allocation, and an entry stays where it is.
    std::vector<Entry> mRegistry;

    /// An element reader registers its child readers at every element and unregisters them at every
    /// child element. While `mChildrenIn` is set, the entries of the child readers read as registered to
    /// them without being written: their `mReader` is null, and `ReaderOf` answers `mChild`. Whatever
    /// else touches such an entry writes the children out first (`WriteOutChildren`), so that what the
    /// registry answers is always what registering and unregistering them one by one would give.
    bool mChildrenIn = false;
    /// Whether no entry of a child reader holds a reader of its own, so that setting `mChildrenIn`
    /// registers all the children.
    bool mChildEntriesClear = true;
    /// Whether no two child readers share an element name. When two do, unregistering them one by one
    /// reports the second, so they are always registered one by one.
    bool mChildNamesDistinct = true;
    /// How many entries are no child reader's: while none is and `mChildrenIn` is set, the readers
    /// registered are the child readers, all of them.
    std::size_t mOtherEntries = 0;

    XMLContextParser* ReaderOf(const Entry& entry) const
    {
        return entry.mReader || !mChildrenIn ? entry.mReader : entry.mChild;
    }

    void WriteOutChildren()
    {
        if (!mChildrenIn)
            return;
        for (Entry& entry : mRegistry)
            if (entry.mChild)
                entry.mReader = entry.mChild;
        mChildrenIn = false;
        mChildEntriesClear = false;
    }

    /// Whether `key` is the NUL-terminated `name`. Names mostly differ in their first byte, which is
    /// looked at before the rest. `strcmp` stops at the first NUL, so a shorter name is never read past
    /// its end, and no length of the name is needed.
    static bool IsName(const std::string& key, const char* name)
    {
        const char* const text = key.c_str();
        return text[0] == name[0] && (name[0] == '\0' || std::strcmp(text + 1, name + 1) == 0);
    }

    Entry* Find(const char* name)
    {
        for (Entry& entry : mRegistry)
            if (IsName(entry.mName, name))
                return &entry;
        return nullptr;
    }

    /// The entry of `name`, added when there is none.
    std::size_t Place(const char* name)
    {
        if (const Entry* entry = Find(name))
            return static_cast<std::size_t>(entry - mRegistry.data());
        mRegistry.push_back({name, nullptr});
        ++mOtherEntries;
        return mRegistry.size() - 1;
    }

    bool mKeepRegistered = false;
    bool mActive = false;
};

/// What the element readers of the library use to register their child readers without looking their
/// names up each time (a reader registers the same children under the same names at every element), and
/// to ask the questions of every element without a call out of their own code.
struct XMLContextParserAccess
{
    using Data = XMLContextParser::Impl;
    using Entry = Data::Entry;
    static Data& Of(XMLContextParser& reader) { return *reader.mImpl; }
    static const Data& Of(const XMLContextParser& reader) { return *reader.mImpl; }

    /// `XMLContextParser::IsUnknownElementRegistered()`.
    static bool IsSkipping(const XMLContextParser& reader) { return reader.mImpl->mSkipping; }
    /// `XMLContextParser::IsActive()`.
    static bool IsActive(const XMLContextParser& reader) { return reader.mImpl->mActive; }
    /// `XMLContextParser::GetElementName()`.
    static const char* ElementName(const XMLContextParser& reader) { return reader.mImpl->mElementName; }

    /// What `XMLContextParser::Activate` does: the reader becomes its parser's listener.
    static void Activate(XMLContextParser& reader)
    {
        if (XMLParser* parser = reader.GetParser())
            parser->SetXMLListener(&reader);
        reader.mImpl->mActive = true;
    }
    /// What `XMLContextParser::DeActivate` does.
    static void DeActivate(XMLContextParser& reader) { reader.mImpl->mActive = false; }
};

/// Where each child reader of one reader stands in that reader's registry, worked out on the first
/// registration and again after a child reader's element name changed.
class ChildPlaces
{
public:
    /// The registry entries of `children`, the child readers of `registry`'s reader, in their order.
    const std::size_t* Of(XMLContextParserAccess::Data& registry,
                          const std::vector<std::unique_ptr<XMLContextParser>>& children)
    {
        if (mPlaces.size() != children.size() || mNameChanges != registry.mChildRenames)
            Find(registry, children);
        return mPlaces.data();
    }

    /// How many child readers the places were worked out for: the first ones, since readers are only
    /// ever added.
    std::size_t Count() const { return mPlaces.size(); }

private:
    void Find(XMLContextParserAccess::Data& registry,
              const std::vector<std::unique_ptr<XMLContextParser>>& children);

    std::vector<std::size_t> mPlaces;
    /// The registry's `mChildRenames` when the places were worked out.
    std::uint64_t mNameChanges = 0;
};

} // namespace QuorAssets2009
