#pragma once

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/IErrorListener.h>
#include <QuorAssets/foundation/Object.h>

#include <cstddef>
#include <memory>

namespace QuorAssets2009
{

/// The library's own message sink. It records each message whose level passes its mask and, when
/// verbose, prints it to standard error as "source(line): level: message".
///
/// The manager owns the items it records until `Clear` or its destruction; the items it hands out stay
/// its own. Whoever attaches a manager to a registry or a parser keeps ownership of it.
class QUOR_ASSETS_API ErrorManager : public Object, public IErrorListener
{
public:
    /// Every level passes, printing is on, nothing is recorded.
    ErrorManager();
    /// The copy has the mask, the verbosity and copies of the items of `other`.
    ErrorManager(const ErrorManager& other);
    /// Deletes the items held, then copies as the copy constructor does.
    ErrorManager& operator=(const ErrorManager& other);
    ~ErrorManager() override;

    /// A new copy; the caller owns it.
    virtual ErrorManager* Clone() const;

    /// Records the message unless `level` has a bit outside the mask, and prints it when verbose.
    /// The source and message may be null; they are taken as empty.
    void OnError(int level, const char* source, int line, const char* message) override;

    /// Sets which levels later messages must have to be recorded; what is recorded stays.
    void SetErrorLevel(int mask);
    void SetVerbose(bool verbose);

    /// Counts the items whose level has no bit outside `mask`, in order of arrival, and makes
    /// `GetErrorItemAt` index them. A mask equal to the manager's own counts and indexes every item.
    std::size_t GetErrorItemCount(int mask);
    /// The item at `index` of the last count, or of all items when that count kept none. Null when
    /// `index` is out of range.
    ErrorItem* GetErrorItemAt(std::size_t index);
    /// Deletes every item.
    void Clear();

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
