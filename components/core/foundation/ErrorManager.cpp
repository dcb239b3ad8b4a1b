/*
 * Collects reported errors whose level passes a mask, echoes them to the standard error stream
 * when verbose, and hands them back by index. Lookups by index depend on the mask of the last
 * count, so callers count first and then fetch. The items stay owned by the manager: pointers to
 * them last until it is cleared, assigned from another or destroyed.
 */
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/ResourceManager.h>

#include <iostream>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// The translated name of a single level; other values have none.
const char* LevelName(int level)
{
    switch (level)
    {
    case kError:
        return ResourceManager::GetString("error");
    case kWarning:
        return ResourceManager::GetString("warning");
    case kInfo:
        return ResourceManager::GetString("info");
    case kDebug:
        return ResourceManager::GetString("debug");
    default:
        return "";
    }
}

} // namespace

struct ErrorManager::Impl
{
    Impl() = default;
    // The filtered list stays empty in the copy, since its pointers lead to the other manager's
    // items.
    Impl(const Impl& other) : mLevelMask(other.mLevelMask), mVerbose(other.mVerbose)
    {
        mItems.reserve(other.mItems.size());
        for (const auto& item : other.mItems)
            mItems.emplace_back(item->Clone());
    }

    int mLevelMask = kAllLevels;
    bool mVerbose = true;
    std::vector<std::unique_ptr<ErrorItem>> mItems;
    /// The items of the last filtered count; empty when it indexes all of them.
    std::vector<ErrorItem*> mFiltered;
};

ErrorManager::ErrorManager() : mImpl(std::make_unique<Impl>()) {}

ErrorManager::ErrorManager(const ErrorManager& other)
    : Object(other), IErrorListener(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
}

ErrorManager& ErrorManager::operator=(const ErrorManager& other)
{
    // The new state is built before the old one goes, so a copy that throws leaves this manager as
    // it was.
    if (this != &other)
        mImpl = std::make_unique<Impl>(*other.mImpl);
    return *this;
}

ErrorManager::~ErrorManager() = default;

ErrorManager* ErrorManager::Clone() const
{
    return new ErrorManager(*this);
}

void ErrorManager::OnError(int level, const char* source, int line, const char* message)
{
    // Every bit of the level must be in the mask: level 6 under mask 4 gives 4, not 6, and is
    // dropped unstored.
    if ((level & mImpl->mLevelMask) != level)
        return;
    const ErrorItem& item =
        *mImpl->mItems.emplace_back(std::make_unique<ErrorItem>(level, source, line, message));
    if (!mImpl->mVerbose)
        return;
    std::cerr << item.GetSourceName() << '(' << line << "): " << LevelName(level) << ": "
              << item.GetErrorMessage() << std::endl;
}

void ErrorManager::SetErrorLevel(int mask)
{
    mImpl->mLevelMask = mask;
}

void ErrorManager::SetVerbose(bool verbose)
{
    mImpl->mVerbose = verbose;
}

std::size_t ErrorManager::GetErrorItemCount(int mask)
{
    mImpl->mFiltered.clear();
    if (mask == mImpl->mLevelMask)
        return mImpl->mItems.size();
    // Level 4 passes mask 6, as 4 | 6 is 6, but not mask 2, as 4 | 2 is 6.
    for (const auto& item : mImpl->mItems)
        if ((item->GetErrorLevel() | mask) == mask)
            mImpl->mFiltered.push_back(item.get());
    return mImpl->mFiltered.size();
}

ErrorItem* ErrorManager::GetErrorItemAt(std::size_t index)
{
    if (!mImpl->mFiltered.empty())
        return index < mImpl->mFiltered.size() ? mImpl->mFiltered[index] : nullptr;
    return index < mImpl->mItems.size() ? mImpl->mItems[index].get() : nullptr;
}

void ErrorManager::Clear()
{
    // These pointers borrow from the items, so both lists are emptied together.
    mImpl->mFiltered.clear();
    mImpl->mItems.clear();
}

} // namespace QuorAssets2009
