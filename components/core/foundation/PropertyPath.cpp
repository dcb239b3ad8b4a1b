#include "foundation/Numbers.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>

#include <algorithm>
#include <atomic>
#include <utility>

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
    const int count = static_cast<int>(source.GetElementCount());
    last = last < 0 ? count : std::min(last, count);
    first = std::clamp(first, 0, last);
    if (first == last) // an empty path holds nothing
        return;
    mShared = source.mShared;
    mFirst = source.mFirst + static_cast<std::size_t>(first);
    mLast = source.mFirst + static_cast<std::size_t>(last);
}

PropertyPath::PropertyPath(PropertyPath&& other) noexcept
    : mShared(std::move(other.mShared)), mFirst(std::exchange(other.mFirst, 0)),
      mLast(std::exchange(other.mLast, 0))
{
}

PropertyPath& PropertyPath::operator=(PropertyPath&& other) noexcept
{
    if (this != &other)
    {
        mShared = std::move(other.mShared);
        mFirst = std::exchange(other.mFirst, 0);
        mLast = std::exchange(other.mLast, 0);
    }
    return *this;
}

PropertyPath::~PropertyPath() = default;

std::size_t PropertyPath::TextBegin(std::size_t index) const
{
    if (index == 0)
        return 0;
    const std::vector<Step>& steps = mShared->mSteps;
    return steps[index - 1].mEnd + (steps[index].mElement.GetIndex() == -1 ? 1 : 0);
}

void PropertyPath::MakeOwn()
{
    if (mShared && mShared.use_count() == 1 && mFirst == 0)
    {
        // A copy just let go of on another thread may have read the elements: those reads come first.
        std::atomic_thread_fence(std::memory_order_acquire);
        std::vector<Step>& steps = mShared->mSteps;
        if (mLast < steps.size())
        {
            steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(mLast), steps.end());
            mShared->mText.resize(steps.empty() ? 0 : steps.back().mEnd);
        }
        return;
    }
    auto own = std::make_shared<Steps>();
    if (mFirst != mLast)
    {
        const std::size_t begin = TextBegin(mFirst);
        own->mText = GetText(GetElementCount());
        own->mSteps.reserve(GetElementCount());
        for (std::size_t i = mFirst; i < mLast; ++i)
            own->mSteps.push_back({mShared->mSteps[i].mElement, mShared->mSteps[i].mEnd - begin});
    }
    mShared = std::move(own);
    mLast -= mFirst;
    mFirst = 0;
}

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
    return String(GetText(GetElementCount()));
}

std::string_view PropertyPath::GetText(std::size_t count) const
{
    count = std::min(count, GetElementCount());
    if (count == 0)
        return {};
    const std::size_t begin = TextBegin(mFirst);
    return std::string_view(mShared->mText).substr(begin, mShared->mSteps[mFirst + count - 1].mEnd - begin);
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
    const std::size_t count = GetElementCount();
    if (count > other.GetElementCount())
        return false;
    if (mShared == other.mShared && mFirst == other.mFirst)
        return true;
    for (std::size_t i = 0; i < count; ++i)
        if (!(GetElement(i) == other.GetElement(i)))
            return false;
    return true;
}

PropertyPath PropertyPath::GetSubPath(const PropertyPath& other) const
{
    if (!IsSubPath(other))
        throw InvalidPathException(other);
    return {other, static_cast<int>(GetElementCount())};
}

void PropertyPath::Push(const PathElement& element)
{
    PathElement copy = element; // it may be one of this path's own, which `MakeOwn` may move
    MakeOwn();
    std::string& text = mShared->mText;
    if (copy.GetIndex() != -1)
    {
        // An index wins over a name that the element may also have.
        text += '[';
        text += FormatNumber(copy.GetIndex());
        text += ']';
    }
    else
    {
        if (!mShared->mSteps.empty())
            text += '.';
        text += copy.GetElement();
    }
    mShared->mSteps.push_back({std::move(copy), text.size()});
    ++mLast;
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
    // The element stays in the shared ones until a `Push` takes its place.
    if (mLast != mFirst)
        --mLast;
}

bool PropertyPath::operator==(const PropertyPath& other) const
{
    return GetElementCount() == other.GetElementCount() && IsSubPath(other);
}

bool PropertyPath::operator<(const PropertyPath& other) const
{
    return GetText(GetElementCount()) < other.GetText(other.GetElementCount());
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
    for (std::size_t i = 0, count = other.GetElementCount(); i < count; ++i)
        Push(other.GetElement(i));
    return *this;
}

} // namespace QuorAssets2009
