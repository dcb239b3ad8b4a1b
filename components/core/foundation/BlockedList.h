#pragma once

#include "foundation/FlatMap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

/// The elements of a `BlockedList` that is given this are found by their position alone.
struct Unlocated
{
};

/// Gives each element of a `BlockedList` itself as its key.
struct ElementItself
{
    template <class E>
    const E& operator()(const E& element) const
    {
        return element;
    }
};

/// A sequence that takes an element in or out anywhere at a cost that does not grow with its length,
/// and finds the element at a position in logarithmic time.
///
/// The elements lie in blocks of at most `2 * kBlock`, each after the one before; a block that grows past
/// that splits in two, and one that empties goes. The first block lies in the list itself, so that a
/// short list is one vector and costs one allocation. Once there are more, a binary indexed tree over the
/// sizes of the other blocks gives the start of each, and is built again only when the blocks themselves
/// change, at most once in `kBlock` insertions or erasures of one block.
///
/// The first block makes room for `kFirstRoom` elements at once, when that is not 0. With `KeyOf`, a
/// function object that gives each element a key to hash, a list of several blocks also knows in which
/// block the element of each key lies, so that `Find` reads one block; a key held by several elements,
/// or one whose element no longer gives it, is looked for along the whole list.
template <class T, std::size_t kFirstRoom = 0, class KeyOf = Unlocated>
class BlockedList
{
    static constexpr bool kLocated = !std::is_same_v<KeyOf, Unlocated>;

public:
    static constexpr std::size_t kBlock = 256;
    static constexpr std::size_t npos = ~std::size_t(0);

