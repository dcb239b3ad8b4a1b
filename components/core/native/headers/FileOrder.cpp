#include "native/headers/FileOrder.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>

#include <bit>
#include <iterator>
#include <list>
#include <tuple>
#include <unordered_set>

namespace QuorAssets2009
{

namespace
{

void SetBit(std::vector<std::uint64_t>& bits, std::size_t index)
{
    bits[index / 64] |= std::uint64_t(1) << (index % 64);
}

bool HasBit(const std::vector<std::uint64_t>& bits, std::size_t index)
{
    return (bits[index / 64] >> (index % 64)) & 1;
}

/// Calls `use` with each type that `type` names directly: the parents and the types of the own properties
/// of a record (and the input and output of a function), the base of an alias or an enumeration, the
/// content of an array and the target of a reference, except a record that `complete` leaves out.
template <class Use>
void ForEachUsed(Type* type, bool complete, Use use)
{
    if (auto* record = dynamic_cast<Template*>(type))
    {
        for (std::size_t i = 0; i < record->GetParentCount(); ++i)
            use(record->GetParentAt(i));
        for (std::size_t i = 0; i < record->GetPropertyCount(); ++i)
            if (auto* property = dynamic_cast<AttributeProperty*>(record->GetPropertyAt(i, false)))
                use(property->GetType());
        if (auto* function = dynamic_cast<Function*>(type))
            for (const Type* used : {function->GetInputType(), function->GetOutputType()})
                use(const_cast<Type*>(used));
    }
    else if (auto* alias = dynamic_cast<Alias*>(type))
        use(alias->GetBaseType());
    else if (auto* array = dynamic_cast<ArrayType*>(type))
        use(array->GetContentType());
    else if (auto* reference = dynamic_cast<ReferenceType*>(type))
    {
        if (!complete || !dynamic_cast<Template*>(reference->GetReferencedType()))
            use(reference->GetReferencedType());
    }
}

} // namespace

FileOrder::FileOrder(const std::vector<Type*>& types) : mTypes(types)
{
    for (std::size_t i = 0; i < mTypes.size(); ++i)
        mIndex.emplace(mTypes[i], i);
    std::vector<std::vector<std::size_t>> uses;
    for (Type* type : mTypes)
    {
        uses.push_back(DirectUses(type, false));
        mNeeds.push_back(DirectUses(type, true));
    }
    // Transposed: the types that use each type.
    const std::vector<Bits> useClosures = Closures(uses);
    mUsers.assign(mTypes.size(), Bits((mTypes.size() + 63) / 64));
    for (std::size_t user = 0; user < mTypes.size(); ++user)
        for (std::size_t used = 0; used < mTypes.size(); ++used)
            if (HasBit(useClosures[user], used))
                SetBit(mUsers[used], user);
    mNeedClosures = Closures(mNeeds);
}

std::vector<std::size_t> FileOrder::DirectUses(Type* type, bool complete) const
{
    // Types of other files are not followed: a file is declared after those it includes.
    std::vector<std::size_t> reached;
    std::unordered_set<const Type*> seen{type};
    std::vector<Type*> pending;
    const auto use = [&](Type* used) {
        if (!used || !seen.insert(used).second)
            return;
        if (const auto found = mIndex.find(used); found != mIndex.end())
            reached.push_back(found->second);
        else if (*used->GetFileName() == '\0')
            pending.push_back(used);
    };
    ForEachUsed(type, complete, use);
    while (!pending.empty())
    {
        Type* next = pending.back();
        pending.pop_back();
        ForEachUsed(next, complete, use);
    }
    return reached;
}

std::vector<FileOrder::Bits> FileOrder::Closures(const std::vector<std::vector<std::size_t>>& direct) const
{
    const std::size_t words = (mTypes.size() + 63) / 64;
    std::vector<Bits> closures(mTypes.size(), Bits(words));
    std::vector<std::size_t> frontier;
    for (std::size_t start = 0; start < mTypes.size(); ++start)
    {
        Bits& reached = closures[start];
        frontier.assign(direct[start].begin(), direct[start].end());
        while (!frontier.empty())
        {
            const std::size_t next = frontier.back();
            frontier.pop_back();
            if (HasBit(reached, next))
                continue;
            SetBit(reached, next);
            frontier.insert(frontier.end(), direct[next].begin(), direct[next].end());
        }
    }
    return closures;
}

std::vector<Type*> FileOrder::PlacedOrder() const
{
    // Placed types carry increasing labels, so that the first of a type's users is found among its users.
    struct Placed
    {
        Type* mType;
        std::uint64_t mLabel;
    };
    constexpr std::uint64_t kGap = std::uint64_t(1) << 20;
    std::list<Placed> order;
    std::vector<std::list<Placed>::iterator> where(mTypes.size(), order.end());
    std::vector<bool> placed(mTypes.size(), false);
    for (std::size_t index = 0; index < mTypes.size(); ++index)
    {
        auto position = order.end();
        const Bits& users = mUsers[index];
        for (std::size_t word = 0; word < users.size(); ++word)
            for (std::uint64_t bits = users[word]; bits != 0; bits &= bits - 1)
            {
                const std::size_t user = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                if (placed[user] && (position == order.end() || where[user]->mLabel < position->mLabel))
                    position = where[user];
            }
        const auto bounds = [&] {
            const std::uint64_t before = position == order.begin() ? 0 : std::prev(position)->mLabel;
            return std::pair(before, position == order.end() ? before + 2 * kGap : position->mLabel);
        };
        auto [before, after] = bounds();
        if (after - before < 2)
        {
            std::uint64_t label = 0;
            for (Placed& entry : order)
                entry.mLabel = label += kGap;
            std::tie(before, after) = bounds();
        }
        where[index] = order.insert(position, {mTypes[index], before + (after - before) / 2});
        placed[index] = true;
    }
    std::vector<Type*> types;
    types.reserve(order.size());
    for (const Placed& entry : order)
        types.push_back(entry.mType);
    return types;
}

bool FileOrder::DefinesBeforeUse(const std::vector<Type*>& order) const
{
    Bits defined((mTypes.size() + 63) / 64);
    for (const Type* type : order)
    {
        const std::size_t index = mIndex.at(type);
        const Bits& needs = mNeedClosures[index];
        for (std::size_t word = 0; word < needs.size(); ++word)
        {
            std::uint64_t missing = needs[word] & ~defined[word];
            if (word == index / 64)
                missing &= ~(std::uint64_t(1) << (index % 64));
            if (missing != 0)
                return false;
        }
        SetBit(defined, index);
    }
    return true;
}

std::vector<Type*> FileOrder::DeclarationOrder() const
{
    std::vector<Type*> order = PlacedOrder();
    if (DefinesBeforeUse(order))
        return order;
    // Each type after what it needs, in an order of depth-first walks that keeps the placed order
    // elsewhere.
    std::vector<Type*> sorted;
    sorted.reserve(order.size());
    std::vector<bool> done(mTypes.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    for (Type* type : order)
    {
        const std::size_t start = mIndex.at(type);
        if (done[start])
            continue;
        done[start] = true;
        stack.emplace_back(start, 0);
        while (!stack.empty())
        {
            auto& [index, next] = stack.back();
            if (next < mNeeds[index].size())
            {
                const std::size_t needed = mNeeds[index][next++];
                if (!done[needed])
                {
                    done[needed] = true;
                    stack.emplace_back(needed, 0);
                }
                continue;
            }
            sorted.push_back(mTypes[index]);
            stack.pop_back();
        }
    }
    return sorted;
}

} // namespace QuorAssets2009
