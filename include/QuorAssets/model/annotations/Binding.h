#pragma once

#include <QuorAssets/foundation/NamedObject.h>

namespace QuorAssets2009
{

class IBindingVisitor;
class Property;

/// Binds to a property the names that its condition matches: a regular expression, in Perl syntax, that
/// must match the whole name.
///
/// A binding belongs to at most one binding set at a time, which owns it (see `BindingSet::AddBinding`);
/// deleting a binding that a set still holds takes it out of that set first. The property is linked, not
/// owned: a property that templates share lives on while a binding names it, and one that its owner
/// deletes reads as null.
class QUOR_ASSETS_API Binding : public NamedObject
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// An empty name and no condition.
    explicit Binding(Property* property);
    /// The name part, the property and the condition; the copy belongs to no set.
    Binding(const Binding& other);
    ~Binding() override;

    /// The name part, the property and the condition; the set stays.
    virtual Binding& operator=(const Binding& other);
    /// A copy, owned by the caller.
    virtual Binding* Clone() const;
    /// The visitor's `VisitBinding`; false for a null visitor.
    virtual bool Visit(IBindingVisitor* visitor);

    Property* GetProperty() const;
    void SetProperty(Property* property);

    /// Makes `text`, compiled as a regular expression, the condition. False, and the condition in force
    /// stays, when `text` is null or not a valid expression.
    bool SetCondition(const char* text);
    /// The text of the condition; null when there is none or its text is empty. Valid until the condition
    /// changes.
    const char* GetCondition() const;
    /// True when the condition matches the whole of `name`; false without a condition or for a null name.
    ///
    /// The answer is that of Boost.Regex's Perl matcher for every match it finishes within a fraction of a
    /// second. A match that would take longer, as a condition that backtracks without end does, counts as
    /// no match, and the answer comes within a second of an optimised build. The work of a match is
    /// counted, not timed, so the answer for a name does not depend on how busy the machine is.
    bool TestCondition(const char* name) const;
};

} // namespace QuorAssets2009
