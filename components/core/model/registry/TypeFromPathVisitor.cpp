/*
 * Follows a property path from the visited type to the type it names. Templates and arrays each
 * use up one element and pass the visitor to the property or content type, so the visits nest
 * until no element is left and the type reached becomes the result. The position is not rewound
 * between visits.
 */
#include <QuorAssets/model/registry/TypeFromPathVisitor.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

struct TypeFromPathVisitor::Impl
{
    bool AtEnd() const { return mNext >= mPath.GetElementCount(); }
    const PathElement& Next() const { return mPath.GetElement(mNext); }

    /// Ends the walk with `result`.
    bool End(Type* result)
    {
        mResult = result;
        return false;
    }

    PropertyPath mPath;
    /// The first element not yet followed.
    std::size_t mNext = 0;
    Type* mResult = nullptr;
};

TypeFromPathVisitor::TypeFromPathVisitor(const PropertyPath& path) : mImpl(std::make_unique<Impl>())
{
    mImpl->mPath = path;
}

TypeFromPathVisitor::TypeFromPathVisitor(const TypeFromPathVisitor& other)
    : ITypeVisitor(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
}

TypeFromPathVisitor& TypeFromPathVisitor::operator=(const TypeFromPathVisitor& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

TypeFromPathVisitor::~TypeFromPathVisitor() = default;

Type* TypeFromPathVisitor::GetResult() const
{
    return mImpl->mResult;
}

bool TypeFromPathVisitor::VisitTemplate(Template* type)
{
    if (mImpl->AtEnd())
        return mImpl->End(type);
    const PathElement& step = mImpl->Next();
    // A template is left by name only: an indexed element ends the walk with null.
    Property* property = step.GetIndex() < 0 ? type->GetProperty(step.GetElement(), true) : nullptr;
    if (!property)
        return mImpl->End(nullptr);
    // For the elements a, [2], b: the template takes a, the array under it takes [2], its content
    // template takes b, and the type of b is the result.
    ++mImpl->mNext;
    return property->Visit(this);
}

bool TypeFromPathVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    // The property's type stands where its name does: the next element steps into that type.
    Type* type = property->GetType();
    if (mImpl->AtEnd() || !type)
        return mImpl->End(type);
    return type->Visit(this);
}

bool TypeFromPathVisitor::VisitArrayType(ArrayType* type)
{
    if (mImpl->AtEnd())
        return mImpl->End(type);
    Type* content = type->GetContentType();
    // The index is not compared with the dimension: any value from 0 up leads to the content.
    if (mImpl->Next().GetIndex() < 0 || !content)
        return mImpl->End(nullptr);
    ++mImpl->mNext;
    return content->Visit(this);
}

bool TypeFromPathVisitor::VisitEnumeration(Enumeration* type)
{
    // Elements left over leave the result as it was, null in a new walk.
    if (mImpl->AtEnd())
        mImpl->mResult = type;
    return false;
}

bool TypeFromPathVisitor::VisitType(Type* type)
{
    if (mImpl->AtEnd())
        return mImpl->End(type);
    return true;
}

} // namespace QuorAssets2009
