#pragma once

#include "support/BuiltInTypes.h"

#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ScalarValues.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace QuorAssets2009::Testing
{

/// A new attribute property of `type`; a template that accepts it owns it.
template <class P = AttributeProperty>
P* NewMember(const char* name, Type* type)
{
    auto* property = new P(name, 1);
    property->SetType(type);
    return property;
}

/// A reference that leads straight to a value of the test's, with no registry to resolve a path.
class FixedReference : public IReferenceValue
{
public:
    FixedReference(const Type* type, IValue* target) : mType(type), mTarget(target) {}

    FixedReference* Clone() const override { return new FixedReference(*this); }
    const IValue* Resolve(const PropertyPath&) const override { return this; }
    IValue* Resolve(const PropertyPath&) override { return this; }
    const Type* GetType() const override { return mType; }
    std::size_t GetSize() const override { return 4; }
    int Compare(const IValue*) const override { return 0; }
    bool Visit(IValueConstVisitor* visitor) const override { return visitor->VisitReferenceValue(this); }
    bool Visit(IValueVisitor* visitor) override { return visitor->VisitReferenceValue(this); }
    const char* GetName() const override { return ""; }
    void SetName(const char*) override {}
    IValue* GetValue() const override { return mTarget; }

    const Type* mType;
    IValue* mTarget;
};

template <class T>
std::unique_ptr<NumericValue<T>> Number(const NumericType<T>& type, T number)
{
    auto value = std::make_unique<NumericValue<T>>(&type);
    value->SetValue(number);
    return value;
}

inline std::unique_ptr<StringValue> Text(const StringType& type, const char* text)
{
    auto value = std::make_unique<StringValue>(&type);
    value->SetValue(text);
    return value;
}

/// Sets the number or the text of a record's member.
template <class T>
void Set(IInstance& record, const char* name, T value)
{
    if constexpr (std::is_same_v<T, const char*>)
        dynamic_cast<IStringValue*>(record.GetAttributeInstance(name)->GetValue())->SetValue(value);
    else
        dynamic_cast<INumericValue<T>*>(record.GetAttributeInstance(name)->GetValue())->SetValue(value);
}

/// An array that claims more elements than 32 bits can count.
class HugeArray : public ArrayValue
{
public:
    using ArrayValue::ArrayValue;
    std::size_t GetDimension() const override { return std::size_t(1) << 32; }
};

/// Records of a template `Node` {INT32 value; Node* next}, each leading to the next.
struct Chain
{
    explicit Chain(std::size_t length) : mNode("Node", 1), mToNode("Node*", &mNode)
    {
        mNode.AddProperty(NewMember("value", &mBuiltIn.mInt32), -1);
        mNode.AddProperty(NewMember("next", &mToNode), -1);
        for (std::size_t index = 0; index < length; ++index)
            mNodes.emplace_back(mNode.NewValue());
        for (std::size_t index = 0; index + 1 < length; ++index)
            mNodes[index]->GetAttributeInstance("next")->SetValue(
                new FixedReference(&mToNode, mNodes[index + 1].get()));
    }

    BuiltInTypes mBuiltIn;
    Template mNode;
    ReferenceType mToNode;
    std::vector<std::unique_ptr<IInstance>> mNodes;
};

using Bytes = std::vector<unsigned char>;

inline Bytes BytesOf(const char* data, std::size_t size)
{
    return Bytes(reinterpret_cast<const unsigned char*>(data),
                 reinterpret_cast<const unsigned char*>(data) + size);
}

/// An image copied to an address that is a multiple of 64, as a writer's own image is.
class AlignedImage
{
public:
    AlignedImage(std::initializer_list<unsigned char> bytes)
    {
        std::memcpy(mBytes, bytes.begin(), bytes.size());
    }
    const char* Data() const { return reinterpret_cast<const char*>(mBytes); }

private:
    alignas(64) unsigned char mBytes[256] = {};
};

} // namespace QuorAssets2009::Testing
