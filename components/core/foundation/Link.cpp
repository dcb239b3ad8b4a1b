#include "foundation/NamedObjectImpl.h"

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
    Anchor*& anchor = ImplOf(object).mAnchor;
    if (!anchor)
    {
        anchor = new Anchor;
        anchor->mObject = const_cast<NamedObject*>(&object);
    }
    ++anchor->mLinks;
    return anchor;
}

void Anchor::Destroy(Anchor* unused)
{
    const std::unique_ptr<Anchor> anchor(unused);
    const std::unique_ptr<NamedObject> orphan(anchor->mShared ? anchor->mObject : nullptr);
    if (anchor->mObject)
        Detach(*anchor->mObject);
}

} // namespace QuorAssets2009
