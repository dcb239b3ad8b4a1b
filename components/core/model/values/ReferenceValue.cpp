#include "foundation/Text.h"
#include "model/types/ModelLinks.h"
#include "model/types/TypeImpl.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ReferenceValue.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// A reference being resolved on this thread, on the stack of its `GetValue`, and the one whose resolution
/// led to it.
struct Resolving
{
    const ReferenceValue* mReference;
    const Resolving* mOuter;
    std::size_t mDepth; ///< 1 for the outermost.
};

thread_local const Resolving* tInnermost = nullptr;

/// A longer chain of references resolved one inside the other would exhaust the stack.
constexpr std::size_t kMaxChain = 256;

} // namespace

struct ReferenceValue::Impl
{
    /// First, beside the only other member that a remembered resolution reads.
    Link<const Type> mType;
    /// What `mParsed` led to when it was last resolved.
    mutable Registry::FoundAsset mFound;
    std::string mPath;
    /// `mPath` parsed, since every use resolves it.
    PropertyPath mParsed;
};

ReferenceValue::ReferenceValue(const ReferenceType* type) : ReferenceValue(static_cast<const Type*>(type)) {}

ReferenceValue::ReferenceValue(const Type* type) : mImpl(new Impl{type, {}, {}, {}}) {}

ReferenceValue::ReferenceValue(const ReferenceValue& other) : mImpl(new Impl(*other.mImpl)) {}

ReferenceValue& ReferenceValue::operator=(const ReferenceValue& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

ReferenceValue::~ReferenceValue() = default;

ReferenceValue* ReferenceValue::Clone() const
{
    return new ReferenceValue(*this);
}

const IValue* ReferenceValue::Resolve(const PropertyPath& path) const
{
    return const_cast<ReferenceValue*>(this)->Resolve(path);
}

IValue* ReferenceValue::Resolve(const PropertyPath& path)
{
    if (path.GetElementCount() == 0)
        return this;
    // The steps after a reference are taken inside the referenced value. A reference may name another
    // reference, which is followed in turn, here and not by recursion; one met again names nothing.
    std::vector<const IValue*> followed{this};
    IValue* referenced = GetValue();
    while (const auto* next = dynamic_cast<const IReferenceValue*>(referenced))
    {
        if (std::find(followed.begin(), followed.end(), referenced) != followed.end() ||
            followed.size() >= kMaxChain)
            return nullptr;
        followed.push_back(referenced);
        referenced = next->GetValue();
    }
    return referenced ? referenced->Resolve(path) : nullptr;
}

const Type* ReferenceValue::GetType() const
{
    return mImpl->mType;
}

std::size_t ReferenceValue::GetSize() const
{
    return 4;
}

int ReferenceValue::Compare(const IValue* other) const
{
    return OrderTexts(mImpl->mPath, ViewOf(KindOf<IReferenceValue>(other).GetName()));
}

bool ReferenceValue::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitReferenceValue(this);
}

bool ReferenceValue::Visit(IValueVisitor* visitor)
{
    return visitor->VisitReferenceValue(this);
}

const char* ReferenceValue::GetName() const
{
    return mImpl->mPath.c_str();
}

void ReferenceValue::SetName(const char* path)
{
    mImpl->mPath = ViewOf(path);
    mImpl->mParsed = PropertyPath(mImpl->mPath.c_str());
    mImpl->mFound = {};
}

IValue* ReferenceValue::GetValue() const
{
    const Type* type = mImpl->mType;
    // Read in place: this runs on every use of every reference.
    TemplateManager* manager = type ? static_cast<TemplateManager*>(ImplOf<Type>(*type).mManager) : nullptr;
    if (!manager)
        return nullptr;
    // A path through a reference is followed inside its value, so a path that leads back through this
    // reference would never end: it names nothing, as does a chain that is too long.
    const Resolving* outer = tInnermost;
    const std::size_t depth = outer ? outer->mDepth : 0;
    if (depth >= kMaxChain)
        return nullptr;
    // A remembered answer was had without following a reference, so it cannot lead back here.
    if (IValue* remembered = Registry::RememberedValue(manager, mImpl->mFound))
        return remembered;
    // A reference not set yet, or whose text is no path, names nothing, and has nothing remembered. Asked
    // for it, the asset manager would read every asset file of the root package, each time, for the
    // asset of the empty name.
    if (mImpl->mParsed.GetElementCount() == 0)
        return nullptr;
    for (const Resolving* at = outer; at; at = at->mOuter)
        if (at->mReference == this)
            return nullptr;
    const Resolving frame{this, outer, depth + 1};
    tInnermost = &frame;
    struct Leave
    {
        const Resolving* mOuter;
        ~Leave() { tInnermost = mOuter; }
    } leave{outer};
    return Registry::ResolveValue(manager, mImpl->mParsed, mImpl->mFound);
}

} // namespace QuorAssets2009
