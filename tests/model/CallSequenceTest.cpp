// Random sequences of public calls on one registry. Whatever the order, the ownership rules of the model
// must hold: nothing is freed twice or read after it went, nothing leaks (the sanitizers judge that), and
// every list, record, file, header and image stays whole. A failing sequence prints its seed; set
// QUOR_ASSETS_SEED to run that one alone. The wider sequences add the rest of the operations that hand
// over ownership or take an index (levels of detail, annotations and their items, values, assets,
// renames, substitutions); they have a test of their own so that the first one's seeds stay as they are.
// The third test adds loads of files that break off anywhere, read into the model in the middle of it all.

#include "support/FileTree.h"
#include "support/Seeds.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/Group.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace QuorAssets2009;

namespace
{

/// Reads `value` through as a walk does, filling each empty slot, and fails when that goes deeper than
/// any value of these models can: one that holds itself has no end. A value may be wide, so the reading
/// gives up, with no failure, after a few million values.
bool EndsWhenRead(const IValue& value)
{
    constexpr std::size_t kLevels = 20000;
    std::vector<std::pair<const IValue*, std::size_t>> open{{&value, 0}};
    for (std::size_t read = 0; !open.empty() && read < 4000000; ++read)
    {
        const auto [next, level] = open.back();
        open.pop_back();
        if (level > kLevels)
        {
            const Type* type = value.GetType();
            ADD_FAILURE() << "a value of " << (type ? type->GetKey() : "no type") << " has no end";
            return false;
        }
        const auto push = [&open, level = level](const IValue* inside) {
            if (inside)
                open.emplace_back(inside, level + 1);
        };
        if (const auto* array = dynamic_cast<const IArrayValue*>(next))
            for (std::size_t i = 0; i < array->GetDimension(); ++i)
                push(array->GetContentValue(i));
        else if (const auto* record = dynamic_cast<const IInstance*>(next))
        {
            for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
                if (const IAttributeInstance* slot = record->GetAttributeInstanceAt(i))
                    push(slot->GetValue());
            if (const auto* function = dynamic_cast<const IFunctionValue*>(record))
            {
                push(function->GetInput());
                push(function->GetOutput());
            }
        }
    }
    return true;
}

class CallSequence
{
public:
    CallSequence(std::uint32_t seed, const Testing::FileTree& files, bool wider = false, bool broken = false)
        : mRandom(seed), mFiles(files), mWider(wider), mBroken(broken)
    {
        // What the files say about themselves is not what this test looks at.
        mMessages.SetVerbose(false);
        mRegistry.SetErrorManager(&mMessages);
    }

    void Run(int steps)
    {
        for (int step = 0; step < steps && !testing::Test::HasFatalFailure(); ++step)
            Step();
        Walk(mRegistry);
        const TemplateManager copy(mRegistry);
        Walk(const_cast<TemplateManager&>(copy));
        for (const std::string& file : mFileNames)
        {
            mRegistry.SaveTemplateFile(file.c_str(), nullptr);
            std::ostringstream plain, based, wrappers;
            TypesCPPWriter(&mRegistry).Write(file.c_str(), &plain, "");
            BasePointerTypesCPPWriter(&mRegistry).Write(file.c_str(), &based, "");
            IValueTypesCPPWriter(&mRegistry).Write(file.c_str(), &wrappers, "");
        }
        for (std::size_t i = 0; i < mRegistry.GetTemplateCount(); ++i)
            if (const std::unique_ptr<IValue> value(mRegistry.GetTemplateAt(i)->NewValue());
                value && EndsWhenRead(*value))
                WriteAndReadImage(*value);
        for (const std::unique_ptr<IValue>& value : mValues)
            if (EndsWhenRead(*value))
                WriteAndReadImage(*value);
    }

private:
    std::size_t Pick(std::size_t count)
    {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(mRandom);
    }

    std::string NewName(const char* prefix) { return prefix + std::to_string(mNames++); }

    const char* AnyFile() { return mFileNames[Pick(mFileNames.size())].c_str(); }

    /// Any registered template, or null when the root is the only one.
    Template* AnyTemplate()
    {
        const std::size_t count = mRegistry.GetTemplateCount();
        Template* found = mRegistry.GetTemplateAt(Pick(count + 1));
        return found == mRegistry.GetRoot() ? nullptr : found;
    }

    /// Any type: a registered one, or now and then a custom type that no registry holds, which its users
    /// share and the last of them frees.
    Type* AnyType()
    {
        switch (Pick(4))
        {
        case 3:
            return new CustomType(NewName("U").c_str(), 1 << Pick(4));
        case 0:
            return mRegistry.GetTypeAt(Pick(mRegistry.GetTypeCount()));
        case 1:
            if (Template* type = AnyTemplate())
                return type;
            [[fallthrough]];
        default:
            if (!mCustoms.empty())
                if (Type* custom = mRegistry.GetType(mCustoms[Pick(mCustoms.size())].c_str()))
                    return custom;
            return mRegistry.GetType("INT32");
        }
    }

    /// Any registered type, never a new one.
    Type* AnyRegisteredType()
    {
        switch (Pick(3))
        {
        case 0:
            if (Template* type = AnyTemplate())
                return type;
            [[fallthrough]];
        case 1:
            if (mRegistry.GetEnumerationCount() != 0)
                return mRegistry.GetEnumerationAt(Pick(mRegistry.GetEnumerationCount()));
            [[fallthrough]];
        default:
            return mRegistry.GetTypeAt(Pick(mRegistry.GetTypeCount()));
        }
    }

    /// Any property that `type` lists, or null.
    static Property* AnyPropertyOf(const Template* type, std::size_t pick)
    {
        return type && type->GetPropertyCount() != 0
                   ? type->GetPropertyAt(pick % type->GetPropertyCount(), pick % 2 == 0)
                   : nullptr;
    }

    /// A group of `view`'s tree: the view itself, or one of the groups below it.
    Group* AnyGroupOf(Group* view)
    {
        Group* group = view;
        while (group->GetViewItemCount() != 0 && Pick(2))
        {
            auto* below = dynamic_cast<Group*>(group->GetViewItemAt(Pick(group->GetViewItemCount())));
            if (!below)
                break;
            group = below;
        }
        return group;
    }

