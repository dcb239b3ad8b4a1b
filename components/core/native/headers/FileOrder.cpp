#include "native/headers/FileOrder.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>
#include <tuple>
#include <unordered_set>

namespace QuorAssets2009
{

namespace
{

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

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
        for (std::size_t i = 0; Property* listed = record->GetPropertyAt(i, false); ++i)
            if (auto* property = dynamic_cast<AttributeProperty*>(listed))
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

/// The circles of `uses`, numbered so that a circle comes after every circle that it uses (Tarjan's walk,
/// without recursion, so that long chains need no deep stack).
std::vector<std::size_t> Circles(const std::vector<std::vector<std::size_t>>& uses)
{
    const std::size_t count = uses.size();
    std::vector<std::size_t> circleOf(count, kNone), order(count, kNone), low(count);
    std::vector<bool> open(count, false);
    std::vector<std::size_t> stack;
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    std::size_t visited = 0, circles = 0;
    const auto enter = [&](std::size_t node) {
        order[node] = low[node] = visited++;
        stack.push_back(node);
        open[node] = true;
        calls.emplace_back(node, 0);
    };
    for (std::size_t start = 0; start < count; ++start)
    {
        if (order[start] != kNone)
            continue;
        enter(start);
        while (!calls.empty())
        {
            const std::size_t node = calls.back().first;
            if (std::size_t& next = calls.back().second; next < uses[node].size())
            {
                const std::size_t used = uses[node][next++];
                if (order[used] == kNone)
                    enter(used);
                else if (open[used])
                    low[node] = std::min(low[node], order[used]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[node]);
            if (low[node] != order[node])
                continue;
            for (std::size_t member = kNone; member != node;)
            {
                member = stack.back();
                stack.pop_back();
                open[member] = false;
                circleOf[member] = circles;
            }
            ++circles;
        }
    }
    return circleOf;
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
    mCircleOf = Circles(uses);
    const std::size_t circles =
        mTypes.empty() ? 0 : *std::max_element(mCircleOf.begin(), mCircleOf.end()) + 1;
    mCircleUses.resize(circles);
    mCircleUsers.resize(circles);
    for (std::size_t user = 0; user < mTypes.size(); ++user)
        for (std::size_t used : uses[user])
            if (mCircleOf[user] != mCircleOf[used])
            {
                mCircleUses[mCircleOf[user]].push_back(mCircleOf[used]);
                mCircleUsers[mCircleOf[used]].push_back(mCircleOf[user]);
            }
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

std::vector<Type*> FileOrder::PlacedOrder() const
{
    // Placed types carry increasing labels, so that the first of a type's users is found by comparing them.
    struct Placed
    {
        Type* mType;
        std::uint64_t mLabel;
    };
    using Place = std::list<Placed>::iterator;
    constexpr std::uint64_t kGap = std::uint64_t(1) << 20;
    std::list<Placed> order;
    const std::size_t circles = mCircleUses.size();
    // Per circle: the first of its types in the order, once one is placed, and whether a type of it or of
    // a circle that uses it is placed.
    std::vector<Place> first(circles, order.end());
    std::vector<bool> usedByPlaced(circles, false);
    // Per circle without a placed type: the first placed type of the circles that use it, through other
    // such circles, once a walk has found it. A placement drops what it may change: the answers of the
    // circles that it reaches downward through circles that it marks as used or that hold an answer. So
    // no walk crosses a circle twice while the answers above it stand, and a long chain is walked once.
    std::vector<Place> above(circles, order.end());
    std::vector<bool> known(circles, false);
    std::vector<std::pair<std::size_t, std::size_t>> walk;
    std::vector<std::size_t> pending;
    const auto earlier = [&order](Place a, Place b) {
        return a == order.end() || (b != order.end() && b->mLabel < a->mLabel) ? b : a;
    };
    // The first placed type that a user circle leads to: itself where it has one, or what the circles
    // that use it lead to. The walk never enters a circle that no placed type uses.
    const auto firstAbove = [&](std::size_t start) {
        if (!usedByPlaced[start])
            return order.end();
        if (first[start] != order.end() || known[start])
            return first[start] != order.end() ? first[start] : above[start];
        above[start] = order.end();
        walk.assign(1, {start, 0});
        while (!walk.empty())
        {
            const std::size_t circle = walk.back().first;
            if (std::size_t& next = walk.back().second; next < mCircleUsers[circle].size())
            {
                const std::size_t user = mCircleUsers[circle][next++];
                if (!usedByPlaced[user])
                    continue;
                if (first[user] == order.end() && !known[user])
                {
                    above[user] = order.end();
                    walk.emplace_back(user, 0);
                    continue;
                }
                above[circle] =
                    earlier(above[circle], first[user] != order.end() ? first[user] : above[user]);
                continue;
            }
            known[circle] = true;
            walk.pop_back();
            if (!walk.empty())
                above[walk.back().first] = earlier(above[walk.back().first], above[circle]);
        }
        return above[start];
    };
    for (std::size_t index = 0; index < mTypes.size(); ++index)
    {
        const std::size_t circle = mCircleOf[index];
        // A placed type comes after every placed type that it uses, unless they share a circle: the first
        // placed type of a circle comes before those of the circles that use it.
        auto position = first[circle];
        for (const std::size_t user : mCircleUsers[circle])
            position = earlier(position, firstAbove(user));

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
        // Before every placed type of its circle too, so it is now the circle's first.
        first[circle] = order.insert(position, {mTypes[index], before + (after - before) / 2});
        pending.assign(1, circle);
        for (bool start = true; !pending.empty(); start = false)
        {
            const std::size_t used = pending.back();
            pending.pop_back();
            if (!start && usedByPlaced[used] && !known[used])
                continue;
            usedByPlaced[used] = true;
            known[used] = false;
            pending.insert(pending.end(), mCircleUses[used].begin(), mCircleUses[used].end());
        }
    }
    std::vector<Type*> types;
    types.reserve(order.size());
    for (const Placed& entry : order)
        types.push_back(entry.mType);
    return types;
}

bool FileOrder::DefinesBeforeUse(const std::vector<Type*>& order) const
{
    // What each type needs directly comes before it, so what it needs through those does too.
    std::vector<bool> defined(mTypes.size(), false);
    for (const Type* type : order)
    {
        const std::size_t index = mIndex.at(type);
        for (std::size_t needed : mNeeds[index])
            if (!defined[needed])
                return false;
        defined[index] = true;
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