    BlockedList() = default;
    BlockedList(BlockedList&&) noexcept = default;
    BlockedList& operator=(BlockedList&&) noexcept = default;
    BlockedList(const BlockedList& other)
    {
        for (const T& element : other)
            push_back(element);
    }
    BlockedList& operator=(const BlockedList& other)
    {
        if (this != &other)
        {
            BlockedList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    std::size_t size() const { return mFirst.size() + (mMore ? mMore->mCount : 0); }
    bool empty() const { return mFirst.empty(); }

    const T& operator[](std::size_t index) const { return const_cast<BlockedList&>(*this)[index]; }
    T& operator[](std::size_t index)
    {
        if (index < mFirst.size())
            return mFirst[index];
        const auto [block, offset] = Locate(index - mFirst.size());
        return mMore->mBlocks[block]->mItems[offset];
    }

    /// The elements of the block that holds position `index`, and the position of the first of them: a
    /// search that probes near the last place it read reads the block without finding it again.
    struct Span
    {
        const T* mData = nullptr;
        std::size_t mStart = 0;
        std::size_t mSize = 0;

        bool Holds(std::size_t index) const { return index - mStart < mSize; }
        const T& operator[](std::size_t index) const { return mData[index - mStart]; }
    };
    Span SpanOf(std::size_t index) const
    {
        if (index < mFirst.size())
            return {mFirst.data(), 0, mFirst.size()};
        const std::size_t block = Locate(index - mFirst.size()).first;
        const std::vector<T>& items = mMore->mBlocks[block]->mItems;
        return {items.data(), StartOf(block), items.size()};
    }

    void push_back(T value) { insert(size(), std::move(value)); }
    void pop_back() { erase(size() - 1); }

    /// Inserts `value` before position `index`, or at the end when `index` is `size()`.
    void insert(std::size_t index, T value)
    {
        if (!mMore || index <= mFirst.size())
        {
            if (kFirstRoom != 0 && mFirst.size() == mFirst.capacity())
                mFirst.reserve(std::max(kFirstRoom, 2 * mFirst.capacity()));
            if constexpr (kLocated)
                if (mMore)
                    Note(KeyOf{}(value), 0);
            mFirst.insert(mFirst.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
            if (mFirst.size() > 2 * kBlock)
                SplitFirst();
            return;
        }
        More& more = *mMore;
        const std::size_t rest = index - mFirst.size();
        const auto [block, offset] =
            rest == more.mCount ? std::pair{more.mBlocks.size() - 1, more.mBlocks.back()->mItems.size()}
                                : Locate(rest);
        Block& into = *more.mBlocks[block];
        if constexpr (kLocated)
            Note(KeyOf{}(value), into.mId);
        into.mItems.insert(into.mItems.begin() + static_cast<std::ptrdiff_t>(offset), std::move(value));
        ++more.mCount;
        Count(block, 1);
        if (into.mItems.size() > 2 * kBlock)
            Split(block);
    }

    void erase(std::size_t index)
    {
        if (index < mFirst.size())
        {
            if constexpr (kLocated)
                if (mMore)
                    Unnote(KeyOf{}(mFirst[index]));
            mFirst.erase(mFirst.begin() + static_cast<std::ptrdiff_t>(index));
            if (mFirst.empty() && mMore)
                PromoteSecond();
            return;
        }
        More& more = *mMore;
        const auto [block, offset] = Locate(index - mFirst.size());
        std::vector<T>& items = more.mBlocks[block]->mItems;
        if constexpr (kLocated)
            Unnote(KeyOf{}(items[offset]));
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(offset));
        --more.mCount;
        Count(block, -1);
        if (!items.empty())
            return;
        // The last block goes without a change to the nodes of the others.
        if constexpr (kLocated)
            more.mById[more.mBlocks[block]->mId] = nullptr;
        more.mBlocks.erase(more.mBlocks.begin() + static_cast<std::ptrdiff_t>(block));
        if (block != more.mBlocks.size() || more.mBlocks.empty())
            Rebuild();
        else
            more.mTree.pop_back();
    }

    void clear()
    {
        mFirst = std::vector<T>();
        mMore.reset();
    }

    /// The position of the first element for which `test` is false, when it is true of every element
    /// before some position and false of all from there on.
    template <class Test>
    std::size_t partition_point(Test test) const
    {
        if (mFirst.empty() || !test(mFirst.front()))
            return 0;
        std::size_t block = kNoBlock;
        if (mMore)
        {
            // The last block whose first element passes.
            std::size_t low = 0;
            for (std::size_t high = mMore->mBlocks.size(); low < high;)
            {
                const std::size_t middle = (low + high) / 2;
                if (test(mMore->mBlocks[middle]->mItems.front()))
                    low = middle + 1;
                else
                    high = middle;
            }
            block = low == 0 ? kNoBlock : low - 1;
        }
        const std::vector<T>& items = block == kNoBlock ? mFirst : mMore->mBlocks[block]->mItems;
        std::size_t low = 0;
        for (std::size_t high = items.size(); low < high;)
        {
            const std::size_t middle = (low + high) / 2;
            if (test(items[middle]))
                low = middle + 1;
            else
                high = middle;
        }
        return (block == kNoBlock ? 0 : StartOf(block)) + low;
    }

    /// The position of the first element of key `key` for which `match` holds; `npos` when there is none.
    template <class Match>
    std::size_t Find(const auto& key, Match match) const requires kLocated
    {
        const std::vector<T>* items = &mFirst;
        std::size_t start = 0;
        if (mMore)
        {
            const auto place = mMore->mPlaces.find(key);
            if (place == mMore->mPlaces.end())
                return npos;
            const Block* block = place->second.mCount == 1 ? mMore->mById[place->second.mBlock] : nullptr;
            if (place->second.mBlock != 0 && !block)
                return Search(match);
            if (block)
            {
                items = &block->mItems;
                start = StartOf(block->mNumber);
            }
        }
        for (std::size_t offset = 0; offset < items->size(); ++offset)
            if (match((*items)[offset]))
                return start + offset;
        return mMore ? Search(match) : npos;
    }

    template <bool kConst>
    class Iterator
    {
        using List = std::conditional_t<kConst, const BlockedList, BlockedList>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<kConst, const T&, T&>;
        using pointer = std::conditional_t<kConst, const T*, T*>;

        Iterator() = default;
        Iterator(List* list, std::size_t block, std::size_t offset)
            : mList(list), mBlock(block), mOffset(offset)
        {
        }

        reference operator*() const { return Items()[mOffset]; }
        pointer operator->() const { return &Items()[mOffset]; }
        Iterator& operator++()
        {
            if (++mOffset == Items().size())
            {
                ++mBlock;
                mOffset = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const
        {
            return mBlock == other.mBlock && mOffset == other.mOffset;
        }

    private:
        auto& Items() const
        {
            return mBlock == 0 ? mList->mFirst : mList->mMore->mBlocks[mBlock - 1]->mItems;
        }

        List* mList = nullptr;
        /// 0 for the first block, then one more than the place in `mMore->mBlocks`.
        std::size_t mBlock = 0;
        std::size_t mOffset = 0;
    };

    Iterator<true> begin() const { return {this, mFirst.empty() ? EndBlock() : 0, 0}; }
    Iterator<true> end() const { return {this, EndBlock(), 0}; }
    Iterator<false> begin() { return {this, mFirst.empty() ? EndBlock() : 0, 0}; }
    Iterator<false> end() { return {this, EndBlock(), 0}; }

private:
    static constexpr std::size_t kNoBlock = ~std::size_t(0);

    struct Block
    {
        std::vector<T> mItems;
        /// Its place in `More::mBlocks`.
        std::size_t mNumber = 0;
        /// Its number among the blocks made, 0 standing for the first block (see `More::mById`).
        std::uint32_t mId = 0;
    };

    /// In which block the elements of a key lie, as a block's `mId`, and how many there are. The block is
    /// to be trusted only while there is one.
    struct Place
    {
        std::uint32_t mBlock;
        std::uint32_t mCount;
    };
    struct NoPlaces
    {
    };
    template <class Of>
    struct PlacesOf
    {
        using Key = std::decay_t<decltype(Of{}(std::declval<const T&>()))>;
        using type = FlatMap<Key, Place>;
    };
    using Places = typename std::conditional_t<kLocated, PlacesOf<KeyOf>, std::type_identity<NoPlaces>>::type;

    /// The blocks after the first, none empty, and how many elements they hold.
    struct More
    {
        std::vector<std::unique_ptr<Block>> mBlocks;
        /// The nodes of the binary indexed tree over the sizes of the blocks, one for each, side by side.
        std::vector<std::size_t> mTree;
        std::size_t mCount = 0;
        [[no_unique_address]] Places mPlaces;
        /// Each block made, by its `mId`, null once it has gone; the first entry stands for the first block.
        std::vector<const Block*> mById;
    };

    std::size_t EndBlock() const { return 1 + (mMore ? mMore->mBlocks.size() : 0); }

    /// The block of `mMore` and the offset in it of the element at `rank` among theirs.
    std::pair<std::size_t, std::size_t> Locate(std::size_t rank) const
    {
        const std::vector<std::size_t>& tree = mMore->mTree;
        std::size_t step = 1;
        while (2 * step <= tree.size())
            step *= 2;
        std::size_t at = 0;
        for (; step > 0; step /= 2)
            if (at + step <= tree.size() && tree[at + step - 1] <= rank)
            {
                at += step;
                rank -= tree[at - 1];
            }
        return {at, rank};
    }

    /// The position in the whole list of the first element of block `block` of `mMore`.
    std::size_t StartOf(std::size_t block) const
    {
        std::size_t start = mFirst.size();
        for (std::size_t at = block; at > 0; at -= at & (~at + 1))
            start += mMore->mTree[at - 1];
        return start;
    }

    void Count(std::size_t block, std::ptrdiff_t change)
    {
        std::vector<std::size_t>& tree = mMore->mTree;
        for (std::size_t at = block + 1; at <= tree.size(); at += at & (~at + 1))
            tree[at - 1] += static_cast<std::size_t>(change);
    }

    /// Works the tree and the places in `mMore->mBlocks` out again after the blocks changed.
    void Rebuild()
    {
        auto& blocks = mMore->mBlocks;
        if (blocks.empty())
        {
            mMore.reset();
            return;
        }
        std::vector<std::size_t>& tree = mMore->mTree;
        tree.resize(blocks.size());
        for (std::size_t at = 0; at < blocks.size(); ++at)
        {
            tree[at] = blocks[at]->mItems.size();
            blocks[at]->mNumber = at;
        }
        for (std::size_t at = 1; at <= tree.size(); ++at)
            if (const std::size_t parent = at + (at & (~at + 1)); parent <= tree.size())
                tree[parent - 1] += tree[at - 1];
    }

    /// Moves the elements of `items` from `kBlock` on into a new block at place `at` of `mMore->mBlocks`.
    void MoveTail(std::vector<T>& items, std::size_t at)
    {
        auto block = std::make_unique<Block>();
        block->mItems.reserve(2 * kBlock + 1);
        block->mItems.assign(std::make_move_iterator(items.begin() + kBlock),
                             std::make_move_iterator(items.end()));
        items.erase(items.begin() + kBlock, items.end());
        if constexpr (kLocated)
        {
            block->mId = static_cast<std::uint32_t>(mMore->mById.size());
            mMore->mById.push_back(block.get());
            for (const T& element : block->mItems)
                Moved(KeyOf{}(element), block->mId);
        }
        auto& blocks = mMore->mBlocks;
        if (at != blocks.size())
        {
            blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(block));
            Rebuild();
            return;
        }
        // A block after the last leaves every node of the tree as it is and takes the sum of the blocks
        // that its own node covers.
        const std::size_t node = blocks.size() + 1;
        mMore->mTree.push_back(block->mItems.size() + StartOf(node - 1) -
                               StartOf(node - (node & (~node + 1))));
        block->mNumber = blocks.size();
        blocks.push_back(std::move(block));
    }

    void SplitFirst()
    {
        if (!mMore)
        {
            mMore = std::make_unique<More>();
            if constexpr (kLocated)
            {
                mMore->mById.push_back(nullptr);
                for (const T& element : mFirst)
                    Note(KeyOf{}(element), 0);
            }
        }
        mMore->mCount += mFirst.size() - kBlock;
        MoveTail(mFirst, 0);
    }

    void Split(std::size_t block)
    {
        // The elements that move stay in `mMore`; its block's count falls by as many.
        std::vector<T>& items = mMore->mBlocks[block]->mItems;
        Count(block, -static_cast<std::ptrdiff_t>(items.size() - kBlock));
        MoveTail(items, block + 1);
    }

    /// The first block emptied: the next one takes its place.
    void PromoteSecond()
    {
        auto& blocks = mMore->mBlocks;
        mFirst = std::move(blocks.front()->mItems);
        mMore->mCount -= mFirst.size();
        if constexpr (kLocated)
        {
            mMore->mById[blocks.front()->mId] = nullptr;
            for (const T& element : mFirst)
                Moved(KeyOf{}(element), 0);
        }
        blocks.erase(blocks.begin());
        Rebuild();
    }

    /// The position of the first element for which `match` holds, along the whole list.
    template <class Match>
    std::size_t Search(Match match) const
    {
        std::size_t index = 0;
        for (const T& element : *this)
        {
            if (match(element))
                return index;
            ++index;
        }
        return npos;
    }

    void Note(const auto& key, std::uint32_t block)
    {
        auto [place, added] = mMore->mPlaces.try_emplace(typename PlacesOf<KeyOf>::Key(key), Place{block, 1});
        if (!added)
            ++place->second.mCount;
    }
    void Unnote(const auto& key)
    {
        const auto place = mMore->mPlaces.find(key);
        if (place != mMore->mPlaces.end() && --place->second.mCount == 0)
            mMore->mPlaces.erase(place);
    }
    void Moved(const auto& key, std::uint32_t block)
    {
        if (const auto place = mMore->mPlaces.find(key); place != mMore->mPlaces.end())
            place->second.mBlock = block;
    }

    std::vector<T> mFirst;
    std::unique_ptr<More> mMore;
};

} // namespace QuorAssets2009
