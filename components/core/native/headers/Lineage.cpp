/*
 * Finds out whether one parent of a record is also an ancestor of another of its parents. `Add`
 * builds a graph of templates on demand, linked both ways by index, with a height for each.
 * `ParentOfAnother` then searches it upwards with `Up` and downwards with `Down`, and takes the
 * answer of whichever ends first. Both skip branches by height, which is sound only without
 * cycles; `mCircular` records a cycle and leaves just an unpruned `Up`. Parents are read once per
 * template, so later changes to them go unnoticed.
 */
#include "native/headers/Lineage.h"

#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <limits>

namespace QuorAssets2009
{

// Goes through the ancestors depth first with a stack of its own, so deep inheritance does not use
// up the call stack.
std::size_t Lineage::Add(const Template* record)
{
    if (const auto found = mIndex.find(record); found != mIndex.end())
        return found->second;
    // Each open template with the number of its parents looked at.
    std::vector<std::pair<std::size_t, std::size_t>> open;
    const auto enter = [&](const Template* entered) {
        const std::size_t index = mEntries.size();
        mEntries.push_back({entered, kOpen, {}, {}});
        mIndex.emplace(entered, index);
        open.emplace_back(index, 0);
        return index;
    };
    const std::size_t added = enter(record);
    while (!open.empty())
    {
        const auto [index, next] = open.back();
        const Template* at = mEntries[index].mTemplate;
        if (next < at->GetParentCount())
        {
            // Must happen before `enter`, which pushes the parent and so changes what
            // `open.back()` is.
            ++open.back().second;
            const Template* parent = at->GetParentAt(next);
            if (!parent)
                continue;
            const auto found = mIndex.find(parent);
            const std::size_t known = found != mIndex.end() ? found->second : enter(parent);
            // A parent entered just now is open too, so only one that was known before and is
            // still open closes a cycle.
            if (found != mIndex.end() && mEntries[known].mHeight == kOpen)
                mCircular = true;
            mEntries[index].mParents.push_back(known);
            mEntries[known].mChildren.push_back(index);
            continue;
        }
        // One more than the highest parent: with A at the root, B from A and C from A and B, the
        // heights are 0, 1 and 2.
        std::size_t height = 0;
        for (const std::size_t parent : mEntries[index].mParents)
            if (mEntries[parent].mHeight != kOpen)
                height = std::max(height, mEntries[parent].mHeight + 1);
        mEntries[index].mHeight = height;
        open.pop_back();
    }
    return added;
}

// Returns false when the steps run out; `found` is then incomplete and must be dropped. A
// candidate counts only when reached from a template below it, not for being a starting point.
bool Lineage::Up(const Indices& parents, const Indices& candidates, std::size_t budget, Found& found) const
{
    // Only a template higher than the lowest candidate can have a candidate among its ancestors.
    std::size_t lowest = std::numeric_limits<std::size_t>::max();
    for (const std::size_t candidate : candidates)
        lowest = std::min(lowest, mEntries[candidate].mHeight);
    const Found wanted(candidates.begin(), candidates.end());
    Indices open;
    Found seen;
    for (const std::size_t parent : parents)
        if (seen.insert(parent).second)
            open.push_back(parent);
    std::size_t steps = 0;
    while (!open.empty())
    {
        const std::size_t at = open.back();
        open.pop_back();
        for (const std::size_t parent : mEntries[at].mParents)
        {
            if (++steps > budget)
                return false;
            // Tested before the height, because a candidate of the lowest height is not walked
            // further but still has to be found.
            if (wanted.contains(parent))
                found.insert(parent);
            if ((mCircular || mEntries[parent].mHeight > lowest) && seen.insert(parent).second)
                open.push_back(parent);
        }
    }
    return true;
}

bool Lineage::Down(const Indices& parents, const Indices& candidates, std::size_t budget, Found& found) const
{
    // A template that a parent derives from is lower than that parent.
    std::size_t highest = 0;
    for (const std::size_t parent : parents)
        highest = std::max(highest, mEntries[parent].mHeight);
    const Found isParent(parents.begin(), parents.end());
    // Whether a parent derives from the template, kept for each one walked; each open one with the number
    // of its children looked at.
    std::unordered_map<std::size_t, bool> leadsToParent;
    std::vector<std::pair<std::size_t, std::size_t>> open;
    std::size_t steps = 0;
    for (const std::size_t candidate : candidates)
    {
        if (!leadsToParent.contains(candidate))
        {
            leadsToParent.emplace(candidate, false);
            open.emplace_back(candidate, 0);
        }
        while (!open.empty())
        {
            const auto [at, next] = open.back();
            const Indices& children = mEntries[at].mChildren;
            if (next == children.size())
            {
                // What a child leads to, so does the template that it was reached from.
                open.pop_back();
                if (!open.empty() && leadsToParent[at])
                    leadsToParent[open.back().first] = true;
                continue;
            }
            ++open.back().second;
            if (++steps > budget)
                return false;
            const std::size_t child = children[next];
            const std::size_t height = mEntries[child].mHeight;
            if (height > highest)
                continue;
            if (isParent.contains(child))
                leadsToParent[at] = true;
            // A child of the greatest height may be a parent itself, but everything derived from
            // it is higher still, so the walk stops here.
            if (height == highest)
                continue;
            // Without cycles, a child met before has been walked to its end, so its answer is
            // final. With a cycle it could still be open, which is why `Down` is not used then.
            if (const auto known = leadsToParent.find(child); known != leadsToParent.end())
            {
                leadsToParent[at] = leadsToParent[at] || known->second;
                continue;
            }
            leadsToParent.emplace(child, false);
            open.emplace_back(child, 0);
        }
        if (leadsToParent[candidate])
            found.insert(candidate);
    }
    return true;
}

const Template* Lineage::ParentOfAnother(const Template* record, const Template* root)
{
    if (!record || record->GetParentCount() < 2)
        return nullptr;
    // Returns the first parent, in declared order and other than `root`, that another parent
    // derives from.
    const Indices parents = mEntries[Add(record)].mParents;
    Indices candidates;
    for (const std::size_t parent : parents)
        if (mEntries[parent].mTemplate != root)
            candidates.push_back(parent);
    Found found;
    if (mCircular)
        Up(parents, candidates, std::numeric_limits<std::size_t>::max(), found);
    else
        // Each walk is given as many steps as the other, twice as many each time, until one of them ends.
        for (std::size_t budget = 64 + 4 * parents.size();; budget *= 2)
        {
            // For two parents the budgets are 72, 144, 288 and so on. The total stays within a
            // constant factor of the cheaper walk.
            found.clear();
            if (Up(parents, candidates, budget, found))
                break;
            found.clear();
            if (Down(parents, candidates, budget, found))
                break;
        }
    // Going by the candidates' order makes the result independent of which walk ended and of the
    // order in the set.
    for (const std::size_t candidate : candidates)
        if (found.contains(candidate))
            return mEntries[candidate].mTemplate;
    return nullptr;
}

} // namespace QuorAssets2009
