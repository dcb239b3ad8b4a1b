#pragma once

#include "foundation/Text.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/LocalizedString.h>
#include <QuorAssets/foundation/NamedObject.h>

#include <cstddef>
#include <string>

namespace QuorAssets2009
{

struct NamedObject::Impl
{
    /// What most objects never get.
    struct Notes
    {
        LocalizedString mLabels;
        LocalizedString mDescriptions;
        std::string mComment;
    };

    explicit Impl(const char* name) : mName(ViewOf(name)) {}
    Impl(const Impl& other) { AssignNames(other); }
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl() = default;

    static Impl& Of(const NamedObject& object) { return *object.mImpl; }

    void AssignNames(const Impl& other);
    const Notes& ReadNotes() const;
    Notes& WriteNotes();

    /// The anchor that the first link to the object takes, when the data has room for one.
    virtual Anchor* AnchorInData() { return nullptr; }

    std::string mName;
    std::unique_ptr<Notes> mNotes;
    Anchor* mAnchor = nullptr; ///< Null while nothing links to the object.
};

/// The data of the kinds of object that nearly always have links (types, properties): its memory begins
/// with room for the object's anchor, so that the first link allocates nothing. The memory is given back
/// when both the data and the last link are gone, whichever goes last.
struct QUOR_ASSETS_LOCAL AnchoredImpl : NamedObject::Impl
{
    using NamedObject::Impl::Impl;

    static void* operator new(std::size_t size);
    static void operator delete(void* data) noexcept;

    Anchor* AnchorInData() override;
};

/// The private data of a named object, as the `Impl` of its class.
template <class T>
typename T::Impl& ImplOf(const T& object)
{
    return static_cast<typename T::Impl&>(NamedObject::Impl::Of(object));
}

} // namespace QuorAssets2009
