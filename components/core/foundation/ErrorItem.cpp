/*
 * Keeps one reported message with its level, source and line number. The texts are copied in on
 * construction, so the caller's buffers may go afterwards, and the pointers handed out stay good
 * as long as the item lives.
 */
#include "foundation/Text.h"

#include <QuorAssets/foundation/ErrorItem.h>

#include <string>

namespace QuorAssets2009
{

struct ErrorItem::Impl
{
    int mLevel;
    std::string mSourceName;
    std::string mMessage;
    int mLineNumber;
};

ErrorItem::ErrorItem(int level, const char* source, int line, const char* message)
    : mImpl(new Impl{level, std::string(ViewOf(source)), std::string(ViewOf(message)), line})
{
}

// A copy has an Impl of its own, so either item may go first.
ErrorItem::ErrorItem(const ErrorItem& other) : Object(other), mImpl(std::make_unique<Impl>(*other.mImpl)) {}

ErrorItem::~ErrorItem() = default;

ErrorItem* ErrorItem::Clone() const
{
    return new ErrorItem(*this);
}

int ErrorItem::GetErrorLevel() const
{
    return mImpl->mLevel;
}

const char* ErrorItem::GetSourceName() const
{
    return mImpl->mSourceName.c_str();
}

int ErrorItem::GetLineNumber() const
{
    return mImpl->mLineNumber;
}

const char* ErrorItem::GetErrorMessage() const
{
    return mImpl->mMessage.c_str();
}

} // namespace QuorAssets2009
