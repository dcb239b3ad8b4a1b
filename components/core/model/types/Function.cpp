/*
 * Implements a type that is a template with two more links, to its input and its output type.
 * Copying and both setters report these links to the change counts, so that answers worked out
 * from the function go stale when an end is replaced. Visiting and value creation hand over to the
 * visitor or factory given.
 */
#include "model/types/Containment.h"
#include "model/types/ModelChange.h"
#include "model/types/TemplateImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/values/FunctionValue.h>
#include <QuorAssets/model/values/IValueFactory.h>

namespace QuorAssets2009
{

struct Function::Impl : Template::Impl
{
    using Template::Impl::Impl;
    Impl(const Impl&) = default;
    Type::Impl* Copy() const override { return new Impl(*this); }

    // Held as links to changeable types so that each type knows of the functions that use it; the
    // function hands them out as const.
    UsedType<PartLink<Type>> mInput;
    UsedType<PartLink<Type>> mOutput;

    // Both constructors call this after the base is built, because the links come into being with
    // the Impl, before there is a Function to name.
    void NameHolder(const Function& function)
    {
        mInput.SetHolder(function);
        mOutput.SetHolder(function);
    }
};

Function::Function(const char* name) : Template(new Impl(name, 1))
{
    MarkKind(*this, true);
    ImplOf(*this).NameHolder(*this);
}

Function::Function(const Function& other) : Template(other)
{
    MarkKind(*this, true);
    ImplOf(*this).NameHolder(*this);
    // The links arrived with the copied data and not through the setters, so the copy joins the
    // change counts of both ends here.
    NoteLinked(*this, ImplOf(*this).mInput);
    NoteLinked(*this, ImplOf(*this).mOutput);
}

Function::~Function()
{
    MarkKind(*this, false);
}

Function* Function::Clone() const
{
    return new Function(*this);
}

IFunctionValue* Function::NewValue(const Type* type, IValueFactory* factory) const
{
    type = type ? type : this;
    return factory ? factory->NewFunctionValue(type) : new FunctionValue(type);
}

bool Function::UsesType(Type* type, const char* file) const
{
    // The template's answer covers the two ends.
    return Template::UsesType(type, file);
}

bool Function::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitFunction(this);
}

bool Function::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitFunction(this);
}

Function& Function::operator=(const Function& other)
{
    Template::operator=(other);
    // Each end passes the test in its setter again, so one refused there leaves this function's
    // link as it was.
    SetInputType(other.GetInputType());
    SetOutputType(other.GetOutputType());
    return *this;
}

const Type* Function::GetInputType() const
{
    return ImplOf(*this).mInput;
}

const Type* Function::GetOutputType() const
{
    return ImplOf(*this).mOutput;
}

void Function::SetInputType(const Type* type)
{
    // A refused type is dropped silently: the old input stays and no change is noted.
    if (HoldsByValue(type, this))
        return;
    ImplOf(*this).mInput = LinkTo(const_cast<Type*>(type));
    // This comes after the store and also for null, which still counts as a change of the
    // function.
    NoteLinked(*this, type);
}

void Function::SetOutputType(const Type* type)
{
    if (HoldsByValue(type, this))
        return;
    ImplOf(*this).mOutput = LinkTo(const_cast<Type*>(type));
    NoteLinked(*this, type);
}

} // namespace QuorAssets2009
