#pragma once

#include <QuorAssets/foundation/Object.h>

#include <memory>

namespace QuorAssets2009
{

/// One message recorded by an `ErrorManager`: its level, where it came from and its translated text.
class QUOR_ASSETS_API ErrorItem : public Object
{
public:
    /// A null source or message is stored as the empty text.
    ErrorItem(int level, const char* source, int line, const char* message);
    ErrorItem(const ErrorItem& other);
    ~ErrorItem() override;

    /// A new copy; the caller owns it.
    virtual ErrorItem* Clone() const;

    int GetErrorLevel() const;
    /// Valid as long as the item.
    const char* GetSourceName() const;
    int GetLineNumber() const;
    /// Valid as long as the item.
    const char* GetErrorMessage() const;

private:
    ErrorItem& operator=(const ErrorItem&) = delete;

    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
