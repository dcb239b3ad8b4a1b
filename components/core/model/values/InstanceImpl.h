#pragma once

#include "model/types/ModelChange.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/values/Instance.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace QuorAssets2009
{

/// The record part that instances, function values and relation values share: the type, the attribute
/// instances in name order, and the record they belong to.
struct Instance::Impl
{
    /// Makes one attribute instance, owned by `owner`, per distinct inherited property of `type` when it
    /// is a template.
    Impl(const Type* type, IInstance* owner);
    /// A record of the same type and attribute instances for `owner`, holding clones of `source`'s values.
    /// Those of `source` that have none get one first.
    Impl(const Impl& source, IInstance* owner);
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl();

    const Template* GetTemplate() const;
    /// By full name, else by the name of a property of the template, own or inherited.
    IAttributeInstance* Lookup(const char* name) const;
    /// A first step that names an attribute instance, then the rest inside its value.
    IValue* Resolve(const PropertyPath& path) const;
    std::size_t GetSize() const;
    /// By the number of attribute instances, then position by position.
    int Compare(const IValue* other) const;

    /// Drops the attribute instances whose property has gone and restores the name order after a rename,
    /// once for each state of the model: so records stay searchable whatever happens to their template.
    void Settle() const;

    Link<const Type> mType;
    /// In name order once settled.
    mutable std::vector<std::unique_ptr<IAttributeInstance>> mAttributes;
    IInstance* mOwner;
    /// The state of the model in which the attribute instances were made one per slot of `mMadeFrom`;
    /// while it lasts, a name leads to the same place in every such record. Zero for any other record.
    std::uint64_t mMadeIn = 0;
    const ModelChange* mMadeFor = nullptr;
    const Template* mMadeFrom = nullptr;
    /// The state of the model in which the record was last settled.
    mutable std::uint64_t mSettledIn = 0;
    mutable const ModelChange* mSettledFor = nullptr;

private:
    IAttributeInstance* Find(const char* fullName) const;
    /// `Lookup` without the places remembered.
    IAttributeInstance* Search(const Template* record, const char* name) const;
};

} // namespace QuorAssets2009
