#pragma once

#include <QuorAssets/model/types/Function.h>

#include <memory>

namespace QuorAssets2009
{

/// The value of a function: attribute instances as in an `Instance`, and an owned input and output, which
/// paths reach as "input" and "output".
class QUOR_ASSETS_API FunctionValue : public IFunctionValue
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Starts with new values of the declared input and output types.
    explicit FunctionValue(const Type* type);
    FunctionValue(const FunctionValue& other);
    FunctionValue& operator=(const FunctionValue& other);
    ~FunctionValue() override;

    FunctionValue* Clone() const override;
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Function* GetType() const override;
    /// The record's size, then the input's and the output's.
    std::size_t GetSize() const override;
    /// As an `Instance`; input and output are not compared.
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    std::size_t GetAttributeInstanceCount() const override;
    IAttributeInstance* GetAttributeInstanceAt(std::size_t index) const override;
    IAttributeInstance* GetAttributeInstance(const char* name) const override;
    /// Throw `IncompatibleValueException`, keeping the old value, when `value` is not of the declared
    /// type; any value fits when none is declared. Null clears. The function value itself is refused and
    /// nothing changes, since no value can hold itself.
    void SetInput(IValue* value) override;
    void SetOutput(IValue* value) override;
    IValue* GetInput() const override;
    IValue* GetOutput() const override;

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