    /// Writes `value` as an image and reads the image back into a new value of the same type; a value that
    /// does not fit its layout may refuse to be written.
    static void WriteAndReadImage(const IValue& value)
    {
        ValueBinaryWriter writer;
        try
        {
            writer.Write(&value, 0);
        }
        catch (const BinaryWriterException&)
        {
            return;
        }
        if (const Type* type = value.GetType())
            if (const std::unique_ptr<IValue> read(type->NewValue()); read)
                static_cast<void>(ValueBinaryReader().Read(read.get(), writer.GetBinaryStream(), nullptr));
    }

    void Step()
    {
        const std::size_t choice = Pick(mWider ? 21 + kWiderSteps + (mBroken ? 1 : 0) : 21);
        if (choice >= 21)
        {
            WiderStep(choice - 21);
            return;
        }
        switch (choice)
        {
        case 0:
        case 1: {
            std::unique_ptr<Template> type;
            if (Pick(4) == 0)
            {
                auto function = std::make_unique<Function>(NewName("F").c_str());
                function->SetInputType(AnyType());
                function->SetOutputType(AnyType());
                type = std::move(function);
            }
            else
                type = std::make_unique<Template>(NewName("T").c_str(), 1);
            type->SetFileName(AnyFile());
            if (mRegistry.AddTemplate(type.get()))
                type.release();
            break;
        }
        case 2: {
            // A custom type that the registry holds, linked to by properties later.
            auto type = std::make_unique<CustomType>(NewName("C").c_str(), 1 << Pick(4));
            type->SetFileName(AnyFile());
            if (mRegistry.AddType(type.get()))
                mCustoms.emplace_back(type.release()->GetKey());
            break;
        }
        case 3:
        case 4: {
            Template* type = AnyTemplate();
            if (!type)
                break;
            if (type->GetPropertyCount() != 0 && Pick(4) == 0)
            {
                // One that the template lists already is refused, and stays the template's.
                Property* listed = type->GetPropertyAt(Pick(type->GetPropertyCount()), true);
                EXPECT_FALSE(type->AddProperty(listed, -1));
                break;
            }
            auto property = std::make_unique<AttributeProperty>(NewName("p").c_str(), type->GetVersion());
            property->SetType(AnyType());
            if (type->AddProperty(property.get(), -1))
                property.release();
            break;
        }
        case 5: {
            // Through the registry, so that later versions list it too.
            Template* type = AnyTemplate();
            if (!type)
                break;
            auto property = std::make_unique<AttributeProperty>(NewName("q").c_str(), 1);
            property->SetType(AnyType());
            // The version comes back also when it refused the property, which then stays the caller's.
            if (Template* version = mRegistry.AddTemplateProperty(type->GetName(), property.get());
                version && version->GetProperty(property->GetName(), false) == property.get())
                property.release();
            break;
        }
        case 6: {
            // Removed properties are the caller's: deleted at once or much later.
            Template* type = AnyTemplate();
            if (!type || type->GetPropertyCount() == 0)
                break;
            Property* property = type->GetPropertyAt(Pick(type->GetPropertyCount()), true);
            ASSERT_NE(property, nullptr) << "a listed property is null";
            bool removed = false;
            if (Pick(2))
                removed = type->RemoveProperty(property);
            else
            {
                // The registry's operation gives the property's version back also when it removed
                // nothing: the property is the caller's when that version listed it.
                const auto lists = [property](const Template* version) {
                    return version && version->GetProperty(property->GetName(), false) == property;
                };
                const Template* own = mRegistry.GetTemplateVersion(type->GetName(), property->GetVersion());
                removed =
                    lists(own) && mRegistry.RemoveTemplateProperty(type->GetName(), property) && !lists(own);
            }
            // Taken back from one version, it may still be listed, and taken back, by a later one.
            const auto held = [property](const auto& mine) { return mine.get() == property; };
            if (removed && std::none_of(mRemoved.begin(), mRemoved.end(), held))
                mRemoved.emplace_back(property);
            if (Pick(2))
                mRemoved.clear();
            break;
        }
        case 7:
            if (Template* type = AnyTemplate())
                if (mRegistry.RemoveTemplate(type))
                    delete type;
            break;
        case 8:
            if (Template* type = AnyTemplate())
                mRegistry.CreateTemplateVersion(type->GetName(), type->GetLatestVersion() + 1);
            break;
        case 9:
            if (Template* type = AnyTemplate())
            {
                auto view = std::make_unique<View>(NewName("v").c_str(), type);
                if (mRegistry.AddView(view.get()))
                {
                    View* registered = view.release();
                    // What the registry holds no group may take as well.
                    View outer("outer", type);
                    outer.AddViewItemAt(registered, -1);
                    EXPECT_EQ(outer.GetViewItemCount(), 0u);
                }
            }
            break;
        case 10:
            if (Template* type = AnyTemplate(); type && Pick(2))
                type->AddParent(AnyTemplate());
            break;
        case 11: {
            // An enumeration and its copies: the items stay their creator's, the clones a copy holds stay
            // the copy's unless a removal is given the clone itself.
            std::vector<std::unique_ptr<Asset>> items;
            Enumeration source(NewName("E").c_str(), mRegistry.GetType("INT32"), 4);
            for (std::size_t i = 0, count = 1 + Pick(3); i < count; ++i)
            {
                items.push_back(std::make_unique<Asset>(NewName("e").c_str()));
                source.AddItem(items.back().get());
            }
            Enumeration copy(source);
            if (Pick(2))
                copy = source;
            for (const std::unique_ptr<Asset>& item : items)
                if (Pick(2))
                    copy.RemoveItem(item.get());
                else if (IAsset* clone = copy.GetItem(item->GetName()); clone && copy.RemoveItem(clone))
                    delete clone;
            EXPECT_EQ(source.GetItemCount(), items.size());
            break;
        }
        case 12: {
            // A parser's listener saved, replaced and given back in any order; every parse reports.
            ErrorManager mine;
            mine.SetVerbose(false);
            XMLParser parser(Pick(2) ? &mMessages : nullptr);
            IErrorListener* const first = parser.GetErrorListener();
            for (std::size_t i = 0, count = 1 + Pick(4); i < count; ++i)
            {
                switch (Pick(4))
                {
                case 0:
                    parser.SetErrorListener(&mine);
                    break;
                case 1:
                    parser.SetErrorListener(first);
                    break;
                case 2:
                    parser.SetErrorListener(parser.GetErrorListener());
                    break;
                default:
                    parser.SetErrorListener(nullptr);
                    break;
                }
                parser.Parse(AnyFile(), Pick(2) ? "<?xml version='1.0'?><a></b>" : nullptr);
            }
            break;
        }
        case 13: {
            // Types built on others: registered in a file, or the caller's and gone again at once.
            Type* below = AnyType();
            std::unique_ptr<Type> type;
            const std::string name = NewName("D");
            switch (Pick(4))
            {
            case 0:
                type = std::make_unique<Alias>(name.c_str(), below, 1);
                break;
            case 1:
                type = std::make_unique<Enumeration>(name.c_str(), below, 1);
                break;
            case 2:
                type = std::make_unique<ArrayType>((name + "[2]").c_str(), below, Pick(3));
                break;
            default:
                type = std::make_unique<ReferenceType>((name + "*").c_str(), below);
                break;
            }
            type->SetFileName(AnyFile());
            static_cast<void>(type->GetValueSize());
            if (Pick(3) != 0 && mRegistry.AddType(type.get()))
                static_cast<void>(type.release());
            break;
        }
        case 14: {
            // A registered type that is no template, taken back by its caller, who deletes it.
            const std::size_t count = mRegistry.GetTypeCount();
            Type* type = mRegistry.GetTypeAt(Pick(count));
            if (type && mRegistry.GetType("INT32") != type && type->GetFileName()[0] != '\0')
            {
                const std::string key = type->GetKey();
                const bool enumeration = dynamic_cast<Enumeration*>(type) != nullptr;
                if (enumeration ? mRegistry.RemoveEnumeration(static_cast<Enumeration*>(type))
                                : mRegistry.RemoveType(type))
                    delete type;
                std::erase(mCustoms, key);
            }
            break;
        }
        case 15: {
            // Copies of registered templates, a retyped property and a parent taken away.
            Template* type = AnyTemplate();
            if (!type)
                break;
            switch (Pick(3))
            {
            case 0: {
                const std::unique_ptr<Template> copy(type->Clone());
                static_cast<void>(copy->GetValueSize());
                static_cast<void>(copy->IsBinaryCompatible(type));
                break;
            }
            case 1:
                if (type->GetPropertyCount() != 0)
                    if (auto* property = dynamic_cast<AttributeProperty*>(
                            type->GetPropertyAt(Pick(type->GetPropertyCount()), true)))
                        property->SetType(AnyType());
                break;
            default:
                if (type->GetParentCount() != 0)
                    type->RemoveParent(type->GetParentAt(Pick(type->GetParentCount())));
                break;
            }
            break;
        }
        case 16: {
            // Views and binding sets that show and bind listed properties, which may go before them.
            Template* type = AnyTemplate();
            if (!type || type->GetPropertyCount() == 0)
                break;
            Property* property = type->GetPropertyAt(Pick(type->GetPropertyCount()), true);
            if (Pick(2))
            {
                auto view = std::make_unique<View>(NewName("w").c_str(), type);
                view->AddViewItemAt(new ViewProperty(property->GetName(), property), -1);
                if (mRegistry.AddView(view.get()))
                    static_cast<void>(view.release());
            }
            else
            {
                auto set = std::make_unique<BindingSet>(NewName("b").c_str(), type);
                auto* binding = new Binding(property);
                binding->SetCondition(".*");
                set->AddBinding(binding);
                if (mRegistry.AddBindingSet(set.get()))
                    static_cast<void>(set.release());
            }
            break;
        }
        case 17: {
            // The registry copied and assigned in the middle of it all.
            TemplateManager copy(mRegistry);
            Walk(copy);
            if (Pick(4) == 0)
            {
                TemplateManager other;
                other = copy;
                Walk(other);
            }
            break;
        }
        case 18: {
            // Items of registered enumerations, held by the asset manager or not, which their creator may
            // delete at any time: after taking them back, or from under the manager.
            if (mRegistry.GetEnumerationCount() == 0 || Pick(3) == 0)
            {
                auto type =
                    std::make_unique<Enumeration>(NewName("N").c_str(), mRegistry.GetType("INT32"), 4);
                type->SetFileName(AnyFile());
                if (mRegistry.AddEnumeration(type.get()))
                    static_cast<void>(type.release());
                break;
            }
            Enumeration* type = mRegistry.GetEnumerationAt(Pick(mRegistry.GetEnumerationCount()));
            AssetManager& assets = *mRegistry.GetAssetManager();
            if (type->GetItemCount() == 0 || Pick(2))
            {
                Asset* item = type->CreateItem(NewName("n").c_str());
                if (!assets.AddAsset(item))
                    mItems.emplace_back(item);
                break;
            }
            auto* item = dynamic_cast<Asset*>(type->GetItemAt(Pick(type->GetItemCount())));
            const auto mine = std::find_if(mItems.begin(), mItems.end(),
                                           [item](const auto& held) { return held.get() == item; });
            if (mine != mItems.end())
                mItems.erase(mine);
            else if (!item || (Pick(2) && !assets.RemoveAsset(item)))
                break;
            delete item;
            break;
        }
        case 19: {
            // Another registry, whose templates this one's take as parents and member types; it goes, and
            // another takes its place, at any time.
            if (!mOther || Pick(4) == 0)
            {
                mOther = std::make_unique<TemplateManager>();
                break;
            }
            Template* far = mOther->CreateTemplate(NewName("O").c_str());
            if (Pick(2))
            {
                auto* member = new AttributeProperty("o", 1);
                member->SetType(mOther->GetType("INT16"));
                far->AddProperty(member, -1);
            }
            Template* type = AnyTemplate();
            if (!type)
                break;
            if (Pick(2))
            {
                type->AddParent(far);
                break;
            }
            auto property = std::make_unique<AttributeProperty>(NewName("o").c_str(), type->GetVersion());
            property->SetType(far);
            if (type->AddProperty(property.get(), -1))
                property.release();
            break;
        }
        default: {
            const char* file = AnyFile();
            mRegistry.SaveTemplateFile(file, nullptr);
            const auto annotations = [this](const Template* type) {
                return std::pair(mRegistry.GetViewCount(type), mRegistry.GetBindingSetCount(type));
            };
            std::vector<std::pair<const Template*, std::pair<std::size_t, std::size_t>>> before;
            for (std::size_t i = 0; i < mRegistry.GetTemplateCount(); ++i)
                before.emplace_back(mRegistry.GetTemplateAt(i), annotations(mRegistry.GetTemplateAt(i)));
            mRegistry.UnloadTemplateFile(file, Pick(2) != 0);
            // Only what the unload removed takes its views and binding sets with it: what stays keeps
            // them all.
            std::unordered_set<const Template*> kept;
            for (std::size_t i = 0; i < mRegistry.GetTemplateCount(); ++i)
                kept.insert(mRegistry.GetTemplateAt(i));
            for (const auto& [type, counts] : before)
            {
                if (kept.count(type))
                {
                    EXPECT_EQ(annotations(type), counts) << type->GetKey() << " lost views or binding sets";
                }
            }
            if (Pick(2))
                mRegistry.LoadTemplateFile(file);
            break;
        }
        }
    }

