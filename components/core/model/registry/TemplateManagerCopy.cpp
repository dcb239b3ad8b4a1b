#include "model/registry/RetypedValue.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/ModelChange.h"
#include "model/types/PropertyImpl.h"
#include "model/types/TypeImpl.h"

#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// The copies of one registry's types, and the links between them turned from the source's types to
/// the copies.
class ModelCopy
{
public:
    void Pair(const Type* source, Type* copy) { mCopies.emplace(source, copy); }

    /// The copy of `source`. A custom type, which no registry holds, is cloned on first use; any other
    /// type that the source registry does not hold stays itself.
    Type* Map(const Type* source)
    {
        if (!source)
            return nullptr;
        if (const auto copy = mCopies.find(source); copy != mCopies.end())
            return copy->second;
        Type* same = const_cast<Type*>(source);
        if (const auto* custom = dynamic_cast<const CustomType*>(source))
            same = custom->Clone();
        Pair(source, same);
        return same;
    }

    void Relink(Type* copy)
    {
        // The setters of bases and contents may change the stored alignment, which is the source's.
        const int alignment = ImplOf(*copy).mAlignment;
        if (auto* alias = dynamic_cast<Alias*>(copy))
        {
            // The source holds no loop of values, and neither does its copy: the check that the setter
            // makes, which walks the whole chain below, is not needed here.
            Type* const base = Map(alias->GetBaseType());
            ImplOf(*alias).mBase = LinkTo(base);
            NoteLinked(*alias, base);
        }
        else if (auto* array = dynamic_cast<ArrayType*>(copy))
            array->SetContentType(Map(array->GetContentType()));
        else if (auto* reference = dynamic_cast<ReferenceType*>(copy))
            reference->SetReferencedType(Map(reference->GetReferencedType()));
        copy->SetAlignment(alignment);
    }

    /// Takes the parents of its source template from a clone, which is their child until then.
    static std::vector<Template*> TakeParents(Template& copy)
    {
        std::vector<Template*> parents;
        for (std::size_t i = 0; i < copy.GetParentCount(); ++i)
            parents.push_back(copy.GetParentAt(i));
        for (Template* parent : parents)
            copy.RemoveParent(parent);
        return parents;
    }

    /// A clone links to the copies of `parents`, its source's, and of its property types.
    void Relink(Template* copy, const std::vector<Template*>& parents)
    {
        for (Template* parent : parents)
            copy->AddParent(static_cast<Template*>(Map(parent)));

        // As for an alias's base: the setter's check for a loop would search the copied model below the
        // property's type once per property, and the copy, like its source, holds none.
        for (AttributeProperty* property : PropertiesOf(*copy))
        {
            Type* const type = Map(property->GetType());
            ImplOf(*property).mType = LinkTo(type);
            NoteLinked(*property, type);
        }
        if (auto* function = dynamic_cast<Function*>(copy))
        {
            function->SetInputType(Map(function->GetInputType()));
            function->SetOutputType(Map(function->GetOutputType()));
        }
    }

    /// The clones of a property's values are of the source's types: each is made anew by the copy's type.
    /// This comes last, when the copy's model is complete.
    void RetypeValues(Template* copy) const
    {
        for (AttributeProperty* property : PropertiesOf(*copy))
        {
            Retype(*property, &AttributeProperty::GetDefaultValue, &AttributeProperty::SetDefaultValue);
            Retype(*property, &AttributeProperty::GetMinValue, &AttributeProperty::SetMinValue);
            Retype(*property, &AttributeProperty::GetMaxValue, &AttributeProperty::SetMaxValue);
        }
    }

    /// The same for the values of the items that a copied enumeration cloned.
    void RetypeValues(Enumeration* copy) const
    {
        for (std::size_t i = 0; i < copy->GetItemCount(); ++i)
            if (auto* item = dynamic_cast<Asset*>(copy->GetItemAt(i)))
            {
                const std::unique_ptr<IValue> old(item->GetValue());
                item->SetValue(RetypedValue(old.get(), mCopies));
            }
    }

private:
    /// Gives `property` its value of `get` made anew by the copy's types. The property may refuse the new
    /// value, as it refuses one that holds a record of a template listing it (the source's types may have
    /// changed since it took the old one): the property then keeps its clone, and the new value goes.
    void Retype(AttributeProperty& property, IValue* (AttributeProperty::*get)() const,
                void (AttributeProperty::*set)(IValue*)) const
    {
        std::unique_ptr<IValue> value(RetypedValue((property.*get)(), mCopies));
        (property.*set)(value.get());
        if ((property.*get)() == value.get())
            value.release();
    }

