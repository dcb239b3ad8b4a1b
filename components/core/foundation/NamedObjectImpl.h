#pragma once

#include "foundation/Text.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/LocalizedString.h>
#include <QuorAssets/foundation/NamedObject.h>

#include <cstddef>
#include <new>
#include <string>
#include <tuple>
#include <utility>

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

    /// Called after `SetName` or an assignment gave the object its name, for whatever filed it under the
    /// name it had before.
    virtual void NameChanged() {}

    std::string mName;
    std::unique_ptr<Notes> mNotes;
    Anchor* mAnchor = nullptr; ///< Null while nothing links to the object.
};

/// The data of the kinds of object that nearly always have links (types, properties): its memory begins
/// with room for the object's anchor, so that the first link allocates nothing. The memory is given back
/// when both the data and the last link are gone, whichever goes last.
///
/// The library can also make an object and its data in one block (`AllocateWithObject`): the object at
/// the start, then the anchor, then the data. The object's deletion (`Object::operator delete`) frees the
/// block, unless links to it are left; then the last link frees it.
struct QUOR_ASSETS_LOCAL AnchoredImpl : NamedObject::Impl
{
    using NamedObject::Impl::Impl;

    static void* operator new(std::size_t size);
    static void operator delete(void* data) noexcept;

    /// Where the object and its data are to be made in one new block.
    struct ObjectAndData
    {
        void* mObject;
        void* mData;
    };
    static ObjectAndData AllocateWithObject(std::size_t objectSize, std::size_t dataSize);
    /// Gives back a block of `AllocateWithObject` in which no object could be made.
    static void FreeWithObject(void* object) noexcept;
    /// True when the memory of `object`, which is being deleted on this thread, is to stay for its links.
    static bool IsKeptForLinks(void* object) noexcept;

    Anchor* AnchorInData() override;
};

/// Reaches the constructors of the library's classes that take prepared data (those classes name it their
/// friend), for `MakeWithData`.
struct QUOR_ASSETS_LOCAL ObjectConstruction
{
    template <class T, class Data, class... Arguments>
    static T* In(void* memory, Data* data, Arguments... arguments)
    {
        return ::new (memory) T(arguments..., data);
    }
};

/// A new object of class `T` whose data, of class `Data` (an `AnchoredImpl`), is made from `arguments` in
/// the same block (see `AnchoredImpl::AllocateWithObject`); `objectArguments` go to the constructor that
/// takes the data, before it. The object is deleted like any other.
template <class T, class Data, class... ObjectArguments, class... Arguments>
T* MakeWithData(std::tuple<ObjectArguments...> objectArguments, Arguments&&... arguments)
{
    const AnchoredImpl::ObjectAndData memory = AnchoredImpl::AllocateWithObject(sizeof(T), sizeof(Data));
    try
    {
        Data* made = ::new (memory.mData) Data(std::forward<Arguments>(arguments)...);
        // Should the object's constructor fail, its `NamedObject` part, made first, has destroyed the data.
        return std::apply(
            [&](ObjectArguments... leading) {
                return ObjectConstruction::In<T>(memory.mObject, made, leading...);
            },
            objectArguments);
    }
    catch (...)
    {
        AnchoredImpl::FreeWithObject(memory.mObject);
        throw;
    }
}

/// The private data of a named object, as the `Impl` of its class.
template <class T>
typename T::Impl& ImplOf(const T& object)
{
    return static_cast<typename T::Impl&>(NamedObject::Impl::Of(object));
}

} // namespace QuorAssets2009