    static constexpr std::size_t kWiderSteps = 14;

    void WiderStep(std::size_t choice)
    {
        if (choice == kWiderSteps)
        {
            LoadBrokenFile();
            return;
        }
        switch (choice)
        {
        case 0: {
            // Levels of detail: one registry holds each, and a removed one is the caller's to give away.
            if (mRegistry.GetLODCount() != 0 && Pick(2))
            {
                LOD* lod = mRegistry.GetLODAt(Pick(mRegistry.GetLODCount() + 1));
                if (lod && mRegistry.RemoveLOD(lod) && !(mOther && Pick(2) && mOther->AddLOD(lod)))
                    delete lod;
                break;
            }
            auto lod = std::make_unique<LOD>(Pick(4) == 0 ? "l" : NewName("l").c_str());
            if (mRegistry.AddLOD(lod.get()))
            {
                LOD* registered = lod.release();
                EXPECT_FALSE(mRegistry.AddLOD(registered));
                if (mOther)
                {
                    EXPECT_FALSE(mOther->AddLOD(registered)) << "two registries took one level of detail";
                }
            }
            break;
        }
        case 1: {
            // Registered views and binding sets removed, refiled under another template (also one of
            // another registry), or given to another registry.
            Template* type = AnyTemplate();
            if (!type)
                break;
            Template* elsewhere = AnyTemplate();
            if (Pick(3) == 0 && mOther)
                elsewhere = mOther->CreateTemplate(NewName("O").c_str());
            // Views and binding sets alike.
            const auto moveOrGive = [&](auto* annotation, auto remove, auto add) {
                if (!annotation)
                    return;
                if (Pick(2))
                {
                    if (elsewhere)
                        annotation->SetTemplate(elsewhere);
                }
                else if ((mRegistry.*remove)(annotation) && !(mOther && ((*mOther).*add)(annotation)))
                    delete annotation;
            };
            if (Pick(2))
                moveOrGive(mRegistry.GetViewAt(type, Pick(mRegistry.GetViewCount(type) + 1)),
                           &TemplateManager::RemoveView, &TemplateManager::AddView);
            else
                moveOrGive(mRegistry.GetBindingSetAt(type, Pick(mRegistry.GetBindingSetCount(type) + 1)),
                           &TemplateManager::RemoveBindingSet, &TemplateManager::AddBindingSet);
            break;
        }
        case 2: {
            // The tree of a registered view: items added anywhere, taken back, moved, deleted in place,
            // and nodes that have an owner or would hold their group refused.
            Template* type = AnyTemplate();
            View* view = type ? mRegistry.GetViewAt(type, Pick(mRegistry.GetViewCount(type) + 1)) : nullptr;
            if (!view)
            {
                if (type)
                {
                    auto fresh = std::make_unique<View>(NewName("g").c_str(), type);
                    if (mRegistry.AddView(fresh.get()))
                        static_cast<void>(fresh.release());
                }
                break;
            }
            Group* group = AnyGroupOf(view);
            const std::size_t count = group->GetViewItemCount();
            const int index = static_cast<int>(Pick(count + 3)) - 1;
            switch (Pick(5))
            {
            case 0: {
                std::unique_ptr<ViewItem> item;
                if (Pick(2))
                    item = std::make_unique<Group>(NewName("group").c_str());
                else
                    item = std::make_unique<ViewProperty>(NewName("shows").c_str(),
                                                          AnyPropertyOf(type, Pick(8)));
                group->AddViewItemAt(item.get(), index);
                EXPECT_EQ(group->GetViewItemCount(), count + 1);
                static_cast<void>(item.release());
                break;
            }
            case 1: {
                ViewItem* item = index >= 0 ? group->GetViewItemAt(static_cast<std::size_t>(index)) : nullptr;
                group->RemoveViewItemAt(index);
                if (!item)
                {
                    EXPECT_EQ(group->GetViewItemCount(), count);
                    break;
                }
                EXPECT_EQ(group->GetViewItemCount(), count - 1);
                // The caller's again: kept by another group or deleted.
                Group* other = AnyGroupOf(view);
                const std::size_t before = other->GetViewItemCount();
                other->AddViewItemAt(item, -1);
                if (other->GetViewItemCount() == before)
                    delete item;
                break;
            }
            case 2:
                if (index >= 0 && static_cast<std::size_t>(index) < count)
                {
                    delete group->GetViewItemAt(static_cast<std::size_t>(index));
                    EXPECT_EQ(group->GetViewItemCount(), count - 1);
                }
                break;
            case 3:
                // What has an owner, or holds the group, is refused.
                if (count != 0)
                    AnyGroupOf(view)->AddViewItemAt(group->GetViewItemAt(Pick(count)), -1);
                AnyGroupOf(view)->AddViewItemAt(view, 0);
                group->AddViewItemAt(group, -1);
                group->AddViewItemAt(nullptr, 0);
                break;
            default: {
                const std::unique_ptr<View> copy(view->Clone());
                EXPECT_FALSE(mRegistry.AddView(copy.get())) << "two views of one name under one template";
                break;
            }
            }
            break;
        }
        case 3: {
            // The bindings of a registered set.
            Template* type = AnyTemplate();
            BindingSet* set =
                type ? mRegistry.GetBindingSetAt(type, Pick(mRegistry.GetBindingSetCount(type) + 1))
                     : nullptr;
            if (!set)
                break;
            const std::size_t count = set->GetBindingCount();
            const std::size_t index = Pick(count + 2);
            switch (Pick(4))
            {
            case 0: {
                auto binding = std::make_unique<Binding>(AnyPropertyOf(type, Pick(8)));
                binding->SetCondition(Pick(3) == 0 ? "(" : ".*");
                if (set->AddBinding(binding.get()))
                    static_cast<void>(binding.release());
                break;
            }
            case 1: {
                Binding* binding = set->GetBindingAt(index);
                if (set->RemoveBindingAt(index))
                {
                    ASSERT_NE(binding, nullptr);
                    if (!set->AddBinding(binding))
                        delete binding;
                }
                else
                    EXPECT_EQ(binding, nullptr);
                break;
            }
            case 2:
                if (index < count)
                {
                    delete set->GetBindingAt(index);
                    EXPECT_EQ(set->GetBindingCount(), count - 1);
                }
                break;
            default: {
                if (index < count)
                {
                    EXPECT_FALSE(set->AddBinding(set->GetBindingAt(index)));
                }
                Vector<Property*> found;
                static_cast<void>(set->FindProperties(NewName("x").c_str(), found));
                break;
            }
            }
            break;
        }
        case 4: {
            // The default, minimum and maximum values that a property owns.
            auto* property = dynamic_cast<AttributeProperty*>(AnyPropertyOf(AnyTemplate(), Pick(8)));
            if (!property)
                break;
            // Of the property's type, as a reader makes them. (Values of other types can hold one another's
            // properties in a ring, which keeps them all alive.)
            const Type* type = property->GetType();
            IValue* value = Pick(4) == 0 || !type ? nullptr : type->NewValue();
            switch (Pick(4))
            {
            case 0:
                property->SetDefaultValue(value);
                break;
            case 1:
                property->SetMinValue(value);
                break;
            case 2:
                property->SetMaxValue(value);
                break;
            default:
                delete value;
                property->SetDefaultValue(property->GetDefaultValue());
                return;
            }
            // One that would hold a record of a template listing the property stays the caller's.
            if (value && property->GetDefaultValue() != value && property->GetMinValue() != value &&
                property->GetMaxValue() != value)
                delete value;
            break;
        }
        case 5: {
            // Parents given to a version and to every later one, also a template of another registry.
            Template* type = AnyTemplate();
            Template* parent = AnyTemplate();
            if (Pick(3) == 0 && mOther)
                parent = mOther->CreateTemplate(NewName("O").c_str());
            if (type && parent)
                mRegistry.AddTemplateParent(type->GetName(),
                                            1 + static_cast<int>(Pick(type->GetLatestVersion() + 1)), parent);
            break;
        }
        case 6: {
            // Properties declared at any place, also ones handed back before, and overrides.
            Template* type = AnyTemplate();
            if (!type)
                break;
            std::unique_ptr<Property> property;
            if (!mRemoved.empty() && Pick(2))
            {
                property = std::move(mRemoved.back());
                mRemoved.pop_back();
            }
            else if (Pick(3) == 0)
            {
                Vector<Property*> inherited;
                type->GetInheritedProperties(inherited);
                const char* name =
                    inherited.GetCount() != 0 ? inherited[Pick(inherited.GetCount())]->GetName() : "r";
                property = std::make_unique<PropertyOverride>(name, type->GetVersion());
            }
            else
            {
                auto attribute =
                    std::make_unique<AttributeProperty>(NewName("r").c_str(), type->GetVersion());
                attribute->SetType(AnyRegisteredType());
                property = std::move(attribute);
            }
            const int index = static_cast<int>(Pick(type->GetPropertyCount() + 3)) - 1;
            if (type->AddProperty(property.get(), index))
                static_cast<void>(property.release());
            else
                mRemoved.push_back(std::move(property));
            break;
        }
        case 7: {
            // Templates emptied in place, and copies assigned from others.
            Template* type = AnyTemplate();
            if (!type)
                break;
            switch (Pick(3))
            {
            case 0:
                type->DeleteAllProperties();
                break;
            case 1:
                type->clear();
                break;
            default:
                if (Template* other = AnyTemplate())
                {
                    const std::unique_ptr<Template> copy(type->Clone());
                    *copy = *other;
                    static_cast<void>(copy->GetValueSize());
                }
                break;
            }
            break;
        }
        case 8: {
            // Registered types renamed, or moved to another file.
            Type* type = AnyRegisteredType();
            if (type == mRegistry.GetRoot() || type->GetFileName()[0] == '\0')
                break;
            if (Pick(2))
            {
                type->SetName(NewName("R").c_str());
                mRegistry.UpdateContainer(type);
            }
            else
                type->SetFileName(AnyFile());
            break;
        }
        case 9: {
            // Values that the test holds, also beyond their types and the registry, and assets.
            AssetManager& assets = *mRegistry.GetAssetManager();
            switch (Pick(4))
            {
            case 0:
                if (IValue* value = AnyRegisteredType()->NewValue())
                    mValues.emplace_back(value);
                break;
            case 1: {
                IValue* value = mValues.empty() || Pick(2) ? AnyRegisteredType()->NewValue()
                                                           : mValues[Pick(mValues.size())]->Clone();
                auto asset = std::make_unique<Asset>(("set." + NewName("a")).c_str(), value);
                if (assets.AddAsset(asset.get()))
                    static_cast<void>(asset.release());
                break;
            }
            case 2: {
                Vector<String> names;
                assets.GetAssets(names);
                if (names.GetCount() == 0)
                    break;
                IAsset* asset = assets.GetAsset(names[Pick(names.GetCount())].Data());
                ASSERT_NE(asset, nullptr);
                if (Pick(2) && assets.RemoveAsset(asset))
                    delete asset;
                else if (Template* type = AnyTemplate(); type && type->GetPropertyCount() != 0)
                    static_cast<void>(assets.ResolveValue(PropertyPath(
                        (std::string(asset->GetName()) + "." + AnyPropertyOf(type, Pick(8))->GetName())
                            .c_str())));
                break;
            }
            default:
                if (!mValues.empty())
                {
                    const IValue& value = *mValues[Pick(mValues.size())];
                    ASSERT_TRUE(EndsWhenRead(value));
                    static_cast<void>(value.GetSize());
                    const std::unique_ptr<IValue> copy(value.Clone());
                    if (auto* record = dynamic_cast<const IInstance*>(&value))
                        for (std::size_t i = 0; i <= record->GetAttributeInstanceCount(); ++i)
                            if (IAttributeInstance* slot = record->GetAttributeInstanceAt(i))
                                static_cast<void>(copy->Resolve(PropertyPath(slot->GetName())));
                }
                break;
            }
            break;
        }
        case 10: {
            // One type put in the place of another wherever the registry uses it; the old one may go.
            Type* oldType = AnyRegisteredType();
            Type* newType = AnyRegisteredType();
            if (oldType == mRegistry.GetRoot() || oldType == newType)
                break;
            SubstituteTypeVisitor substitute(oldType, newType);
            substitute.Substitute();
            for (std::size_t i = 0; i < substitute.GetRefusalCount(); ++i)
                EXPECT_NE(substitute.GetRefusalAt(i), nullptr);
            if (Pick(2) && oldType->GetFileName()[0] != '\0' && !dynamic_cast<Enumeration*>(oldType))
            {
                auto* type = dynamic_cast<Template*>(oldType);
                if (type ? mRegistry.RemoveTemplate(type) : mRegistry.RemoveType(oldType))
                    delete oldType;
            }
            break;
        }
        case 12: {
            // What a type is built on changed under the values made of it: a property's type, an alias's
            // base, an array's content. A change that would make a type hold itself is refused.
            Type* type = AnyRegisteredType();
            Type* below = AnyRegisteredType();
            if (auto* alias = dynamic_cast<Alias*>(type))
                alias->SetBaseType(below);
            else if (auto* array = dynamic_cast<ArrayType*>(type))
                array->SetContentType(below);
            else if (auto* property = dynamic_cast<AttributeProperty*>(AnyPropertyOf(AnyTemplate(), Pick(8))))
                property->SetType(below);
            break;
        }
        case 13: {
            // A record as a property's default, then changed in place: one of its members given a value of
            // any type, which no setter of the property sees.
            auto* property = dynamic_cast<AttributeProperty*>(AnyPropertyOf(AnyTemplate(), Pick(8)));
            if (!property)
                break;
            auto* record = dynamic_cast<IInstance*>(property->GetDefaultValue());
            if (!record || Pick(3) == 0)
            {
                const Type* type = property->GetType();
                IValue* value = type ? type->NewValue() : nullptr;
                property->SetDefaultValue(value);
                if (value && property->GetDefaultValue() != value)
                    delete value;
                break;
            }
            if (record->GetAttributeInstanceCount() != 0)
                record->GetAttributeInstanceAt(Pick(record->GetAttributeInstanceCount()))
                    ->SetValue(AnyRegisteredType()->NewValue());
            break;
        }
        default: {
            // Copies of registered types of every kind; a template's copy registered under a new name.
            Type* type = AnyRegisteredType();
            std::unique_ptr<Type> copy(type->Clone());
            static_cast<void>(copy->GetValueSize());
            static_cast<void>(copy->IsBinaryCompatible(type));
            delete copy->NewValue();
            if (auto* version = dynamic_cast<Template*>(copy.get()); version && type != mRegistry.GetRoot())
            {
                version->SetName(NewName("K").c_str());
                if (mRegistry.AddTemplate(version))
                    static_cast<void>(copy.release());
            }
            break;
        }
        }
    }