    /// The attribute properties that `type` lists, each once: a property may stand in both its lists.
    static std::unordered_set<AttributeProperty*> PropertiesOf(const Template& type)
    {
        std::unordered_set<AttributeProperty*> properties;
        for (std::size_t i = 0; i < type.GetPropertyCount(); ++i)
            for (const bool byName : {true, false})
                if (auto* property = dynamic_cast<AttributeProperty*>(type.GetPropertyAt(i, byName)))
                    properties.insert(property);
        return properties;
    }

    TypeMap mCopies;
};

} // namespace

void TemplateManager::Impl::CopyFrom(TemplateManager& self, const Impl& source)
{
    ModelCopy copy;
    copy.Pair(source.mRoot, mRoot);

    std::vector<std::unique_ptr<Type>> types;
    for (const Type* type : source.mTypes)
        if (Type* builtIn = mTypes.get(type->GetKey()))
            copy.Pair(type, builtIn);
        else
        {
            types.emplace_back(type->Clone());
            copy.Pair(type, types.back().get());
        }
    std::vector<std::unique_ptr<Enumeration>> enumerations;
    for (const Enumeration* type : source.mEnumerations)
    {
        enumerations.emplace_back(type->Clone());
        copy.Pair(type, enumerations.back().get());
    }
    std::vector<std::unique_ptr<Template>> templates;
    for (const Template* type : source.mTemplates)
        if (type != source.mRoot)
        {
            templates.emplace_back(type->Clone());
            copy.Pair(type, templates.back().get());
        }

    for (const auto& type : types)
        copy.Relink(type.get());
    for (const auto& type : enumerations)
        copy.Relink(type.get());
    // Each clone is listed as a child of its source's parents after the sources and the clones made
    // before it: taken from those lists last first, it is found at their end, whatever their length.
    std::vector<std::vector<Template*>> parents(templates.size());
    for (std::size_t i = templates.size(); i-- > 0;)
        parents[i] = ModelCopy::TakeParents(*templates[i]);
    for (std::size_t i = 0; i < templates.size(); ++i)
        copy.Relink(templates[i].get(), parents[i]);
    // The copy has a root of its own: what the source's root declares comes over to it.
    for (std::size_t i = 0; i < source.mRoot->GetPropertyCount(); ++i)
    {
        std::unique_ptr<Property> property(source.mRoot->GetPropertyAt(i, false)->Clone());
        if (mRoot->AddProperty(property.get(), -1))
            static_cast<void>(property.release());
    }
    copy.Relink(mRoot, ModelCopy::TakeParents(*mRoot));

    for (auto& type : types)
        if (self.AddType(type.get()))
            static_cast<void>(type.release());
    for (auto& type : enumerations)
        if (self.AddEnumeration(type.get()))
            static_cast<void>(type.release());
    for (auto& type : templates)
        if (self.AddTemplate(type.get()))
            static_cast<void>(type.release());

    for (Enumeration* type : mEnumerations)
        copy.RetypeValues(type);
    for (Template* type : mTemplates)
        copy.RetypeValues(type);

    if (source.mErrorManager)
    {
        mOwnedErrorManager.reset(source.mErrorManager->Clone());
        mErrorManager = mOwnedErrorManager.get();
    }
    mLoading = source.mLoading;
}

TemplateManager::TemplateManager(const TemplateManager& other) : TemplateManager()
{
    mImpl->CopyFrom(*this, *other.mImpl);
}

TemplateManager& TemplateManager::operator=(const TemplateManager& other)
{
    if (this != &other)
    {
        mImpl->DeleteContents();
        std::shared_ptr<Registry::Handle> handle = std::move(mImpl->mHandle);
        mImpl = std::make_unique<Impl>();
        mImpl->mHandle = std::move(handle);
        mImpl->Install(*this);
        mImpl->CopyFrom(*this, *other.mImpl);
    }
    return *this;
}

} // namespace QuorAssets2009
