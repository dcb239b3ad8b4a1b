#include "foundation/ExactClass.h"
#include "model/types/Containment.h"
#include "model/types/ModelChange.h"
#include "model/types/TypeChain.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"
#include "model/types/TypeWalk.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/IValueFactory.h>

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

struct ArrayType::Impl : Type::Impl
{
    Impl(const char* name, Type* content, std::size_t dimension)
        : Type::Impl(name, content && dimension != 0 ? content->GetAlignment() : 1),
          mContent(LinkTo(content)), mDimension(dimension)
    {
    }
    Impl(const Impl&) = default;
    Type::Impl* Copy() const override { return new Impl(*this); }

    UsedType<PartLink<Type>> mContent;
    std::size_t mDimension;
    ChainAnswers mChain;
};

namespace
{

/// The answers kept for `type` when it is a link of a chain that the walk below may step into: an alias (or
/// enumeration) or a fixed array of the library's own kinds, whose answers come from the type below; null
/// for any other type, which answers by itself (a client's kind may answer in its own way, and is asked).
ChainAnswers* ChainAnswersOf(const Type& type)
{
    const std::type_info& kind = typeid(type);
    if (kind == typeid(Alias) || kind == typeid(Enumeration))
        return &ImplOf(static_cast<const Alias&>(type)).mChain;
    if (kind == typeid(ArrayType) && static_cast<const ArrayType&>(type).GetDimension() != 0)
        return &ImplOf(static_cast<const ArrayType&>(type)).mChain;
    return nullptr;
}

/// The type below `link`, an alias or an array: the alias's base or the array's content.
const Type* BelowInChain(const Type& link)
{
    if (const auto* array = dynamic_cast<const ArrayType*>(&link))
        return array->GetContentType();
    return static_cast<const Alias&>(link).GetBaseType();
}

/// Works out the answer of `top`, an alias or a fixed array whose answers are `answers`, by going down the
/// links whose answers are not kept, without recursion, and back up: each link's answer is
/// `combine(link, answer below)`, and the answer below the last link is `end(type)` (with null for none).
/// `member` picks the answer kept in `ChainAnswers`. A link met twice (only a loop, which the setters
/// refuse, can do that) stands for `whileOpen(link)`, and nothing is kept for such a loop.
template <class T, class Member, class Combine, class End, class WhileOpen>
T AnswerDownChain(const Type& top, ChainAnswers& answers, Member member, Combine combine, End end,
                  WhileOpen whileOpen)
{
    if ((answers.*member).Holds(top))
        return (answers.*member).Get(top, [] { return T{}; });
    std::vector<std::pair<const Type*, ChainAnswers*>> links{{&top, &answers}};
    // Filled once the chain is long enough for a search of `links` to cost.
    std::unordered_set<const Type*> seen;
    T below{};
    bool loop = false;
    for (const Type* next = BelowInChain(top);; next = BelowInChain(*next))
    {
        ChainAnswers* kept = next ? ChainAnswersOf(*next) : nullptr;
        if (!kept)
        {
            below = end(next);
            break;
        }
        if ((kept->*member).Holds(*next))
        {
            below = (kept->*member).Get(*next, [] { return T{}; });
            break;
        }
        if (links.size() == 32)
            for (const auto& link : links)
                seen.insert(link.first);
        const bool met = seen.empty() ? std::any_of(links.begin(), links.end(),
                                                    [next](const auto& link) { return link.first == next; })
                                      : !seen.insert(next).second;
        if (met)
        {
            below = whileOpen(*next);
            loop = true;
            break;
        }
        links.emplace_back(next, kept);
    }
    for (auto link = links.rbegin(); link != links.rend(); ++link)
    {
        const T answer = combine(*link->first, below);
        if (!loop)
            static_cast<void>((link->second->*member).Get(*link->first, [answer] { return answer; }));
        below = answer;
    }
    return below;
}

} // namespace

int ChainAlignment(const Type& link, ChainAnswers& answers)
{
    return AnswerDownChain<int>(
        link, answers, &ChainAnswers::mAlignment,
        [](const Type& at, int below) { return std::max(at.Type::GetAlignment(), below); },
        [](const Type* end) { return end ? end->GetAlignment() : 0; },
        [](const Type& at) { return at.Type::GetAlignment(); });
}

std::size_t ChainValueSize(const Type& link, ChainAnswers& answers)
{
    return AnswerDownChain<std::size_t>(
        link, answers, &ChainAnswers::mSize,
        [](const Type& at, std::size_t below) -> std::size_t {
            // An alias is as large as its base, none without one.
            const auto* array = dynamic_cast<const ArrayType*>(&at);
            if (!array)
                return below;
            const Type* content = array->GetContentType();
            if (!content)
                return 0;
            const auto padding =
                static_cast<std::size_t>(content->GetBinaryAlignmentSize(std::int64_t(below)));
            return array->GetDimension() * (below + padding);
        },
        [](const Type* end) { return end ? end->GetValueSize() : 0; },
        [](const Type&) { return std::size_t(0); });
}

