#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QuorAssets2009
{

class Template;

/// Which templates derive from which. The templates asked about are indexed with all their ancestors, each
/// once: its parents, the templates that list it as a parent, and its height, the longest way up to a
/// template without parents. An ancestor is always lower than what derives from it, so whether some of a
/// record's parents derive from others is found both by walking up from the parents and by walking down
/// from them, each walk only through templates between their heights, and the answer is taken from
/// whichever walk ends first: a line of templates each deriving from the one before and from another of
/// its own then costs its length in all, and so does a record of many parents.
class Lineage
{
public:
    /// The first parent of `record`, in parent order and other than `root`, from which another of its
    /// parents derives; null when there is none.
    const Template* ParentOfAnother(const Template* record, const Template* root);

private:
    struct Entry
    {
        const Template* mTemplate;
        /// `kOpen` while its ancestors are being indexed.
        std::size_t mHeight;
        std::vector<std::size_t> mParents;
        std::vector<std::size_t> mChildren;
    };
    static constexpr std::size_t kOpen = static_cast<std::size_t>(-1);
    using Indices = std::vector<std::size_t>;
    using Found = std::unordered_set<std::size_t>;

    /// Indexes `record` and those of its ancestors that are not indexed yet, with a list of its own
    /// instead of a call per level; returns its index.
    std::size_t Add(const Template* record);
    /// Adds to `found` the `candidates` that are ancestors of one of `parents`, walking up from those; in
    /// a model whose parents lead round in a circle, where heights mean nothing, through every ancestor.
    /// False, and `found` incomplete, once more than `budget` steps were needed.
    bool Up(const Indices& parents, const Indices& candidates, std::size_t budget, Found& found) const;
    /// The same, walking down from the candidates.
    bool Down(const Indices& parents, const Indices& candidates, std::size_t budget, Found& found) const;

    std::vector<Entry> mEntries;
    std::unordered_map<const Template*, std::size_t> mIndex;
    /// Some template is its own ancestor.
    bool mCircular = false;
};

} // namespace QuorAssets2009
