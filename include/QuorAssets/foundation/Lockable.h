#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

/// Clients may use any other value; the library never reads it.
enum LockState : int
{
    kUnlocked = 0
};

/// A lock state kept for clients. It is a flag, not a mutex.
class QUOR_ASSETS_API Lockable
{
public:
    explicit Lockable(LockState state = kUnlocked) : mState(state) {}
    Lockable(const Lockable&) = default;
    Lockable& operator=(const Lockable&) = default;

    LockState GetLockState() const { return mState; }
    virtual void SetLockState(LockState state) { mState = state; }

    virtual ~Lockable() = default;

private:
    LockState mState;
};

} // namespace QuorAssets2009