    /// A file that the registry saved, broken off anywhere and read as a file of its own: what it defines
    /// up to the break is taken, refused as defined already, or fills what an unload left recycled. It
    /// stays one of the files that later steps use, or is unloaded again at once.
    void LoadBrokenFile()
    {
        const char* file = AnyFile();
        if (!mRegistry.SaveTemplateFile(file, nullptr))
            return;
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string broken = mFiles.Write(NewName("broken") + ".template",
                                                std::string_view(text).substr(0, Pick(text.size() + 1)));
        mRegistry.LoadTemplateFile(broken.c_str());
        if (Pick(2))
            mRegistry.UnloadTemplateFile(broken.c_str(), Pick(2) != 0);
        else if (mFileNames.size() < 6)
            mFileNames.push_back(broken);
    }

    /// Reads everything there is to read, as a client would.
    static void Walk(TemplateManager& registry)
    {
        EXPECT_EQ(registry.GetTemplateAt(registry.GetTemplateCount()), nullptr);
        EXPECT_EQ(registry.GetTypeAt(registry.GetTypeCount()), nullptr);
        EXPECT_EQ(registry.GetEnumerationAt(registry.GetEnumerationCount()), nullptr);
        EXPECT_EQ(registry.GetLODAt(registry.GetLODCount()), nullptr);
        for (std::size_t i = 0; i < registry.GetLODCount(); ++i)
        {
            LOD* lod = registry.GetLODAt(i);
            ASSERT_NE(lod, nullptr);
            EXPECT_EQ(registry.GetLOD(lod->GetName()), lod);
        }
        EXPECT_EQ(registry.GetSearchPathAt(registry.GetSearchPathCount()), nullptr);
        for (std::size_t i = 0; i < registry.GetEnumerationCount(); ++i)
        {
            const Enumeration* type = registry.GetEnumerationAt(i);
            for (std::size_t item = 0; item < type->GetItemCount(); ++item)
                EXPECT_EQ(type->GetItem(type->GetItemAt(item)->GetName()), type->GetItemAt(item));
        }
        for (std::size_t i = 0; i < registry.GetTemplateCount(); ++i)
        {
            const Template* type = registry.GetTemplateAt(i);
            for (std::size_t p = 0; p < type->GetParentCount(); ++p)
                ASSERT_NE(type->GetParentAt(p), nullptr)
                    << type->GetKey() << " counts a parent it does not have";
            for (std::size_t p = 0; p < type->GetPropertyCount(); ++p)
            {
                const Property* property = type->GetPropertyAt(p, true);
                ASSERT_NE(property, nullptr) << type->GetKey() << " counts a property it does not have";
                EXPECT_EQ(type->GetProperty(property->GetName(), false), property);
            }
            for (std::size_t p = 0; p < type->GetPropertyCount(); ++p)
                ASSERT_NE(type->GetPropertyAt(p, false), nullptr) << type->GetKey() << " lost a declaration";
            EXPECT_EQ(type->GetPropertyAt(type->GetPropertyCount(), true), nullptr);
            for (std::size_t c = 0; c < type->GetChildCount(); ++c)
            {
                const Template* child = type->GetChildAt(static_cast<int>(c));
                ASSERT_NE(child, nullptr) << type->GetKey() << " counts a child it does not have";
                EXPECT_TRUE(child->IsChildOf(type)) << child->GetKey() << " does not know its parent";
            }
            EXPECT_EQ(type->GetChildAt(static_cast<int>(type->GetChildCount())), nullptr);
            Vector<Property*> inherited;
            type->GetInheritedProperties(inherited);
            for (std::size_t p = 0; p < inherited.GetCount(); ++p)
                ASSERT_NE(inherited[p], nullptr) << type->GetKey() << " inherits a property that is gone";
            WalkAnnotations(registry, type);
            static_cast<void>(type->GetAlignment());
            static_cast<void>(type->IsBinaryCompatible(type));
            const std::unique_ptr<IValue> value(type->NewValue());
            if (!value)
                continue;
            ASSERT_TRUE(EndsWhenRead(*value));
            static_cast<void>(value->GetSize());
            for (std::size_t p = 0; p < type->GetPropertyCount(); ++p)
                static_cast<void>(value->Resolve(PropertyPath(type->GetPropertyAt(p, true)->GetName())));
        }
    }

