#include "foundation/Numbers.h"
#include "xml/ElementDepth.h"
#include "xml/ParserImpl.h"
#include "xml/XMLParserAccess.h"

#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The document is read in place: names, texts and values are cut out of the input by writing a NUL
// after them, and entities are decoded where they stand. So the events and the attribute values point
// into the input, and once the stacks have grown, reading a tag allocates nothing.

namespace QuorAssets2009
{
namespace
{

constexpr std::size_t kMaxDepth = kMaxElementDepth;

/// What separates the parts of a tag.
constexpr bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char* FindByte(char* begin, const char* end, char c)
{
    return static_cast<char*>(std::memchr(begin, c, static_cast<std::size_t>(end - begin)));
}

/// The first "-->" that begins at or after `begin`, or null.
char* FindCommentEnd(char* begin, const char* end)
{
    for (char* gt = FindByte(begin, end, '>'); gt; gt = FindByte(gt + 1, end, '>'))
        if (gt - begin >= 2 && gt[-1] == '-' && gt[-2] == '-')
            return gt - 2;
    return nullptr;
}

/// Decodes the entities of [begin, end) in place, from left to right, and returns the new end. What
/// an entity gives is not read again, and an '&' that starts no entity stays. The bytes freed at the
/// end become blanks, so that the range keeps its line feeds for the line counter.
char* DecodeEntities(char* begin, char* end)
{
    static constexpr struct
    {
        std::string_view mName;
        char mCharacter;
    } kEntities[] = {{"gt;", '>'}, {"lt;", '<'}, {"apos;", '\''}, {"quot;", '"'}, {"amp;", '&'}};

    char* in = FindByte(begin, end, '&');
    if (!in)
        return end;
    char* out = in;
    while (in)
    {
        ++in; // Over the '&'.
        const std::string_view rest(in, static_cast<std::size_t>(end - in));
        char decoded = '&';
        for (const auto& entity : kEntities)
            if (rest.starts_with(entity.mName))
            {
                decoded = entity.mCharacter;
                in += entity.mName.size();
                break;
            }
        *out++ = decoded;

        char* next = FindByte(in, end, '&');
        char* runEnd = next ? next : end;
        std::memmove(out, in, static_cast<std::size_t>(runEnd - in));
        out += runEnd - in;
        in = next;
    }
    std::memset(out, ' ', static_cast<std::size_t>(end - out));
    return out;
}

struct Attribute
{
    std::string_view mName;
    const char* mValue;
};

/// A range of `XMLParser::Impl::mAttributes`.
struct Table
{
    std::size_t mBegin = 0;
    std::size_t mEnd = 0;
    /// A bit for each first byte of the names in the range, by its low six bits: most names that a
    /// reader asks for are absent, and this tells most of them at once.
    std::uint64_t mFirstBytes = 0;

    static std::uint64_t BitOf(char first)
    {
        return std::uint64_t{1} << (static_cast<unsigned char>(first) & 63);
    }
};

struct OpenElement
{
    /// The name where it stands in the document, which keeps it until the document is over; null for a
    /// name given from elsewhere, which is copied to `XMLParser::Impl::mNames` from `mNameBegin` on.
    const char* mName;
    std::size_t mNameBegin;
    std::size_t mNameLength;
};

/// Whether the word of type `Word` at `a` is the one at `b`.
template <class Word>
bool SameWord(const char* a, const char* b)
{
    Word left;
    Word right;
    std::memcpy(&left, a, sizeof(Word));
    std::memcpy(&right, b, sizeof(Word));
    return left == right;
}

/// Whether the `size` bytes at `a` and at `b` are the same. Element names are short: two words that may
/// overlap compare them with no call and no loop, and no byte outside either range is read.
bool SameBytes(const char* a, const char* b, std::size_t size)
{
    if (size > 16)
        return std::memcmp(a, b, size) == 0;
    if (size >= 8)
        return SameWord<std::uint64_t>(a, b) && SameWord<std::uint64_t>(a + size - 8, b + size - 8);
    if (size >= 4)
        return SameWord<std::uint32_t>(a, b) && SameWord<std::uint32_t>(a + size - 4, b + size - 4);
    for (std::size_t at = 0; at < size; ++at)
        if (a[at] != b[at])
            return false;
    return true;
}

template <class T>
constexpr const char* kTypeName = nullptr;
template <>
constexpr const char* kTypeName<int> = "int";
template <>
constexpr const char* kTypeName<long> = "long";
template <>
constexpr const char* kTypeName<float> = "float";

} // namespace

struct XMLParser::Impl : Parser::Impl
{
    explicit Impl(IErrorListener* listener) : Parser::Impl(listener)
    {
        mOpen.reserve(kMaxDepth);
        mTables.reserve(kMaxDepth);
    }

