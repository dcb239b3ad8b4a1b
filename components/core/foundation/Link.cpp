#include "foundation/NamedObjectImpl.h"

#include <cstddef>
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
        // The data went before its last link: the memory is the anchor's to give back.
        if (anchor->mDataGone)
        {
            ::operator delete(anchor);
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

/// Where the data of an `AnchoredImpl` begins in its memory: after the anchor, at an address aligned for
/// any data.
constexpr std::size_t kAnchorRoom =
    (sizeof(Anchor) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

} // namespace

struct AnchorAccess
{
    static Anchor* MakeInData(void* memory)
    {
        auto* anchor = new (memory) Anchor;
        anchor->mInData = true;
        return anchor;
    }
    /// Called when the data that `anchor` lies in is gone: true when the memory can be given back now,
    /// else the last link gives it back.
    static bool LeaveToLinks(Anchor& anchor)
    {
        anchor.mDataGone = true;
        return anchor.mLinks == 0;
    }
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
    // While links are left, the last of them gives the memory back.
    if (AnchorAccess::LeaveToLinks(*anchor))
        ::operator delete(anchor);
}

Anchor* AnchoredImpl::AnchorInData()
{
    return reinterpret_cast<Anchor*>(reinterpret_cast<char*>(this) - kAnchorRoom);
}

} // namespace QuorAssets2009
