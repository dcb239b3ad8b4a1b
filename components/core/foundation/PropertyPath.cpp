#include "foundation/Numbers.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>

namespace QuorAssets2009
{

namespace
{

/// Takes the next name or bracket off `text`; empty at the end. Dots only separate.
std::string_view NextToken(std::string_view& text)
{
    text.remove_prefix(std::min(text.find_first_not_of('.'), text.size()));
    const std::string_view token = text.substr(0, std::max<std::size_t>(text.find_first_of(".[]"), 1));
    text.remove_prefix(token.size());
    return token;
}

} // namespace

PropertyPath::PropertyPath(const char* text)
{
    SetPath(text);
}

PropertyPath::PropertyPath(const String& text)
{
    SetPath(text);
}

PropertyPath::PropertyPath(const PathElement& element)
{
    Push(element);
}

PropertyPath::PropertyPath(const PropertyPath& source, int first, int last)
{
    const int count = static_cast<int>(source.mSteps.size());
    last = last < 0 ? count : std::min(last, count);
    first = std::clamp(first, 0, last);
    if (first == 0 && last == count) // a whole copy takes the text as it is
    {
        mSteps = source.mSteps;
        mText = source.mText;
        return;
    }
    mSteps.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i)
        Push(source.mSteps[static_cast<std::size_t>(i)].mElement);
}

PropertyPath::~PropertyPath() = default;

void PropertyPath::SetPath(const char* text)
{
    PropertyPath parsed;
    std::string_view rest = ViewOf(text);
    for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest))
    {
        if (token != "[")
        {
            parsed.Push(PathElement(std::string(token).c_str()));
            continue;
        }
        const std::optional<int> index = ParseNumber<int>(NextToken(rest));
        if (!index || NextToken(rest) != "]")
            return;
        parsed.Push(PathElement("", *index));
    }
    *this = std::move(parsed);
}

String PropertyPath::GetPath() const
{
    return String(mText);
}

std::string_view PropertyPath::GetText(std::size_t count) const
{
    if (count >= mSteps.size())
        return mText;
    return std::string_view(mText).substr(0, count == 0 ? 0 : mSteps[count - 1].mEnd);
}

PropertyPath PropertyPath::GetFirst() const
{
    return {*this, 0, 1};
}

PropertyPath PropertyPath::GetSecond() const
{
    return {*this, 1};
}

bool PropertyPath::IsSubPath(const PropertyPath& other) const
{
    return mSteps.size() <= other.mSteps.size() &&
           std::equal(mSteps.begin(), mSteps.end(), other.mSteps.begin(),
                      [](const Step& mine, const Step& theirs) { return mine.mElement == theirs.mElement; });
}

PropertyPath PropertyPath::GetSubPath(const PropertyPath& other) const
{
    if (!IsSubPath(other))
        throw InvalidPathException(other);
    return {other, static_cast<int>(mSteps.size())};
}

void PropertyPath::Push(const PathElement& element)
{
    if (element.GetIndex() != -1)
    {
        // An index wins over a name that the element may also have.
        mText += '[';
        mText += FormatNumber(element.GetIndex());
        mText += ']';
    }
    else
    {
        if (!mSteps.empty())
            mText += '.';
        mText += element.GetElement();
    }
    mSteps.push_back({element, mText.size()});
}

void PropertyPath::Push(const char* name)
{
    Push(PathElement(name));
}

void PropertyPath::PushArray(std::size_t index)
{
    Push(PathElement("", static_cast<int>(index)));
}

void PropertyPath::Pop()
{
    if (mSteps.empty())
        return;
    mSteps.pop_back();
    mText.resize(mSteps.empty() ? 0 : mSteps.back().mEnd);
}

bool PropertyPath::operator==(const PropertyPath& other) const
{
    return mSteps.size() == other.mSteps.size() && IsSubPath(other);
}

bool PropertyPath::operator<(const PropertyPath& other) const
{
    return mText < other.mText;
}

PropertyPath PropertyPath::operator+(const PropertyPath& other) const
{
    PropertyPath sum(*this);
    sum += other;
    return sum;
}

PropertyPath& PropertyPath::operator+=(const PropertyPath& other)
{
    // By index, since `other` may be this path.
    for (std::size_t i = 0, count = other.mSteps.size(); i < count; ++i)
        Push(other.mSteps[i].mElement);
    return *this;
}

} // namespace QuorAssets2009
