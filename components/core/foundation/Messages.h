/*
 * Holds the texts that the library reports as constants, each with its severity, and declares the
 * two functions that turn one into a finished text. `Report` hands the message to
 * `FormatMessageText`, which looks up the translation by the English text, fills in the arguments
 * and falls back to the English when they do not fit; the result goes to the listener together
 * with the level. The arguments carry no names or types beyond text, so a caller must pass exactly
 * as many as the message has different placeholders, in the order of their numbers. If neither
 * text fits them, the listener gets an empty one.
 */
#pragma once

#include <QuorAssets/foundation/IErrorListener.h>
#include <QuorAssets/foundation/String.h>

#include <initializer_list>
#include <string_view>

namespace QuorAssets2009
{

/// Something that the library reports. The English text is also the key of its translation.
struct Message
{
    // The constants below are initialized by position, so the level must stay in front of the
    // text.
    ErrorLevel mLevel;
    // Points to a string literal in each constant below, so nothing is allocated or freed and the
    // pointer stays good for the whole run. It must not be null, since formatting reads it as a
    // terminated string. A percent sign meant as such has to be written "%%", because Boost.Format
    // takes a single one for the start of a placeholder.
    const char* mText;
};

/// What takes the place of "%1%", "%2%" in a message.
using MessageArguments = std::initializer_list<std::string_view>;

/// Translates `message` and fills in its arguments. A translation that does not fit them gives way to
/// English.
String FormatMessageText(const Message& message, MessageArguments arguments = {});

/// Translates, formats and reports `message`. Without a listener it is dropped.
void Report(IErrorListener* listener, const char* source, int line, const Message& message,
            MessageArguments arguments = {});

/// Every message of the library. Each has its translation in resources/QuorAssets_fr.ts.
namespace Messages
{

// XML documents
inline constexpr Message kMissingHeader{kError, "Missing XML header element"};
inline constexpr Message kInvalidHeader{kError, "Invalid XML header element"};
inline constexpr Message kNoClosingBracket{kError, "Element opened on line %1% has no closing bracket"};
// A message without placeholders must be reported with no arguments. A single stray one makes
// Boost.Format throw for the translation and for the English alike, and the text comes out empty.
inline constexpr Message kMissingEqual{kError, "Missing equal operator"};
inline constexpr Message kMissingBeginningQuote{kError, "Missing beginning quote"};
inline constexpr Message kMissingClosingQuote{kError, "Missing closing quote"};
inline constexpr Message kNothingToClose{
    kError, "Attempting to close element <%1%>, while no element is currently open"};
// The closing name comes first and the open element second: {"b", "a"} gives "Attempting to close
// element <b>, which does not match current element <a>". Both are plain text, so swapped
// arguments compile and fit, and merely tell the reader the wrong thing.
inline constexpr Message kClosingOtherElement{
    kError, "Attempting to close element <%1%>, which does not match current element <%2%>"};
inline constexpr Message kElementNotClosed{kError, "Element <%1%> is not closed at the end of the document"};
// The limit is an argument and not part of the text, so it can change without touching the
// translations.
inline constexpr Message kNestedTooDeep{kError, "Elements are nested more than %1% levels deep"};
// Takes the value, then the type: {"abc", "int"} gives "Cannot convert 'abc' to type 'int'". The
// quotes belong to the text, so the arguments are passed bare.
inline constexpr Message kCannotConvert{kError, "Cannot convert '%1%' to type '%2%'"};
// The text says that the element is skipped, so it fits only where reading goes on after that
// element.
inline constexpr Message kUnknownTag{kWarning, "Unknown XML tag '%1%', skipping element."};
// Has the argument order of `kClosingOtherElement`, the closing tag first, but is a warning and
// has a translation of its own.
inline constexpr Message kClosingTagMismatch{kWarning,
                                             "Closing tag <%1%> does not match the opening tag <%2%>"};
// The one message at debug level. `Report` tests only whether there is a listener and not the
// level, so this reaches `OnError` like an error does, and telling them apart is up to the
// listener.
inline constexpr Message kNoReaderRegistered{kDebug, "No XML parser registered for element '%1%'"};

// Translation files
inline constexpr Message kTranslationInSource{
    kError, "The <translation> element is not allowed in the <source> element"};
// The names of these messages give the element that is still open, then the one whose closing tag
// was met. The element names are written out in the text, so none of them takes an argument.
inline constexpr Message kTranslationOpenAtMessageEnd{
    kError, "Missing closing </translation> element before closing <message> element"};
inline constexpr Message kSourceOpenAtMessageEnd{
    kError, "Missing closing </source> element before closing <message> element"};
// The two spaces in front of "before" are part of the key under which the translation is looked
// up. Changing them here means changing them in the translation files as well, or the lookup no
// longer matches.
inline constexpr Message kTranslationOpenAtSourceEnd{
    kError, "Missing closing </translation> element  before closing <source> element"};
inline constexpr Message kSourceOpenAtTranslationEnd{
    kError, "Missing closing </source> element before closing <translation> element"};
// This and the next message are for the opposite case to those above: the opening tag is what is
// missing.
inline constexpr Message kSourceNotOpen{kError, "Missing opening tag for <source> element"};
inline constexpr Message kTranslationNotOpen{kError, "Missing opening tag for <translation> element"};

// Loading and saving
inline constexpr Message kFileNotLocated{kError, "The given file cannot be located"};
// Names no template, as there is no placeholder for one; the reader learns the place only from the
// `source` and `line` passed to `Report`.
inline constexpr Message kTemplateNotLocated{kError, "The given template cannot be located"};
// The name stands at the end without quotes, so an empty argument still fits and leaves "Package
// not found: " with nothing after it.
inline constexpr Message kPackageNotFound{kError, "Package not found: %1%"};
// A warning, because the text describes going on with a type made on the spot and not giving up.
inline constexpr Message kCreatingCustomType{kWarning,
                                             "Unknown type '%1%', creating custom type dynamically"};
inline constexpr Message kCannotWriteFile{kError, "Unable to open file for writing"};

// Headers
inline constexpr Message kAlignmentNotPowerOfTwo{kError, "The alignment '%1%' is no power of two"};
// From here to `kHeaderNameTaken` the messages share one shape: the first argument is the type
// that cannot be declared, the second the member, parent, alignment or name that stands in the
// way. Both are needed each time; with only one, Boost.Format throws and the text is lost.
inline constexpr Message kHeaderOverrideChangesType{
    kError, "The header cannot declare '%1%': its override of '%2%' gives the member another type"};
// In C++ a class that derives directly from A, and also from B that derives from A, has two A
// parts, and a conversion to A is ambiguous. For such a class C the arguments are {"C", "A"}.
inline constexpr Message kHeaderRepeatedParent{
    kError, "The header cannot declare '%1%': its parent '%2%' is also a parent of another of its parents"};
// A C++ compiler places a base class only at a multiple of its alignment. A parent with alignment
// 8 that the image starts at offset 4 therefore has no matching declaration, since 4 is not a
// multiple of 8.
inline constexpr Message kHeaderMisplacedParent{
    kError, "The header cannot declare '%1%': the image starts its parent '%2%' off that parent's alignment"};
// C++ gives two base parts of the same type different addresses even when the type is empty, so a
// layout with both at one offset cannot be had from a declaration.
inline constexpr Message kHeaderEmptyPartTwice{
    kError,
    "The header cannot declare '%1%': the image puts two of '%2%', which takes no room, at one place"};
// An ordinary C++ data member takes at least one byte, even when its type is empty, so one without
// room would push the members after it out of place.
inline constexpr Message kHeaderMemberWithoutRoom{
    kError, "The header cannot declare '%1%': its member '%2%' takes no room in the image"};
inline constexpr Message kHeaderMemberTwice{
    kError, "The header cannot declare '%1%': it declares two members named '%2%'"};
// Unlike `kAlignmentNotPowerOfTwo`, which gives the alignment alone, this names the type too. C++
// accepts only powers of two in `alignas`: 16 passes, while 12, which is 8 + 4, does not. The
// number is passed as text.
inline constexpr Message kHeaderAlignment{
    kError, "The header cannot declare '%1%': its alignment %2% is no power of two"};
// Meant for names such as keywords: {"Door", "class"} ends in "C++ takes no name 'class'".
inline constexpr Message kHeaderReservedName{kError,
                                             "The header cannot declare '%1%': C++ takes no name '%2%'"};
inline constexpr Message kHeaderBuiltInName{
    kError,
    "The header cannot declare '%1%': the namespace of the empty package holds the built-in type '%2%'"};
// The items of an unscoped enumeration are names of the namespace around it, so an item can clash
// with a type or with an item of another enumeration there.
inline constexpr Message kHeaderNameTaken{
    kError,
    "The header cannot declare '%1%': its item '%2%' has the name of another declaration of its namespace"};

// Templates, functions and relations
inline constexpr Message kNestedTemplate{kError, "Unexpected nested <template> elements"};
inline constexpr Message kTemplateWithoutName{kError, "<template> element must have a 'name' attribute"};
// The permitted characters are spelled out in the text, and again in the messages for invalid
// attribute, type, enumeration, view, group and binding set names. A change to the naming rule has
// to reach all of these and their translations. Boost.Format treats the square brackets here as
// ordinary characters.
inline constexpr Message kInvalidTemplateName{
    kError,
    "Invalid template name: '%1%'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring template."};
inline constexpr Message kExtendsWithoutTemplate{kError, "<extends> requires a 'template' attribute"};
inline constexpr Message kParentNotFound{kError, "Template not found: '%1%'"};
// The argument is the parent and not the template that extends it. Only the parent is said to be
// ignored, so the template itself is meant to remain.
inline constexpr Message kCircularParent{kError,
                                         "Extending '%1%' would cause circular reference. Ignoring parent."};
inline constexpr Message kAttributeOutsideTemplate{
    kError, "Closing </attribute> element must occur inside a <template> element"};
inline constexpr Message kOverrideOutsideTemplate{
    kError, "Closing </override> element must occur inside a <template> element"};
// Labels and descriptions have a message for each kind of element, with the element's name fixed
// in the text. A new kind of element with both needs two more constants, each also listed in
// `kAll` and translated.
inline constexpr Message kLabelInInvalidTemplate{
    kError, "Ignoring </label> element inside invalid <template> element"};
inline constexpr Message kDescriptionInInvalidTemplate{
    kError, "Ignoring </description> element inside invalid <template> element"};
// The space at the end belongs to the translation key, so trimming it here alone would make the
// lookup miss. `kElementTypeNotFound` says nearly the same in other words and is a separate key.
inline constexpr Message kFunctionTypeNotFound{kError, "Type not found, name: '%1%'. "};

// Attributes and overrides
inline constexpr Message kNestedAttribute{
    kError,
    "Unexpected nested <attribute> elements. Previous attribute named '%1%' will not be taken in consideration."};
inline constexpr Message kAttributeWithoutName{kError, "<attribute> elements must have a 'name' attribute"};
inline constexpr Message kInvalidAttributeName{
    kError,
    "Invalid attribute name: '%1%'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring attribute."};
// The type is passed without the asterisk, which the text adds: {"Door"} gives "Consider
// 'type='Door*'' instead."
inline constexpr Message kDeprecatedReference{
    kWarning,
    "Deprecated use of 'reference='true'' for defining a reference. Consider 'type='%1%*'' instead."};
// The type comes first and the attribute second: {"Node", "child"} reads "Assigning type 'Node' to
// attribute 'child' would cause circular reference."
inline constexpr Message kCircularAttribute{
    kError, "Assigning type '%1%' to attribute '%2%' would cause circular reference. Ignoring attribute."};
// The default, maximum and minimum have a whole sentence each, so each is translated by itself.
// None takes an argument, so the property and the types are not named.
inline constexpr Message kDefaultValueMismatch{
    kError, "The type of the Default value doesn't match the current property type"};
inline constexpr Message kMaxValueMismatch{
    kError, "The type of the Max value doesn't match the current property type"};
inline constexpr Message kMinValueMismatch{
    kError, "The type of the Min value doesn't match the current property type"};

// Aliases and enumerations
inline constexpr Message kTypeWithoutName{kWarning, "<type> element must have a 'name' attribute"};
inline constexpr Message kInvalidTypeName{
    kError,
    "Invalid type name: '%1%'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring type."};
inline constexpr Message kTypeWithoutBase{kError, "<type> element must have a 'type' attribute"};
// The size comes first and the type second, although the suggestion prints them the other way
// round: {"4", "int"} gives "Deprecated use of 'dim="4"' for defining an array. Consider
// 'type="int[4]"' instead." The first placeholder occurs twice but counts as one argument.
inline constexpr Message kDeprecatedDim{
    kWarning, "Deprecated use of 'dim=\"%1%\"' for defining an array. Consider 'type=\"%2%[%1%]\"' instead."};
inline constexpr Message kLabelInInvalidType{kError,
                                             "Ignoring </label> element inside an invalid <type> element"};
inline constexpr Message kDescriptionInInvalidType{kError,
                                                   "Ignoring </description> element inside <type> element"};
inline constexpr Message kNestedEnum{kError, "Unexpected nested <enum> element"};
inline constexpr Message kEnumWithoutName{kError, "<enum> element must have an 'name' attribute"};
inline constexpr Message kInvalidEnumName{
    kError,
    "Invalid enumeration name: '%1%'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring enumeration."};
inline constexpr Message kEnumWithoutBase{kError, "<enum> element must have a 'type' attribute"};
// Has no placeholder for the item, so an enumeration that was refused and has three items yields
// the same text for each one reported.
inline constexpr Message kItemInInvalidEnum{kError, "Ignoring </item> element inside invalid <enum> element"};
inline constexpr Message kLabelInInvalidEnum{kError,
                                             "Ignoring </label> element inside invalid <enum> element"};
inline constexpr Message kDescriptionInInvalidEnum{
    kError, "Ignoring </description> element inside invalid <enum> element"};

// Views
inline constexpr Message kViewWithoutName{kError, "<view> requires a 'name' attribute"};
inline constexpr Message kInvalidViewName{
    kError,
    "Invalid view name: '%1%'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring view."};
// For a view that has no 'template' attribute; the next message is for one whose attribute names a
// template that is not known.
inline constexpr Message kViewWithoutTemplate{kError, "<view> requires a 'template' attribute"};
// Takes the view, then the template: {"Main", "Door"} gives "View 'Main' referring to unknown
// template 'Door'".
inline constexpr Message kViewOfUnknownTemplate{kError, "View '%1%' referring to unknown template '%2%'"};
inline constexpr Message kGroupWithoutName{kError, "<group> element must have a 'name' attribute"};
inline constexpr Message kInvalidGroupName{
    kError,
    "Invalid group name: '%1%'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring group."};
inline constexpr Message kPropertyWithoutName{kError, "<property> element must have a 'name' attribute"};
inline constexpr Message kUnknownProperty{kError, "Unknown property: '%1%'"};
inline constexpr Message kLabelInInvalidView{kError,
                                             "Ignoring </label> element inside invalid <view> element"};
inline constexpr Message kDescriptionInInvalidView{
    kError, "Ignoring </description> element inside invalid <view> element"};
inline constexpr Message kLabelInInvalidGroup{kError,
                                              "Ignoring </label> element inside invalid <group> element"};
inline constexpr Message kDescriptionInInvalidGroup{
    kError, "Ignoring </description> element inside invalid <group> element"};
inline constexpr Message kLabelInInvalidProperty{
    kError, "Ignoring </label> element inside invalid <property> element"};
inline constexpr Message kDescriptionInInvalidProperty{
    kError, "Ignoring </description> element inside invalid <property> element"};

// Binding sets and levels of detail
inline constexpr Message kNestedBindingSet{kError, "Unexpected nested <bindingset> elements"};
inline constexpr Message kBindingSetWithoutName{kError, "<bindingset> must have a 'name' attribute"};
inline constexpr Message kInvalidBindingSetName{
    kError,
    "Invalid binding set name: '%1%'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring binding set."};
inline constexpr Message kBindingSetWithoutTemplate{kError, "<bindingset> must have a 'template' attribute"};
// Close to `kParentNotFound` in wording, but the translation is found by the exact text, so the
// two are translated separately.
inline constexpr Message kBindingSetOfUnknownTemplate{kError, "Template '%1%' not found"};
inline constexpr Message kBindingOutsideSet{kError, "<binding> must occur inside a <bindingset> element"};
inline constexpr Message kBindingWithoutProperty{kError, "<binding> must have a 'property' attribute"};
inline constexpr Message kBindingOfUnknownProperty{kError, "Property not found: '%1%'"};
// The one message at information level: an empty condition is reported without being called an
// error, while `kInvalidCondition` is one.
inline constexpr Message kEmptyCondition{kInfo, "<binding> 'condition' is empty"};
// The expression itself is not part of the text, since there is no placeholder for it.
inline constexpr Message kInvalidCondition{kError,
                                           "Invalid regular expression specified as binding condition"};
inline constexpr Message kLabelInInvalidBindingSet{
    kError, "Ignoring </label> element inside invalid <binding set> element"};
inline constexpr Message kDescriptionInInvalidBindingSet{
    kError, "Ignoring </description> element inside invalid <binding set> element"};
// The argument is the earlier element, the one being replaced, and not the nested one. Here the
// later element wins, whereas with `kLODAlreadyDefined` the first definition is kept.
inline constexpr Message kNestedLOD{
    kError, "Unexpected nested <lod> elements. Replacing previous <lod> element named '%1%'."};
inline constexpr Message kLODWithoutName{kError, "<lod> element must have an 'name' attribute"};
inline constexpr Message kLODAlreadyDefined{kWarning,
                                            "<lod> named '%1%' is already defined. Skipping redefinition"};
inline constexpr Message kLabelInInvalidLOD{kError, "Ignoring </label> element inside invalid <lod> element"};
inline constexpr Message kDescriptionInInvalidLOD{
    kError, "Ignoring </description> element inside invalid <lod> element"};

// Assets and values
inline constexpr Message kNestedAsset{kError, "Unexpected <asset> element inside the '%1%' Asset definition"};
// Does not spell out the permitted characters as the other messages about invalid names do, so a
// change to the format of asset names leaves this text as it is.
inline constexpr Message kInvalidAssetName{kError, "The name '%1%' is not in the correct format"};
inline constexpr Message kAssetAlreadyDefined{kError, "The asset named '%1%' is already defined"};
inline constexpr Message kAssetWithoutType{kError, "Type attribute is missing in the current asset"};
inline constexpr Message kTypeNotResolved{kError, "Type '%1%' cannot be resolved"};
inline constexpr Message kValueTooLarge{kError, "Value of type '%1%' is too large"};
inline constexpr Message kNoValue{kError, "No value specified"};
// With {"maybe"} this gives the same English as `kCannotConvert` with {"maybe", "bool"}. The type
// is fixed in the text, so it takes one argument and not two, and it is looked up under its own
// key.
inline constexpr Message kCannotConvertToBool{kError, "Cannot convert '%1%' to type 'bool'"};
inline constexpr Message kUnknownRelationEnd{kError, "Reference to unknown element '%1%'"};
// The element in question is `<value>`, and the 'type' is an XML attribute of it.
// `kElementTypeNotFound` is for a type that was given but not found.
inline constexpr Message kElementWithoutType{kError, "<value> element must have a 'type' attribute"};
inline constexpr Message kElementTypeNotFound{kError, "Type not found: '%1%'"};
inline constexpr Message kElementOutOfBounds{kError, "Element outside of array boundaries"};
inline constexpr Message kElementWithoutValue{kError, "Error parsing value"};
// Two senses of "attribute" meet here: the `<attribute>` element and the XML attribute 'property'
// on it. `kAttributeWithoutName` speaks of an element with the same tag but asks for 'name'.
inline constexpr Message kMemberWithoutProperty{kError,
                                                "<attribute> elements must have a 'property' attribute"};
inline constexpr Message kMemberNotFound{kError,
                                         "Attribute instance named '%1%' not found in the current instance"};
// Differs from `kMemberNotFound` in what is lacking: there the instance has no member of that
// name, here it is the property behind the member that cannot be had. Both take the member's name
// alone.
inline constexpr Message kMemberPropertyMissing{
    kError, "The attribute property corresponding to attribute instance '%1%' cannot be retrieved"};

/// Every message above, once. A new message goes here too: the catalogue test compares this list with
/// the declarations of this file and checks each listed text against the translation files.
inline constexpr const Message* kAll[]{&kMissingHeader,
                                       &kInvalidHeader,
                                       &kNoClosingBracket,
                                       &kMissingEqual,
                                       &kMissingBeginningQuote,
                                       &kMissingClosingQuote,
                                       &kNothingToClose,
                                       &kClosingOtherElement,
                                       &kElementNotClosed,
                                       &kNestedTooDeep,
                                       &kCannotConvert,
                                       &kUnknownTag,
                                       &kClosingTagMismatch,
                                       &kNoReaderRegistered,
                                       &kTranslationInSource,
                                       &kTranslationOpenAtMessageEnd,
                                       &kSourceOpenAtMessageEnd,
                                       &kTranslationOpenAtSourceEnd,
                                       &kSourceOpenAtTranslationEnd,
                                       &kSourceNotOpen,
                                       &kTranslationNotOpen,
                                       &kFileNotLocated,
                                       &kTemplateNotLocated,
                                       &kPackageNotFound,
                                       &kCreatingCustomType,
                                       &kCannotWriteFile,
                                       &kAlignmentNotPowerOfTwo,
                                       &kHeaderOverrideChangesType,
                                       &kHeaderRepeatedParent,
                                       &kHeaderMisplacedParent,
                                       &kHeaderEmptyPartTwice,
                                       &kHeaderMemberWithoutRoom,
                                       &kHeaderMemberTwice,
                                       &kHeaderAlignment,
                                       &kHeaderReservedName,
                                       &kHeaderNameTaken,
                                       &kHeaderBuiltInName,
                                       &kNestedTemplate,
                                       &kTemplateWithoutName,
                                       &kInvalidTemplateName,
                                       &kExtendsWithoutTemplate,
                                       &kParentNotFound,
                                       &kCircularParent,
                                       &kAttributeOutsideTemplate,
                                       &kOverrideOutsideTemplate,
                                       &kLabelInInvalidTemplate,
                                       &kDescriptionInInvalidTemplate,
                                       &kFunctionTypeNotFound,
                                       &kNestedAttribute,
                                       &kAttributeWithoutName,
                                       &kInvalidAttributeName,
                                       &kDeprecatedReference,
                                       &kCircularAttribute,
                                       &kDefaultValueMismatch,
                                       &kMaxValueMismatch,
                                       &kMinValueMismatch,
                                       &kTypeWithoutName,
                                       &kInvalidTypeName,
                                       &kTypeWithoutBase,
                                       &kDeprecatedDim,
                                       &kLabelInInvalidType,
                                       &kDescriptionInInvalidType,
                                       &kNestedEnum,
                                       &kEnumWithoutName,
                                       &kInvalidEnumName,
                                       &kEnumWithoutBase,
                                       &kItemInInvalidEnum,
                                       &kLabelInInvalidEnum,
                                       &kDescriptionInInvalidEnum,
                                       &kViewWithoutName,
                                       &kInvalidViewName,
                                       &kViewWithoutTemplate,
                                       &kViewOfUnknownTemplate,
                                       &kGroupWithoutName,
                                       &kInvalidGroupName,
                                       &kPropertyWithoutName,
                                       &kUnknownProperty,
                                       &kLabelInInvalidView,
                                       &kDescriptionInInvalidView,
                                       &kLabelInInvalidGroup,
                                       &kDescriptionInInvalidGroup,
                                       &kLabelInInvalidProperty,
                                       &kDescriptionInInvalidProperty,
                                       &kNestedBindingSet,
                                       &kBindingSetWithoutName,
                                       &kInvalidBindingSetName,
                                       &kBindingSetWithoutTemplate,
                                       &kBindingSetOfUnknownTemplate,
                                       &kBindingOutsideSet,
                                       &kBindingWithoutProperty,
                                       &kBindingOfUnknownProperty,
                                       &kEmptyCondition,
                                       &kInvalidCondition,
                                       &kLabelInInvalidBindingSet,
                                       &kDescriptionInInvalidBindingSet,
                                       &kNestedLOD,
                                       &kLODWithoutName,
                                       &kLODAlreadyDefined,
                                       &kLabelInInvalidLOD,
                                       &kDescriptionInInvalidLOD,
                                       &kNestedAsset,
                                       &kInvalidAssetName,
                                       &kAssetAlreadyDefined,
                                       &kAssetWithoutType,
                                       &kTypeNotResolved,
                                       &kValueTooLarge,
                                       &kNoValue,
                                       &kCannotConvertToBool,
                                       &kUnknownRelationEnd,
                                       &kElementWithoutType,
                                       &kElementTypeNotFound,
                                       &kElementOutOfBounds,
                                       &kElementWithoutValue,
                                       &kMemberWithoutProperty,
                                       &kMemberNotFound,
                                       &kMemberPropertyMissing};

} // namespace Messages

} // namespace QuorAssets2009
