/*
 * Finds groups of template files that depend on one another in a circle, through the parents of
 * their templates or through a full name that several files hold. `Update` turns the filing of a
 * `FileIndex` into a graph of files, has `Rings` split it into strongly connected parts and keeps
 * a ring number for each file in a part of two or more. `RingOf` only looks up what the last
 * `Update` left, so call that first after a change.
 */
#include "model/registry/FileRings.h"

#include "foundation/Text.h"
#include "model/registry/FileIndex.h"

#include <QuorAssets/model/types/Template.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// The strongly connected parts of the graph whose node `i` leads to each node of `edges[i]`: the part of
/// each node, parts of one node getting none. Tarjan's walk, with its own stack.
std::vector<std::optional<std::size_t>> Rings(const std::vector<std::vector<std::size_t>>& edges)
{
    constexpr std::size_t kUnseen = SIZE_MAX;
    const std::size_t count = edges.size();
    // `order` numbers the nodes as they are first met; `low` is the smallest such number a node is
    // known to lead back to among the open ones, those still on `stack`.
    std::vector<std::size_t> order(count, kUnseen), low(count, 0);
    std::vector<bool> open(count, false);
    std::vector<std::size_t> stack;
    std::vector<std::optional<std::size_t>> ringOf(count);
    std::size_t seen = 0, rings = 0;
    // The nodes being walked, each with the next of its edges to follow.
    std::vector<std::pair<std::size_t, std::size_t>> path;
    for (std::size_t start = 0; start < count; ++start)
    {
        if (order[start] != kUnseen)
            continue;
        path.emplace_back(start, 0);
        order[start] = low[start] = seen++;
        stack.push_back(start);
        open[start] = true;
        while (!path.empty())
        {
            // Both refer into `path`, so neither may be used after the `emplace_back` below, which
            // can move the elements. The edge is stepped past before that.
            auto& [node, next] = path.back();
            if (next < edges[node].size())
            {
                const std::size_t to = edges[node][next++];
                if (order[to] == kUnseen)
                {
                    order[to] = low[to] = seen++;
                    stack.push_back(to);
                    open[to] = true;
                    path.emplace_back(to, 0);
                }
                else if (open[to])
                    low[node] = std::min(low[node], order[to]);
                continue;
            }
            // Copied, since `node` dies with the `pop_back`.
            const std::size_t done = node;
            path.pop_back();
            if (!path.empty())
                low[path.back().first] = std::min(low[path.back().first], low[done]);
            // With edges 0 to 1, 1 to 0 and 1 to 2, node 2 ends with low 2 and order 2 and is a
            // part alone. Node 1 ends with low 0 and order 1, so it stays on the stack until node
            // 0 closes the ring of both.
            if (low[done] != order[done])
                continue;
            // `done` heads a part: it and what stands above it on the stack.
            const auto first = std::find(stack.rbegin(), stack.rend(), done).base() - 1;
            const bool ring = stack.end() - first > 1;
            for (auto member = first; member != stack.end(); ++member)
            {
                // Later edges to a closed node must not lower `low`, or separate parts would
                // merge.
                open[*member] = false;
                if (ring)
                    ringOf[*member] = rings;
            }
            rings += ring ? 1 : 0;
            stack.erase(first, stack.end());
        }
    }
    return ringOf;
}

} // namespace

// `change` and `filing` are compared only for equality with those of the last call, so one of them
// must differ whenever parents, names or filing do.
void FileRings::Update(const FileIndex& files, std::uint64_t change, std::uint64_t filing)
{
    if (mWorkedOut && mChange == change && mFiling == filing)
        return;
    mWorkedOut = true;
    mChange = change;
    mFiling = filing;
    mComplete = true;
    mRings.clear();

    // Each file is a node, numbered in the order met.
    std::unordered_map<const std::string*, std::size_t> nodeOf;
    std::vector<const std::string*> keys;
    // Files are told apart by the address of their key. That works because `FiledKey` and
    // `ForEachFile` both give the string held in the index's own map.
    const auto node = [&](const std::string* key) {
        const auto [at, added] = nodeOf.try_emplace(key, keys.size());
        if (added)
            keys.push_back(key);
        return at->second;
    };
    std::vector<std::vector<std::size_t>> edges;
    const auto lead = [&edges](std::size_t from, std::size_t to) {
        if (from == to)
            return;
        edges.resize(std::max(edges.size(), std::max(from, to) + 1));
        edges[from].push_back(to);
    };
    // The first file met that holds a template of each full name.
    std::unordered_map<std::string_view, std::size_t> holderOf;
    files.ForEachFile([&](const std::string& key, const std::vector<Type*>& types) {
        const std::size_t from = node(&key);
        for (const Type* type : types)
        {
            const auto* record = dynamic_cast<const Template*>(type);
            if (!record)
                continue;
            // Edges both ways put files that share a name in one ring: if A, B and C hold it, B
            // and C are each tied to A.
            if (const auto [holder, added] = holderOf.try_emplace(ViewOf(record->GetFullName()), from);
                !added)
            {
                lead(from, holder->second);
                lead(holder->second, from);
            }
            for (std::size_t i = 0; i < record->GetParentCount(); ++i)
                if (const Template* parent = record->GetParentAt(i))
                {
                    // A parent that is not filed has no file to lead to, so the graph lacks that
                    // link and the result is marked incomplete.
                    if (const std::string* to = files.FiledKey(parent))
                        lead(from, node(to));
                    else
                        mComplete = false;
                }
        }
    });
    // `lead` grows the list only as far as the files it links, but `Rings` must see each file as a
    // node.
    edges.resize(keys.size());
    const std::vector<std::optional<std::size_t>> ringOf = Rings(edges);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (ringOf[i])
            mRings.emplace(*keys[i], *ringOf[i]);
}

// Gives nothing both for a file outside the rings and for an unknown key; `key` must be spelt as
// the index files it, in lower case.
std::optional<std::size_t> FileRings::RingOf(std::string_view key) const
{
    const auto ring = mRings.find(key);
    return ring == mRings.end() ? std::nullopt : std::optional(ring->second);
}

} // namespace QuorAssets2009
