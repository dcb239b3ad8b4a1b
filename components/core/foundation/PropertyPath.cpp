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

PropertyPath::PropertyPath(const PathElement& element) : mElements{element} {}

PropertyPath::PropertyPath(const PropertyPath& source, int first, int last)
{
    const int count = static_cast<int>(source.mElements.size());
    last = last < 0 ? count : std::min(last, count);
    mElements.assign(source.mElements.begin() + std::clamp(first, 0, last), source.mElements.begin() + last);
}

PropertyPath::~PropertyPath() = default;

void PropertyPath::SetPath(const char* text)
{
    std::vector<PathElement> elements;
    std::string_view rest = ViewOf(text);
    for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest))
    {
        if (token != "[")
        {
            elements.emplace_back(std::string(token).c_str());
            continue;
        }
        const std::optional<int> index = ParseNumber<int>(NextToken(rest));
        if (!index || NextToken(rest) != "]")
            return;
        elements.emplace_back("", *index);
    }
    mElements = std::move(elements);
}

String PropertyPath::GetPath() const
{
    std::string text;
    for (const PathElement& element : mElements)
    {
        if (element.GetIndex() != -1)
        {
            // An index wins over a name that the element may also have.
            text += '[';
            text += FormatNumber(element.GetIndex());
            text += ']';
            continue;
        }
        if (&element != mElements.data())
            text += '.';
        text += element.GetElement();
    }
    return String(text);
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
    return mElements.size() <= other.mElements.size() &&
           std::equal(mElements.begin(), mElements.end(), other.mElements.begin());
}

PropertyPath PropertyPath::GetSubPath(const PropertyPath& other) const
{
    if (!IsSubPath(other))
        throw InvalidPathException(other);
    return {other, static_cast<int>(mElements.size())};
}

void PropertyPath::Push(const PathElement& element)
{
    mElements.push_back(element);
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
    if (!mElements.empty())
        mElements.pop_back();
}

bool PropertyPath::operator==(const PropertyPath& other) const
{
    return mElements == other.mElements;
}

bool PropertyPath::operator<(const PropertyPath& other) const
{
    return GetPath() < other.GetPath();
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
    for (std::size_t i = 0, count = other.mElements.size(); i < count; ++i)
        Push(other.mElements[i]);
    return *this;
}

} // namespace QuorAssets2009
