#pragma once

#include "foundation/Containers.h"
#include "foundation/FlatMap.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace QuorAssets2009
{

/// One node of a walk with what it is asked about.
struct WalkKey
{
    const void* mNode;
    const void* mFirst = nullptr;
    const void* mSecond = nullptr;

    bool operator==(const WalkKey&) const = default;
};

struct WalkKeyHash
{
    std::size_t operator()(const WalkKey& key) const noexcept
    {
        const std::hash<const void*> hash;
        return hash(key.mNode) ^ (hash(key.mFirst) * 31) ^ (hash(key.mSecond) * 961);
    }
};

/// The answers of one walk. Most walks meet a handful of nodes, so the first few answers are kept in
/// place and searched in turn; a flat table is made only for a walk that meets more, such as one down a
/// long chain of templates.
template <class Result>
class WalkAnswers
{
public:
    const Result* Find(const WalkKey& key) const
    {
        if (mTable)
        {
            const auto found = mTable->find(key);
            return found == mTable->end() ? nullptr : &found->second;
        }
        for (std::size_t index = 0; index < mCount; ++index)
            if (mFirst[index].first == key)
                return &mFirst[index].second;
        return nullptr;
    }

    void Put(const WalkKey& key, Result result)
    {
        if (Result* known = const_cast<Result*>(Find(key)))
            *known = result;
        else if (mTable)
            mTable->try_emplace(key, result);
        else if (mCount < kInPlace)
            mFirst[mCount++] = {key, result};
        else
        {
            mTable = std::make_unique<Table>();
            for (const auto& [first, answer] : mFirst)
                mTable->try_emplace(first, answer);
            mTable->try_emplace(key, result);
        }
    }

private:
    static constexpr std::size_t kInPlace = 8;
    using Table = FlatMap<WalkKey, Result, WalkKeyHash>;

    std::array<std::pair<WalkKey, Result>, kInPlace> mFirst{};
    std::size_t mCount = 0;
    std::unique_ptr<Table> mTable;
};

/// Answers one question about a graph of types so that each node is worked out once per outermost
/// question, however many paths lead to it. A node met again while its own answer is still being worked
/// out (which only a cycle can do) answers `whileOpen`, so a cycle ends instead of recursing forever.
template <class Question, class Result>
class Walk
{
public:
    template <class Compute>
    static Result Answer(const WalkKey& key, Result whileOpen, Compute&& compute)
    {
        if (!sAnswers)
        {
            Answers answers;
            const ScopedValue<Answers*> walk(sAnswers, &answers);
            return Answer(key, whileOpen, compute);
        }
        if (const Result* known = sAnswers->Find(key))
            return *known;
        sAnswers->Put(key, whileOpen);
        const Result result = compute();
        sAnswers->Put(key, result);
        return result;
    }

    /// Runs `work` inside one walk of this question, opening it when none is open, so that the answers
    /// given along the way are kept for what follows in `work`.
    template <class Work>
    static auto Within(Work&& work)
    {
        if (sAnswers)
            return work();
        Answers answers;
        const ScopedValue<Answers*> walk(sAnswers, &answers);
        return work();
    }

    /// The answer kept for `key` in the open walk; null when there is none or no walk is open.
    static const Result* Known(const WalkKey& key) { return sAnswers ? sAnswers->Find(key) : nullptr; }

    /// Keeps `result` for `key` in the open walk, which there must be.
    static void Keep(const WalkKey& key, Result result) { sAnswers->Put(key, result); }

private:
    using Answers = WalkAnswers<Result>;
    static inline thread_local Answers* sAnswers = nullptr;
};

/// The questions that walks answer.
struct UsesTypeQuestion;
struct AlignmentQuestion;
struct ValueSizeQuestion;
struct DescendantQuestion;
struct HoldsQuestion;
struct IsAQuestion;
struct BinaryCompatibleQuestion;

} // namespace QuorAssets2009
