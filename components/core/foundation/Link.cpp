#include "foundation/NamedObjectImpl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace QuorAssets2009
{

void Anchor::Share(const NamedObject& object)
{
    ImplOf(object).mAnchor->mShared = true;
}

void Anchor::Unshare(const NamedObject& object)
{
    if (Anchor* anchor = ImplOf(object).mAnchor)
        anchor->mShared = false;
}

bool Anchor::IsShared(const NamedObject& object)
{
    const Anchor* anchor = ImplOf(object).mAnchor;
    return anchor && anchor->mShared;
}

std::size_t Anchor::CountLinks(const NamedObject& object)
{
    const Anchor* anchor = ImplOf(object).mAnchor;
    return anchor ? anchor->mLinks : 0;
}

void Anchor::Detach(const NamedObject& object)
{
    if (Anchor* anchor = std::exchange(ImplOf(object).mAnchor, nullptr))
        anchor->mObject = nullptr;
}

Anchor* Anchor::Acquire(const NamedObject& object)
{
    NamedObject::Impl& impl = ImplOf(object);
    Anchor*& anchor = impl.mAnchor;
    if (!anchor)
    {
        // The anchor in the data may still be held by links that an earlier `Detach` turned null.
        anchor = impl.AnchorInData();
        if (!anchor || anchor->mLinks != 0)
            anchor = new Anchor;
        anchor->mObject = const_cast<NamedObject*>(&object);
        anchor->mShared = false;
    }
    ++anchor->mLinks;
    return anchor;
}

void Anchor::Destroy(Anchor* unused)
{
    if (unused->mInData)
    {
        Anchor* const anchor = unused;
        // The data went before its last link: the memory is the anchor's to give back, with the object's
        // room in front when the object was made in it too.
        if (anchor->mDataGone)
        {
            ::operator delete(reinterpret_cast<char*>(anchor) - anchor->mObjectRoom);
            return;
        }
        // An object that goes (or went: its data may be going now) gives the memory back with its data,
        // since no link is left; one that stays keeps the anchor for its next link.
        NamedObject* const object = anchor->mObject;
        if (!object)
            return;
        const bool shared = anchor->mShared;
        Detach(*object);
        if (shared)
            delete object;
        return;
    }
    const std::unique_ptr<Anchor> anchor(unused);
    const std::unique_ptr<NamedObject> orphan(anchor->mShared ? anchor->mObject : nullptr);
    if (anchor->mObject)
        Detach(*anchor->mObject);
}

namespace
{

/// Room for `size` bytes, rounded up so that what follows is aligned for any data.
constexpr std::size_t RoomFor(std::size_t size)
{
    return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}

/// Where the data of an `AnchoredImpl` begins in its memory: after the anchor.
constexpr std::size_t kAnchorRoom = RoomFor(sizeof(Anchor));

/// The block that this thread's `Object::operator delete` is about to be asked to free and is to keep: that
/// of an object made in one block with its data, deleted while links to it are left (see
/// `AnchoredImpl::operator delete`).
thread_local void* tBlockKept = nullptr;

} // namespace

struct AnchorAccess
{
    static Anchor* MakeInData(void* memory, std::size_t objectRoom = 0)
    {
        auto* anchor = new (memory) Anchor;
        anchor->mInData = true;
        anchor->mObjectRoom = static_cast<std::uint32_t>(objectRoom);
        return anchor;
    }
    /// Called when the data that `anchor` lies in is gone: true when the memory can be given back now,
    /// else the last link gives it back.
    static bool LeaveToLinks(Anchor& anchor)
    {
        anchor.mDataGone = true;
        return anchor.mLinks == 0;
    }
    /// The start of the block that `anchor` lies in.
    static void* BlockOf(Anchor& anchor) { return reinterpret_cast<char*>(&anchor) - anchor.mObjectRoom; }
    static bool SharesObjectBlock(const Anchor& anchor) { return anchor.mObjectRoom != 0; }
};

void* AnchoredImpl::operator new(std::size_t size)
{
    void* memory = ::operator new(kAnchorRoom + size);
    AnchorAccess::MakeInData(memory);
    return static_cast<char*>(memory) + kAnchorRoom;
}

void AnchoredImpl::operator delete(void* data) noexcept
{
    if (!data)
        return;
    auto* anchor = reinterpret_cast<Anchor*>(static_cast<char*>(data) - kAnchorRoom);
    const bool unlinked = AnchorAccess::LeaveToLinks(*anchor);
    if (!AnchorAccess::SharesObjectBlock(*anchor))
    {
        // While links are left, the last of them gives the memory back.
        if (unlinked)
            ::operator delete(anchor);
        return;
    }
    // The block is the object's, whose deletion frees it next, on this thread, unless links are left: then
    // that deletion leaves it to the last of them.
    if (!unlinked)
        tBlockKept = AnchorAccess::BlockOf(*anchor);
}

AnchoredImpl::ObjectAndData AnchoredImpl::AllocateWithObject(std::size_t objectSize, std::size_t dataSize)
{
    const std::size_t objectRoom = RoomFor(objectSize);
    auto* memory = static_cast<char*>(::operator new(objectRoom + kAnchorRoom + dataSize));
    AnchorAccess::MakeInData(memory + objectRoom, objectRoom);
    return {memory, memory + objectRoom + kAnchorRoom};
}

void AnchoredImpl::FreeWithObject(void* object) noexcept
{
    ::operator delete(object);
}

bool AnchoredImpl::IsKeptForLinks(void* object) noexcept
{
    if (!object || tBlockKept != object)
        return false;
    tBlockKept = nullptr;
    return true;
}

Anchor* AnchoredImpl::AnchorInData()
{
    return reinterpret_cast<Anchor*>(reinterpret_cast<char*>(this) - kAnchorRoom);
}

} // namespace QuorAssets2009
