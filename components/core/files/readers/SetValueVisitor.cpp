#include "files/readers/DeferredValue.h"
#include "files/readers/RelationEnds.h"
#include "files/readers/ValueText.h"
#include "foundation/Containers.h"
#include "foundation/ExactClass.h"
#include "model/types/TypeChain.h"
#include "model/values/HeldValues.h"
#include "model/values/ValueSize.h"
#include "xml/ParserImpl.h"

#include <QuorAssets/files/readers/AttributeInstanceXMLContextParser.h>
#include <QuorAssets/files/readers/SetValueVisitor.h>
#include <QuorAssets/files/readers/ValueXMLContextParser.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/model/values/ScalarValues.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLParser.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace QuorAssets2009
{

namespace
{

/// The library's own class of the values of a scalar interface; void for other interfaces.
template <class Interface>
struct OwnClass
{
    using Type = void;
};
template <class T>
struct OwnClass<INumericValue<T>>
{
    using Type = NumericValue<T>;
};
template <>
struct OwnClass<IBoolValue>
{
    using Type = BoolValue;
};
template <>
struct OwnClass<IStringValue>
{
    using Type = StringValue;
};
template <>
struct OwnClass<IInstance>
{
    using Type = Instance;
};

/// `value` as `Interface`, or null. A value of the library's own class is recognised by its exact type,
/// which costs far less than the search of the class hierarchy that `dynamic_cast` makes.
template <class Interface>
Interface* As(IValue* value)
{
    using Own = typename OwnClass<Interface>::Type;
    if constexpr (!std::is_void_v<Own>)
        if (value && IsExactly<Own>(*value))
            return static_cast<Own*>(value);
    return dynamic_cast<Interface*>(value);
}

} // namespace

struct SetValueVisitor::Impl
{
    Impl(PackageXMLContextParser* reader, TemplateManager* manager, std::string_view attributeName,
         bool optional)
        : mManager(manager), mReader(reader), mAttributeName(attributeName), mOptional(optional),
          mBudget(DefaultBudget())
    {
    }

    /// The budget of the load that runs, or the value's own.
    ValueBudget* DefaultBudget()
    {
        ValueBudget* load = LoadBudgetOf(mManager);
        return load ? load : &mOwnBudget;
    }

    XMLParser* Parser() const { return mReader ? mReader->GetParser() : nullptr; }

    void Report(const Message& message, MessageArguments arguments = {}) const
    {
        if (const XMLParser* parser = Parser())
            QuorAssets2009::Report(*parser, message, arguments);
    }

    /// The text of the named attribute of the current element; empty when it is absent. It lives as
    /// long as the element.
    const char* Text(const char* name) const
    {
        const XMLParser* parser = Parser();
        const char* text = parser ? parser->FindAttribute(name) : nullptr;
        return text ? text : "";
    }

    /// The value to fill, as the interface of its kind: the one an enclosing alias made, or a new value
    /// of `type`. Null when the type makes no such value, or when it would be too large to build; then
    /// the element's content is skipped. Only arrays and records can be too large.
    template <class Interface>
    Interface* Obtain(const Type& type)
    {
        constexpr bool kMayBeLarge =
            std::is_same_v<Interface, IArrayValue> || std::is_base_of_v<IInstance, Interface>;
        if (!mPreset)
        {
            if (!MakeValue(type, kMayBeLarge))
                return nullptr;
            mPreset = true; // The same value serves the second phase.
        }
        return As<Interface>(mResult);
    }

    /// Makes the result a new value of `type`, which is null for a type that makes none, unless it would
    /// pass the budget: then false, after the message. A scalar counts one, which its slot has counted
    /// already.
    bool MakeValue(const Type& type, bool mayBeLarge = true)
    {
        mMadeFor = &type;
        const std::size_t count = mayBeLarge ? CountElements(type) : 1;
        const std::size_t counted = !mSlot ? 0 : mayBeLarge ? CountElements(*mSlot) : 1;
        const std::size_t added = count > counted ? count - counted : 0;
        if (count > kMaxValueElements || added > mBudget->mLimit - std::min(mBudget->mUsed, mBudget->mLimit))
        {
            Report(Messages::kValueTooLarge, {ViewOf(type.GetFullName())});
            if (XMLParser* parser = Parser())
                parser->SkipCurrentElementContent();
            return false;
        }
        mBudget->mUsed += added;
        mResult = mFillIn ? RenewHeldValue(*mFillIn, type) : nullptr;
        mFillIn = nullptr;
        if (!mResult)
            mResult = type.NewValue();
        return true;
    }

    /// The text of a bool or a number; nothing when it is empty, after the message that a required value
    /// is missing.
    std::optional<std::string_view> ScalarText() const
    {
        if (const std::string_view text = Text(mAttributeName.c_str()); !text.empty())
            return text;
        if (!mOptional)
            Report(Messages::kNoValue);
        return std::nullopt;
    }

    /// Strings and references keep their text as it is; without text they stay empty, with no message.
    template <class Interface>
    void ReadText(const Type& type, void (Interface::*set)(const char*))
    {
        if (auto* value = Obtain<Interface>(type))
            if (const char* text = Text(mAttributeName.c_str()); *text)
                (value->*set)(text);
    }

    template <class T>
    requires kIsNumericElement<T>
    void ReadNumber(NumericType<T>& type)
    {
        auto* value = Obtain<INumericValue<T>>(type);
        if (!value)
            return;
        if (const std::optional<std::string_view> text = ScalarText())
        {
            if (const std::optional<T> number = ReadNumberText<T>(*text))
                value->SetValue(*number);
            else
                Report(Messages::kCannotConvert, {*text, kConversionTypeName<T>});
        }
    }

    /// Sets one end of `relation` to a reference to the value that the attribute `end` names. An end of a
    /// named asset in an asset file waits for the end of the load, since it may name an asset that comes
    /// later; any other end is resolved now.
    void ReadRelationEnd(IRelationValue& relation, const char* end, bool source)
    {
        const XMLParser* parser = Parser();
        const char* text = parser ? parser->FindAttribute(end) : nullptr;
        if (!text)
            return; // An end that the element does not give stays unset.
        if (const RelationEndDeferral deferral = DeferralOf(*mReader); deferral.mEnds)
        {
            deferral.mEnds->push_back({deferral.mAsset->GetName(), deferral.mAsset, &relation, source, text,
                                       parser->GetSourceName(), parser->GetLineCount()});
            return;
        }
        AssetManager* assets = mManager ? mManager->GetAssetManager() : nullptr;
        const IValue* target = assets ? assets->ResolveValue(PropertyPath(text)) : nullptr;
        if (!target)
        {
            Report(Messages::kUnknownRelationEnd, {text});
            return;
        }
        SetRelationEnd(relation, source, NewReferenceTo(mManager, *target, text));
    }

    /// A value of a placeholder's type cannot be built yet: a stand-in keeps the element's text, and in
    /// the element form (the text in "value") the elements inside it, until the file's placeholders are
    /// resolved.
    bool Defer(const Type& placeholder)
    {
        XMLParser* parser = Parser();
        if (!mChildReader)
        {
            std::unique_ptr<IValue> made(mPreset ? mResult : nullptr);
            auto standIn =
                std::make_unique<DeferredValue>(mPreset && mMadeFor ? mMadeFor : &placeholder, mAttributeName,
                                                mOptional, mManager ? DeferredValuesOf(*mManager) : nullptr);
            if (parser)
                standIn->CaptureElement(*parser, "");
            if (dynamic_cast<const ValueXMLContextParser*>(mReader))
                standIn->SetArrayElement();
            DeferredValue& deferred = *standIn;
            mResult = standIn.release();
            mPreset = true;
            if (!parser || mAttributeName != kValueAttribute.View())
                return false;
            mChildReader = NewTagRecorder(mReader, deferred);
            RegisterChild(ValueXMLContextParser::sTagName);
            RegisterChild(AttributeInstanceXMLContextParser::sTagName);
            return true;
        }
        auto& deferred = static_cast<DeferredValue&>(*mResult);
        deferred.GetTags().push_back({false, "", {}, parser ? parser->GetLineCount() : 0});
        if (mReader)
            mReader->UnRegister(ValueXMLContextParser::sTagName);
        UnregisterChild(AttributeInstanceXMLContextParser::sTagName);
        return true;
    }

    /// Whether the value of `type` waits in a stand-in until its file's values are settled: in its second
    /// phase, when the first made one; in the first, when its records would lack members that a template
    /// named ahead is still to give them, in a template file whose end settles it.
    bool MustWait(const Type& type) const
    {
        if (mChildReader)
        {
            // Mostly a record of the library's own class, which costs far less to tell than a search of
            // the class hierarchy.
            if (!mResult || IsExactly<Instance>(*mResult))
                return false;
            return IsExactly<DeferredValue>(*mResult) ||
                   dynamic_cast<const DeferredValue*>(mResult) != nullptr;
        }
        return Unfinished(type);
    }

    /// Whether records of `type` would lack members that a template named ahead is still to give them,
    /// in a template file whose end settles the values that wait for it.
    bool Unfinished(const Type& type) const
    {
        return mManager && *UndefinedAheadOf(*mManager) != 0 && ReadsTemplateFile(*mManager, Parser()) &&
               HoldsUnfinished(&type);
    }

    /// A stand-in for an element of a fixed array that no element gives: built, as the array made it, of
    /// no text once the file's values are settled.
    DeferredValue* NewUngivenElement(const Type& content) const
    {
        auto* standIn = new DeferredValue(&content, std::string(kValueAttribute.View()), true,
                                          DeferredValuesOf(*mManager));
        const int line = Parser() ? Parser()->GetLineCount() : 0;
        standIn->GetTags().push_back({true, "", {}, line});
        standIn->GetTags().push_back({false, "", {}, line});
        return standIn;
    }

    /// The first phase of a record: the reader of its members joins the reader.
    bool BeginRecord(Template& type)
    {
        auto* instance = Obtain<IInstance>(type);
        if (!instance)
            return false;
        std::unique_ptr<AttributeInstanceXMLContextParser> members = std::move(mSpareMembers);
        if (members)
            members->Restart(instance);
        else
            members = std::make_unique<AttributeInstanceXMLContextParser>(mManager, mReader, instance);
        members->ShareBudget(mBudget);
        mChildReader = std::move(members);
        RegisterChild(AttributeInstanceXMLContextParser::sTagName);
        return true;
    }

    void RegisterChild(const char* tag)
    {
        mChildReader->SetKeepRegistered(true);
        if (mReader)
            mReader->Register(tag, mChildReader.get());
    }

    void UnregisterChild(const char* tag)
    {
        if (mReader)
            mReader->UnRegister(tag);
        mChildReader.reset();
    }

    /// The second phase of a record: the reader of its members leaves the reader, and waits for the
    /// next record.
    void EndRecord()
    {
        if (mReader)
            mReader->UnRegister(AttributeInstanceXMLContextParser::sTagName);
        if (const XMLContextParser* child = mChildReader.get();
            child && typeid(*child) == typeid(AttributeInstanceXMLContextParser))
            mSpareMembers.reset(static_cast<AttributeInstanceXMLContextParser*>(mChildReader.release()));
        mChildReader.reset();
    }

    TemplateManager* mManager;
    IValue* mResult = nullptr;
    PackageXMLContextParser* mReader;
    /// Between the two phases of an array or a record.
    std::unique_ptr<XMLContextParser> mChildReader;
    /// The reader of the last record's members, kept for the next record, so that a file of many
    /// records makes one such reader rather than one per record.
    std::unique_ptr<AttributeInstanceXMLContextParser> mSpareMembers;
    std::string mAttributeName;
    bool mOptional;
    /// The result is made: by an enclosing alias, or by the first phase.
    bool mPreset = false;
    /// The type the result was made for.
    const Type* mMadeFor = nullptr;
    ValueBudget mOwnBudget;
    ValueBudget* mBudget;
    const Type* mSlot = nullptr;
    /// The slot in whose storage a scalar result is made, until a result is made.
    AttributeInstance* mFillIn = nullptr;
};

SetValueVisitor::SetValueVisitor(PackageXMLContextParser* reader, TemplateManager* manager,
                                 const String& attributeName, bool optional)
    : mImpl(std::make_unique<Impl>(reader, manager, attributeName.View(), optional))
{
}

SetValueVisitor::SetValueVisitor(const SetValueVisitor& other)
    : ITypeVisitor(other), mImpl(std::make_unique<Impl>(other.mImpl->mReader, other.mImpl->mManager,
                                                        other.mImpl->mAttributeName, other.mImpl->mOptional))
{
    mImpl->mResult = other.mImpl->mResult;
    mImpl->mPreset = other.mImpl->mPreset;
}

SetValueVisitor& SetValueVisitor::operator=(const SetValueVisitor& other)
{
    if (this != &other)
    {
        SetValueVisitor copy(other);
        std::swap(mImpl, copy.mImpl);
    }
    return *this;
}

SetValueVisitor::SetValueVisitor(SetValueVisitor&& other) noexcept = default;

void SetValueVisitor::Share(ValueBudget* budget, const Type* slot)
{
    mImpl->mBudget = budget ? budget : mImpl->DefaultBudget();
    mImpl->mSlot = slot;
}

void SetValueVisitor::Restart()
{
    Impl& impl = *mImpl;
    impl.mResult = nullptr;
    impl.mChildReader.reset();
    impl.mPreset = false;
    impl.mMadeFor = nullptr;
    impl.mOwnBudget = {};
    impl.mBudget = impl.DefaultBudget();
    impl.mSlot = nullptr;
    impl.mFillIn = nullptr;
}

void SetValueVisitor::FillIn(AttributeInstance* slot)
{
    mImpl->mFillIn = slot;
}

SetValueVisitor::~SetValueVisitor() = default;

IValue* SetValueVisitor::GetResult()
{
    return mImpl ? mImpl->mResult : nullptr;
}

bool SetValueVisitor::VisitAttributeProperty(AttributeProperty* property)
{
    Type* type = property ? property->GetType() : nullptr;
    return type ? type->Visit(this) : false;
}

bool SetValueVisitor::VisitEnumeration(Enumeration* type)
{
    // An enumeration of the library's own class passes the value on to its base; a chain of them is
    // passed at once, down to the first base of another kind, which the chain keeps.
    if (IsExactly<Enumeration>(*type))
    {
        const EnumerationChainEnd end = EndOfEnumerationChain(*type);
        type = end.mLast;
    }
    Type* base = type->GetBaseType();
    // A base that is still a placeholder (an alias that the file around it defines further down): the
    // value waits as one of the enumeration, which its slot holds, and is built of the base once known.
    if (base && !mImpl->mPreset && !mImpl->mChildReader && dynamic_cast<UnknownType*>(base))
    {
        mImpl->mMadeFor = type;
        mImpl->mPreset = true;
        return mImpl->Defer(*base);
    }
    return base ? base->Visit(this) : false;
}

bool SetValueVisitor::VisitTemplate(Template* type)
{
    // A plain template, as most are, is neither a placeholder nor one named ahead; its exact type costs
    // far less to check than a search of the class hierarchy.
    const bool plain = typeid(*type) == typeid(Template);
    if (auto* placeholder = plain ? nullptr : dynamic_cast<UnknownType*>(type))
        return mImpl->Defer(*placeholder);
    // A template that the file, or one around it, is still to define has no members yet, nor has one
    // below such a template: its value waits as well, unless nothing settles it later.
    if (mImpl->MustWait(*type))
        return mImpl->Defer(*type);
    if (!mImpl->mChildReader)
        return mImpl->BeginRecord(*type);
    mImpl->EndRecord();
    return true;
}

bool SetValueVisitor::VisitAlias(Alias* type)
{
    Type* base = type->GetBaseType();
    if (!base)
        return false;
    // The outermost alias makes the value, so that its type is the alias; the aliases and the kind below
    // it fill that one value, in both phases. An alias of a type that makes no value visits its base all
    // the same, which then answers for the element.
    if (!mImpl->mPreset)
    {
        if (!mImpl->MakeValue(*type))
            return false;
        mImpl->mPreset = true;
    }
    return base->Visit(this);
}

bool SetValueVisitor::VisitFunction(Function* type)
{
    return VisitTemplate(type);
}

bool SetValueVisitor::VisitReferenceType(ReferenceType* type)
{
    mImpl->ReadText(*type, &IReferenceValue::SetName);
    return false;
}

bool SetValueVisitor::VisitRelation(Relation* type)
{
    // A relation below a template that the file, or one around it, is still to define lacks members, as
    // such a record does: its value waits as well.
    if (mImpl->MustWait(*type))
        return mImpl->Defer(*type);
    if (mImpl->mChildReader)
    {
        mImpl->UnregisterChild(AttributeInstanceXMLContextParser::sTagName);
        return true;
    }
    auto* value = mImpl->Obtain<IRelationValue>(*type);
    if (!value)
        return false;
    mImpl->ReadRelationEnd(*value, "source", true);
    mImpl->ReadRelationEnd(*value, "target", false);
    // An element that holds the relation also holds its members, as "attribute" elements like those of a
    // record; inline text has room for the ends only.
    if (mImpl->mAttributeName != kValueAttribute.View())
        return false;
    return mImpl->BeginRecord(*type);
}

bool SetValueVisitor::VisitType(Type*)
{
    return true;
}

bool SetValueVisitor::VisitArrayType(ArrayType* type)
{
    if (!mImpl->mChildReader)
    {
        if (!mImpl->Obtain<IArrayValue>(*type))
            return false;
        auto elements =
            std::make_unique<ValueXMLContextParser>(mImpl->mManager, mImpl->mReader, type->GetDimension());
        elements->ShareBudget(mImpl->mBudget, type->GetDimension() != 0 ? type->GetContentType() : nullptr);
        elements->SetContentType(type->GetContentType());
        mImpl->mChildReader = std::move(elements);
        mImpl->RegisterChild(ValueXMLContextParser::sTagName);
        return true;
    }
    auto& elements = static_cast<ValueXMLContextParser&>(*mImpl->mChildReader);
    auto* array = dynamic_cast<IArrayValue*>(mImpl->mResult);
    const Vector<IValue*> values = elements.TakeValues();
    // The element reader takes no more than a fixed array holds.
    const bool fixed = type->GetDimension() != 0;
    for (std::size_t index = 0; index < values.GetCount(); ++index)
        if (array && (!fixed || index < array->GetDimension()))
            array->SetContentValue(index, values[index]);
        else
            delete values[index];
    // The elements that none gives are records that the array made: of a template still to be completed,
    // they wait as given ones do, or they would lack what it is still to gain.
    if (const Type* content = type->GetContentType();
        fixed && array && content && values.GetCount() < array->GetDimension() && mImpl->Unfinished(*content))
        for (std::size_t index = values.GetCount(); index < array->GetDimension(); ++index)
            array->SetContentValue(index, mImpl->NewUngivenElement(*content));
    mImpl->UnregisterChild(ValueXMLContextParser::sTagName);
    return true;
}

bool SetValueVisitor::VisitStringType(StringType* type)
{
    mImpl->ReadText(*type, &IStringValue::SetValue);
    return false;
}

bool SetValueVisitor::VisitBoolType(BoolType* type)
{
    auto* value = mImpl->Obtain<IBoolValue>(*type);
    if (!value)
        return false;
    if (const std::optional<std::string_view> text = mImpl->ScalarText())
    {
        if (const std::optional<bool> flag = ReadBoolText(*text))
            value->SetValue(*flag);
        else
            mImpl->Report(Messages::kCannotConvertToBool, {*text});
    }
    return false;
}

#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool SetValueVisitor::VisitNumericType(NumericType<T>* type)                                             \
    {                                                                                                        \
        mImpl->ReadNumber(*type);                                                                            \
        return false;                                                                                        \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

} // namespace QuorAssets2009
