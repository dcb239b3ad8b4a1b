#pragma once

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

/// \file
/// One text for everything that the getters tell about a model and that a file can carry: two registries
/// loaded from equal files give equal texts. File names are given relative to a folder, so that a tree and
/// its saved copy elsewhere compare alike.

namespace QuorAssets2009::Testing
{

/// Every message that `errors` holds, one a line.
inline std::string MessagesOf(ErrorManager& errors)
{
    std::string text;
    for (std::size_t i = 0; i < errors.GetErrorItemCount(kError | kWarning | kInfo | kDebug); ++i)
    {
        const ErrorItem* item = errors.GetErrorItemAt(i);
        text += std::string(item->GetSourceName()) + "(" + std::to_string(item->GetLineNumber()) +
                "): " + item->GetErrorMessage() + "\n";
    }
    return text;
}

inline std::string TextOf(const char* text)
{
    return text ? text : "(null)";
}

/// A value as text, through the value interfaces only; floating-point values bit for bit but for the
/// payload of a not-a-number.
inline std::string DumpValue(const IValue* value)
{
    if (!value)
        return "none";
    std::ostringstream text;
    text << (value->GetType() ? value->GetType()->GetFullName() : "?") << ':';
    if (const auto* flag = dynamic_cast<const IBoolValue*>(value))
        text << flag->GetValue();
    else if (const auto* string = dynamic_cast<const IStringValue*>(value))
        text << '"' << string->GetValue() << '"';
    else if (const auto* reference = dynamic_cast<const IReferenceValue*>(value))
        text << '&' << reference->GetName();
    else if (const auto* array = dynamic_cast<const IArrayValue*>(value))
    {
        text << '[';
        for (std::size_t i = 0; i < array->GetDimension(); ++i)
            text << DumpValue(array->GetContentValue(i)) << ',';
        text << ']';
    }
    else if (const auto* record = dynamic_cast<const IInstance*>(value))
    {
        text << '{';
        for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
            text << record->GetAttributeInstanceAt(i)->GetName() << '='
                 << DumpValue(record->GetAttributeInstanceAt(i)->GetValue()) << ',';
        text << '}';
        if (const auto* relation = dynamic_cast<const IRelationValue*>(value))
            text << DumpValue(relation->GetSource()) << "->" << DumpValue(relation->GetTarget());
    }
#define QUOR_ASSETS_DUMP_NUMBER(T)                                                                           \
    else if (const auto* number = dynamic_cast<const INumericValue<T>*>(value))                              \
    {                                                                                                        \
        if constexpr (std::is_floating_point_v<T>)                                                           \
            text << (std::signbit(number->GetValue()) ? "-" : "+") << std::hexfloat                          \
                 << std::fabs(number->GetValue()) << std::defaultfloat;                                      \
        else                                                                                                 \
            text << +number->GetValue();                                                                     \
    }
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_DUMP_NUMBER)
#undef QUOR_ASSETS_DUMP_NUMBER
    return text.str();
}

/// The name and texts of `object`; its comment only when `withComment`.
inline std::string DumpNamed(const NamedObject& object, bool withComment = true)
{
    std::string text = " name=" + TextOf(object.GetName());
    if (withComment)
        text += " comment=" + TextOf(object.GetComment());
    for (int i = 0; i < object.GetLabelCount(); ++i)
        text += " label[" + TextOf(object.GetLabelLanguageAt(i)) + "]=" + TextOf(object.GetLabelTextAt(i));
    for (int i = 0; i < object.GetDescriptionCount(); ++i)
        text += " description[" + TextOf(object.GetDescriptionLanguageAt(i)) +
                "]=" + TextOf(object.GetDescriptionTextAt(i));
    return text;
}

/// The items of a view or group. A group inside a group is dumped without its comment, which code alone
/// can give it: a file has no place for it (the reader gives a comment there to the next property).
inline std::string DumpViewItems(const Group& group, const std::string& indent)
{
    const bool isView = dynamic_cast<const View*>(&group) != nullptr;
    std::string text;
    for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
    {
        const ViewItem* item = group.GetViewItemAt(i);
        if (const auto* shown = dynamic_cast<const ViewProperty*>(item))
            text += indent + "property" + DumpNamed(*shown) + " of " +
                    (shown->GetProperty() ? shown->GetProperty()->GetFullName() : "?") + "\n";
        else if (const auto* inner = dynamic_cast<const Group*>(item))
            text +=
                indent + "group" + DumpNamed(*inner, isView) + "\n" + DumpViewItems(*inner, indent + "  ");
    }
    return text;
}

/// A type by its full name, with what a reference or an array is made of; a template with its version.
inline std::string DumpTypeName(const Type* type)
{
    if (!type)
        return "none";
    std::ostringstream name;
    name << type->GetFullName();
    if (const auto* record = dynamic_cast<const Template*>(type))
        name << '#' << record->GetVersion();
    if (const auto* reference = dynamic_cast<const ReferenceType*>(type))
        name << " ref " << DumpTypeName(reference->GetReferencedType());
    if (const auto* array = dynamic_cast<const ArrayType*>(type))
        name << " array " << array->GetDimension() << " of " << DumpTypeName(array->GetContentType());
    return name.str();
}

/// `file` relative to `root`, or as it is when it lies elsewhere.
inline std::string RelativeFileName(std::string_view file, std::string_view root)
{
    if (!root.empty() && file.starts_with(root))
        file.remove_prefix(root.size());
    while (!file.empty() && file.front() == '/')
        file.remove_prefix(1);
    return std::string(file);
}

