#include "foundation/Text.h"
#include "model/types/ModelLinks.h"
#include "model/values/Ordering.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ReferenceValue.h>

#include <algorithm>
#include <string>
#include <vector>

namespace QuorAssets2009
{

struct ReferenceValue::Impl
{
    Link<const Type> mType;
    std::string mPath;
    /// `mPath` parsed, since every use resolves it.
    PropertyPath mParsed;
    /// The asset that `mParsed` led to when it was last resolved.
    mutable Registry::FoundAsset mFound;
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
    // The steps after a reference are taken inside the referenced value.
    IValue* referenced = GetValue();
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
    TemplateManager* manager = type ? type->GetTemplateManager() : nullptr;
    if (!manager)
        return nullptr;
    // A path through a reference is followed inside its value, so a path that leads back through this
    // reference would never end, and a long chain of them would exhaust the stack: both name nothing.
    constexpr std::size_t kMaxChain = 256;
    thread_local std::vector<const ReferenceValue*> chain;
    if (chain.size() >= kMaxChain || std::find(chain.begin(), chain.end(), this) != chain.end())
        return nullptr;
    chain.push_back(this);
    struct Leave
    {
        ~Leave() { chain.pop_back(); }
    } leave;
    return Registry::ResolveValue(manager, mImpl->mParsed, mImpl->mFound);
}

} // namespace QuorAssets2009
