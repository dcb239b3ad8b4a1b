#pragma once

#include "foundation/Containers.h"

#include <functional>
#include <unordered_map>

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
        if (const auto known = sAnswers->find(key); known != sAnswers->end())
            return known->second;
        sAnswers->emplace(key, whileOpen);
        const Result result = compute();
        (*sAnswers)[key] = result;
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
    static const Result* Known(const WalkKey& key)
    {
        if (!sAnswers)
            return nullptr;
        const auto known = sAnswers->find(key);
        return known == sAnswers->end() ? nullptr : &known->second;
    }

    /// Keeps `result` for `key` in the open walk, which there must be.
    static void Keep(const WalkKey& key, Result result) { (*sAnswers)[key] = result; }

private:
    using Answers = std::unordered_map<WalkKey, Result, WalkKeyHash>;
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