    /// The views and binding sets filed under `type`, with all they hold.
    static void WalkAnnotations(TemplateManager& registry, const Template* type)
    {
        for (std::size_t i = 0; i < registry.GetViewCount(type); ++i)
        {
            View* view = registry.GetViewAt(type, i);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetTemplate(), type) << view->GetName() << " is filed under another template";
            EXPECT_EQ(registry.GetView(type, view->GetName(), false), view);
            WalkGroup(*view);
        }
        EXPECT_EQ(registry.GetViewAt(type, registry.GetViewCount(type)), nullptr);
        Vector<View*> views;
        registry.GetViews(type, views, true);
        for (std::size_t i = 0; i < views.GetCount(); ++i)
            ASSERT_NE(views[i], nullptr);
        for (std::size_t i = 0; i < registry.GetBindingSetCount(type); ++i)
        {
            BindingSet* set = registry.GetBindingSetAt(type, i);
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set->GetTemplate(), type) << set->GetName() << " is filed under another template";
            for (std::size_t b = 0; b < set->GetBindingCount(); ++b)
            {
                ASSERT_NE(set->GetBindingAt(b), nullptr);
                static_cast<void>(set->GetBindingAt(b)->GetProperty());
            }
            Vector<Property*> found;
            static_cast<void>(set->FindProperties("name", found));
        }
        EXPECT_EQ(registry.GetBindingSetAt(type, registry.GetBindingSetCount(type)), nullptr);
    }

    static void WalkGroup(const Group& group)
    {
        for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
        {
            ViewItem* item = group.GetViewItemAt(i);
            ASSERT_NE(item, nullptr);
            if (const auto* below = dynamic_cast<const Group*>(item))
                WalkGroup(*below);
            else if (const auto* shown = dynamic_cast<const ViewProperty*>(item))
                static_cast<void>(shown->GetProperty());
        }
        EXPECT_EQ(group.GetViewItemAt(group.GetViewItemCount()), nullptr);
    }

    std::mt19937 mRandom;
    const Testing::FileTree& mFiles;
    const bool mWider;
    const bool mBroken;
    /// Values that the test made; declared before the registry, so that they outlive it.
    std::vector<std::unique_ptr<IValue>> mValues;
    ErrorManager mMessages;
    TemplateManager mRegistry;
    std::vector<std::string> mFileNames{mFiles.Path("a.template"), mFiles.Path("b.template"),
                                        mFiles.Path("c.template")};
    std::vector<std::string> mCustoms;
    std::vector<std::unique_ptr<Property>> mRemoved;
    /// Items that the test made and no asset manager took. Declared after the registry, so that they go
    /// before it.
    std::vector<std::unique_ptr<Asset>> mItems;
    /// Declared after the registry, so that it goes first, and with it the parents and member types that
    /// the registry's templates took from it.
    std::unique_ptr<TemplateManager> mOther;
    int mNames = 0;
};