    void ClearStacks()
    {
        mNames.clear();
        mOpen.clear();
        mAttributes.clear();
        mTables.clear();
        mCurrent = {};
        mSkipDepth = 0;
    }

    /// Decodes the entities of [begin, end), a range of the document that lies after every range decoded
    /// before, and returns its new end. Most documents hold few entities, so the next '&' of the
    /// document is searched for once and remembered: a range that ends before it holds none.
    char* DecodeAhead(char* begin, char* end)
    {
        if (begin < mAmpersandFrom || mNextAmpersand < begin)
        {
            mAmpersandFrom = begin;
            mNextAmpersand = FindByte(begin, mInputEnd, '&');
            if (!mNextAmpersand)
                mNextAmpersand = mInputEnd;
        }
        return mNextAmpersand < end ? DecodeEntities(begin, end) : end;
    }

    /// Ends a name or text at `at`, which lies before the current position. A line feed there is
    /// counted first.
    void Cut(char* at)
    {
        if (*at == '\n')
            LineCount();
        *at = '\0';
    }

    std::string_view NameOf(const OpenElement& element) const
    {
        return {element.mName ? element.mName : mNames.data() + element.mNameBegin, element.mNameLength};
    }

    /// Reads the start tag [tag, tag + length), which may be changed and is followed by its '>', into
    /// `mCurrent`. Returns the element's name, cut out of the tag, so followed by a NUL.
    std::string_view ReadStartTag(const Parser& parser, char* tag, std::size_t length);

    /// `inDocument`: the name stands in the document, which keeps it while the element is open.
    bool Begin(const Parser& parser, const char* name, std::size_t length, bool inDocument);
    bool End(const Parser& parser, const char* name, std::size_t length);
    /// Reports the innermost element left open, if any: true when there is none.
    bool CheckAllClosed(const Parser& parser) const;

    const char* Find(const char* name) const;
    template <class T>
    const char* Find(const Parser& parser, const char* name, T& value) const;

