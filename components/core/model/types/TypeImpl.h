#pragma once

#include "foundation/NamedObjectImpl.h"
#include "model/types/ModelChange.h"
#include "model/types/ModelLinks.h"
#include "model/types/TypeChain.h"

#include <QuorAssets/model/types/Alias.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace QuorAssets2009
{

/// A file name that the types of one file share, so that it is held once however many types the file
/// defines. The text never changes: a type that moves gets another.
class SharedFileName
{
public:
    SharedFileName() = default;
    explicit SharedFileName(std::shared_ptr<const std::string> name) : mName(std::move(name)) {}

    const char* c_str() const { return mName ? mName->c_str() : ""; }
    std::string_view View() const { return mName ? std::string_view(*mName) : std::string_view(); }
    bool empty() const { return View().empty(); }
    bool operator==(const SharedFileName& other) const { return View() == other.View(); }

private:
    std::shared_ptr<const std::string> mName;
};

/// The registry that a type names; null once that registry is gone.
class RegistryLink
{
public:
    RegistryLink& operator=(TemplateManager* registry)
    {
        mHandle = registry ? Registry::HandleOf(registry) : nullptr;
        return *this;
    }
    operator TemplateManager*() const { return mHandle ? mHandle->mRegistry : nullptr; }

private:
    std::shared_ptr<const Registry::Handle> mHandle;
};

class TypeUse;

struct Type::Impl : AnchoredImpl
{
    Impl(const char* name, int alignment) : AnchoredImpl(name), mAlignment(alignment) {}
    Impl(const Impl&) = default;

    /// A copy of the subclass's data, which copy constructors hand to `Type`.
    virtual Impl* Copy() const { return new Impl(*this); }

    /// Every field but the name data; assignment copies these.
    void AssignTypeFields(const Impl& other)
    {
        mManager = other.mManager;
        mFileName = other.mFileName;
        mPackageName = other.mPackageName;
        mFullName = other.mFullName;
        mAlignment = other.mAlignment;
        mRecycled = other.mRecycled;
    }

    RegistryLink mManager;
    /// Normalised; the types read from one file share it.
    SharedFileName mFileName;
    std::string mPackageName;
    std::string mFullName;
    int mAlignment;
    bool mRecycled = false;
    /// Which of the library's kinds of type the object is, one bit per kind (see TypeKinds.h). A copy of
    /// the data starts with none: the constructors of the copy's classes set them.
    struct KindBits
    {
        KindBits() = default;
        KindBits(const KindBits&) {}
        KindBits& operator=(const KindBits&) { return *this; }
        std::uint8_t mBits = 0;
    } mKinds;
    /// The count of the registry's changes that this type reports to: its registry's, or that of a
    /// registry whose types lead to it; null while it reports nowhere (see `ModelChange`).
    std::shared_ptr<ModelChange> mChanges;
    /// How often this type itself changed. A change to a type that nothing holds (see `PartLink`) can
    /// only change what is worked out from the type itself, so it counts here alone, and what is worked
    /// out from the rest of the model stays.
    std::uint64_t mOwnChanges = 0;
    /// How many links hold this type as a part of another (see `PartLink`). A copy starts unheld.
    struct HolderCount
    {
        HolderCount() = default;
        HolderCount(const HolderCount&) {}
        HolderCount& operator=(const HolderCount&) { return *this; }
        std::size_t mCount = 0;
    } mHolders;
    /// The `TypeUse`s that lead to this type, linked through themselves, so that a use costs no block of
    /// its own: the newest first. A copy starts with none.
    struct Uses
    {
        class Iterator;
        Uses() = default;
        Uses(const Uses&) {}
        Uses& operator=(const Uses&) { return *this; }
        Iterator begin() const;
        Iterator end() const;
        TypeUse* mFirst = nullptr;
    } mUses;
};

/// A link from a type to a part that its values hold: an alias's base, an array's content, a parent, the
/// type of an attribute property, a function's input or output. The part counts these links, so that a
/// type that nothing holds is known not to be inside anything without a walk.
template <class T>
class PartLink
{
public:
    PartLink() = default;
    PartLink(T* object) : PartLink(Link<T>(object)) {}
    PartLink(Link<T> link) : mLink(std::move(link)) { Count(+1); }
    PartLink(const PartLink& other) : PartLink(other.mLink) {}
    PartLink(PartLink&& other) noexcept : mLink(std::move(other.mLink)) {}
    PartLink& operator=(PartLink other) noexcept
    {
        std::swap(mLink, other.mLink);
        return *this;
    }
    ~PartLink() { Count(-1); }

    T* Get() const { return mLink.Get(); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    void Count(int step)
    {
        // A part that is gone took its count with it.
        if (T* part = mLink.Get())
            ImplOf<Type>(*part).mHolders.mCount += static_cast<std::size_t>(step);
    }

    Link<T> mLink;
};

/// Tells the registry of `holder`, when it is a type, that the type it holds through a `TypeUse` is gone or
/// null (see `Registry::PartGone`).
void NotePartGone(const NamedObject* holder);

/// A link from a property or a type to a type, which the type knows of: each type keeps the set of these
/// that lead to it (`UsesOf`), so that what uses a type is found without a walk over the model. The data
/// that holds the link is made before its object, which names itself the holder once it is made.
class TypeUse
{
public:
    TypeUse() = default;
    TypeUse(const TypeUse&) = delete;
    TypeUse& operator=(const TypeUse&) = delete;

    virtual Type* Get() const = 0;
    /// The property or type that holds the link; null until it says so.
    const NamedObject* Holder() const { return mHolder; }
    void SetHolder(const NamedObject& holder) { mHolder = &holder; }

    /// The use of the same type that comes after this one in its list.
    const TypeUse* Next() const { return mNext; }

protected:
    ~TypeUse() = default;
    /// Joins the list of `type`, whose link this use now holds.
    void Enter(Type* type)
    {
        if (type)
        {
            TypeUse*& first = ImplOf<Type>(*type).mUses.mFirst;
            mPrevious = nullptr;
            mNext = first;
            if (first)
                first->mPrevious = this;
            first = this;
        }
    }
    /// Leaves the list of `type`, which it joined when it took up the link. A type that is gone reads as
    /// null: its list went with it, and what is left of it is never read again (a use that takes up
    /// another type sets both of its neighbours anew).
    void Leave(Type* type)
    {
        if (type)
        {
            (mPrevious ? mPrevious->mNext : ImplOf<Type>(*type).mUses.mFirst) = mNext;
            if (mNext)
                mNext->mPrevious = mPrevious;
            mPrevious = nullptr;
            mNext = nullptr;
        }
    }

private:
    const NamedObject* mHolder = nullptr;
    TypeUse* mPrevious = nullptr;
    TypeUse* mNext = nullptr;
};

class Type::Impl::Uses::Iterator
{
public:
    explicit Iterator(const TypeUse* at) : mAt(at) {}
    const TypeUse* operator*() const { return mAt; }
    Iterator& operator++()
    {
        mAt = mAt->Next();
        return *this;
    }
    bool operator==(const Iterator& other) const { return mAt == other.mAt; }

private:
    const TypeUse* mAt;
};

inline Type::Impl::Uses::Iterator Type::Impl::Uses::begin() const
{
    return Iterator(mFirst);
}

inline Type::Impl::Uses::Iterator Type::Impl::Uses::end() const
{
    return Iterator(nullptr);
}

/// A `TypeUse` that holds its type as `L` does: `Link<Type>` or `PartLink<Type>`. A copy has the same type
/// and no holder yet.
template <class L>
class UsedType final : public TypeUse
{
public:
    UsedType() = default;
    UsedType(L link) : mLink(std::move(link)) { Enter(Get()); }
    UsedType(const UsedType& other) : UsedType(L(other.mLink)) {}
    UsedType& operator=(const UsedType& other)
    {
        if (this != &other)
            *this = L(other.mLink);
        return *this;
    }
    UsedType& operator=(L link)
    {
        Leave(Get());
        mLink = std::move(link);
        Enter(Get());
        if (!Get())
            NotePartGone(Holder());
        return *this;
    }
    ~UsedType() { Leave(Get()); }

    Type* Get() const override { return mLink.Get(); }
    operator Type*() const { return Get(); }
    Type* operator->() const { return Get(); }

private:
    L mLink;
};

/// The `TypeUse`s that lead to `type`; null for none.
inline const Type::Impl::Uses* UsesOf(const Type& type)
{
    const Type::Impl::Uses& uses = ImplOf<Type>(type).mUses;
    return uses.mFirst ? &uses : nullptr;
}

/// Whether a `PartLink` leads to `type`.
inline bool IsHeld(const Type& type)
{
    return ImplOf<Type>(type).mHolders.mCount != 0;
}

/// Names `type`, which no registry holds yet, after `file` as `manager` keeps that name, so that the
/// registry files it under that file when it takes the type; returns the file name it had. Once the type is
/// registered, `Registry::FileChanged` with that name says what `SetFileName` would have said.
SharedFileName NameFileAhead(Type& type, TemplateManager& manager, const char* file);

/// A link from the model to `type`. A custom type that nothing else links to becomes shared by its users.
Link<Type> LinkTo(Type* type);
Link<const Type> LinkTo(const Type* type);

struct Alias::Impl : Type::Impl
{
    Impl(const char* name, Type* base, int alignment) : Type::Impl(name, alignment), mBase(LinkTo(base)) {}
    Impl(const Impl&) = default;
    Type::Impl* Copy() const override { return new Impl(*this); }

    UsedType<PartLink<Type>> mBase;
    ChainAnswers mChain;
};

} // namespace QuorAssets2009
