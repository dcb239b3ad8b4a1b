#pragma once

#include <QuorAssets/foundation/Object.h>
#include <QuorAssets/foundation/Vector.h>

#include <string>
#include <string_view>

namespace QuorAssets2009
{

/// An owned, NUL-terminated byte string: a value, whose copies never share their text. `Data()` is never
/// null, and texts compare as unsigned bytes.
class QUOR_ASSETS_API String : public Object
{
public:
    String() = default;
    /// Null gives the empty text.
    String(const char* text);
    /// Takes the bytes of `text` up to its first NUL.
    explicit String(std::string_view text);
    String(const String&) = default;
    String(String&&) noexcept = default;
    ~String() override;

    const String& operator=(const String& other);
    const String& operator=(String&& other) noexcept;
    /// Null gives the empty text. `text` may point into this string.
    const String& operator=(const char* text);

    /// A copy that the caller deletes.
    virtual String* Clone() const;

    /// The text, valid until the string changes.
    const char* Data() const { return mText.c_str(); }
    operator const char*() const { return Data(); }
    std::string_view View() const { return mText; }
    std::size_t Length() const { return mText.size(); }
    bool Empty() const { return mText.empty(); }

    /// The byte at `index`, or NUL at and past the end.
    char operator[](std::size_t index) const { return index < mText.size() ? mText[index] : '\0'; }

    /// Comparisons are byte-wise, each byte taken as unsigned; a proper prefix orders first. A null text
    /// compares as the empty text.
    bool operator==(const String& other) const { return mText == other.mText; }
    bool operator!=(const String& other) const { return mText != other.mText; }
    bool operator<(const String& other) const { return mText < other.mText; }
    bool operator>(const String& other) const { return mText > other.mText; }
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const char* text) const { return Compare(text) != 0; }
    bool operator<(const char* text) const { return Compare(text) < 0; }
    bool operator>(const char* text) const { return Compare(text) > 0; }
    /// With the text on the left, so that `"a" < name` does not compare addresses.
    friend bool operator<(const char* text, const String& string) { return string.Compare(text) > 0; }
    friend bool operator>(const char* text, const String& string) { return string.Compare(text) < 0; }

    /// The text followed by `character` or `text`; the receiver is unchanged.
    String operator+(char character) const;
    String operator+(const char* text) const;
    /// Appending NUL, or a null text, changes nothing. `text` may point into this string.
    const String& operator+=(char character);
    const String& operator+=(const char* text);

    void Clear() { mText.clear(); }
    /// Cuts the text to `length` bytes; it never grows.
    void SetLength(std::size_t length);

    /// Finds the first or the last `character`. `position` is written only on success.
    bool Find(char character, std::size_t& position) const;
    bool RFind(char character, std::size_t& position) const;

    /// The bytes from `begin` up to `end`; empty when that range does not lie inside the text.
    String SubStr(std::size_t begin, std::size_t end) const;

private:
    int Compare(const char* text) const;

    std::string mText;
};

extern template class QUOR_ASSETS_VECTOR_API Vector<String>;

} // namespace QuorAssets2009