    IXMLListener* mXMLListener = nullptr;
    std::string mNames; ///< Of the open elements, one after the other.
    std::vector<OpenElement> mOpen;
    /// The tables of the open elements, then that of the start tag read last; each table in the order of
    /// the input.
    std::vector<Attribute> mAttributes;
    std::vector<Table> mTables; ///< Of the open elements, innermost last.
    Table mCurrent;             ///< Of the start tag read last.
    std::size_t mSkipDepth = 0;
    /// The end of the document being read, and the first '&' at or after `mAmpersandFrom` in it (the end
    /// when there is none), for `DecodeAhead`.
    char* mInputEnd = nullptr;
    char* mAmpersandFrom = nullptr;
    char* mNextAmpersand = nullptr;
};

std::string_view XMLParser::Impl::ReadStartTag(const Parser& parser, char* tag, std::size_t length)
{
    mCurrent.mBegin = mCurrent.mEnd = mTables.empty() ? 0 : mTables.back().mEnd;
    mCurrent.mFirstBytes = 0;
    mAttributes.resize(mCurrent.mBegin);

    // The '>' after the tag stops every scan below, so the scans need no look at the length.
    std::size_t p = 0;
    while (IsNameCharacter(tag[p]))
        ++p;
    char* const name = tag;
    char* const nameEnd = tag + p;
    ++p; // The character after the name is passed over, whatever it is.

    // The last character never starts an attribute: it is the '/' of an empty-element tag, or ignored.
    while (p + 1 < length)
    {
        while (IsTagSpace(tag[p]))
            ++p;
        const std::size_t nameBegin = p;
        while (IsNameCharacter(tag[p]))
            ++p;
        if (p == nameBegin)
            break;
        const std::string_view attributeName(tag + nameBegin, p - nameBegin);

        while (IsTagSpace(tag[p]))
            ++p;
        if (tag[p] != '=')
        {
            Report(parser, Messages::kMissingEqual);
            break;
        }
        ++p;
        while (IsTagSpace(tag[p]))
            ++p;
        if (tag[p] != '"' && tag[p] != '\'')
        {
            Report(parser, Messages::kMissingBeginningQuote);
            break;
        }
        char* const value = tag + p + 1;
        char* const quote = FindByte(value, tag + length, tag[p]);
        if (!quote)
        {
            Report(parser, Messages::kMissingClosingQuote);
            break;
        }
        *DecodeAhead(value, quote) = '\0';
        mAttributes.push_back({attributeName, value});
        mCurrent.mFirstBytes |= Table::BitOf(attributeName.front());
        p = static_cast<std::size_t>(quote + 1 - tag);
    }
    Cut(nameEnd);
    mCurrent.mEnd = mAttributes.size();
    return {name, static_cast<std::size_t>(nameEnd - name)};
}

bool XMLParser::Impl::Begin(const Parser& parser, const char* name, std::size_t length, bool inDocument)
{
    if (mOpen.size() == kMaxDepth)
    {
        Report(parser, Messages::kNestedTooDeep, {std::to_string(kMaxDepth)});
        return false;
    }
    if (inDocument)
        mOpen.push_back({name, mNames.size(), length});
    else
    {
        mOpen.push_back({nullptr, mNames.size(), length});
        mNames.append(name, length);
    }
    mTables.push_back(mCurrent);
    if (mSkipDepth != 0 || !mXMLListener)
        return true;
    return mXMLListener->OnBeginElement(name);
}

bool XMLParser::Impl::End(const Parser& parser, const char* name, std::size_t length)
{
    const std::string_view closing(name, length);
    if (mOpen.empty())
    {
        Report(parser, Messages::kNothingToClose, {closing});
        return false;
    }
    bool deliver = true;
    if (mSkipDepth == mOpen.size())
        mSkipDepth = 0; // The skipped element itself ends.
    else if (mSkipDepth != 0)
        deliver = false;

    const OpenElement innermost = mOpen.back();
    if (length != innermost.mNameLength || !SameBytes(name, NameOf(innermost).data(), length))
    {
        Report(parser, Messages::kClosingOtherElement, {closing, NameOf(innermost)});
        return false;
    }
    mOpen.pop_back();
    mNames.resize(innermost.mNameBegin);
    // The element's attributes stay readable during its end event.
    const bool result = deliver && mXMLListener ? mXMLListener->OnEndElement(name) : true;
    mTables.pop_back();
    return result;
}

bool XMLParser::Impl::CheckAllClosed(const Parser& parser) const
{
    if (mOpen.empty())
        return true;
    Report(parser, Messages::kElementNotClosed, {NameOf(mOpen.back())});
    return false;
}

const char* XMLParser::Impl::Find(const char* name) const
{
    if (mTables.empty() || !name)
        return nullptr;
    // A tag has few attributes, and a reader asks for a few names: a scan is faster than sorting. Of a
    // repeated name the first counts. The names are compared byte by byte up to the first difference,
    // which needs no length of the name asked for (attribute names hold no NUL).
    const Table& table = mTables.back();
    if ((table.mFirstBytes & Table::BitOf(name[0])) == 0)
        return nullptr;
    for (std::size_t at = table.mBegin; at < table.mEnd; ++at)
    {
        const std::string_view attribute = mAttributes[at].mName;
        if (attribute[0] != name[0])
            continue;
        std::size_t index = 1;
        while (index < attribute.size() && attribute[index] == name[index])
            ++index;
        if (index == attribute.size() && name[index] == '\0')
            return mAttributes[at].mValue;
    }
    return nullptr;
}

template <class T>
const char* XMLParser::Impl::Find(const Parser& parser, const char* name, T& value) const
{
    const char* text = Find(name);
    if (!text)
        return nullptr;
    const std::optional<T> number = ParseNumber<T>(text);
    if (!number)
    {
        Report(parser, Messages::kCannotConvert, {text, kTypeName<T>});
        return nullptr;
    }
    value = *number;
    return text;
}

void XMLParserAccess::FindAttributes(const XMLParser& parser, std::span<const std::string_view> names,
                                     std::span<const char*> values)
{
    std::fill(values.begin(), values.end(), nullptr);
    const XMLParser::Impl& state = parser.State();
    if (state.mTables.empty())
        return;
    const Table& table = state.mTables.back();
    for (std::size_t at = table.mBegin; at < table.mEnd; ++at)
    {
        const Attribute& attribute = state.mAttributes[at];
        for (std::size_t index = 0; index < names.size(); ++index)
            if (!values[index] && attribute.mName.size() == names[index].size() &&
                SameBytes(attribute.mName.data(), names[index].data(), attribute.mName.size()))
            {
                values[index] = attribute.mValue;
                break;
            }
    }
}

XMLParser::XMLParser(IErrorListener* listener) : Parser(new Impl(listener)) {}

XMLParser::~XMLParser() = default;

XMLParser::Impl& XMLParser::State() const
{
    return static_cast<Impl&>(GetImpl());
}

void XMLParser::SetXMLListener(IXMLListener* listener)
{
    State().mXMLListener = listener;
    if (listener)
        listener->SetParser(this);
}

bool XMLParser::Parse(const char* fileName, const char* text)
{
    Impl& state = State();
    state.ClearStacks();
    if (!state.StartDocument(fileName, text))
        return false;

    char* const begin = state.mInput.Data();
    char* const end = begin + state.mInput.Size();
    state.mInputEnd = end;
    state.mAmpersandFrom = state.mNextAmpersand = end; // nothing searched yet
    const auto setPosition = [&](const char* position) {
        state.mPosition = static_cast<std::size_t>(position - begin);
    };

    char* lt = FindByte(begin, end, '<');
    if (!lt)
    {
        setPosition(end);
        Report(*this, Messages::kMissingHeader);
        return false;
    }
    char* gt = FindByte(lt + 1, end, '>');
    setPosition(gt ? gt + 1 : end);
    const std::string_view header(lt + 1, static_cast<std::size_t>((gt ? gt : end) - (lt + 1)));
    if (!gt || header.size() < 5 || !EqualIgnoringCase(header.substr(0, 4), "?xml") || !header.ends_with('?'))
    {
        Report(*this, Messages::kInvalidHeader);
        return false;
    }

    for (char* p = gt + 1;;)
    {
        lt = FindByte(p, end, '<');
        if (!lt)
        {
            setPosition(end);
            return state.CheckAllClosed(*this);
        }
        setPosition(lt + 1);
        if (lt != p)
        {
            *state.DecodeAhead(p, lt) = '\0';
            if (state.mXMLListener && !state.mXMLListener->OnText(p))
                return false;
        }

        char* const tag = lt + 1;
        const auto reportNoClosingBracket = [&] {
            setPosition(tag);
            const int openingLine = state.LineCount();
            setPosition(end);
            Report(*this, Messages::kNoClosingBracket, {std::to_string(openingLine)});
            return false;
        };

        if (end - tag >= 3 && std::memcmp(tag, "!--", 3) == 0)
        {
            char* const commentEnd = FindCommentEnd(tag + 3, end);
            if (!commentEnd)
                return reportNoClosingBracket();
            setPosition(commentEnd + 3);
            *state.DecodeAhead(tag + 3, commentEnd) = '\0';
            if (state.mXMLListener && !state.mXMLListener->OnComment(tag + 3))
                return false;
            p = commentEnd + 3;
            continue;
        }

        gt = FindByte(tag, end, '>');
        if (!gt)
            return reportNoClosingBracket();
        setPosition(gt + 1);
        p = gt + 1;
        const auto length = static_cast<std::size_t>(gt - tag);

        if (length >= 3 && tag[0] == '!')
            continue; // A declaration.
        if (length >= 1 && tag[0] == '/')
        {
            char* nameEnd = gt;
            while (nameEnd > tag + 1 && IsTagSpace(nameEnd[-1]))
                --nameEnd;
            state.Cut(nameEnd);
            if (!state.End(*this, tag + 1, static_cast<std::size_t>(nameEnd - (tag + 1))))
                return false;
            continue;
        }

        // A processing instruction reads as a start tag without a name, whose target is an attribute
        // without a value. It holds nothing, so it ends where it begins, like an empty-element tag:
        // a reader that skips it goes on with what follows.
        const bool empty = length >= 1 && (tag[length - 1] == '/' || tag[0] == '?');
        const std::string_view name = state.ReadStartTag(*this, tag, length);
        if (!state.Begin(*this, name.data(), name.size(), true) ||
            (empty && !state.End(*this, name.data(), name.size())))
            return false;
    }
}

const char* XMLParser::FindAttribute(const char* name) const
{
    return State().Find(name);
}

const char* XMLParser::FindAttribute(const char* name, int& value) const
{
    return State().Find(*this, name, value);
}

const char* XMLParser::FindAttribute(const char* name, long& value) const
{
    return State().Find(*this, name, value);
}

const char* XMLParser::FindAttribute(const char* name, float& value) const
{
    return State().Find(*this, name, value);
}

bool XMLParser::IsElementName(const char* name) const
{
    const Impl& state = State();
    return !state.mOpen.empty() && state.NameOf(state.mOpen.back()) == ViewOf(name);
}

void XMLParser::SkipCurrentElementContent()
{
    State().mSkipDepth = State().mOpen.size();
}

bool XMLParser::BeginElement(const char* name)
{
    name = name ? name : "";
    return State().Begin(*this, name, std::strlen(name), false);
}

bool XMLParser::EndElement(const char* name)
{
    name = name ? name : "";
    return State().End(*this, name, std::strlen(name));
}

char* XMLParser::ConvertSpecialChars(char* text)
{
    if (text)
        *DecodeEntities(text, text + std::strlen(text)) = '\0';
    return text;
}

} // namespace QuorAssets2009
