#include "foundation/FlatMap.h"
#include "model/types/Containment.h"

#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>

#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace QuorAssets2009
{

struct SubstituteTypeVisitor::Impl
{
    Impl(TemplateManager* manager, Type* oldType, Type* newType)
        : mManager(manager), mOld(oldType), mNew(newType)
    {
    }
    /// A copy starts afresh, with nothing refused.
    Impl(const Impl& other) : Impl(other.mManager, other.mOld, other.mNew) {}

    /// Called after a setter of `user` was handed the new type. When the old type still fills the use, the
    /// setter refused, and `user` gets a custom type of the old type's name: nothing is left referring to
    /// the old type. A custom type holds nothing, so no setter refuses it.
    template <class Set>
    void Settle(NamedObject* user, const Type* current, Set set)
    {
        if (current != mOld || mNew == mOld)
            return;
        Refuse(user);
        set(Fallback());
    }

    void Refuse(NamedObject* user)
    {
        if (mRefused.insert(user).second)
            mRefusals.push_back(user);
    }

    Type* Fallback()
    {
        auto* custom = new CustomType(mOld->GetFullName(), 1);
        custom->SetTemplateManager(mManager);
        return custom;
    }

    /// When `type` is the old type and the new one is a template, moves its parents and children to the
    /// new one.
    void ReplaceParent(Template* type)
    {
        auto* newTemplate = dynamic_cast<Template*>(mNew);
        if (type != mOld || !newTemplate)
            return;
        std::vector<Template*> parents, children;
        for (std::size_t i = 0; i < type->GetParentCount(); ++i)
            parents.push_back(type->GetParentAt(i));
        for (std::size_t i = 0; i < type->GetChildCount(); ++i)
            children.push_back(type->GetChildAt(static_cast<int>(i)));
        for (Template* parent : parents)
        {
            type->RemoveParent(parent);
            newTemplate->AddParent(parent);
        }
        for (Template* child : children)
        {
            child->RemoveParent(type);
            child->AddParent(newTemplate);
        }
    }

    /// Visits every property that `type` lists, also one that a newer definition of the same name hides
    /// from the by-name count.
    void VisitProperties(ITypeVisitor* visitor, Template* type)
    {
        Template* const outer = std::exchange(mTemplate, type);
        for (std::size_t i = 0; Property* property = type->GetPropertyAt(i, false); ++i)
            property->Visit(visitor);
        mTemplate = outer;
    }

    /// Substitutes the input and output of `type`.
    void SubstituteEnds(Function* type)
    {
        if (type->GetInputType() == mOld)
        {
            type->SetInputType(mNew);
            Settle(type, type->GetInputType(), [type](Type* custom) { type->SetInputType(custom); });
        }
        if (type->GetOutputType() == mOld)
        {
            type->SetOutputType(mNew);
            Settle(type, type->GetOutputType(), [type](Type* custom) { type->SetOutputType(custom); });
        }
    }

    TemplateManager* mManager;
    Type* mOld;
    Type* mNew;
    /// The template whose properties are being visited.
    Template* mTemplate = nullptr;
    FlatMap<const Template*, bool> mVisited;
    std::unordered_set<const NamedObject*> mRefused;
    std::vector<NamedObject*> mRefusals;
};

SubstituteTypeVisitor::SubstituteTypeVisitor(Type* oldType, Type* newType)
    : mImpl(std::make_unique<Impl>(oldType ? oldType->GetTemplateManager() : nullptr, oldType, newType))
{
}

SubstituteTypeVisitor::SubstituteTypeVisitor(const SubstituteTypeVisitor& other)
    : ITypeVisitor(other), mImpl(std::make_unique<Impl>(*other.mImpl))
{
}

SubstituteTypeVisitor& SubstituteTypeVisitor::operator=(const SubstituteTypeVisitor& other)
{
    if (this != &other)
        mImpl = std::make_unique<Impl>(*other.mImpl);
    return *this;
}

SubstituteTypeVisitor::~SubstituteTypeVisitor() = default;

bool SubstituteTypeVisitor::Substitute()
{
    TemplateManager* manager = mImpl->mManager;
    if (!manager)
        return true;
    mImpl->mVisited.clear();
    if (Template* root = manager->GetRoot())
        root->Visit(this);
    // Templates that lost every parent are not below the root.
    for (std::size_t i = 0; i < manager->GetTemplateCount(); ++i)
        manager->GetTemplateAt(i)->Visit(this);
    for (std::size_t i = 0; i < manager->GetTypeCount(); ++i)
        manager->GetTypeAt(i)->Visit(this);
    for (std::size_t i = 0; i < manager->GetEnumerationCount(); ++i)
        manager->GetEnumerationAt(i)->Visit(this);
    return true;
}

std::size_t SubstituteTypeVisitor::GetRefusalCount() const
{
    return mImpl->mRefusals.size();
}

NamedObject* SubstituteTypeVisitor::GetRefusalAt(std::size_t index) const
{
    return mImpl->mRefusals[index];
}

bool SubstituteTypeVisitor::VisitTemplate(Template* type)
{
    if (!mImpl->mVisited.try_emplace(type, true).second)
        return true;
    // The templates below `type` are visited with a stack of their own, so that a line of children of any
    // length is walked without recursion: each template's children first, then its properties (and a
    // function's ends). A client's kind of template, or a visitor derived from this one, is visited by
    // its own `Visit`.
    const bool own = typeid(*this) == typeid(SubstituteTypeVisitor);
    struct Open
    {
        Template* mType;
        std::vector<Template*> mChildren;
        std::size_t mNext;
        bool mFunction;
    };
    std::vector<Open> open;
    // Its children as they are once its parents are replaced.
    const auto push = [&open](Template* entered, bool function) {
        std::vector<Template*> children;
        for (std::size_t i = 0; i < entered->GetChildCount(); ++i)
            children.push_back(entered->GetChildAt(static_cast<int>(i)));
        open.push_back({entered, std::move(children), 0, function});
    };
    const auto enter = [this, &push](Template* entered, bool function) {
        mImpl->ReplaceParent(entered);
        push(entered, function);
    };
    // Most templates have no children: their properties are all there is, and no stack is needed.
    mImpl->ReplaceParent(type);
    if (type->GetChildCount() == 0)
    {
        mImpl->VisitProperties(this, type);
        return true;
    }
    push(type, false);
    while (!open.empty())
    {
        Open& top = open.back();
        if (top.mNext < top.mChildren.size())
        {
            Template* child = top.mChildren[top.mNext++];
            const std::type_info& kind = typeid(*child);
            const bool function = kind == typeid(Function);
            if (!own || !(function || kind == typeid(Template) || kind == typeid(Relation)))
                child->Visit(this);
            else if (mImpl->mVisited.try_emplace(child, true).second)
                enter(child, function);
            else if (function)
                mImpl->SubstituteEnds(static_cast<Function*>(child));
            continue;
        }
        Template* const done = top.mType;
        const bool function = top.mFunction;
        open.pop_back();
        mImpl->VisitProperties(this, done);
        if (function)
            mImpl->SubstituteEnds(static_cast<Function*>(done));
    }
    return true;
}

bool SubstituteTypeVisitor::VisitFunction(Function* type)
{
    VisitTemplate(type);
    mImpl->SubstituteEnds(type);
    return true;
}

bool SubstituteTypeVisitor::VisitRelation(Relation* type)
{
    return VisitTemplate(type);
}

bool SubstituteTypeVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    if (property->GetType() != mImpl->mOld)
        return true;
    // The template being visited may list a property that another version owns, which the property's
    // own test does not look at; its owner the setter tests.
    if (mImpl->mTemplate == property->GetTemplate() || !HoldsByValue(mImpl->mNew, mImpl->mTemplate))
        property->SetType(mImpl->mNew);
    mImpl->Settle(property, property->GetType(), [property](Type* custom) { property->SetType(custom); });
    return true;
}

