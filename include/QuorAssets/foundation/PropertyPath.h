#pragma once

#include <QuorAssets/foundation/PathElement.h>

#include <vector>

namespace QuorAssets2009
{

/// The way to a value: names joined by dots, and array indices in brackets, as in "level.doors[2].open".
class QUOR_ASSETS_API PropertyPath
{
public:
    /// Text that cannot be parsed gives the empty path.
    PropertyPath(const char* text = "");
    PropertyPath(const String& text);
    PropertyPath(const PathElement& element);
    /// The elements of `source` from `first` up to `last`; -1 stands for the end.
    PropertyPath(const PropertyPath& source, int first = 0, int last = -1);
    PropertyPath& operator=(const PropertyPath&) = default;
    virtual ~PropertyPath();

    /// Text that cannot be parsed leaves the path as it was.
    void SetPath(const char* text);
    String GetPath() const;

    std::size_t GetElementCount() const { return mElements.size(); }
    /// The index is not checked.
    const PathElement& GetElement(std::size_t index) const { return mElements[index]; }

    /// The first element alone, and all that follow it.
    PropertyPath GetFirst() const;
    PropertyPath GetSecond() const;

    /// True when `other` begins with this path.
    bool IsSubPath(const PropertyPath& other) const;
    /// What follows this path in `other`. Throws `InvalidPathException` when `other` does not begin with it.
    PropertyPath GetSubPath(const PropertyPath& other) const;

    void Push(const PathElement& element);
    void Push(const char* name);
    void PushArray(std::size_t index);
    /// Does nothing to the empty path.
    void Pop();

    bool operator==(const PropertyPath& other) const;
    /// Orders by the text form.
    bool operator<(const PropertyPath& other) const;
    PropertyPath operator+(const PropertyPath& other) const;
    PropertyPath& operator+=(const PropertyPath& other);

private:
    std::vector<PathElement> mElements;
};

} // namespace QuorAssets2009
