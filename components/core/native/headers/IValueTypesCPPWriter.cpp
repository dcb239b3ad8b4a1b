/*
 * Writes, for each record, a C++ wrapper class that holds an `IInstance` pointer and a template
 * manager, and whose Get and Set methods reach the data through attribute values instead of a
 * memory layout. The visits share the state in `mImpl`: outside `mClassMembers` they write a
 * typedef, a class or nothing, inside it the accessors of the property named by `mProperty`. Text
 * is gathered in separate sections, with constructors and array counts in `mAccessors[0]`, getters
 * in `[1]` and setters in `[2]`. `OpenWrapper` empties these sections and `CloseWrapper` joins
 * them, so one wrapper must be closed before the next is opened.
 */
#include "native/headers/HeaderDependencies.h"
#include "native/headers/HeaderText.h"
#include "native/headers/TypesCPPWriterImpl.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>

#include <typeinfo>
#include <unordered_set>

namespace QuorAssets2009
{

namespace
{

// The generated line declares `lAttr`, which the lines after it in the same method body read, so
// it has to come first there.
std::string AttributeLine(const std::string& property)
{
    return HeaderFormat(
        "QUOR_ASSETS_NS::IAttributeInstance* lAttr = dynamic_cast<QUOR_ASSETS_NS::IAttributeInstance "
        "*>(mInstance->GetAttributeInstance(\"%1%\"));",
        property);
}

// Differs from `AttributeLine` only in where the asterisk stands. Numbers and records use that
// one, bools and arrays this one; merging the two would change the text of generated headers.
std::string AttributeLine2(const std::string& property)
{
    return HeaderFormat(
        "QUOR_ASSETS_NS::IAttributeInstance *lAttr = dynamic_cast<QUOR_ASSETS_NS::IAttributeInstance "
        "*>(mInstance->GetAttributeInstance(\"%1%\"));",
        property);
}

// Needs the `lAttr` of an attribute line before it and declares the `lArrayValue` that the count,
// the element accessors and `NewElementLine` work on.
const std::string kArrayLine =
    "QUOR_ASSETS_NS::IArrayValue *lArrayValue = dynamic_cast<QUOR_ASSETS_NS::IArrayValue *>(lAttr->GetValue());";

// `source` is the expression that gives the value: `lAttr->GetValue()` for a property, `lValue`
// for an element of an array. The result is named `lNumValue`, so it can stand in one body with
// the element's `lValue`.
std::string NumericLine(const std::string& type, const std::string& source)
{
    return HeaderFormat(
        "QUOR_ASSETS_NS::INumericValue<%1%> *lNumValue = dynamic_cast<QUOR_ASSETS_NS::INumericValue<%1%> "
        "*>(%2%);",
        type, source);
}

std::string BoolLine(const std::string& source)
{
    return HeaderFormat(
        "QUOR_ASSETS_NS::IBoolValue *lValue = dynamic_cast<QUOR_ASSETS_NS::IBoolValue *>(%1%);", source);
}

/// The line that makes a new element of `content`. The type of an array value typed by an alias is the
/// alias, so such an element is made from the content type that the header was written for.
std::string NewElementLine(const Type* content, bool aliasedArray)
{
    // The generated code asks the array value for its own type at run time. That works only if
    // this type is an `ArrayType` itself, since the cast gives null for an alias.
    if (!aliasedArray)
        return "QUOR_ASSETS_NS::IValue *lValue = dynamic_cast<QUOR_ASSETS_NS::ArrayType const "
               "*>(lArrayValue->GetType())->GetContentType()->NewValue();";
    return HeaderFormat("QUOR_ASSETS_NS::IValue *lValue = mMan->GetType(\"%1%\")->NewValue();",
                        content->GetFullName());
}

/// The registry's call that gives the version of `record` that a wrapper stands for.
std::string TemplateLookup(const TemplateManager* manager, const Template* record)
{
    // The plain lookup by name serves when the manager returns this very record for the name, or
    // knows no record of that name. If versions 1 and 2 exist and the name gives 2, the wrapper of
    // 2 looks up by name and the wrapper of 1 asks for version 1. The text uses `pMan`, so it fits
    // only into constructors, which have that parameter.
    if (manager->GetTemplate(record->GetFullName()) == record || !manager->GetTemplate(record->GetFullName()))
        return HeaderFormat("pMan->GetTemplate(\"%1%\")", record->GetFullName());
    return HeaderFormat("pMan->GetTemplateVersion(\"%1%\", %2%)", record->GetFullName(),
                        record->GetVersion());
}

/// Inside the element accessors of an array, which are open in sections 2 and 3: the lines that give
/// the element in the getter and those that make it from `pValue` in the setter.
void WriteElementCode(TypesCPPWriter::Impl& s, const Vector<String>& getter, const Vector<String>& setter)
{
    // Adds lines only: `VisitArrayType` has begun both methods and ends them after the visit of
    // the content. The getter already declares `lValue`, the element read; the setter lines must
    // declare an `lValue` themselves, because the closing line stores it.
    s.mWriter.Open(s.mAccessors[1].get());
    s.mWriter.WriteMethodCode(getter);
    s.mWriter.Open(s.mAccessors[2].get());
    s.mWriter.WriteMethodCode(setter);
}

} // namespace

IValueTypesCPPWriter::IValueTypesCPPWriter(TemplateManager* manager) : TypesCPPWriter()
{
    // Takes the place of whatever the base constructor left in `mImpl`. The visits index
    // `mAccessors` from 0 to 2, so the sections must reach that far.
    mImpl.reset(new Impl(manager, 3));
}

IValueTypesCPPWriter::IValueTypesCPPWriter(const IValueTypesCPPWriter& other) = default;

IValueTypesCPPWriter& IValueTypesCPPWriter::operator=(const IValueTypesCPPWriter& other) = default;

IValueTypesCPPWriter::~IValueTypesCPPWriter() = default;

bool IValueTypesCPPWriter::VisitType(Type* type)
{
    // An alias of an enumeration or a record is still a name for it, declared like the other aliases of
    // this style, without an alignment; so is an alias of another alias that has a name here, which
    // element accessors and the typedefs of arrays may use, strings included.
    const Impl& s = *mImpl;
    // Inside a class nothing is written here, which is how a member whose visit ends in this
    // method gets no accessors.
    if (s.mClassMembers || !s.mWritingAlias)
        return true;
    Type* behind = s.Layout().Behind(type);
    // An alias that leads to a reference gets no typedef, in keeping with reference members, which
    // get no accessors either.
    if (dynamic_cast<Alias*>(type) && !dynamic_cast<ReferenceType*>(behind))
        return WriteTypedef(type, false);
    if (dynamic_cast<Enumeration*>(type) || dynamic_cast<Template*>(type))
        return WriteTypedef(type, false);
    return true;
}

bool IValueTypesCPPWriter::VisitEnumeration(Enumeration* type)
{
    // For a member, `VisitType` returns at once because `mClassMembers` is set, so a property of
    // an enumeration type gets no accessors. The base class declares the enumeration itself.
    return mImpl->mClassMembers ? VisitType(type) : TypesCPPWriter::VisitEnumeration(type);
}

bool IValueTypesCPPWriter::VisitStringType(StringType* type)
{
    // Strings get no accessors, but an alias of one names the elements of arrays of it.
    const Impl& s = *mImpl;
    if (!s.mClassMembers && s.mWritingAlias)
        return WriteTypedef(type, false);
    return true;
}

bool IValueTypesCPPWriter::VisitReferenceType(ReferenceType* type)
{
    // A reference is neither a name nor a record to `VisitType`, so nothing is written for it on
    // this path either.
    return mImpl->mClassMembers ? true : VisitType(type);
}

bool IValueTypesCPPWriter::VisitBoolType(BoolType* type)
{
    Impl& s = *mImpl;
    // The type itself needs no declaration; only an alias of it does. The same test opens the
    // visit of the numeric types.
    if (!s.mClassMembers)
        return s.mWritingAlias ? WriteTypedef(type, false) : true;
    const std::string cppType(FullQuorAssetsTypeNameToNamespacedCPPType(type).View());
    if (mWritingArrayElements)
    {
        // The getter being filled already has an `lValue`, the element, so the cast result needs
        // another name, `lBoolValue`. The setter makes a new element, fills it and leaves it in
        // `lValue` for the line that `VisitArrayType` adds at the end.
        WriteElementCode(s,
                         Texts({"QUOR_ASSETS_NS::IBoolValue *lBoolValue = "
                                "dynamic_cast<QUOR_ASSETS_NS::IBoolValue *>(lValue);",
                                HeaderFormat("return %1%(lBoolValue->GetValue());", cppType)}),
                         Texts({NewElementLine(type, mAliasedArray),
                                "dynamic_cast<QUOR_ASSETS_NS::IBoolValue *>(lValue)->SetValue(pValue);"}));
        return true;
    }
    // No element is in play here, so `BoolLine` can give the name `lValue` to the attribute's own
    // value, which the setter changes in place.
    WritePropertyAccessors(
        type, cppType,
        Texts({AttributeLine2(s.mProperty), BoolLine("lAttr->GetValue()"),
               HeaderFormat("return %1%(lValue->GetValue());", cppType)}),
        HeaderFormat("%1% pValue", cppType),
        Texts({AttributeLine2(s.mProperty), BoolLine("lAttr->GetValue()"), "lValue->SetValue(pValue);"}));
    return true;
}

// Each number type needs its own overload, but all of them lead to one function that takes a plain
// `Type*`, because the accessors differ only in the C++ type name that is looked up from `type`.
#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool IValueTypesCPPWriter::VisitNumericType(NumericType<T>* type)                                        \
    {                                                                                                        \
        return WriteNumericTypeAccessor(type);                                                               \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

bool IValueTypesCPPWriter::WriteNumericTypeAccessor(Type* type)
{
    Impl& s = *mImpl;
    if (!s.mClassMembers)
        return s.mWritingAlias ? WriteTypedef(type, false) : true;
    const std::string cppType(FullQuorAssetsTypeNameToNamespacedCPPType(type).View());
    if (mWritingArrayElements)
    {
        // The order in the setter matters: the new element is declared as `lValue`, then cast to
        // `lNumValue`, then filled. `VisitArrayType` puts the filled `lValue` into the array
        // afterwards.
        WriteElementCode(s,
                         Texts({NumericLine(cppType, "lValue"),
                                HeaderFormat("return %1%(lNumValue->GetValue());", cppType)}),
                         Texts({NewElementLine(type, mAliasedArray), NumericLine(cppType, "lValue"),
                                "lNumValue->SetValue(pValue);"}));
        return true;
    }
    // Getter and setter share this line, and both need the `lAttr` of the attribute line before
    // it. The setter writes into the existing value and does not replace it.
    const std::string numeric = NumericLine(cppType, "lAttr->GetValue()");
    WritePropertyAccessors(type, cppType,
                           Texts({AttributeLine(s.mProperty), numeric,
                                  HeaderFormat("return %1%(lNumValue->GetValue());", cppType)}),
                           HeaderFormat("%1% const& pValue", cppType),
                           Texts({AttributeLine(s.mProperty), numeric, "lNumValue->SetValue(pValue);"}));
    return true;
}

// Writes a count getter for the array and, for some contents, a pair of element accessors. The
// bodies of that pair are written in three steps: a common beginning, the lines that the visit of
// the content adds, and a common end. Both methods are open at the same time, each in its own
// section, so every step has to open the right section first.
bool IValueTypesCPPWriter::VisitArrayType(ArrayType* type)
{
    Impl& s = *mImpl;
    Type* content = type->GetContentType();
    if (!content)
        return true;
    if (!s.mClassMembers)
    {
        if (s.mWritingAlias)
            WriteArrayTypedef(type, false);
        return true;
    }
    if (mWritingArrayElements)
        return true; // an array of arrays gets its count only
    const std::string name(GetMemberNameForMethod(String(std::string_view(s.mProperty))).View());
    const std::string description = Description(type);
    // The count goes to the first section, after the constructors, whatever the content is. It is
    // complete before the content is looked at, so arrays of strings, references, enumerations or
    // arrays still get it.
    s.mWriter.Open(s.mAccessors[0].get());
    s.mWriter.WriteMethod(
        (" Get" + name + "Count").c_str(), description.c_str(), kIndexType.c_str(), Vector<String>(),
        Texts({AttributeLine2(s.mProperty), kArrayLine, "return lArrayValue->GetDimension();"}), nullptr,
        false);

    // Element accessors exist for the contents that have accessors as properties.
    Type* behind = s.Layout().Behind(content);
    // Looks behind aliases, so an alias of a number counts as a number. An enumeration does not,
    // since `IntegerSize` gives 0 for it.
    const bool record = dynamic_cast<Template*>(behind) != nullptr;
    const bool scalar = IntegerSize(behind) || dynamic_cast<BoolType*>(behind) ||
                        dynamic_cast<NumericType<float>*>(behind) ||
                        dynamic_cast<NumericType<double>*>(behind);
    if (!record && !scalar)
        return true;
    // Built from `content` and not from `behind`, so that the signatures keep the name of an alias
    // where the array was declared with one.
    const std::string element(FullQuorAssetsTypeNameToNamespacedCPPType(content).View());
    s.mWriter.Open(s.mAccessors[1].get());
    s.mWriter.WriteMethodBegin((" Get" + name + "At").c_str(), description.c_str(), element.c_str(),
                               Texts({kIndexType + " pIndex"}), nullptr, false);
    // Declares the `lValue` that the lines of the content's visit cast to the fitting value type
    // and return.
    s.mWriter.WriteMethodCode(Texts({AttributeLine2(s.mProperty), kArrayLine,
                                     "QUOR_ASSETS_NS::IValue *lValue = dynamic_cast<QUOR_ASSETS_NS::IValue "
                                     "*>(lArrayValue->GetContentValue(pIndex));"}));
    s.mWriter.Open(s.mAccessors[2].get());
    s.mWriter.WriteMethodBegin((" Set" + name + "At").c_str(), description.c_str(), "void",
                               Texts({kIndexType + " pIndex", element + " pValue"}), nullptr, false);
    // No `lValue` is declared here, unlike in the getter: the visit of the content does it, either
    // with a new element or, for a record, with the instance of `pValue`.
    s.mWriter.WriteMethodCode(Texts({AttributeLine2(s.mProperty), kArrayLine}));
    {
        // Makes the content's visit add lines to the two open methods. Without it, the visit would
        // write whole accessors into the middle of them.
        ScopedValue elements(mWritingArrayElements, true);
        // If the property is declared with an alias of the array, `mPropertyType` is that alias
        // while `type` is the array behind it. The two then differ, and `NewElementLine` looks the
        // content type up by its name.
        ScopedValue aliased(mAliasedArray, s.mPropertyType != type);
        content->Visit(this);
    }
    s.mWriter.Open(s.mAccessors[1].get());
    s.mWriter.WriteMethodEnd();
    s.mWriter.Open(s.mAccessors[2].get());
    // Has to follow the lines of the content's visit, which declare and fill the `lValue` stored
    // here. The getter needs no such line, as its visit lines end with a return.
    s.mWriter.WriteMethodCode(Texts({"lArrayValue->SetContentValue(pIndex, lValue);"}));
    s.mWriter.WriteMethodEnd();
    return true;
}

// Serves four cases, tested in this order: an element of an array, a property of a class, an
// alias, and the declaration of the wrapper class itself. Only the last opens a class, and only if
// `CanDeclare` allows it.
bool IValueTypesCPPWriter::VisitTemplate(Template* type)
{
    Impl& s = *mImpl;
    const std::string cppType(FullQuorAssetsTypeNameToNamespacedCPPType(type).View());
    if (s.mClassMembers)
    {
        // A record is handed out as a new wrapper around the instance found in the value, together
        // with the manager. In the setters the instance of `pValue` itself is passed on, so no new
        // element is made from the content type.
        if (mWritingArrayElements)
            WriteElementCode(
                s,
                Texts({HeaderFormat("return %1%(dynamic_cast<QUOR_ASSETS_NS::IInstance *>(lValue), mMan);",
                                    cppType)}),
                Texts({"QUOR_ASSETS_NS::IValue *lValue = pValue.GetInstance();"}));
        else
            WritePropertyAccessors(
                type, cppType,
                Texts({AttributeLine(s.mProperty),
                       HeaderFormat(
                           "return %1%(dynamic_cast<QUOR_ASSETS_NS::IInstance *>(lAttr->GetValue()), mMan);",
                           cppType)}),
                HeaderFormat("%1% pValue", cppType),
                Texts({AttributeLine(s.mProperty), "lAttr->SetValue(pValue.GetInstance());"}));
        return true;
    }
    if (s.mWritingAlias)
        return WriteTypedef(type, false);
    if (!CanDeclare(type, false))
        return true;

    Vector<String> bases;
    GetTemplateParents(type, bases);
    OpenWrapper(type, bases);
    // Without bases the class must hold the instance and the manager itself. With one base it
    // inherits them, and with several it holds its own besides those of the bases.
    if (bases.GetCount() == 0)
        WriteWrapperRoot(type);
    else
    {
        const std::string className = DeclaredName(s.mManager, type);
        const Vector<String> one = Texts({"QUOR_ASSETS_NS::TemplateManager* pMan"});
        const Vector<String> two =
            Texts({"QUOR_ASSETS_NS::IInstance * pInstance", "QUOR_ASSETS_NS::TemplateManager* pMan"});
        const std::string description = Description(type);
        const std::string lookup = TemplateLookup(s.mManager, type);
        if (bases.GetCount() == 1)
        {
            // The lookup names this record and not the base, so the value made has the properties
            // of the derived record, while the base's constructor stores it.
            const std::string first(bases[0].View());
            s.mWriter.WriteMethod(className.c_str(), description.c_str(), "", one, Vector<String>(),
                                  (first + "(" + lookup + "->NewValue(),pMan)").c_str(), false);
            s.mWriter.WriteMethod(className.c_str(), description.c_str(), "", two, Vector<String>(),
                                  (first + "(pInstance,pMan)").c_str(), false);
        }
        else
        {
            // Every base wraps the same value. The bases' own members are ambiguous where two of them
            // derive from one template, so the wrapper holds the value and the registry itself, as a
            // wrapper without bases does.
            std::string all;
            // Gives, for bases A and B, the initialiser list `A(pInstance,pMan),
            // B(pInstance,pMan)`.
            for (const String& base : bases)
                all += (all.empty() ? "" : ", ") + std::string(base.View()) + "(pInstance,pMan)";
            // Delegates to the constructor with two parameters, so `NewValue` runs once and every
            // base gets that same instance. Initialising the bases one by one from the lookup
            // would give each a value of its own.
            s.mWriter.WriteMethod(className.c_str(), description.c_str(), "", one, Vector<String>(),
                                  (className + "(" + lookup + "->NewValue(),pMan)").c_str(), false);
            s.mWriter.WriteMethod(className.c_str(), description.c_str(), "", two,
                                  Texts({"mInstance = pInstance;", "mMan = pMan;"}), all.c_str(), false);
            s.mWriter.WriteMethod(" GetInstance", description.c_str(), "QUOR_ASSETS_NS::IInstance *",
                                  Vector<String>(), Texts({"return mInstance;"}), nullptr, false);
            s.mWriter.Open(&s.mMembers);
            s.mWriter.WriteMember("mInstance", "QUOR_ASSETS_NS::IInstance *");
            s.mWriter.WriteMember("mMan", "QUOR_ASSETS_NS::TemplateManager*");
        }
    }
    // A property reached through two parents is listed twice, but gets its accessors once. An override
    // that gives the member another type gets accessors of that type, which hide those of the parent;
    // under several bases every property gets its own, which hide those that two bases would both offer.
    const auto visit = [&](Property* property) {
        // The accessors take both their method names and the attribute they ask for from
        // `mProperty`, so it must be set before the visit.
        s.mProperty = property->GetName();
        if (auto* override = dynamic_cast<PropertyOverride*>(property);
            override && (s.Layout().ChangesType(override) || bases.GetCount() > 1))
            VisitAttributeProperty(override);
        else
            property->Visit(this);
    };
    // With one base at most only the properties whose visits write something are visited, as the layout
    // keeps them: the others would visit this class's own operations, which write nothing, while a
    // subclass may do more with them.
    if (bases.GetCount() <= 1 && typeid(*this) == typeid(IValueTypesCPPWriter))
    {
        AccessorTree::ForEach(s.Layout().WrapperEntries(type),
                              [&](const AccessorTree::Node& entry) { visit(entry.mValue); });
        CloseWrapper();
        return true;
    }
    Vector<Property*> properties;
    type->GetInheritedProperties(properties);
    std::unordered_set<std::string_view> written;
    // The first property of a name in the list is the one written; later ones of that name are
    // passed over, even if their types differ.
    for (Property* property : properties)
        if (written.insert(property->GetName()).second)
            visit(property);
    CloseWrapper();
    return true;
}

bool IValueTypesCPPWriter::VisitRelation(Relation* type)
{
    Impl& s = *mImpl;
    // As a member, an element or an alias a relation is treated like any record. Only its own
    // declaration differs: it has no bases and gets accessors for its two ends.
    if (s.mClassMembers || mWritingArrayElements || s.mWritingAlias)
        return VisitTemplate(type);
    OpenWrapper(type, Vector<String>());
    WriteWrapperRoot(type);
    const std::string description = Description(type);
    const Vector<String> none;
    // `end` fills both the method name and the call, as in `GetTarget`, so each word in the list
    // must match a pair of `IRelationValue` methods. An end that is not set comes back as the path
    // built from the empty text.
    s.mWriter.Open(s.mAccessors[1].get());
    for (const char* end : {"Target", "Source"})
        s.mWriter.WriteMethod(
            (std::string(" Get") + end).c_str(), description.c_str(), "QUOR_ASSETS_NS::PropertyPath", none,
            Texts({"QUOR_ASSETS_NS::PropertyPath path(\"\");",
                   "QUOR_ASSETS_NS::IRelationValue* lRelation = dynamic_cast<QUOR_ASSETS_NS::IRelationValue "
                   "*>(mInstance);",
                   HeaderFormat("QUOR_ASSETS_NS::IReferenceValue* lValue = lRelation->Get%1%();", end),
                   "if(lValue) {", "\tpath = QUOR_ASSETS_NS::PropertyPath(lValue->GetName());", "}",
                   "return path;"}),
            nullptr, false);
    // The generated setter resolves the path first, because the type of the new reference comes
    // from the value found. If nothing is found, it returns false and leaves the end as it was.
    s.mWriter.Open(s.mAccessors[2].get());
    for (const char* end : {"Target", "Source"})
        s.mWriter.WriteMethod(
            (std::string(" Set") + end).c_str(), description.c_str(), "bool",
            Texts({"QUOR_ASSETS_NS::PropertyPath const& pPath"}),
            Texts({"QUOR_ASSETS_NS::IRelationValue* lRelation = dynamic_cast<QUOR_ASSETS_NS::IRelationValue "
                   "*>(mInstance);",
                   "QUOR_ASSETS_NS::IValue* lReferedValue = mMan->GetAssetManager()->ResolveValue(pPath);",
                   "if(lReferedValue) {",
                   "\tQUOR_ASSETS_NS::IReferenceValue *lRef = new "
                   "QUOR_ASSETS_NS::ReferenceValue(mMan->GetRefenceTypeof(lReferedValue->GetType()));",
                   "\tlRef->SetName(pPath.GetPath().Data());",
                   HeaderFormat("\tlRelation->Set%1%(lRef);", end), "\treturn true;", "}", "return false;"}),
            nullptr, false);
    // The loop ends at the first null property. Each property is visited directly, without the
    // handling of overrides and repeated names that `VisitTemplate` has.
    for (std::size_t i = 0; Property* property = type->GetPropertyAt(i, false); ++i)
    {
        s.mProperty = property->GetName();
        property->Visit(this);
    }
    CloseWrapper();
    return true;
}

// Writes a complete getter and setter, in contrast to `WriteElementCode`. Names of methods with a
// return type are passed with a leading blank, while those of constructors, whose type is empty,
// have none; a new method should keep to that.
void IValueTypesCPPWriter::WritePropertyAccessors(const Type* type, const std::string& cppType,
                                                  const Vector<String>& getter, const std::string& parameter,
                                                  const Vector<String>& setter)
{
    Impl& s = *mImpl;
    const std::string name(GetMemberNameForMethod(String(std::string_view(s.mProperty))).View());
    const std::string description = Description(type);
    s.mWriter.Open(s.mAccessors[1].get());
    s.mWriter.WriteMethod((" Get" + name).c_str(), description.c_str(), cppType.c_str(), Vector<String>(),
                          getter, nullptr, false);
    s.mWriter.Open(s.mAccessors[2].get());
    s.mWriter.WriteMethod((" Set" + name).c_str(), description.c_str(), "void", Texts({parameter}), setter,
                          nullptr, false);
}

// Writes the head of the class straight to the output, but leaves the writer on the first section,
// so the constructors written next stand before the counts.
void IValueTypesCPPWriter::OpenWrapper(Template* type, const Vector<String>& bases)
{
    Impl& s = *mImpl;
    s.mWriter.Open(s.mOut);
    s.mWriter.NewLine();
    s.mWriter.OpenClass(DeclaredName(s.mManager, type).c_str(), Description(type).c_str(), bases, "class");
    // The sections are reused for each wrapper. Text left in them would appear again in the next
    // class.
    for (std::stringstream* section : {&s.mConstants, &s.mMembers})
        section->str("");
    for (const auto& section : s.mAccessors)
        section->str("");
    s.mWriter.Open(s.mAccessors[0].get());
}

// Expects the writer to be on the section for constructors, as `OpenWrapper` leaves it, and leaves
// it on the members. Accessors written afterwards therefore have to open their own section.
void IValueTypesCPPWriter::WriteWrapperRoot(Template* type)
{
    Impl& s = *mImpl;
    const std::string className = DeclaredName(s.mManager, type);
    const std::string description = Description(type);
    s.mWriter.WriteMethod(
        className.c_str(), description.c_str(), "", Texts({"QUOR_ASSETS_NS::TemplateManager* pMan"}),
        Texts({"QUOR_ASSETS_NS::Template* lTempl = " + TemplateLookup(s.mManager, type) + ";",
               "mInstance = lTempl->NewValue();", "mMan = pMan;"}),
        nullptr, false);
    s.mWriter.WriteMethod(
        className.c_str(), description.c_str(), "",
        Texts({"QUOR_ASSETS_NS::IInstance * pInstance", "QUOR_ASSETS_NS::TemplateManager* pMan"}),
        Texts({"mInstance = pInstance;", "mMan = pMan;"}), nullptr, false);
    s.mWriter.WriteMethod(" GetInstance", description.c_str(), "QUOR_ASSETS_NS::IInstance *",
                          Vector<String>(), Texts({"return mInstance;"}), nullptr, false);
    s.mWriter.Open(&s.mMembers);
    s.mWriter.WriteMember("mInstance", "QUOR_ASSETS_NS::IInstance *");
    s.mWriter.WriteMember("mMan", "QUOR_ASSETS_NS::TemplateManager*");
}

void IValueTypesCPPWriter::CloseWrapper()
{
    Impl& s = *mImpl;
    s.mWriter.Open(s.mOut);
    s.mWriter.Write(&s.mConstants);
    s.mWriter.NewLine();
    for (const auto& section : s.mAccessors)
    {
        s.mWriter.Write(section.get());
        s.mWriter.NewLine();
    }
    // Wrappers of derived records use `mInstance` and `mMan` in their own accessors, so these
    // members must be open to subclasses. They come after all the methods, so that the label does
    // not cover those.
    s.mWriter.WriteLine("protected:");
    s.mWriter.Write(&s.mMembers);
    s.mWriter.CloseClass();
    s.mWriter.NewLine();
}

// Empty, like the overrides below, because the visits of this class write the accessors
// themselves. For arrays that is `VisitArrayType`.
void IValueTypesCPPWriter::WriteArrayTypeGetAccessor(const char*, const char*, Vector<String>&,
                                                     Vector<String>&, bool)
{
}

void IValueTypesCPPWriter::WriteArrayTypeElementGetAccessor(const char*, const char*, Vector<String>&,
                                                            Vector<String>&, bool)
{
}

// Wrappers offer no accessors for reference members, neither to read nor to write, and the same
// holds for strings.
void IValueTypesCPPWriter::WriteReferenceTypeGetAccessor(const char*, const char*, Vector<String>&,
                                                         Vector<String>&, bool)
{
}

void IValueTypesCPPWriter::WriteReferenceTypeSetAccessor(const char*, const char*, Vector<String>&,
                                                         Vector<String>&)
{
}

void IValueTypesCPPWriter::WriteStringTypeGetAccessor(const char*, const char*, Vector<String>&,
                                                      Vector<String>&, bool)
{
}

} // namespace QuorAssets2009
