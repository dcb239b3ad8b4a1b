#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QuorAssets2009
{

class Property;
class TemplateManager;
class Type;

/// The count of the changes to one model that can change what is worked out from a type: its templates'
/// parents and properties, the types of properties, alignments, names, the bases of aliases, the contents
/// and dimensions of arrays, what references lead to, and types that go. What is worked out once (a
/// template's inherited properties, alignment and size, the slots of its records, the layouts of images)
/// is known to be valid while the count stays.
///
/// Each registry has one count, which its types report to, and so do the types that no registry holds but
/// that its types lead to (custom types, a client's own). Types that no registry holds report to a count
/// of their own, made on first need and shared with what they lead to: linking two such groups joins
/// their counts, the one forwarding to the other. The counts of two registries never join, so registries
/// on separate threads never meet. Where a client links the types of one registry to those of another,
/// the other's count tells the first one's of each change, and of its own end, since what the first
/// works out then depends on it too.
class ModelChange
{
public:
    explicit ModelChange(bool registry = false) : mRegistry(registry) {}
    ModelChange(const ModelChange&) = delete;
    ModelChange& operator=(const ModelChange&) = delete;
    ~ModelChange();

    std::uint64_t Current() const { return mCount; }
    void Note()
    {
        ++mCount;
        if (!mWatchers.empty())
            NoteWatchers();
    }
    bool IsRegistry() const { return mRegistry; }
    /// Makes this registry's count note a change of `watcher`'s, another registry's, whenever it notes
    /// one: `watcher`'s types lead to types that report here.
    void AddWatcher(const std::shared_ptr<ModelChange>& watcher);

    /// The count that `link` leads to, following joins; `link` is moved to it. Most links lead to their
    /// count directly, which is told here without a call.
    static ModelChange* Resolve(std::shared_ptr<ModelChange>& link)
    {
        return !link || !link->mInto ? link.get() : ResolveJoined(link);
    }
    /// Joins the count `from` into `into`: what reported to `from` reports to `into` from now on.
    static void Forward(const std::shared_ptr<ModelChange>& from, const std::shared_ptr<ModelChange>& into);

private:
    /// `Resolve` of a link to a count that joined another.
    static ModelChange* ResolveJoined(std::shared_ptr<ModelChange>& link);
    /// Notes a change in every count that watches this one, directly or through others, once each.
    void NoteWatchers();

    std::uint64_t mCount = 1;
    bool mRegistry;
    std::shared_ptr<ModelChange> mInto;
    /// How many counts have joined this one, itself included.
    std::size_t mJoined = 1;
    /// The counts of other registries whose types lead here; those gone are skipped.
    std::vector<std::weak_ptr<ModelChange>> mWatchers;
};

/// The count that `type` reports to, made when it has none yet; null for null.
ModelChange* ChangesOf(const Type* type);
/// The same count, held by a link that tells when it is gone: what was worked out under a count that is
/// gone is stale, even where another count now stands at its address.
std::weak_ptr<ModelChange> WatchChangesOf(const Type& type);
/// How often `type` itself changed.
std::uint64_t OwnChangesOf(const Type& type);
/// The count of the template that owns `property`, or else of the first that lists it; null for none.
ModelChange* ChangesOf(const Property& property);
/// Says that `type`, or `property` (to its owner and to the templates that list it), changed: the one way
/// for the model to say so. A type that something holds changes what is worked out from its holders, and
/// so counts for the whole model; one that nothing holds counts for itself alone.
void NoteChange(const Type& type);
void NoteChange(const Property& property);
/// Says that `holder` now leads to `part`, whose count then joins `holder`'s unless both are registries',
/// and notes the change.
void NoteLinked(const Type& holder, const Type* part);
void NoteLinked(const Property& holder, const Type* part);
/// Makes `type`, just registered, report to its registry's count `changes`, with the types that it leads
/// to and no registry holds.
void ReportTo(const Type& type, const std::shared_ptr<ModelChange>& changes);

/// An answer about a type that is worked out again only once its model has changed. A copy starts empty.
template <class T>
class ModelCached
{
public:
    ModelCached() = default;
    ModelCached(const ModelCached&) {}
    ModelCached& operator=(const ModelCached&)
    {
        Drop();
        return *this;
    }

    /// The answer about `type`, worked out again when its model or the type itself has changed.
    template <class Compute>
    const T& Get(const Type& type, Compute&& compute) const
    {
        const ModelChange* changes = ChangesOf(&type);
        const std::uint64_t own = OwnChangesOf(type);
        if (mFor != changes || mChange != changes->Current() || mOwn != own)
        {
            mValue = compute();
            mFor = changes;
            mChange = changes->Current();
            mOwn = own;
        }
        return mValue;
    }

    /// Whether the answer kept is the one for `type` as it is.
    bool Holds(const Type& type) const
    {
        const ModelChange* changes = ChangesOf(&type);
        return mFor == changes && mChange == changes->Current() && mOwn == OwnChangesOf(type);
    }

    /// The answer kept, which is the one for a type as it is only while `Holds` says so.
    const T& Peek() const { return mValue; }

    void Drop()
    {
        mFor = nullptr;
        mChange = 0;
    }

private:
    mutable T mValue{};
    mutable const ModelChange* mFor = nullptr;
    mutable std::uint64_t mChange = 0;
    mutable std::uint64_t mOwn = 0;
};

} // namespace QuorAssets2009
