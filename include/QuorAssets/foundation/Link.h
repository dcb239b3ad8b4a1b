#pragma once

/// \file
/// Two rules settle the lifetime of everything in the model.
///
/// 1. An object has one owner: whoever made it, until an `Add...` operation or a value setter accepts it.
///    What is refused stays the caller's, and a `Remove...` operation hands it back.
/// 2. Properties, and the types that no registry holds (custom types), have many users and no natural
///    owner. Once accepted they are *shared*: each is deleted when the last link to it goes.
///
/// Every pointer to a type or a property that the model keeps is a `Link`. Should an owner delete an object
/// that is still in use, its links read as null; none ever dangles.

#include <QuorAssets/foundation/NamedObject.h>

#include <cstdint>
#include <utility>

namespace QuorAssets2009
{

/// Where the links to one object meet. It exists for as long as there is a link.
class QUOR_ASSETS_API Anchor
{
public:
    /// Leaves `object` to its links, of which it must have one; the last to go deletes it.
    static void Share(const NamedObject& object);
    /// Gives a shared object an owner again.
    static void Unshare(const NamedObject& object);
    static bool IsShared(const NamedObject& object);
    static std::size_t CountLinks(const NamedObject& object);
    /// Turns every link to `object` null.
    static void Detach(const NamedObject& object);

private:
    template <class T>
    friend class Link;
    friend struct AnchorAccess;

    static Anchor* Acquire(const NamedObject& object);
    static void Destroy(Anchor* anchor);

    NamedObject* mObject = nullptr;
    std::size_t mLinks = 0;
    bool mShared = false;
    /// Made at the start of the memory of the object's data, which then stays until both the data and
    /// the last link are gone.
    bool mInData = false;
    bool mDataGone = false;
    /// When the object and its data were made as one block: how many bytes of it come before the anchor.
    std::uint32_t mObjectRoom = 0;
};

/// A counted pointer to a named object, which turns null when the object is deleted.
template <class T>
class Link
{
public:
    Link() = default;
    Link(T* object) : mAnchor(object ? Anchor::Acquire(*object) : nullptr) {}
    Link(const Link& other) : mAnchor(other.mAnchor)
    {
        if (mAnchor)
            ++mAnchor->mLinks;
    }
    Link(Link&& other) noexcept : mAnchor(std::exchange(other.mAnchor, nullptr)) {}
    Link& operator=(Link other) noexcept
    {
        std::swap(mAnchor, other.mAnchor);
        return *this;
    }
    ~Link()
    {
        if (mAnchor && --mAnchor->mLinks == 0)
            Anchor::Destroy(mAnchor);
    }

    T* Get() const { return mAnchor ? static_cast<T*>(mAnchor->mObject) : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    Anchor* mAnchor = nullptr;
};

} // namespace QuorAssets2009