/// What `types` holds and a file can carry: every type, enumeration and version of a template, with
/// their files relative to `root`, the views and binding sets filed under each version, and the assets
/// of the asset manager named in `assets` (the items of the enumerations among them). Levels of detail
/// are left out: files do not keep them.
/// One registered type, its file relative to `root`; every line of it names it, so that lines compare
/// alone.
inline std::string DumpType(TemplateManager& types, Type* type, std::string_view root)
{
    std::ostringstream text;
    const auto lines = [&text, key = std::string(type->GetKey())] {
        std::string all;
        std::istringstream in(text.str());
        for (std::string line; std::getline(in, line);)
            all += (line.starts_with("  ") ? key + ":" + line : line) + "\n";
        return all;
    };
    {
        text << DumpTypeName(type) << " file=" << RelativeFileName(type->GetFileName(), root)
             << DumpNamed(*type) << " align=" << type->Type::GetAlignment()
             << " recycled=" << type->IsRecycled() << "\n";
        if (const auto* alias = dynamic_cast<const Alias*>(type))
            text << "  base " << DumpTypeName(alias->GetBaseType()) << "\n";
        if (const auto* enumeration = dynamic_cast<const Enumeration*>(type))
        {
            text << "  base " << DumpTypeName(enumeration->GetBaseType()) << "\n";
            for (std::size_t i = 0; i < enumeration->GetItemCount(); ++i)
                text << "  item " << enumeration->GetItemAt(i)->GetName() << " "
                     << DumpValue(enumeration->GetItemAt(i)->GetValue()) << "\n";
        }
        auto* record = dynamic_cast<Template*>(type);
        if (!record)
            return lines();
        text << "  kind " << (dynamic_cast<const Function*>(record) ? "function" : "")
             << (dynamic_cast<const Relation*>(record) ? "relation" : "") << " version "
             << record->GetVersion() << " of " << record->GetLatestVersion() << "\n";
        for (std::size_t i = 0; i < record->GetParentCount(); ++i)
            text << "  parent " << record->GetParentAt(i)->GetKey() << "\n";
        if (const auto* function = dynamic_cast<const Function*>(record))
            text << "  in " << DumpTypeName(function->GetInputType()) << " out "
                 << DumpTypeName(function->GetOutputType()) << "\n";
        for (const bool byName : {false, true})
            for (std::size_t i = 0; i < record->GetPropertyCount(); ++i)
            {
                const Property* property = record->GetPropertyAt(i, byName);
                text << "  " << (byName ? "named " : "declared ")
                     << (dynamic_cast<const PropertyOverride*>(property) ? "override" : "attribute")
                     << DumpNamed(*property) << " full=" << property->GetFullName()
                     << " version=" << property->GetVersion()
                     << " owner=" << (property->GetTemplate() ? property->GetTemplate()->GetKey() : "none");
                if (const auto* attribute = dynamic_cast<const AttributeProperty*>(property))
                    text << " type=" << DumpTypeName(attribute->GetType())
                         << " default=" << DumpValue(attribute->GetDefaultValue())
                         << " min=" << DumpValue(attribute->GetMinValue())
                         << " max=" << DumpValue(attribute->GetMaxValue());
                text << "\n";
            }
        for (std::size_t i = 0; i < types.GetViewCount(record); ++i)
        {
            const View* view = types.GetViewAt(record, i);
            text << "  view" << DumpNamed(*view) << " of " << DumpTypeName(view->GetTemplate()) << "\n"
                 << DumpViewItems(*view, "    ");
        }
        for (std::size_t i = 0; i < types.GetBindingSetCount(record); ++i)
        {
            const BindingSet* set = types.GetBindingSetAt(record, i);
            text << "  bindingset" << DumpNamed(*set) << " of " << DumpTypeName(set->GetTemplate()) << "\n";
            for (std::size_t j = 0; j < set->GetBindingCount(); ++j)
            {
                const Binding& binding = *set->GetBindingAt(j);
                text << "    binding " << (binding.GetProperty() ? binding.GetProperty()->GetFullName() : "?")
                     << " " << TextOf(binding.GetCondition()) << "\n";
            }
        }
    }
    return lines();
}

inline std::string DumpModel(TemplateManager& types, std::string_view root)
{
    std::string text;
    // The registry's own types belong to no file.
    for (std::size_t i = 0; i < types.GetTypeCount(); ++i)
        if (*types.GetTypeAt(i)->GetFileName())
            text += DumpType(types, types.GetTypeAt(i), root);
    for (std::size_t i = 0; i < types.GetEnumerationCount(); ++i)
        text += DumpType(types, types.GetEnumerationAt(i), root);
    for (std::size_t i = 0; i < types.GetTemplateCount(); ++i)
        if (*types.GetTemplateAt(i)->GetFileName())
            text += DumpType(types, types.GetTemplateAt(i), root);
    return text;
}

/// Every asset that `assets` holds, in name order, with its value.
inline std::string DumpAssets(AssetManager& assets)
{
    Vector<String> names;
    assets.GetAssets(names);
    std::string text;
    for (std::size_t i = 0; i < names.GetCount(); ++i)
    {
        const IAsset* asset = assets.GetAsset(names[i].Data());
        text += "asset " + std::string(names[i].Data()) + " " + (asset ? DumpValue(asset->GetValue()) : "?") +
                "\n";
    }
    return text;
}

} // namespace QuorAssets2009::Testing