/// Changes of what types are built on, made at random on a model of a few types, so that the shapes in
/// which a value could come to hold itself come up often: properties retyped, aliases given another
/// base, array contents changed, records as defaults, defaults changed in place, parents given and taken
/// away. Whatever the order, a new value of every type ends when read.
class TypeChanges
{
public:
    explicit TypeChanges(std::uint32_t seed) : mRandom(seed)
    {
        for (const char* name : {"T0", "T1", "T2", "T3"})
            mTemplates.push_back(mRegistry.CreateTemplate(name));
        mAlias = new Alias("A", mTemplates[0], 1);
        mArray = new ArrayType("R[2]", mTemplates[1], 2);
        for (Type* type : std::initializer_list<Type*>{mAlias, mArray})
        {
            type->SetFileName("types.template");
            EXPECT_TRUE(mRegistry.AddType(type));
        }
    }

    void Run(int steps)
    {
        for (int step = 0; step < steps && !testing::Test::HasFailure(); ++step)
        {
            Step();
            for (const Type* type : Types())
                if (const std::unique_ptr<IValue> value(type->NewValue()); value && !EndsWhenRead(*value))
                    return;
        }
    }

    /// Whatever the model asks of its types, a copy of it answers the same of its own.
    void CompareWithCopy()
    {
        TemplateManager copy(mRegistry);
        const auto counterpart = [&copy](const Type* type) -> Type* {
            if (const auto* record = dynamic_cast<const Template*>(type))
                return copy.GetTemplate(record->GetName());
            return copy.GetType(type->GetKey());
        };
        const std::vector<Type*> types = Types();
        for (Type* mine : types)
        {
            Type* copied = counterpart(mine);
            ASSERT_NE(copied, nullptr) << mine->GetKey();
            EXPECT_EQ(copied->GetValueSize(), mine->GetValueSize()) << mine->GetKey();
            EXPECT_EQ(copied->GetAlignment(), mine->GetAlignment()) << mine->GetKey();
            for (Type* other : types)
            {
                Type* otherCopied = counterpart(other);
                const std::string pair = std::string(mine->GetKey()) + " and " + other->GetKey();
                EXPECT_EQ(copied->IsBinaryCompatible(otherCopied), mine->IsBinaryCompatible(other)) << pair;
                EXPECT_EQ(copied->UsesType(otherCopied, nullptr), mine->UsesType(other, nullptr)) << pair;
                EXPECT_EQ(copied->IsA(otherCopied), mine->IsA(other)) << pair;
                const auto* record = dynamic_cast<const Template*>(mine);
                const auto* ancestor = dynamic_cast<const Template*>(other);
                if (record && ancestor)
                {
                    EXPECT_EQ(static_cast<const Template*>(copied)->IsDescendantOf(
                                  static_cast<const Template*>(otherCopied)),
                              record->IsDescendantOf(ancestor))
                        << pair;
                }
            }
        }
    }

private:
    std::size_t Pick(std::size_t count)
    {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(mRandom);
    }

