#pragma once

#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/foundation/Vector.h>

#include <cstddef>

namespace QuorAssets2009
{

class Binding;
class IBindingVisitor;
class Property;
class Template;

/// A named list of bindings for one template, which tells what properties a name binds to. A set owns its
/// bindings.
///
/// The registry that accepts a set owns it, and deletes it with its template. The template is linked, not
/// owned: once it is deleted, `GetTemplate` answers null.
class QUOR_ASSETS_API BindingSet : public NamedObject
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` unchecked; no bindings.
    BindingSet(const char* name, Template* owner);
    /// The name part, the template and clones of the bindings, in order.
    BindingSet(const BindingSet& other);
    /// Deletes the bindings.
    ~BindingSet() override;

    /// The name part only: the receiver keeps its template and its bindings.
    virtual BindingSet& operator=(const BindingSet& other);
    /// A copy, owned by the caller.
    virtual BindingSet* Clone() const;
    /// The visitor's `VisitBindingSet`. The bindings are not visited: a visitor walks them itself.
    virtual bool Visit(IBindingVisitor* visitor);

    /// Appends `binding` and takes it; names may repeat. False, and nothing changes, when `binding` is
    /// null or belongs to a set already (this one or another).
    bool AddBinding(Binding* binding);
    /// The binding at `index`, which stays the set's; null past the end.
    Binding* GetBindingAt(std::size_t index) const;
    std::size_t GetBindingCount() const;
    /// Takes the binding out without deleting it: it is the caller's again. False past the end.
    bool RemoveBindingAt(std::size_t index);

    Template* GetTemplate() const;
    /// On a set that a registry holds, the registry files it under `owner` from then on: it is found there
    /// and deleted with that template. A null `owner`, or one under which the registry files another of
    /// this name, is refused, and the set keeps its template.
    void SetTemplate(Template* owner);

    /// Appends to `result`, in the order of the bindings, the property of each binding whose condition
    /// matches `name`; a property that several bindings give comes as often. Bindings without a condition
    /// text or without a property give nothing. `result` is not emptied first. True when anything was
    /// appended.
    bool FindProperties(const char* name, Vector<Property*>& result) const;
};

} // namespace QuorAssets2009
