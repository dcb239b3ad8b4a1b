#pragma once

#include <QuorAssets/foundation/String.h>

#include <memory>

namespace QuorAssets2009
{

/// A version number, a change state, and a pointer to the version before.
class QUOR_ASSETS_API VersionedObject
{
public:
    /// Stored for clients, who may use any other value; the library never reads it.
    enum Change : int
    {
        kUnchanged = 0
    };

    virtual ~VersionedObject();

    int GetVersion() const { return mVersion; }
    virtual void SetVersion(int version);

    Change GetChange() const { return mChange; }
    void SetChange(Change change) { mChange = change; }

    /// Not owned. Null once that object has been deleted.
    VersionedObject* GetPreviousVersion() const;
    void SetPreviousVersion(VersionedObject* previous);

    /// Sets `result` to the name, '#' and the version: "Light#3".
    static void MakeVersionedName(const char* name, int version, String& result);

protected:
    explicit VersionedObject(int version);
    /// The copy's previous version is `other`.
    VersionedObject(const VersionedObject& other);
    VersionedObject& operator=(const VersionedObject& other);

private:
    int mVersion;
    Change mChange = kUnchanged;
    std::weak_ptr<VersionedObject*> mPrevious;
    mutable std::shared_ptr<VersionedObject*> mSelf; ///< What later versions watch; made for the first.
};

} // namespace QuorAssets2009
