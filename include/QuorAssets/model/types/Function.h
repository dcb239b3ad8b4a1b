#pragma once

#include <QuorAssets/model/types/Template.h>

namespace QuorAssets2009
{

/// A template whose values also hold an input and an output. The two types are linked, not owned; a
/// function that declares none takes any value.
class QUOR_ASSETS_API Function : public Template
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    explicit Function(const char* name);
    Function(const Function& other);
    ~Function() override;

    Function* Clone() const override;
    /// A function value of `type`, else of this function.
    IFunctionValue* NewValue(const Type* type = nullptr, IValueFactory* factory = nullptr) const override;
    /// Also true when the input or the output type uses `type`.
    bool UsesType(Type* type, const char* file) const override;
    bool Visit(ITypeConstVisitor* visitor) const override;
    bool Visit(ITypeVisitor* visitor) override;

    using Template::operator=;
    /// As a template's, then the two types as their setters take them.
    Function& operator=(const Function& other);

    const Type* GetInputType() const;
    const Type* GetOutputType() const;
    /// A type whose values would hold this function's is refused, and the type stays as it was.
    void SetInputType(const Type* type);
    void SetOutputType(const Type* type);
};

} // namespace QuorAssets2009