    std::vector<Type*> Types()
    {
        std::vector<Type*> types(mTemplates.begin(), mTemplates.end());
        types.insert(types.end(), {mAlias, mArray, mRegistry.GetType("INT32")});
        return types;
    }

    Type* AnyType()
    {
        const std::vector<Type*> types = Types();
        return types[Pick(types.size())];
    }

    Template* AnyTemplate() { return mTemplates[Pick(mTemplates.size())]; }

    AttributeProperty* AnyProperty()
    {
        const Template* type = AnyTemplate();
        const std::size_t count = type->GetPropertyCount();
        return count ? dynamic_cast<AttributeProperty*>(type->GetPropertyAt(Pick(count), true)) : nullptr;
    }

    void Step()
    {
        AttributeProperty* property = AnyProperty();
        switch (Pick(7))
        {
        case 0: {
            auto added = std::make_unique<AttributeProperty>(("p" + std::to_string(mNames++)).c_str(), 1);
            added->SetType(AnyType());
            if (AnyTemplate()->AddProperty(added.get(), -1))
                static_cast<void>(added.release());
            break;
        }
        case 1:
            if (property)
                property->SetType(AnyType());
            break;
        case 2:
            mAlias->SetBaseType(AnyType());
            break;
        case 3:
            mArray->SetContentType(AnyType());
            break;
        case 4:
            if (property)
            {
                // Of the property's type, or of any other.
                const Type* type = Pick(2) && property->GetType() ? property->GetType() : AnyType();
                IValue* value = type->NewValue();
                property->SetDefaultValue(value);
                if (value && property->GetDefaultValue() != value)
                    delete value;
            }
            break;
        case 5:
            // In place: the property's setters do not see it.
            if (auto* record = property ? dynamic_cast<IInstance*>(property->GetDefaultValue()) : nullptr;
                record && record->GetAttributeInstanceCount() != 0)
                record->GetAttributeInstanceAt(Pick(record->GetAttributeInstanceCount()))
                    ->SetValue(AnyType()->NewValue());
            break;
        default:
            if (Template* type = AnyTemplate(); Pick(2))
                type->AddParent(AnyTemplate());
            else if (type->GetParentCount() != 0)
                type->RemoveParent(type->GetParentAt(Pick(type->GetParentCount())));
            break;
        }
    }

