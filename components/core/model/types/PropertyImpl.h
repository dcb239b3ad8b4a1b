#pragma once

#include "foundation/Containers.h"
#include "foundation/NamedObjectImpl.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{

/// The templates whose declarations list a property, once per listing. Nearly every property is listed by
/// its owner alone, which takes no allocation; the list of the others is made when the second comes.
class Listers
{
public:
    std::size_t size() const { return mCount; }

    void Add(Template* lister)
    {
        if (mCount++ == 0)
            mFirst = lister;
        else
        {
            if (!mMore)
                mMore = std::make_unique<std::vector<Link<Template>>>();
            mMore->emplace_back(lister);
        }
    }

    /// Takes out the most recent listing by `lister`; false when there is none.
    bool Remove(const Template* lister)
    {
        if (mMore)
        {
            const auto found = std::find_if(mMore->rbegin(), mMore->rend(),
                                            [lister](const auto& link) { return link == lister; });
            if (found != mMore->rend())
            {
                mMore->erase(std::next(found).base());
                --mCount;
                return true;
            }
        }
        if (mCount == 0 || mFirst != lister)
            return false;
        // The next listing, if any, becomes the first.
        const bool more = mMore && !mMore->empty();
        mFirst = more ? std::move(mMore->front()) : Link<Template>();
        if (more)
            mMore->erase(mMore->begin());
        --mCount;
        return true;
    }

    /// Hands over every lister that is still there, and leaves the list empty.
    std::vector<Template*> Take()
    {
        std::vector<Template*> listers;
        if (mCount > 0 && mFirst)
            listers.push_back(mFirst);
        if (mMore)
            for (const auto& link : *mMore)
                if (link)
                    listers.push_back(link);
        *this = Listers();
        return listers;
    }

    /// Whether `test` holds for a lister, each of which may have gone.
    template <class Test>
    bool Any(Test test) const
    {
        return mCount > 0 && (test(mFirst.Get()) ||
                              (mMore && std::any_of(mMore->begin(), mMore->end(),
                                                    [&](const auto& link) { return test(link.Get()); })));
    }

private:
    std::size_t mCount = 0;
    Link<Template> mFirst;
    /// The listings after the first, once there was a second.
    std::unique_ptr<std::vector<Link<Template>>> mMore;
};

struct Property::Impl : AnchoredImpl
{
    explicit Impl(const char* name) : AnchoredImpl(name), mFullName(mName) {}
    /// A copy belongs to no template.
    Impl(const Impl& other) : AnchoredImpl(other), mFullName(other.mFullName) {}

    /// A copy of the subclass's data, which copy constructors hand to `Property`.
    virtual Impl* Copy() const = 0;

    std::string mFullName;
    Link<Template> mTemplate;
    /// The templates whose declarations list the property, once per listing; a copy is listed nowhere.
    Listers mListers;
};

struct AttributeProperty::Impl : Property::Impl
{
    using Property::Impl::Impl;
    /// The same type and clones of the values.
    Impl(const Impl& other)
        : Property::Impl(other), mType(other.mType), mDefault(CloneOf(other.mDefault.get())),
          mMin(CloneOf(other.mMin.get())), mMax(CloneOf(other.mMax.get()))
    {
    }
    Property::Impl* Copy() const override { return new Impl(*this); }

    UsedType<PartLink<Type>> mType;
    std::unique_ptr<IValue> mDefault;
    std::unique_ptr<IValue> mMin;
    std::unique_ptr<IValue> mMax;
};

/// A new attribute property, made in one block with its data. It is deleted like any other.
AttributeProperty* MakeAttributeProperty(const char* name, int version);

/// Whether the model shares `property` while no template lists it any more: only the slots of records
/// keep it, for their names and their type.
bool IsKeptBySlotsOnly(const Property& property);

/// Deletes the default, minimum and maximum values of an attribute property that its last template has
/// let go of while slots still keep it. Those values may hold records whose slots keep properties, this
/// one among them: without this, two properties whose values hold records of each other's templates
/// would keep each other alive for good. The records made before keep their own copies.
void LetGoOfValues(Property& property);

} // namespace QuorAssets2009
