#include "model/types/Containment.h"
#include "model/types/ModelChange.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeWalk.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/IValueFactory.h>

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

    PartLink<Type> mContent;
    std::size_t mDimension;
};

ArrayType::ArrayType(const char* name, Type* content, std::size_t dimension)
    : Type(new Impl(name, content, dimension))
{
    NoteLinked(*this, content);
}

ArrayType::ArrayType(const ArrayType& other) : Type(other)
{
    NoteLinked(*this, ImplOf(*this).mContent);
}

ArrayType::~ArrayType() = default;

ArrayType* ArrayType::Clone() const
{
    return new ArrayType(*this);
}

bool ArrayType::IsA(const Type* other) const
{
    const auto* array = other ? dynamic_cast<const ArrayType*>(other->GetRootType()) : nullptr;
    const Type* content = GetContentType();
    return array && array->GetDimension() == GetDimension() && content &&
           content->IsA(array->GetContentType());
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
    return Walk<AlignmentQuestion, int>::Answer({this}, Type::GetAlignment(), [this] {
        const Type* content = GetContentType();
        return std::max(Type::GetAlignment(), content ? content->GetAlignment() : 0);
    });
}

bool ArrayType::Visit(ITypeConstVisitor* visitor) const
{
    return visitor->VisitArrayType(this);
}

bool ArrayType::Visit(ITypeVisitor* visitor)
{
    return visitor->VisitArrayType(this);
}

bool ArrayType::UsesType(Type* type, const char* file) const
{
    return Walk<UsesTypeQuestion, bool>::Answer({this, type, file}, false, [&] {
        const Type* content = GetContentType();
        return Type::UsesType(type, file) || (content && (content == type || content->UsesType(type, file)));
    });
}

std::size_t ArrayType::GetValueSize() const
{
    if (GetDimension() == 0)
        return 16;
    return Walk<ValueSizeQuestion, std::size_t>::Answer({this}, 0, [this] {
        const Type* content = GetContentType();
        if (!content)
            return std::size_t(0);
        const std::size_t size = content->GetValueSize();
        const auto padding = static_cast<std::size_t>(content->GetBinaryAlignmentSize(std::int64_t(size)));
        return GetDimension() * (size + padding);
    });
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
