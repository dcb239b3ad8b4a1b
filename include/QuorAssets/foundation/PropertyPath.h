#pragma once

#include <QuorAssets/foundation/PathElement.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QuorAssets2009
{

/// The way to a value: names joined by dots, and array indices in brackets, as in "level.doors[2].open".
///
/// In the text form a dot only separates (so "a..b" and ".a" are the same as "a.b" and "a"), and an index
/// is an `int` with an optional sign. Text whose index is not such a number or is not closed by ']' at
/// once ("a[x]", "a[", "a[3", "a[3.b") cannot be parsed.
///
/// Copies, and the parts that `GetFirst`, `GetSecond`, `GetSubPath` and the range copy give, share the
/// elements of the path they come from, so that following a path step by step costs no more than its
/// length. A path that changes makes its elements its own first, unless it is their only holder.
class QUOR_ASSETS_API PropertyPath
{
public:
    PropertyPath() = default;
    /// Text that cannot be parsed gives the empty path.
    PropertyPath(const char* text);
    PropertyPath(const String& text);
    PropertyPath(const PathElement& element);
    /// The elements of `source` from `first` up to but not including `last`; -1, or a `last` past the end,
    /// stands for the end.
    PropertyPath(const PropertyPath& source, int first = 0, int last = -1);
    PropertyPath(PropertyPath&& other) noexcept;
    PropertyPath& operator=(const PropertyPath&) = default;
    PropertyPath& operator=(PropertyPath&& other) noexcept;
    virtual ~PropertyPath();

    /// Text that cannot be parsed leaves the path as it was.
    void SetPath(const char* text);
    /// The text form. An element with an index other than -1 prints as that index, whatever its name.
    String GetPath() const;
    /// The text form of the first `count` elements, or of all when `count` is past the end, as a view into
    /// this path that lasts until it changes. Nothing is allocated: the text is kept with the elements.
    std::string_view GetText(std::size_t count) const;

    std::size_t GetElementCount() const { return mLast - mFirst; }
    /// The index is not checked.
    const PathElement& GetElement(std::size_t index) const
    {
        return mShared->mSteps[mFirst + index].mElement;
    }

    /// The first element alone, and all that follow it.
    PropertyPath GetFirst() const;
    PropertyPath GetSecond() const;

    /// True when `other` begins with this path; a path begins with itself and with the empty path.
    bool IsSubPath(const PropertyPath& other) const;
    /// What follows this path in `other`. Throws `InvalidPathException` when `other` does not begin with it.
    PropertyPath GetSubPath(const PropertyPath& other) const;

    void Push(const PathElement& element);
    void Push(const char* name);
    void PushArray(std::size_t index);
    /// Does nothing to the empty path.
    void Pop();

    /// Appending a path to itself doubles it.
    PropertyPath& operator+=(const PropertyPath& other);
    PropertyPath operator+(const PropertyPath& other) const;

    bool operator==(const PropertyPath& other) const;
    /// Orders by the text form.
    bool operator<(const PropertyPath& other) const;

private:
    /// An element, and where its text ends in `mText`.
    struct Step
    {
        PathElement mElement;
        std::size_t mEnd;
    };
    /// Elements that one or more paths hold a range of, and the text form of them all. The text of a
    /// range is a part of it: a named element that follows another is written after a dot, which the
    /// range's text leaves out when the element is its first.
    struct Steps
    {
        std::vector<Step> mSteps;
        std::string mText;
    };

    /// Where the text of the element at `index` of `mShared` begins in the shared text.
    std::size_t TextBegin(std::size_t index) const;
    /// Makes `mShared` this path's alone, holding no elements after its range, so that it can grow.
    void MakeOwn();

    std::shared_ptr<Steps> mShared; ///< May be null while the path is empty.
    std::size_t mFirst = 0;         ///< The range of `mShared->mSteps` that is this path.
    std::size_t mLast = 0;
};

} // namespace QuorAssets2009
