/*
 * Represents a function as a value: a set of attribute instances with an input and an output value
 * held beside it. The shared record code keeps the attributes, while the extra part defined here
 * owns the two ends. Construction fills the ends from the function's declared types, the setters
 * check later values against those types, and path lookup tries the ends before the attributes.
 * Copying, sizing and resolving through the ends goes by way of OneLevelDown, since an end can be
 * a function with ends of its own.
 */
#include "foundation/Containers.h"
#include "foundation/FreshStack.h"
#include "model/values/InstanceImpl.h"

#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/values/FunctionValue.h>
#include <QuorAssets/model/values/IValueVisitor.h>

#include <string_view>

namespace QuorAssets2009
{

struct FunctionValue::Impl : Instance::Impl
{
    using Instance::Impl::Impl;
    ~Impl() override
    {
        // Left to the members' own destructors, the ends would be deleted after this body, outside
        // OneLevelDown. Resetting them here keeps the deletion of nested values inside it.
        OneLevelDown([this] {
            mInput.reset();
            mOutput.reset();
        });
    }

    /// Gives this part clones of `source`'s input and output.
    void CopyEnds(const FunctionValue& source)
    {
        OneLevelDown([&] {
            mInput = CloneOf(source.GetInput());
            mOutput = CloneOf(source.GetOutput());
        });
    }

    std::unique_ptr<IValue> mInput;
    std::unique_ptr<IValue> mOutput;
};

namespace
{

/// The root of `type` when it is a function.
const Type* RootFunctionOf(const Type* type)
{
    const Type* root = type ? type->GetRootType() : nullptr;
    // For any other type the value is made without one: GetType() then gives null, no ends are
    // made, and the setters accept a value of any type.
    return dynamic_cast<const Function*>(root) ? root : nullptr;
}

/// Makes `holder`, a part of `self`, hold `value`, which must be of the `declared` type when one is
/// declared. `self` cannot hold itself, and stays as it was.
void Place(const IValue& self, std::unique_ptr<IValue>& holder, IValue* value, const Type* declared)
{
    if (value == &self)
        return;
    if (value && declared)
    {
        const Type* type = value->GetType();
        // The check comes before Adopt, so a refused value leaves the holder as it was. A value
        // without a type is refused too, while null skips the check and empties the end.
        if (!type || !type->IsA(declared))
            throw IncompatibleValueException();
    }
    Adopt(holder, value);
}

/// A new value of `type`, or null.
IValue* NewValueOf(const Type* type)
{
    return type ? type->NewValue() : nullptr;
}

} // namespace

FunctionValue::FunctionValue(const Type* type) : mImpl(Impl::Make<Impl>(RootFunctionOf(type), this))
{
    // A value made by the declared type always fits it.
    if (const Function* function = GetType())
        OneLevelDown([&] {
            mImpl->mInput.reset(NewValueOf(function->GetInputType()));
            mImpl->mOutput.reset(NewValueOf(function->GetOutputType()));
        });
}

FunctionValue::FunctionValue(const FunctionValue& other) : mImpl(Impl::Copy(*other.mImpl, this))
{
    // The shared copy brings over only the type and the attributes; both ends are still null until
    // this call.
    mImpl->CopyEnds(other);
}

FunctionValue& FunctionValue::operator=(const FunctionValue& other)
{
    if (this != &other)
    {
        // The copy is complete before the old part is let go. A throw on the way leaves this value
        // unchanged, and `other` may even be a value held inside this one.
        auto copy = Impl::Copy(*other.mImpl, this);
        copy->CopyEnds(other);
        mImpl = std::move(copy);
    }
    return *this;
}

FunctionValue::~FunctionValue() = default;

FunctionValue* FunctionValue::Clone() const
{
    return new FunctionValue(*this);
}

const IValue* FunctionValue::Resolve(const PropertyPath& path) const
{
    return const_cast<FunctionValue*>(this)->Resolve(path);
}

IValue* FunctionValue::Resolve(const PropertyPath& path)
{
    if (path.GetElementCount() == 0)
        return this;
    // The two ends of a function go before attribute instances of the same name.
    const std::string_view first = path.GetElement(0).GetElement();
    if (first == "input" || first == "output")
    {
        // For the elements "input", "x" the input value is asked for "x"; for "input" alone it
        // gets an empty path. A missing end gives null, without trying an attribute of that name.
        IValue* end = first == "input" ? GetInput() : GetOutput();
        return end ? OneLevelDown([&] { return end->Resolve(path.GetSecond()); }) : nullptr;
    }
    return mImpl->Resolve(path);
}

const Function* FunctionValue::GetType() const
{
    return dynamic_cast<const Function*>(mImpl->mType.Get());
}

std::size_t FunctionValue::GetSize() const
{
    const IValue* input = GetInput();
    const IValue* output = GetOutput();
    // The ends are added without padding, and a missing one counts as 0: a bool input with no
    // output adds 1 + 0 = 1.
    return mImpl->GetSize() +
           OneLevelDown([&] { return (input ? input->GetSize() : 0) + (output ? output->GetSize() : 0); });
}

int FunctionValue::Compare(const IValue* other) const
{
    return mImpl->Compare(other);
}

bool FunctionValue::Visit(IValueConstVisitor* visitor) const
{
    return visitor->VisitFunctionValue(this);
}

bool FunctionValue::Visit(IValueVisitor* visitor)
{
    return visitor->VisitFunctionValue(this);
}

std::size_t FunctionValue::GetAttributeInstanceCount() const
{
    return mImpl->SlotCount();
}

IAttributeInstance* FunctionValue::GetAttributeInstanceAt(std::size_t index) const
{
    return mImpl->SlotAt(index);
}

IAttributeInstance* FunctionValue::GetAttributeInstance(const char* name) const
{
    return mImpl->Lookup(name);
}

void FunctionValue::SetInput(IValue* value)
{
    const Function* function = GetType();
    Place(*this, mImpl->mInput, value, function ? function->GetInputType() : nullptr);
}

void FunctionValue::SetOutput(IValue* value)
{
    const Function* function = GetType();
    Place(*this, mImpl->mOutput, value, function ? function->GetOutputType() : nullptr);
}

IValue* FunctionValue::GetInput() const
{
    return mImpl->mInput.get();
}

IValue* FunctionValue::GetOutput() const
{
    return mImpl->mOutput.get();
}

} // namespace QuorAssets2009
