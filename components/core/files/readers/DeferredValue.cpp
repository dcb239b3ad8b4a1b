#include "files/readers/DeferredValue.h"

#include "files/readers/ForwardTemplate.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/PropertyValueSlots.h"
#include "files/readers/ValueText.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/files/readers/AttributeInstanceXMLContextParser.h>
#include <QuorAssets/files/readers/SetValueVisitor.h>
#include <QuorAssets/files/readers/ValueXMLContextParser.h>
#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace QuorAssets2009
{

namespace
{

/// The attributes that the readers of values look at, besides the one that holds an element's text.
constexpr const char* kValueElementAttributes[] = {"type", "value", "property", "source", "target"};

void CaptureAttribute(const XMLParser& parser, const char* name, CapturedTag& tag)
{
    const auto known = std::find_if(tag.mAttributes.begin(), tag.mAttributes.end(),
                                    [name](const auto& attribute) { return attribute.first == name; });
    if (known != tag.mAttributes.end())
        return;
    if (const char* text = parser.FindAttribute(name))
        tag.mAttributes.emplace_back(name, text);
}

CapturedTag CaptureTag(const XMLParser& parser, const char* name, bool begin)
{
    CapturedTag tag{begin, name, {}, parser.GetLineCount()};
    if (begin)
        for (const char* attribute : kValueElementAttributes)
            CaptureAttribute(parser, attribute, tag);
    return tag;
}

/// Records the tags of one child element of a deferred value's element, nested ones included.
class TagRecorder : public PackageXMLContextParser
{
public:
    TagRecorder(PackageXMLContextParser* reader, DeferredValue& value)
        : PackageXMLContextParser(new Impl(reader ? reader->GetTemplateManager() : nullptr), "", reader),
          mValue(value)
    {
    }

    bool OnBeginElement(const char* tag) override
    {
        ++mDepth;
        mValue.GetTags().push_back(CaptureTag(*GetParser(), tag, true));
        return true;
    }

    bool OnEndElement(const char* tag) override
    {
        mValue.GetTags().push_back(CaptureTag(*GetParser(), tag, false));
        return --mDepth > 0 || XMLContextParser::OnEndElement(tag);
    }

private:
    DeferredValue& mValue;
    int mDepth = 0;
};

/// The type below every alias and enumeration.
const Type* Underlying(const Type* type)
{
    for (int depth = 0; depth < 1024; ++depth)
    {
        const auto* alias = dynamic_cast<const Alias*>(type);
        if (!alias)
            break;
        type = alias->GetBaseType();
    }
    return type;
}

/// The type that a stand-in's own type stands for now that the file is read: the one its placeholder's
/// name, as written, resolves to. A name that the whole file has not defined is reported at the value's
/// element, as it would be with no definition to wait for.
Type* OwnTypeOf(TemplateManager& manager, const PackageXMLContextParser& root, const DeferredValue& standIn,
                bool report)
{
    const auto* placeholder = dynamic_cast<const UnknownType*>(standIn.GetType());
    if (!placeholder)
        return const_cast<Type*>(standIn.GetType()); // the registry's, which made the stand-in's slot
    const char* name = WrittenNameOf(*placeholder);
    Type* type = ResolveOwnTypeLater(manager, root, name);
    if (const XMLParser* parser = root.GetParser(); report && !type && parser && !standIn.GetTags().empty())
        Report(parser->GetErrorListener(), parser->GetSourceName(), standIn.GetTags().front().mLine,
               Messages::kTypeNotResolved, {ViewOf(name)});
    return type;
}

/// Puts a value in the place of a stand-in, which it deletes, and gives what the place holds then; with
/// `report`, says what is wrong with the value.
using Put = std::function<IValue*(IValue* value, bool report)>;

/// Where a stand-in is, what type the value there has, and how to put a value in its place.
struct Slot
{
    DeferredValue* mStandIn;
    Type* mType;
    Put mPut;
    bool mPlaced = false;
    /// What the place holds once the value is put there.
    IValue* mBuilt = nullptr;
};

/// Finds the stand-ins in `value` and below it, each once.
class StandInFinder
{
public:
    void Find(IValue* value, Type* type, Put put)
    {
        if (!value)
            return;
        if (auto* standIn = dynamic_cast<DeferredValue*>(value))
        {
            if (mSeen.insert(standIn).second)
                mSlots.push_back({standIn, type, std::move(put), false});
            return;
        }
        if (auto* record = dynamic_cast<IInstance*>(value))
            for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
            {
                IAttributeInstance* member = record->GetAttributeInstanceAt(index);
                AttributeProperty* property = member->GetProperty();
                Find(member->GetValue(), property ? property->GetType() : nullptr,
                     [member](IValue* built, bool) {
                         member->SetValue(built);
                         return built;
                     });
            }
        else if (auto* array = dynamic_cast<IArrayValue*>(value))
        {
            const auto* arrayType = dynamic_cast<const ArrayType*>(Underlying(array->GetType()));
            Type* content = arrayType ? arrayType->GetContentType() : nullptr;
            for (std::size_t index = 0; index < array->GetDimension(); ++index)
                Find(array->GetContentValue(index), content, [array, index](IValue* built, bool) {
                    array->SetContentValue(index, built);
                    return built;
                });
        }
    }

    /// A finder that does not `report` finds what a later one will, and says nothing.
    StandInFinder(TemplateManager& manager, const PackageXMLContextParser& root, bool report)
        : mManager(manager), mRoot(root), mReport(report)
    {
    }

    void FindInProperty(AttributeProperty& property)
    {
        for (const ValueSlot& slot : kValueSlots)
        {
            AttributeProperty* owner = &property;
            const auto set = slot.mSet;
            IValue* value = (property.*slot.mGet)();
            const auto* standIn = dynamic_cast<const DeferredValue*>(value);
            if (!standIn || !standIn->HasOwnType() || standIn->GetTags().empty())
            {
                Find(value, property.GetType(), [owner, set](IValue* built, bool) {
                    (owner->*set)(built);
                    return built;
                });
                continue;
            }
            // Built with its own type, the value is checked against the property's as its element's end
            // would have checked it.
            const XMLParser* parser = mRoot.GetParser();
            const Message* mismatch = &slot.mMismatch;
            const int line = standIn->GetTags().back().mLine;
            Find(value, OwnTypeOf(mManager, mRoot, *standIn, mReport && IsFirst(*standIn)),
                 [owner, set, parser, mismatch, line](IValue* built, bool report) {
                     const Type* expected = owner->GetType();
                     if (built && !(expected && expected->IsA(built->GetType())))
                     {
                         if (report)
                             Report(parser->GetErrorListener(), parser->GetSourceName(), line, *mismatch);
                         delete built;
                         built = nullptr;
                     }
                     (owner->*set)(built);
                     return built;
                 });
        }
    }

    /// The type of an item's value is the enumeration's base, unless the item names a type of its own,
    /// which its stand-in's placeholder stands for.
    void FindInItem(IAsset& item, Type* base)
    {
        const auto* standIn = dynamic_cast<const DeferredValue*>(item.GetValue());
        const bool own =
            standIn && standIn->HasOwnType() && dynamic_cast<const UnknownType*>(standIn->GetType());
        Find(item.GetValue(), own ? OwnTypeOf(mManager, mRoot, *standIn, mReport && IsFirst(*standIn)) : base,
             [&item](IValue* built, bool) {
                 const std::unique_ptr<IValue> standIn(item.GetValue());
                 item.SetValue(built);
                 return built;
             });
    }

    /// In the order of the file.
    std::vector<Slot> TakeSlots()
    {
        std::stable_sort(mSlots.begin(), mSlots.end(), [](const Slot& a, const Slot& b) {
            return a.mStandIn->GetTags().front().mLine < b.mStandIn->GetTags().front().mLine;
        });
        return std::move(mSlots);
    }

private:
    /// Whether `standIn` is the first met of those that stand for its element.
    bool IsFirst(const DeferredValue& standIn) { return mOrigins.insert(standIn.GetOrigin()).second; }

    TemplateManager& mManager;
    const PackageXMLContextParser& mRoot;
    bool mReport;
    std::unordered_set<const void*> mOrigins;
    std::vector<Slot> mSlots;
    std::unordered_set<const DeferredValue*> mSeen;
};

void AppendEscaped(std::string& text, std::string_view value)
{
    for (const char c : value)
        switch (c)
        {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        case '\'':
            text += "&apos;";
            break;
        case '"':
            text += "&quot;";
            break;
        default:
            text += c;
        }
}

/// A document that holds the elements of the stand-ins, one "deferred" element each, every tag on the
/// line where the file had it.
std::string ReplayDocument(const std::vector<Slot>& slots)
{
    std::string text = "<?xml version='1.0'?><replay>";
    int line = 1;
    for (const Slot& slot : slots)
    {
        const std::vector<CapturedTag>& tags = slot.mStandIn->GetTags();
        for (std::size_t index = 0; index < tags.size(); ++index)
        {
            const CapturedTag& tag = tags[index];
            for (; line < tag.mLine; ++line)
                text += '\n';
            const bool outer = index == 0 || index + 1 == tags.size();
            text += tag.mBegin ? "<" : "</";
            text += outer ? "deferred" : tag.mName;
            for (const auto& [name, value] : tag.mAttributes)
            {
                text += ' ' + name + "='";
                AppendEscaped(text, value);
                text += '\'';
            }
            text += tags.size() == 1 ? "/>" : ">";
        }
    }
    return text + "</replay>";
}

/// Reads the replayed document: each "deferred" element builds the value of one slot with the slot's
/// type, as the element's reader would have with the type known.
class ReplayReader : public PackageXMLContextParser
{
public:
    ReplayReader(TemplateManager* manager, std::vector<Slot>& slots)
        : PackageXMLContextParser(new Impl(manager), "replay", static_cast<XMLParser*>(nullptr)),
          mSlots(slots)
    {
    }

    bool OnBeginElement(const char* tag) override
    {
        if (ViewOf(tag) == "replay")
            return true;
        if (ViewOf(tag) != "deferred" || Select(tag) || mNext == mSlots.size())
            return XMLContextParser::OnBeginElement(tag);
        Slot& slot = mSlots[mNext++];
        mCurrent = &slot;
        SetValueVisitor visitor(this, GetTemplateManager(), slot.mStandIn->GetAttributeName().c_str(),
                                slot.mStandIn->IsOptional());
        if (!slot.mType || !slot.mType->Visit(&visitor))
            Place(visitor.GetResult());
        else if (slot.mStandIn->GetAttributeName() == kValueAttribute.View())
            mVisitor = std::make_unique<SetValueVisitor>(std::move(visitor));
        else
        {
            // Inline text makes no array or record: as with the type known, nothing is kept.
            const std::unique_ptr<IValue> dropped(visitor.GetResult());
            for (const String* part :
                 {&ValueXMLContextParser::sTagName, &AttributeInstanceXMLContextParser::sTagName})
                if (Select(*part))
                    UnRegister(*part);
            Place(nullptr);
        }
        return true;
    }

    bool OnEndElement(const char* tag) override
    {
        if (ViewOf(tag) != "deferred" || Select(tag))
            return XMLContextParser::OnEndElement(tag);
        if (mCurrent && mVisitor)
        {
            mCurrent->mType->Visit(mVisitor.get());
            if (!mVisitor->GetResult() && mCurrent->mStandIn->IsArrayElement())
                Report(Messages::kElementWithoutValue);
            Place(mVisitor->GetResult());
        }
        mVisitor.reset();
        mCurrent = nullptr;
        return true;
    }

private:
    void Place(IValue* value)
    {
        mCurrent->mBuilt = mCurrent->mPut(value, true);
        mCurrent->mPlaced = true;
        mCurrent = nullptr;
    }

    std::vector<Slot>& mSlots;
    std::size_t mNext = 0;
    Slot* mCurrent = nullptr;
    std::unique_ptr<SetValueVisitor> mVisitor;
};

} // namespace

DeferredValue::DeferredValue(const Type* type, std::string attributeName, bool optional,
                             std::shared_ptr<std::size_t> count)
    : mType(type), mAttributeName(std::move(attributeName)), mOptional(optional), mCount(std::move(count))
{
    if (mCount)
        ++*mCount;
}

DeferredValue::DeferredValue(const DeferredValue& other)
    : IValue(other), mType(other.mType), mAttributeName(other.mAttributeName), mOptional(other.mOptional),
      mOwnType(other.mOwnType), mArrayElement(other.mArrayElement), mTags(other.mTags), mCount(other.mCount)
{
    if (mCount)
        ++*mCount;
}

DeferredValue::~DeferredValue()
{
    if (mCount)
        --*mCount;
}

const std::shared_ptr<std::size_t>& DeferredValuesOf(TemplateManager& manager)
{
    return TemplateManagerAccess::Of(manager).mDeferredValues;
}

const std::shared_ptr<std::size_t>& UndefinedAheadOf(TemplateManager& manager)
{
    return TemplateManagerAccess::Of(manager).mUndefinedAhead;
}

DeferredValue* DeferredValue::Clone() const
{
    return new DeferredValue(*this);
}

const IValue* DeferredValue::Resolve(const PropertyPath& path) const
{
    return path.GetElementCount() == 0 ? this : nullptr;
}

IValue* DeferredValue::Resolve(const PropertyPath& path)
{
    return path.GetElementCount() == 0 ? this : nullptr;
}

const Type* DeferredValue::GetType() const
{
    return mType;
}

std::size_t DeferredValue::GetSize() const
{
    return 0;
}

int DeferredValue::Compare(const IValue* other) const
{
    if (!dynamic_cast<const DeferredValue*>(other))
        throw BadTypeException();
    return 0;
}

bool DeferredValue::Visit(IValueConstVisitor* visitor) const
{
    return visitor ? visitor->VisitValue(this) : false;
}

bool DeferredValue::Visit(IValueVisitor* visitor)
{
    return visitor ? visitor->VisitValue(this) : false;
}

void DeferredValue::CaptureElement(const XMLParser& parser, const char* elementName)
{
    CapturedTag tag = CaptureTag(parser, elementName, true);
    CaptureAttribute(parser, mAttributeName.c_str(), tag);
    mTags->push_back(std::move(tag));
}

const char* WrittenNameOf(const UnknownType& placeholder)
{
    const char* full = placeholder.GetFullName();
    return full && *full ? full : placeholder.GetName();
}

Type* ResolveOwnTypeLater(TemplateManager& manager, const PackageXMLContextParser& root, const char* name)
{
    Type* type = manager.ResolveLoadedType(name, root.GetUsingPackages());
    const Type* defined = type;
    for (int depth = 0; defined && depth < 1024; ++depth)
        if (const auto* array = dynamic_cast<const ArrayType*>(defined))
            defined = array->GetContentType();
        else if (const auto* reference = dynamic_cast<const ReferenceType*>(defined))
            defined = reference->GetReferencedType();
        else
            break;
    const XMLParser* parser = root.GetParser();
    if (!defined || !parser ||
        !EqualIgnoringCase(ViewOf(defined->GetFileName()), ViewOf(parser->GetSourceName())))
        return nullptr;
    return type;
}

UnknownType* AddValuePlaceholder(PackageXMLContextParser& reader, const char* name)
{
    // A reader on its own reads no file whose placeholders are settled; an array too large to hold values
    // is no type that the file could define.
    if (!reader.GetParent() || HasOversizedDimension(ViewOf(name)))
        return nullptr;
    UnknownType* placeholder = reader.AddUnknownType(name);
    placeholder->SetTemplateManager(reader.GetTemplateManager());
    return placeholder;
}

Type* ResolveValueElementType(PackageXMLContextParser& reader, const char* name, Vector<String>* usings,
                              bool loadedOnly)
{
    TemplateManager* manager = reader.GetTemplateManager();
    if (!manager)
        return nullptr;
    if (Type* type =
            loadedOnly ? manager->ResolveLoadedType(name, usings) : manager->ResolveType(name, usings))
    {
        NoteFoundWithoutUsing(*manager, reader, type, usings);
        return type;
    }
    return AddValuePlaceholder(reader, name);
}

std::unique_ptr<XMLContextParser> NewTagRecorder(PackageXMLContextParser* reader, DeferredValue& value)
{
    return std::make_unique<TagRecorder>(reader, value);
}

namespace
{

/// The stand-ins in the types of `root`'s file, in the order of the file.
std::vector<Slot> FindStandIns(TemplateManager& manager, const PackageXMLContextParser& root, bool report)
{
    Vector<Type*> types;
    manager.GetTypesByFileName(root.GetParser()->GetSourceName(), &types, false);
    StandInFinder finder(manager, root, report);
    for (Type* type : types)
        if (auto* record = dynamic_cast<Template*>(type))
        {
            // Every property listed, also one that a newer definition of the same name hides from the
            // by-name count.
            for (std::size_t index = 0; Property* listed = record->GetPropertyAt(index, false); ++index)
                if (auto* property = dynamic_cast<AttributeProperty*>(listed))
                    finder.FindInProperty(*property);
        }
        else if (auto* enumeration = dynamic_cast<Enumeration*>(type))
            for (std::size_t index = 0; index < enumeration->GetItemCount(); ++index)
            {
                IAsset& item = *enumeration->GetItemAt(index);
                finder.FindInItem(item, enumeration->GetBaseType());
            }
    return finder.TakeSlots();
}

} // namespace

bool IsUndefinedAhead(const Type* type)
{
    // The class is final, so its exact type says it at less cost than a search of the class hierarchy.
    const auto* ahead = type && typeid(*type) == typeid(ForwardTemplate)
                            ? static_cast<const ForwardTemplate*>(type)
                            : nullptr;
    return ahead && !ahead->IsDefined();
}

bool IsUnfinished(const Template& type)
{
    // Views of a long line of templates ask about the same ancestors again and again: the answers are
    // kept until the model changes (defining a template named ahead counts as a change).
    std::unordered_map<const Template*, bool> answers;
    std::unordered_map<const Template*, bool>* known = &answers;
    if (TemplateManager* manager = type.GetTemplateManager())
    {
        TemplateManagerAccess::Data& registry = TemplateManagerAccess::Of(*manager);
        if (*registry.mUndefinedAhead == 0)
            return false;
        if (registry.mUnfinishedChange != registry.mChanges->Current())
        {
            registry.mUnfinished.clear();
            registry.mUnfinishedChange = registry.mChanges->Current();
        }
        known = &registry.mUnfinished;
    }
    if (const auto found = known->find(&type); found != known->end())
        return found->second;

    // Depth first through the parents; a template's answer is settled once its parents' are.
    struct Step
    {
        const Template* mType;
        std::size_t mNextParent;
    };
    // A later version of a template named ahead, which another file asked for, is as empty as it is.
    TemplateManager* manager = type.GetTemplateManager();
    const auto undefined = [manager](const Template& record) {
        return IsUndefinedAhead(&record) ||
               (record.GetVersion() != 1 && manager &&
                IsUndefinedAhead(manager->GetTemplateVersion(record.GetFullName(), 1)));
    };
    std::vector<Step> path{{&type, 0}};
    (*known)[&type] = undefined(type);
    while (!path.empty())
    {
        Step& step = path.back();
        bool& answer = (*known)[step.mType];
        if (answer || step.mNextParent == step.mType->GetParentCount())
        {
            const bool unfinished = answer;
            path.pop_back();
            if (unfinished && !path.empty())
                (*known)[path.back().mType] = true;
            continue;
        }
        const Template* parent = step.mType->GetParentAt(step.mNextParent++);
        if (!parent)
            continue;
        if (const auto found = known->find(parent); found != known->end())
        {
            answer = found->second;
            continue;
        }
        (*known)[parent] = undefined(*parent);
        path.push_back({parent, 0});
    }
    return (*known)[&type];
}

bool HoldsUnfinished(const Type* type)
{
    for (int depth = 0; type && depth < 1024; ++depth)
    {
        type = Underlying(type);
        if (const auto* array = dynamic_cast<const ArrayType*>(type))
            type = array->GetContentType();
        else if (const auto* record = dynamic_cast<const Template*>(type))
            return !dynamic_cast<const UnknownType*>(record) && IsUnfinished(*record);
        else
            return false;
    }
    return false;
}

bool ValuesMustWait(TemplateManager& manager, const PackageXMLContextParser& root, bool namesWait)
{
    if (!root.GetParser() || *DeferredValuesOf(manager) == 0)
        return false;
    const std::vector<Slot> slots = FindStandIns(manager, root, false);
    return (namesWait && !slots.empty()) || std::any_of(slots.begin(), slots.end(), [](const Slot& slot) {
               return HoldsUnfinished(slot.mType);
           });
}

void SettleDeferredValues(TemplateManager& manager, const PackageXMLContextParser& root)
{
    const XMLParser* parser = root.GetParser();
    if (!parser || *DeferredValuesOf(manager) == 0)
        return;
    std::vector<Slot> slots = FindStandIns(manager, root, true);
    if (slots.empty())
        return;
    // A slot whose type is still a placeholder has nothing to build.
    std::erase_if(slots, [](Slot& slot) {
        if (slot.mType && !dynamic_cast<const UnknownType*>(Underlying(slot.mType)))
            return false;
        slot.mPut(nullptr, false);
        return true;
    });
    // The copies of a stand-in, which copied templates hold, get copies of what its element builds: the
    // element is read once, and says what it has to say once.
    std::vector<Slot> copies;
    std::unordered_map<const void*, std::size_t> firsts;
    std::vector<std::size_t> copyOf;
    for (std::size_t index = 0; index < slots.size(); ++index)
        if (!firsts.try_emplace(slots[index].mStandIn->GetOrigin(), index - copies.size()).second)
        {
            copyOf.push_back(firsts.at(slots[index].mStandIn->GetOrigin()));
            copies.push_back(std::move(slots[index]));
        }
        else if (copies.size() > 0)
            slots[index - copies.size()] = std::move(slots[index]);
    slots.resize(slots.size() - copies.size());
    if (slots.empty())
        return;
    ReplayReader reader(&manager, slots);
    reader.Activate();
    XMLParser& replay = *reader.GetParser();
    replay.SetErrorListener(parser->GetErrorListener());
    replay.Parse(parser->GetSourceName(), ReplayDocument(slots).c_str());
    // A slot that the replay did not fill keeps no stand-in.
    for (Slot& slot : slots)
        if (!slot.mPlaced)
            slot.mPut(nullptr, false);
    for (std::size_t index = 0; index < copies.size(); ++index)
    {
        const IValue* built = slots[copyOf[index]].mBuilt;
        // Each copy counts against what the load may build.
        if (built && !ChargeCopy(manager, *built))
        {
            const Type* type = built->GetType();
            Report(parser->GetErrorListener(), parser->GetSourceName(),
                   copies[index].mStandIn->GetTags().front().mLine, Messages::kValueTooLarge,
                   {ViewOf(type ? type->GetFullName() : nullptr)});
            built = nullptr;
        }
        copies[index].mPut(built ? built->Clone() : nullptr, false);
    }
}

} // namespace QuorAssets2009
