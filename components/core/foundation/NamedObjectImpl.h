#pragma once

#include "foundation/Text.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/LocalizedString.h>
#include <QuorAssets/foundation/NamedObject.h>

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

    std::string mName;
    std::unique_ptr<Notes> mNotes;
    Anchor* mAnchor = nullptr; ///< Null while nothing links to the object.
};

/// The private data of a named object, as the `Impl` of its class.
template <class T>
typename T::Impl& ImplOf(const T& object)
{
    return static_cast<typename T::Impl&>(NamedObject::Impl::Of(object));
}

} // namespace QuorAssets2009