bool ChainIsA(const Type& type, IsAStep first, const Type* other)
{
    using Answers = Walk<IsAQuestion, bool>;
    return Answers::Within([&type, first, other]() mutable {
        // Every step is the whole answer of the one before, so the answer at the end is the answer of
        // each pair on the way.
        std::vector<WalkKey> open;
        const auto stepOf = [](const Type& at) -> std::optional<IsAStep> {
            if (IsExactly<Alias>(at) || IsExactly<Enumeration>(at))
                return IsAStep::Alias;
            if (IsExactly<ArrayType>(at))
                return IsAStep::Array;
            if (IsExactly<ReferenceType>(at))
                return IsAStep::Reference;
            return std::nullopt;
        };
        bool result = false;
        const Type* at = &type;
        for (std::optional<IsAStep> step = first;; step = stepOf(*at))
        {
            if (!step)
            {
                result = at->IsA(other);
                break;
            }
            const Type* next = nullptr;
            if (*step == IsAStep::Alias)
            {
                // An alias is its base, and what its base is.
                if (other == at)
                {
                    result = true;
                    break;
                }
                next = static_cast<const Alias*>(at)->GetBaseType();
            }
            else if (*step == IsAStep::Array)
            {
                // Arrays of the same dimension whose contents are.
                const auto* array = other ? As<ArrayType>(other->GetRootType()) : nullptr;
                next = static_cast<const ArrayType*>(at)->GetContentType();
                if (!array || array->GetDimension() != static_cast<const ArrayType*>(at)->GetDimension())
                    break;
                other = array->GetContentType();
            }
            else
            {
                // The root of the other, or a reference to what its referenced type is.
                const WalkKey key{at, other};
                if (const bool* known = Answers::Known(key))
                {
                    result = *known;
                    break;
                }
                if (at->Type::IsA(other))
                {
                    result = true;
                    break;
                }
                const auto* reference = As<ReferenceType>(other);
                next = static_cast<const ReferenceType*>(at)->GetReferencedType();
                if (!reference)
                    break;
                Answers::Keep(key, false);
                open.push_back(key);
                other = reference->GetReferencedType();
            }
            if (!next)
                break;
            at = next;
        }
        for (const WalkKey& key : open)
            Answers::Keep(key, result);
        return result;
    });
}

ArrayType::ArrayType(const char* name, Type* content, std::size_t dimension)
    : Type(new Impl(name, content, dimension))
{
    ImplOf(*this).mContent.SetHolder(*this);
    MarkKind(*this, true);
    NoteLinked(*this, content);
}

ArrayType::ArrayType(const ArrayType& other) : Type(other)
{
    ImplOf(*this).mContent.SetHolder(*this);
    MarkKind(*this, true);
    NoteLinked(*this, ImplOf(*this).mContent);
}

ArrayType::~ArrayType()
{
    MarkKind(*this, false);
}

ArrayType* ArrayType::Clone() const
{
    return new ArrayType(*this);
}

bool ArrayType::IsA(const Type* other) const
{
    return ChainIsA(*this, IsAStep::Array, other);
}

IValue* ArrayType::NewValue(const Type* type, IValueFactory* factory) const
{
    if (GetDimension() != 0 && CountElements(*this) > kMaxValueElements)
        return nullptr;
    type = type ? type : this;
    return factory ? factory->NewArrayValue(type) : new ArrayValue(type);
}

int ArrayType::GetAlignment() const
{
    if (GetDimension() == 0)
        return Type::GetAlignment();
    return ChainAlignment(*this, ImplOf(*this).mChain);
}

bool ArrayType::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitArrayType(this);
}

bool ArrayType::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitArrayType(this);
}

bool ArrayType::UsesType(Type* type, const char* file) const
{
    using Answers = Walk<UsesTypeQuestion, bool>;
    return Answers::Within([&] {
        if (!Answers::Known({this, type, file}))
            AnswerUsesOfPartsFirst(*this, type, file);
        return Answers::Answer({this, type, file}, false, [&] {
            const Type* content = GetContentType();
            return Type::UsesType(type, file) ||
                   (content && (content == type || content->UsesType(type, file)));
        });
    });
}

std::size_t ArrayType::GetValueSize() const
{
    if (GetDimension() == 0)
        return 16;
    return ChainValueSize(*this, ImplOf(*this).mChain);
}

ArrayType& ArrayType::operator=(const ArrayType& other)
{
    Type::operator=(other);
    // A content that would hold this array is refused, as by `SetContentType`.
    if (!HoldsByValue(other.GetContentType(), this))
        ImplOf(*this).mContent = ImplOf(other).mContent;
    ImplOf(*this).mDimension = ImplOf(other).mDimension;
    return *this;
}

Type* ArrayType::GetContentType() const
{
    return ImplOf(*this).mContent;
}

void ArrayType::SetContentType(Type* content)
{
    if (HoldsByValue(content, this))
        return;
    SetAlignment(content ? content->GetAlignment() : 1);
    ImplOf(*this).mContent = LinkTo(content);
    NoteLinked(*this, content);
}

std::size_t ArrayType::GetDimension() const
{
    return ImplOf(*this).mDimension;
}

void ArrayType::SetDimension(std::size_t dimension)
{
    ImplOf(*this).mDimension = dimension;
    NoteChange(*this);
}

} // namespace QuorAssets2009