bool SubstituteTypeVisitor::VisitPropertyOverride(PropertyOverride* property)
{
    return VisitAttributeProperty(property);
}

bool SubstituteTypeVisitor::VisitAlias(Alias* type)
{
    if (type->GetBaseType() == mImpl->mOld)
    {
        type->SetBaseType(mImpl->mNew);
        mImpl->Settle(type, type->GetBaseType(), [type](Type* custom) { type->SetBaseType(custom); });
    }
    return true;
}

bool SubstituteTypeVisitor::VisitEnumeration(Enumeration* type)
{
    return VisitAlias(type);
}

bool SubstituteTypeVisitor::VisitArrayType(ArrayType* type)
{
    if (type->GetContentType() == mImpl->mOld)
    {
        type->SetContentType(mImpl->mNew);
        mImpl->Settle(type, type->GetContentType(), [type](Type* custom) { type->SetContentType(custom); });
    }
    return true;
}

bool SubstituteTypeVisitor::VisitReferenceType(ReferenceType* type)
{
    if (type->GetReferencedType() == mImpl->mOld)
        type->SetReferencedType(mImpl->mNew);
    return true;
}

bool SubstituteTypeVisitor::VisitProperty(Property*)
{
    return true;
}

bool SubstituteTypeVisitor::VisitType(Type*)
{
    return true;
}

bool SubstituteTypeVisitor::VisitStringType(StringType*)
{
    return true;
}

bool SubstituteTypeVisitor::VisitBoolType(BoolType*)
{
    return true;
}

#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool SubstituteTypeVisitor::VisitNumericType(NumericType<T>*)                                            \
    {                                                                                                        \
        return true;                                                                                         \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

} // namespace QuorAssets2009
