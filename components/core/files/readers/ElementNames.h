#pragma once

#include "foundation/Messages.h"
#include "foundation/Text.h"

#include <cstring>

namespace QuorAssets2009
{

/// The element names of template and asset files. Each reader class's `sTagName` is made from one of
/// these; the readers compare tags with them.
namespace Tags
{

inline constexpr const char* kTemplates = "templates";
inline constexpr const char* kUsing = "using";
inline constexpr const char* kTemplate = "template";
inline constexpr const char* kRelation = "directed_relation";
inline constexpr const char* kFunction = "function";
inline constexpr const char* kExtends = "extends";
inline constexpr const char* kInput = "input";
inline constexpr const char* kOutput = "output";
inline constexpr const char* kAttribute = "attribute";
inline constexpr const char* kOverride = "override";
inline constexpr const char* kType = "type";
inline constexpr const char* kEnumeration = "enum";
inline constexpr const char* kEnumerationItem = "item";
inline constexpr const char* kView = "view";
inline constexpr const char* kGroup = "group";
inline constexpr const char* kViewProperty = "property";
inline constexpr const char* kBindingSet = "bindingset";
inline constexpr const char* kBinding = "binding";
inline constexpr const char* kLOD = "lod";
inline constexpr const char* kLabel = "label";
inline constexpr const char* kDescription = "description";
inline constexpr const char* kDefaultValue = "defaultvalue";
inline constexpr const char* kMaxValue = "maxvalue";
inline constexpr const char* kMinValue = "minvalue";
inline constexpr const char* kAssets = "assets";
inline constexpr const char* kAsset = "asset";
/// A member value inside a record value; the same name as a property declaration.
inline constexpr const char* kAttributeInstance = "attribute";
inline constexpr const char* kValue = "value";

} // namespace Tags

/// What a reader does with a "label" or "description" child that ends while the reader holds no object:
/// the message for each (none when null), and whether the parse stops.
struct LabelRefusal
{
    const Message* mLabel;
    const Message* mDescription;
    bool mStops;
};

namespace LabelRefusals
{

inline constexpr LabelRefusal kTemplate{&Messages::kLabelInInvalidTemplate,
                                        &Messages::kDescriptionInInvalidTemplate, true};
inline constexpr LabelRefusal kType{&Messages::kLabelInInvalidType, &Messages::kDescriptionInInvalidType,
                                    true};
inline constexpr LabelRefusal kEnumeration{&Messages::kLabelInInvalidEnum,
                                           &Messages::kDescriptionInInvalidEnum, true};
inline constexpr LabelRefusal kView{&Messages::kLabelInInvalidView, &Messages::kDescriptionInInvalidView,
                                    false};
inline constexpr LabelRefusal kGroup{&Messages::kLabelInInvalidGroup, &Messages::kDescriptionInInvalidGroup,
                                     false};
inline constexpr LabelRefusal kViewProperty{&Messages::kLabelInInvalidProperty,
                                            &Messages::kDescriptionInInvalidProperty, false};
inline constexpr LabelRefusal kBindingSet{&Messages::kLabelInInvalidBindingSet,
                                          &Messages::kDescriptionInInvalidBindingSet, true};
inline constexpr LabelRefusal kLOD{&Messages::kLabelInInvalidLOD, &Messages::kDescriptionInInvalidLOD, true};
/// Properties: the label of a refused property is dropped without a word.
inline constexpr LabelRefusal kProperty{nullptr, nullptr, false};

} // namespace LabelRefusals

/// Whether two element names are the same; null is no name.
inline bool IsTag(const char* tag, const char* name)
{
    // Asked for every element, mostly of names that differ in their first two bytes ("asset" and
    // "attribute" share the first): no lengths are measured, and the rest is compared only when the first
    // two bytes agree.
    const char* text = tag ? tag : "";
    return text[0] == name[0] &&
           (text[0] == '\0' ||
            (text[1] == name[1] && (text[1] == '\0' || std::strcmp(text + 2, name + 2) == 0)));
}

} // namespace QuorAssets2009
