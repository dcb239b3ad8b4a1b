#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace QuorAssets2009
{

class Type;

/// Whether a value of `type` holds a value of `part` inside it: `type` is `part`, or its alias base, array
/// content, parent, attribute property type or function end holds one. References hold nothing. A link
/// that would make a type hold itself this way would give it no size and its values no end.
bool HoldsByValue(const Type* type, const Type* part);

/// Whether a value of `type` can hold anything. Scalars, strings, references and empty templates, such
/// as the stand-ins for types named ahead, hold nothing, and are answered without a walk.
bool HasParts(const Type& type);

/// While it lives, `HoldsByValue` on the thread that made it answers at once for the types below a set of
/// replacements about to take the places of placeholders, as a reader does when a file named types before
/// defining them. Linking each use of a placeholder to its replacement would otherwise search the whole
/// model below the replacement once per use: along a chain whose links were named ahead, once per link.
///
/// On first need it orders the types below the replacements so that each comes after all it leads to,
/// counting a placeholder as leading to its replacement. A type can only hold one that comes before it, so
/// two types in the wrong order for that are answered without a search. Every answer is the one the
/// search gives: each link made meanwhile is checked against the order, and one that breaks it (or a loop
/// in the links) drops the order, after which the search answers as before.
class HoldingOrder
{
public:
    /// Each placeholder with the type that replaces it.
    using Replacements = std::unordered_map<const Type*, const Type*>;

    explicit HoldingOrder(Replacements replacements);
    HoldingOrder(const HoldingOrder&) = delete;
    HoldingOrder& operator=(const HoldingOrder&) = delete;
    ~HoldingOrder();

    /// False when `type` cannot hold `part`; true when the order does not tell.
    bool MayHold(const Type& type, const Type& part);
    /// Told of each link from `holder` to `part` made while the order is kept.
    void Linked(const Type& holder, const Type* part);

private:
    void Build();

    Replacements mReplacements;
    /// Each type's place in the order; a type comes after all it leads to.
    std::unordered_map<const Type*, std::size_t> mPlaces;
    enum class State
    {
        Unbuilt,
        Built,
        Dropped
    } mState = State::Unbuilt;
    /// The order kept when this one was made, back in place once this one goes.
    HoldingOrder* mOuter;
};

/// Tells the order kept on this thread, if any, that `holder` now leads to `part`.
void NoteHolding(const Type& holder, const Type* part);

/// Answers, inside the open walk of `UsesTypeQuestion`, whether each type that `type` leads to uses
/// `used` (with `file` and without, as members of other files ask), the farthest first and without
/// recursion: parents (when `used` is a template), the types of attribute properties, array contents,
/// function ends. Asking `type` itself then goes one step deep however long the chain below it.
void AnswerUsesOfPartsFirst(const Type& type, Type* used, const char* file);

} // namespace QuorAssets2009
