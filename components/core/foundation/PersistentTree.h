#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

/// Sorted sets of keys with values, where every set made stays as it was: putting a key into a set makes
/// a new set that copies only the way down to the key and shares every other node with the old one. So
/// a set can be taken over from another and grown without a copy, however many sets grow from one.
///
/// A set is the node at its root (null for the empty set). The nodes live in the store until it goes.
/// The tree is a treap whose priorities the keys decide, spread like random ones, so its depth stays near
/// the logarithm of its size. `Order` gives `static bool Less(const Key&, const Key&)` and
/// `static std::uint64_t Priority(const Key&)`.
template <class Key, class Value, class Order>
class PersistentTree
{
public:
    struct Node
    {
        Key mKey;
        Value mValue;
        std::uint64_t mPriority;
        /// The keys of the subtree.
        std::size_t mSize;
        const Node* mLeft;
        const Node* mRight;
    };

    static std::size_t SizeOf(const Node* node) { return node ? node->mSize : 0; }

    /// The node of `key` in the set at `node`, or null; `before`, when given, is set to the number of keys
    /// of the set that come before `key`.
    static const Node* Find(const Node* node, const Key& key, std::size_t* before = nullptr)
    {
        std::size_t less = 0;
        while (node)
        {
            if (Order::Less(key, node->mKey))
                node = node->mLeft;
            else if (Order::Less(node->mKey, key))
            {
                less += SizeOf(node->mLeft) + 1;
                node = node->mRight;
            }
            else
            {
                less += SizeOf(node->mLeft);
                break;
            }
        }
        if (before)
            *before = less;
        return node;
    }

    /// Calls `action` with each node of the set at `node`, in the order of the keys.
    template <class Action>
    static void ForEach(const Node* node, Action action)
    {
        std::vector<const Node*> path;
        while (node || !path.empty())
        {
            for (; node; node = node->mLeft)
                path.push_back(node);
            node = path.back();
            path.pop_back();
            action(*node);
            node = node->mRight;
        }
    }

    /// The set at `root` with `key` holding `value`: added, or with its value replaced.
    const Node* Put(const Node* root, const Key& key, Value value)
    {
        return Putting{*this, key, std::move(value), Order::Priority(key)}.Into(root);
    }

    /// The set at `root` without `key`; `root` itself when it does not hold the key.
    const Node* Erase(const Node* root, const Key& key)
    {
        if (!root)
            return nullptr;
        if (Order::Less(key, root->mKey))
        {
            const Node* left = Erase(root->mLeft, key);
            return left == root->mLeft ? root
                                       : Make(root->mKey, root->mValue, root->mPriority, left, root->mRight);
        }
        if (Order::Less(root->mKey, key))
        {
            const Node* right = Erase(root->mRight, key);
            return right == root->mRight
                       ? root
                       : Make(root->mKey, root->mValue, root->mPriority, root->mLeft, right);
        }
        return Join(root->mLeft, root->mRight);
    }

private:
    /// The keys of `less` and `more`, all of the first before all of the second, in one set.
    const Node* Join(const Node* less, const Node* more)
    {
        if (!less || !more)
            return less ? less : more;
        if (less->mPriority > more->mPriority)
            return Make(less->mKey, less->mValue, less->mPriority, less->mLeft, Join(less->mRight, more));
        return Make(more->mKey, more->mValue, more->mPriority, Join(less, more->mLeft), more->mRight);
    }

    const Node* Make(const Key& key, const Value& value, std::uint64_t priority, const Node* left,
                     const Node* right)
    {
        return &mStore.emplace_back(
            Node{key, value, priority, 1 + SizeOf(left) + SizeOf(right), left, right});
    }

    /// One put: the new nodes on the way down to the key. The way is as deep as the tree.
    struct Putting
    {
        PersistentTree& mTree;
        const Key& mKey;
        Value mValue;
        std::uint64_t mPriority;

        const Node* Into(const Node* node)
        {
            // Every node above the key's has a priority at least the key's, so a node of lower priority
            // has no node of the key below it.
            if (!node || mPriority > node->mPriority)
            {
                const auto [less, more] = Split(node);
                return Make(mKey, mValue, mPriority, less, more);
            }
            if (Order::Less(mKey, node->mKey))
                return Make(node->mKey, node->mValue, node->mPriority, Into(node->mLeft), node->mRight);
            if (Order::Less(node->mKey, mKey))
                return Make(node->mKey, node->mValue, node->mPriority, node->mLeft, Into(node->mRight));
            return Make(node->mKey, mValue, node->mPriority, node->mLeft, node->mRight);
        }

        /// The keys of the set before and after the one put.
        std::pair<const Node*, const Node*> Split(const Node* node)
        {
            if (!node)
                return {nullptr, nullptr};
            if (Order::Less(node->mKey, mKey))
            {
                const auto [less, more] = Split(node->mRight);
                return {Make(node->mKey, node->mValue, node->mPriority, node->mLeft, less), more};
            }
            const auto [less, more] = Split(node->mLeft);
            return {less, Make(node->mKey, node->mValue, node->mPriority, more, node->mRight)};
        }

        const Node* Make(const Key& key, const Value& value, std::uint64_t priority, const Node* left,
                         const Node* right)
        {
            return mTree.Make(key, value, priority, left, right);
        }
    };

    std::deque<Node> mStore;
};

/// Spreads `bits` over all 64 bits, as a priority of `PersistentTree` wants.
inline std::uint64_t MixBits(std::uint64_t bits)
{
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    return bits ^ (bits >> 31);
}

} // namespace QuorAssets2009
