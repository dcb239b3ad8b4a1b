#include "foundation/Text.h"

#include <QuorAssets/foundation/String.h>

#include <utility>

namespace QuorAssets2009
{

namespace
{

bool StoreIfFound(std::size_t found, std::size_t& position)
{
    if (found == std::string::npos)
        return false;
    position = found;
    return true;
}

} // namespace

String::String(const char* text) : mText(text ? text : "") {}

String::String(std::string_view text) : mText(text.substr(0, text.find('\0'))) {}

String::~String() = default;

const String& String::operator=(const String& other)
{
    mText = other.mText;
    return *this;
}

const String& String::operator=(String&& other) noexcept
{
    mText.swap(other.mText);
    return *this;
}

const String& String::operator=(const char* text)
{
    mText = text ? text : "";
    return *this;
}

int String::Compare(const char* text) const
{
    return View().compare(ViewOf(text));
}

String* String::Clone() const
{
    return new String(*this);
}

String String::operator+(char character) const
{
    String sum(*this);
    sum += character;
    return sum;
}

String String::operator+(const char* text) const
{
    String sum(*this);
    sum += text;
    return sum;
}

const String& String::operator+=(char character)
{
    if (character != '\0')
        mText += character;
    return *this;
}

const String& String::operator+=(const char* text)
{
    mText += ViewOf(text);
    return *this;
}

void String::SetLength(std::size_t length)
{
    if (length < mText.size())
        mText.resize(length);
}

bool String::Find(char character, std::size_t& position) const
{
    return StoreIfFound(mText.find(character), position);
}

bool String::RFind(char character, std::size_t& position) const
{
    return StoreIfFound(mText.rfind(character), position);
}

String String::SubStr(std::size_t begin, std::size_t end) const
{
    if (begin > end || end > mText.size())
        return {};
    return String(View().substr(begin, end - begin));
}

} // namespace QuorAssets2009