    std::mt19937 mRandom;
    TemplateManager mRegistry;
    std::vector<Template*> mTemplates;
    Alias* mAlias;
    ArrayType* mArray;
    int mNames = 0;
};

} // namespace

TEST(CallSequences, KeepTheModelSoundWhateverTheOrder)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(60))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        const Testing::FileTree files;
        CallSequence(seed, files).Run(300);
        if (HasFailure())
            break;
    }
}

TEST(CallSequences, KeepTheModelSoundThroughEveryOperationThatHandsOverOwnership)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(40))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        const Testing::FileTree files;
        CallSequence(seed, files, true).Run(300);
        if (HasFailure())
            break;
    }
}

TEST(CallSequences, KeepTheModelSoundThroughLoadsThatBreakOffAnywhere)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(40))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        const Testing::FileTree files;
        CallSequence(seed, files, true, true).Run(300);
        if (HasFailure())
            break;
    }
}

TEST(CallSequences, NoValueHoldsItselfWhateverTheTypesAreChangedTo)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(200))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        // A value without end runs out of memory, as the first sign of it, before its reading goes deep.
        try
        {
            TypeChanges(seed).Run(60);
        }
        catch (const std::bad_alloc&)
        {
            ADD_FAILURE() << "out of memory: a value without end";
        }
        if (HasFailure())
            break;
    }
}

TEST(CallSequences, ACopyOfTheModelAnswersAsTheModelDoes)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(100))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        TypeChanges changes(seed);
        changes.Run(40);
        changes.CompareWithCopy();
        if (HasFailure())
            break;
    }
}
