#include "support/FileTree.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"
#include "support/Seeds.h"
#include "support/ValueRings.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// A registered template of `file`.
Template* Define(TemplateManager& types, const char* name, const char* file)
{
    auto* type = new Template(name, 1);
    type->SetFileName(file);
    EXPECT_TRUE(types.AddTemplate(type));
    types.MarkTemplateFileAsLoaded(file);
    return type;
}

AttributeProperty* Member(Template& owner, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    EXPECT_TRUE(owner.AddProperty(property, -1));
    return property;
}

TEST(SaveTemplateFile, ASavedFileCostsTheSameHoweverManyOtherFilesTheRegistryHolds)
{
    // The registry finds a file's types by its name, absolute and normal as its types keep it, rather
    // than by working out again the name of every file that it holds.
    constexpr int kSaved = 100;
    const auto save = [](int others) {
        const Testing::FileTree tree;
        const auto named = [&tree](const char* folder, char letter, int i) {
            std::string name(1, letter);
            name.append(std::to_string(i));
            return std::pair(name,
                             tree.Path(std::string(folder).append("/").append(name).append(".template")));
        };
        TemplateManager types;
        for (int i = 0; i < others; ++i)
        {
            const auto [name, file] = named("others", 'O', i);
            Define(types, name.c_str(), file.c_str());
        }
        std::vector<std::string> files;
        for (int i = 0; i < kSaved; ++i)
        {
            const auto [name, file] = named("saved", 'S', i);
            Define(types, name.c_str(), file.c_str());
            files.push_back(file);
        }
        tree.MakeFolder("out");
        const auto start = Testing::ProcessorClock::now();
        for (int i = 0; i < kSaved; ++i)
            EXPECT_TRUE(types.SaveTemplateFile(files[i].c_str(), named("out", 'S', i).second.c_str()));
        const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
        EXPECT_NE(Testing::ReadFile(named("out", 'S', 7).second).find("<template name='S7'/>"),
                  std::string::npos);
        return seconds.count();
    };
    const double few = std::min(save(300), save(300));
    const double many = std::min(save(30000), save(30000));
    EXPECT_LT(many, 3 * few) << kSaved << " files saved beside 300 others in " << few
                             << " s, beside 30,000 in " << many << " s";
}

TEST(UnloadTemplateFile, DeletesWhatNothingUsesAndRecyclesTheRest)
{
    for (const bool usedElsewhere : {false, true})
    {
        TemplateManager types;
        Template* a = Define(types, "A", "/f.template");
        Template* b = Define(types, "B", "/f.template");
        Member(*a, "x", types.GetType("INT32"));
        Member(*b, "y", types.GetType("INT32"));
        if (usedElsewhere)
            Member(*Define(types, "User", "/g.template"), "a", a);

        // A, first in key order, is handled last and decides the result.
        EXPECT_EQ(types.UnloadTemplateFile("/f.template", false), !usedElsewhere);
        EXPECT_EQ(types.GetTemplate("B"), nullptr);
        if (usedElsewhere)
        {
            ASSERT_EQ(types.GetTemplate("A"), a);
            EXPECT_TRUE(a->IsRecycled());
            EXPECT_EQ(a->GetPropertyCount(), 0U);
            EXPECT_EQ(a->GetParentCount(), 0U);
        }
        else
            EXPECT_EQ(types.GetTemplate("A"), nullptr);
        EXPECT_EQ(types.GetTypesByFileName("/f.template", nullptr, false), usedElsewhere ? 1U : 0U);
    }
}

TEST(UnloadTemplateFile, AnswersFalseForAFileWithoutItems)
{
    // The root, the built-in types and what a client registered without a file belong to no file, not
    // to one of an empty name or of the current folder's; and the root stays, whatever file it names.
    for (const char* file : {"/none.template", "", static_cast<const char*>(nullptr), ".", "./"})
    {
        TemplateManager types;
        Define(types, "A", "/f.template");
        EXPECT_TRUE(types.AddTemplate(new Template("Loose", 1)));
        EXPECT_FALSE(types.UnloadTemplateFile(file, true)) << (file ? file : "null");
        EXPECT_NE(types.GetTemplate("A"), nullptr);
        EXPECT_NE(types.GetTemplate("Loose"), nullptr);
        EXPECT_EQ(types.GetTemplate("Object"), types.GetRoot());
        EXPECT_EQ(types.GetTypeCount(), 13U);
    }
    TemplateManager types;
    Template* root = types.GetRoot();
    root->SetFileName("/f.template");
    Define(types, "A", "/f.template");
    types.UnloadTemplateFile("/f.template", true);
    EXPECT_EQ(types.GetTemplate("A"), nullptr);
    EXPECT_EQ(types.GetRoot(), root);
    EXPECT_EQ(types.GetTemplate("Object"), root);
    EXPECT_TRUE(types.AddTemplate(new Template("B", 1)));
    EXPECT_EQ(types.GetTemplate("B")->GetParentAt(0), root);
}

TEST(UnloadTemplateFile, FollowsParentsLeftWithoutChildrenWhenRecursive)
{
    TemplateManager types;
    Template* parent = Define(types, "P", "/g.template");
    Template* child = Define(types, "C", "/f.template");
    child->AddParent(parent);
    Template* grandParent = Define(types, "Q", "/h.template");
    parent->AddParent(grandParent);
    types.UnloadTemplateFile("/f.template", true);
    EXPECT_EQ(types.GetTemplate("C"), nullptr);
    EXPECT_EQ(types.GetTemplate("P"), nullptr);
    EXPECT_EQ(types.GetTemplate("Q"), nullptr);
}

TEST(UnloadTemplateFile, ABigFileGoesInNoMoreTimeThanItTookToBuild)
{
    // Each template holds an array of the one before; their keys sort before the root's, whose children
    // they are, in an order other than the one they came in, and that order has been asked for. Each
    // template searched the root's children as it left them, and the registry sorted its types again
    // after each array that went with them.
    constexpr int kCount = 12000;
    TemplateManager types;
    const auto start = Testing::ProcessorClock::now();
    for (int i = 0; i < kCount; ++i)
    {
        const std::string name = std::string("A.T").append(std::to_string(i));
        Template* type = Define(types, name.c_str(), "/f.template");
        if (i > 0)
            Member(*type, "b",
                   types.ResolveLoadedType(
                       std::string("A.T").append(std::to_string(i - 1)).append("[2]").c_str()));
    }
    ASSERT_EQ(types.GetTemplateAt(0)->GetKey(), std::string("A.T0#1"));
    const auto built = Testing::ProcessorClock::now();
    EXPECT_TRUE(types.UnloadTemplateFile("/f.template", false));
    const auto unloaded = Testing::ProcessorClock::now();
    EXPECT_LT(unloaded - built, built - start)
        << "built in " << std::chrono::duration<double>(built - start).count() << " s, unloaded in "
        << std::chrono::duration<double>(unloaded - built).count() << " s";
    EXPECT_EQ(types.GetTemplateCount(), 1u);
    EXPECT_EQ(types.GetType("A.T0[2]"), nullptr);
    EXPECT_EQ(types.GetRoot()->GetChildCount(), 0u);
}

TEST(UnloadTemplateFile, KeepsWhatAssetsValuesViewsAndReferencesPointAt)
{
    TemplateManager types;
    Type* int32 = types.GetType("INT32");
    Template* held = Define(types, "Held", "/f.template");
    Member(*held, "kept", int32);
    Template* shown = Define(types, "Shown", "/f.template");
    AttributeProperty* shownProperty = Member(*shown, "mass", int32);
    Member(*shown, "spare", int32);
    Template* bound = Define(types, "Bound", "/f.template");
    AttributeProperty* boundProperty = Member(*bound, "arm", int32);
    Template* pointed = Define(types, "Pointed", "/f.template");
    Template* defaulted = Define(types, "Defaulted", "/f.template");
    Member(*defaulted, "d", int32);
    Define(types, "Gone", "/f.template");

    // An asset of Held; a view and a binding set of another file's template that show a property of Shown
    // and bind one of Bound; a reference to Pointed and a default value of Defaulted in another file.
    auto* asset = new Asset("a", held->NewValue());
    ASSERT_TRUE(types.GetAssetManager()->AddAsset(asset));
    Template* other = Define(types, "Other", "/g.template");
    auto* view = new View("V", other);
    view->AddViewItemAt(new ViewProperty("mass", shownProperty), -1);
    ASSERT_TRUE(types.AddView(view));
    auto* rig = new BindingSet("Rig", other);
    rig->AddBinding(new Binding(boundProperty));
    ASSERT_TRUE(types.AddBindingSet(rig));
    auto* reference = new ReferenceType("Pointed*", pointed);
    ASSERT_TRUE(types.AddType(reference));
    Member(*other, "next", reference);
    Member(*other, "d", defaulted)->SetDefaultValue(defaulted->NewValue());
    // Made for the file's own use only: it goes with what it is made of.
    ASSERT_TRUE(types.AddType(new ArrayType("Gone[2]", types.GetTemplate("Gone"), 2)));

    types.UnloadTemplateFile("/f.template", false);
    EXPECT_EQ(types.GetTemplate("Gone"), nullptr);
    EXPECT_EQ(types.GetType("Gone[2]"), nullptr);
    for (const char* name : {"Held", "Shown", "Bound", "Pointed", "Defaulted"})
    {
        ASSERT_NE(types.GetTemplate(name), nullptr) << name;
        EXPECT_TRUE(types.GetTemplate(name)->IsRecycled()) << name;
    }
    const auto* value = dynamic_cast<const IInstance*>(asset->GetValue());
    ASSERT_EQ(value->GetType(), held);
    EXPECT_NE(value->GetAttributeInstance("kept")->GetProperty(), nullptr);
    EXPECT_EQ(dynamic_cast<ViewProperty*>(view->GetViewItemAt(0))->GetProperty(), shownProperty);
    EXPECT_EQ(shownProperty->GetTemplate(), shown);
    EXPECT_EQ(rig->GetBindingAt(0)->GetProperty(), boundProperty);
    EXPECT_EQ(boundProperty->GetTemplate(), bound);
    ASSERT_EQ(shown->GetPropertyCount(), 1U);
    EXPECT_EQ(shown->GetPropertyAt(0, false), shownProperty);
    EXPECT_EQ(reference->GetReferencedType(), pointed);
    const auto* otherDefault = dynamic_cast<const IInstance*>(
        dynamic_cast<AttributeProperty&>(*other->GetProperty("d", false)).GetDefaultValue());
    EXPECT_NE(otherDefault->GetAttributeInstance("d")->GetProperty(), nullptr);
}

TEST(UnloadTemplateFile, PropertiesWhoseValuesHoldRecordsOfEachOtherGoWithTheFile)
{
    // Both templates go with the file; the values set in code hold records whose slots keep the other
    // template's property, so the properties go only if each lets go of its values when its template does.
    for (const Testing::ValueRing& ring : Testing::kValueRings)
        for (const bool keepARecord : {false, true})
        {
            SCOPED_TRACE(std::string(ring.mName) + (keepARecord ? ", a record of T kept" : ""));
            bool pGone = false, qGone = false;
            TemplateManager types;
            Template* t = Define(types, "T", "/f.template");
            Template* s = Define(types, "S", "/f.template");
            auto* p = new Testing::WatchedProperty("p", pGone);
            auto* q = new Testing::WatchedProperty("q", qGone);
            p->SetType(types.GetType("INT32"));
            q->SetType(types.GetType("INT32"));
            ASSERT_TRUE(t->AddProperty(p, -1));
            ASSERT_TRUE(s->AddProperty(q, -1));
            ring.mClose(*t, *p, *s, *q, *types.ResolveLoadedType("S[2]"));
            std::unique_ptr<IInstance> kept(keepARecord ? t->NewValue() : nullptr);

            EXPECT_TRUE(types.UnloadTemplateFile("/f.template", false));
            EXPECT_EQ(types.GetTemplate("T"), nullptr);
            EXPECT_EQ(types.GetTemplate("S"), nullptr);
            EXPECT_EQ(types.GetType("S[2]"), nullptr);
            if (kept)
            {
                ASSERT_FALSE(pGone);
                EXPECT_STREQ(kept->GetAttributeInstance("p")->GetName(), "T.p");
                EXPECT_EQ(p->GetMinValue(), nullptr);
                kept.reset();
            }
            EXPECT_TRUE(pGone);
            EXPECT_TRUE(qGone);
        }
}

TEST(UnloadTemplateFile, KeepsWhatATemplateMovedToAnotherRegistryStillUses)
{
    // A template taken out of one registry and added to another still links to the types of the first.
    // An unload there keeps what it uses, recycled, as it does for a template of its own, both where it
    // finds the users from the file's links and where a caller's link makes it search everything.
    struct Shape
    {
        const char* mName;
        const char* mUsed;
        /// A template of another file of `first` that links to `s` of the file or to `e`.
        Template* (*mUser)(TemplateManager& first, Template& s, Enumeration& e);
    };
    const Shape shapes[] = {
        {"a member of the file's template", "S",
         [](TemplateManager& first, Template& s, Enumeration&) {
             Template* user = Define(first, "T", "/g.template");
             Member(*user, "m", &s);
             return user;
         }},
        {"a member of the file's enumeration", "E",
         [](TemplateManager& first, Template&, Enumeration& e) {
             Template* user = Define(first, "T", "/g.template");
             Member(*user, "m", &e);
             return user;
         }},
        {"a member of an array made for the name", "S",
         [](TemplateManager& first, Template&, Enumeration&) {
             Template* user = Define(first, "T", "/g.template");
             Member(*user, "m", first.ResolveLoadedType("S[2]"));
             return user;
         }},
        {"a member of a reference made for the name", "E",
         [](TemplateManager& first, Template&, Enumeration&) {
             Template* user = Define(first, "T", "/g.template");
             Member(*user, "m", first.ResolveLoadedType("E*"));
             return user;
         }},
        {"a parent", "S",
         [](TemplateManager& first, Template& s, Enumeration&) {
             Template* user = Define(first, "T", "/g.template");
             EXPECT_TRUE(user->AddParent(&s));
             return user;
         }},
        {"a function's input", "S",
         [](TemplateManager& first, Template& s, Enumeration&) -> Template* {
             auto* function = new Function("F");
             function->SetFileName("/g.template");
             function->SetInputType(&s);
             EXPECT_TRUE(first.AddTemplate(function));
             return function;
         }},
    };
    for (const Shape& shape : shapes)
        for (const bool searched : {false, true})
        {
            SCOPED_TRACE(std::string(shape.mName) + (searched ? ", everything searched" : ""));
            TemplateManager first;
            TemplateManager second;
            Template* s = Define(first, "S", "/f.template");
            Member(*s, "x", first.GetType("INT32"));
            auto* e = new Enumeration("E", first.GetType("INT32"), 4);
            e->SetFileName("/f.template");
            ASSERT_TRUE(first.AddEnumeration(e));
            Template* user = shape.mUser(first, *s, *e);
            ASSERT_TRUE(first.RemoveTemplate(user));
            ASSERT_TRUE(second.AddTemplate(user));
            std::vector<Link<Type>> caller;
            if (searched)
                caller = {Link<Type>(s), Link<Type>(e)};
            const auto* member = dynamic_cast<const AttributeProperty*>(user->GetProperty("m", false));
            const Type* memberType = member ? member->GetType() : nullptr;

            first.UnloadTemplateFile("/f.template", false);
            const bool sUsed = std::string(shape.mUsed) == "S";
            ASSERT_EQ(first.GetTemplate("S") != nullptr, sUsed);
            ASSERT_EQ(first.GetEnumeration("E") != nullptr, !sUsed);
            EXPECT_TRUE((sUsed ? static_cast<Type*>(s) : e)->IsRecycled());
            if (member)
            {
                EXPECT_EQ(member->GetType(), memberType);
                if (const auto* array = dynamic_cast<const ArrayType*>(memberType))
                {
                    EXPECT_EQ(array->GetContentType(), s);
                }
                if (const auto* reference = dynamic_cast<const ReferenceType*>(memberType))
                {
                    EXPECT_EQ(reference->GetReferencedType(), e);
                }
            }
            if (const auto* function = dynamic_cast<const Function*>(user))
            {
                EXPECT_EQ(function->GetInputType(), s);
            }
            EXPECT_EQ(second.GetTemplate(user->GetName()), user);
        }
}

/// `prefix` and then `i`.
std::string Named(const char* prefix, std::size_t i)
{
    return std::string(prefix).append(std::to_string(i));
}

/// Reads the members of `value`, a record, when `read`: a member is made when it is first read.
void ReadMembers(IValue* value, bool read)
{
    if (const auto* record = dynamic_cast<IInstance*>(value); record && read)
        for (std::size_t i = 0; i < record->GetAttributeInstanceCount(); ++i)
            record->GetAttributeInstanceAt(i)->GetValue();
}

/// Three files whose types link to one another, and from another file's views, binding sets and assets, in
/// every way that keeps an item of a file that goes: parents, members by value, by reference and in arrays
/// of types made for the name, aliases and enumerations (also of another file's templates and aliases),
/// functions' inputs and outputs, default values (some of whose members were read, and so made), minimums
/// and maximums that hold records of any template, views and binding sets (also naming another file's
/// properties), assets.
void LinkFilesAtRandom(TemplateManager& types, std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto pick = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const char* const files[] = {"/f0.template", "/f1.template", "/f2.template"};
    Type* int32 = types.GetType("INT32");
    std::vector<Template*> templates;
    std::vector<Type*> bases{int32};
    for (int i = 0; i < 10; ++i)
    {
        const char* file = files[pick(3)];
        Template* type = Define(types, Named("P.T", i).c_str(), file);
        if (!templates.empty() && pick(3) == 0)
            type->AddParent(templates[pick(templates.size())]);
        templates.push_back(type);
        if (pick(3) == 0)
        {
            const std::string name = Named("P.E", i);
            Type* made = nullptr;
            if (pick(2) == 0)
            {
                auto* enumeration =
                    new Enumeration(name.c_str(), pick(2) ? int32 : bases[pick(bases.size())], 4);
                enumeration->SetFileName(file);
                EXPECT_TRUE(types.AddEnumeration(enumeration));
                made = enumeration;
            }
            else
            {
                made = new Alias(name.c_str(), bases[pick(bases.size())], 4);
                made->SetFileName(file);
                EXPECT_TRUE(types.AddType(made));
            }
            bases.push_back(made);
        }
    }
    // Aliases and functions of the templates of any file; a member holds an alias of a template by value
    // only where it could hold the template.
    std::vector<Type*> aliasOf(templates.size());
    for (int i = 0; i < 4; ++i)
    {
        const char* file = files[pick(3)];
        if (pick(2) == 0)
        {
            const std::size_t of = pick(templates.size());
            auto* made = new Alias(Named("P.A", i).c_str(), templates[of], 4);
            made->SetFileName(file);
            EXPECT_TRUE(types.AddType(made));
            aliasOf[of] = made;
        }
        else
        {
            auto* function = new Function(Named("P.F", i).c_str());
            function->SetFileName(file);
            function->SetInputType(templates[pick(templates.size())]);
            function->SetOutputType(pick(2) ? bases[pick(bases.size())] : templates[pick(templates.size())]);
            EXPECT_TRUE(types.AddTemplate(function));
        }
    }
    std::vector<AttributeProperty*> members;
    for (std::size_t at = 0; at < templates.size(); ++at)
        for (std::size_t m = pick(4); m > 0; --m)
        {
            // By value only what was made before, so that no template holds itself.
            Type* type = bases[pick(bases.size())];
            switch (pick(4))
            {
            case 0:
                if (at > 0)
                {
                    const std::size_t of = pick(at);
                    type = aliasOf[of] && pick(2) ? aliasOf[of] : templates[of];
                }
                break;
            case 1:
                type = types.ResolveLoadedType(Named("P.T", pick(templates.size())).append("*").c_str());
                break;
            case 2:
                if (at > 0)
                    type = types.ResolveLoadedType(Named("P.T", pick(at)).append("[2]").c_str());
                break;
            default:
                break;
            }
            ASSERT_NE(type, nullptr);
            AttributeProperty* member = Member(*templates[at], Named("m", m).c_str(), type);
            if (pick(2) == 0)
            {
                member->SetDefaultValue(type->NewValue());
                ReadMembers(member->GetDefaultValue(), pick(2) == 0);
            }
            members.push_back(member);
        }
    // Minimums and maximums set in code may hold records of any template, also of one whose property holds
    // them, so that properties keep each other through them.
    for (AttributeProperty* member : members)
    {
        IValue* record = templates[pick(templates.size())]->NewValue();
        ReadMembers(record, pick(2) == 0);
        switch (pick(3))
        {
        case 0:
            member->SetMinValue(record);
            if (member->GetMinValue() == record)
                record = nullptr;
            break;
        case 1:
            member->SetMaxValue(record);
            if (member->GetMaxValue() == record)
                record = nullptr;
            break;
        default:
            break;
        }
        delete record;
    }
    Template* other = Define(types, "P.Other", "/g.template");
    for (int i = 0; i < 3 && !members.empty(); ++i)
    {
        Template* owner = pick(2) ? other : templates[pick(templates.size())];
        AttributeProperty* shown = members[pick(members.size())];
        auto* view = new View(Named("V", i).c_str(), owner);
        view->AddViewItemAt(new ViewProperty(shown->GetName(), shown), -1);
        if (!types.AddView(view))
            delete view;
        auto* rig = new BindingSet(Named("B", i).c_str(), pick(2) ? other : owner);
        rig->AddBinding(new Binding(members[pick(members.size())]));
        if (!types.AddBindingSet(rig))
            delete rig;
        if (pick(2) == 0)
        {
            auto* asset = new Asset(Named("a", i).c_str(), templates[pick(templates.size())]->NewValue());
            EXPECT_TRUE(types.GetAssetManager()->AddAsset(asset));
            ReadMembers(asset->GetValue(), pick(2) == 0);
        }
    }
}

const char* NameOf(const Type* type)
{
    return type ? type->GetName() : "-";
}

/// What the registry holds, in words: each type, whether recycled, and what each template keeps.
std::string Held(TemplateManager& types)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < types.GetTemplateCount(); ++i)
    {
        Template* type = types.GetTemplateAt(i);
        out << type->GetKey() << (type->IsRecycled() ? " recycled" : "") << " children "
            << type->GetChildCount() << ", parents";

        for (std::size_t p = 0; p < type->GetParentCount(); ++p)
            out << ' ' << type->GetParentAt(p)->GetName();
        if (const auto* function = dynamic_cast<const Function*>(type))
            out << ", from " << NameOf(function->GetInputType()) << " to "
                << NameOf(function->GetOutputType());
        out << ", members";
        for (std::size_t p = 0; p < type->GetPropertyCount(); ++p)
        {
            const auto* member = dynamic_cast<const AttributeProperty*>(type->GetPropertyAt(p, false));
            out << ' ' << member->GetName() << ':'
                << (member->GetType() ? member->GetType()->GetName() : "-");
        }
        for (std::size_t v = 0; v < types.GetViewCount(type); ++v)
        {
            const auto* shown = dynamic_cast<const ViewProperty*>(types.GetViewAt(type, v)->GetViewItemAt(0));
            out << ", view " << types.GetViewAt(type, v)->GetName()
                << (shown->GetProperty() ? "" : " of nothing");
        }
        for (std::size_t b = 0; b < types.GetBindingSetCount(type); ++b)
            out << ", binding set " << types.GetBindingSetAt(type, b)->GetName()
                << (types.GetBindingSetAt(type, b)->GetBindingAt(0)->GetProperty() ? "" : " of nothing");
        out << '\n';
    }
    for (std::size_t i = 0; i < types.GetTypeCount(); ++i)
    {
        const Type* type = types.GetTypeAt(i);
        out << type->GetName() << (type->IsRecycled() ? " recycled" : "");
        if (const auto* alias = dynamic_cast<const Alias*>(type))
            out << " of " << NameOf(alias->GetBaseType());
        out << '\n';
    }
    for (std::size_t i = 0; i < types.GetEnumerationCount(); ++i)
        out << types.GetEnumerationAt(i)->GetName()
            << (types.GetEnumerationAt(i)->IsRecycled() ? " recycled" : "") << '\n';
    for (int i = 0; i < 3; ++i)
        if (IAsset* asset = types.GetAssetManager()->GetAsset(Named("a", i).c_str()))
            out << asset->GetName() << " of " << (asset->GetValue()->GetType() ? "a type" : "nothing")
                << '\n';
    return out.str();
}

TEST(UnloadTemplateFile, LeavesTheSameWhenACallerAlsoLinksToTheFile)
{
    // The registry finds what outside a file links into it from the links that the file's items count;
    // a caller's own links leave those counts unexplained, and it searches everything outside instead.
    // Either way the same must go and stay, with the same members, views and binding sets.
    for (const std::uint32_t seed : Testing::SeedsToRun(300))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        TemplateManager found;
        TemplateManager searched;
        LinkFilesAtRandom(found, seed);
        LinkFilesAtRandom(searched, seed);
        ASSERT_EQ(Held(found), Held(searched)) << "seed " << seed;
        std::vector<Link<Type>> callers;
        for (std::size_t i = 0; i < searched.GetTemplateCount(); ++i)
            callers.emplace_back(searched.GetTemplateAt(i));
        for (std::size_t i = 0; i < searched.GetEnumerationCount(); ++i)
            callers.emplace_back(searched.GetEnumerationAt(i));
        std::vector<std::string> files{"/f0.template", "/f1.template", "/f2.template", "/g.template"};
        std::shuffle(files.begin(), files.end(), std::mt19937(seed));
        for (const std::string& file : files)
        {
            EXPECT_EQ(found.UnloadTemplateFile(file.c_str(), false),
                      searched.UnloadTemplateFile(file.c_str(), false))
                << "seed " << seed << ", " << file;
            ASSERT_EQ(Held(found), Held(searched)) << "seed " << seed << ", after " << file;
        }
    }
}

TEST(UnloadTemplateFile, FollowsALineOfParentsThroughManyFilesInProportionAndWithoutADeepStack)
{
    // Each file holds one template, which extends the one of the file before; unloading the last file
    // takes the whole line, one file after another up to the first, each once its child is gone. The
    // line is longer than the machine's stack would allow for a call per file.
    const Testing::FileTree tree;
    Testing::ExpectTenTimesTheItemsToCostInProportion(
        [&tree](int count) {
            TemplateManager types;
            const auto file = [&tree](int i) {
                return tree.Path(Named("F", static_cast<std::size_t>(i)).append(".template"));
            };
            Template* before = nullptr;
            for (int i = 0; i < count; ++i)
            {
                Template* type = Define(types, Named("P.T", i).c_str(), file(i).c_str());
                if (before)
                    type->AddParent(before);
                before = type;
            }
            const auto start = Testing::ProcessorClock::now();
            EXPECT_TRUE(types.UnloadTemplateFile(file(count - 1).c_str(), true));
            const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
            EXPECT_EQ(types.GetTemplateCount(), 1u);
            EXPECT_EQ(types.GetRoot()->GetChildCount(), 0u);
            return seconds.count();
        },
        2000);
}

TEST(UnloadTemplateFile, OneFileAfterAnotherCostsInProportionToTheFiles)
{
    // The files of one folder, each a template that extends the first file's and holds a reference to
    // the template of the file before and one of its own enumeration, added in another order than they
    // go: each leaves the first file's template, and then the root, which all share.
    Testing::ExpectTenTimesTheItemsToCostInProportion(
        [](int count) {
            TemplateManager types;
            std::vector<int> order(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                order[static_cast<std::size_t>(i)] = (i * 7919) % count;
            const auto file = [](int i) {
                return Named("/p/F", static_cast<std::size_t>(i)).append(".template");
            };
            Template* first = nullptr;
            for (const int i : order)
            {
                Template* type = Define(types, Named("P.T", i).c_str(), file(i).c_str());
                auto* own = new Enumeration(Named("P.E", i).c_str(), types.GetType("INT32"), 4);
                own->SetFileName(file(i).c_str());
                EXPECT_TRUE(types.AddEnumeration(own));
                Member(*type, "own", own)->SetDefaultValue(own->NewValue());
                if (i == 0)
                    first = type;
            }
            for (int i = 1; i < count; ++i)
            {
                Template* type = types.GetTemplate(Named("P.T", i).c_str());
                type->AddParent(first);
                Member(*type, "before",
                       types.ResolveLoadedType(
                           Named("P.T", static_cast<std::size_t>(i - 1)).append("*").c_str()));
            }
            const auto start = Testing::ProcessorClock::now();
            for (int i = 0; i < count; ++i)
                types.UnloadTemplateFile(file(i).c_str(), false);
            const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
            // Each stays while the next file's template refers to it, and then is left recycled.
            EXPECT_EQ(types.GetTemplateCount(), static_cast<std::size_t>(count));
            EXPECT_TRUE(types.GetTemplate(Named("P.T", count - 2).c_str())->IsRecycled());
            EXPECT_EQ(types.GetTemplate(Named("P.T", count - 1).c_str()), nullptr);
            return seconds.count();
        },
        300);
}

TEST(UnloadTemplateFile, FilesThatLinkToTheFileBeforeCostInProportionToTheFiles)
{
    // Each file of a folder holds a record with one member, and links to the record of the file before in
    // one way; the files go one by one, each while the next still links to it, which leaves it recycled.
    // What links into a file is found from the file's own items, however many files the registry holds.
    struct Shape
    {
        const char* mName;
        void (*mLink)(TemplateManager& types, Template& before, const std::string& file, int i);
    };
    const Shape shapes[] = {
        {"default values of the record before, by value and by reference",
         [](TemplateManager& types, Template& before, const std::string& file, int i) {
             Template* type = Define(types, Named("P.T", i).c_str(), file.c_str());
             AttributeProperty* held = Member(*type, "held", &before);
             held->SetDefaultValue(before.NewValue());
             ReadMembers(held->GetDefaultValue(), true);
             Type* reference = types.ResolveLoadedType(std::string(before.GetFullName()).append("*").c_str());
             Member(*type, "next", reference)->SetDefaultValue(reference->NewValue());
         }},
        {"an alias of the record before",
         [](TemplateManager& types, Template& before, const std::string& file, int i) {
             auto* alias = new Alias(Named("P.A", i).c_str(), &before, 4);
             alias->SetFileName(file.c_str());
             EXPECT_TRUE(types.AddType(alias));
         }},
        {"a function from and to the record before",
         [](TemplateManager& types, Template& before, const std::string& file, int i) {
             auto* function = new Function(Named("P.F", i).c_str());
             function->SetFileName(file.c_str());
             function->SetInputType(&before);
             function->SetOutputType(&before);
             EXPECT_TRUE(types.AddTemplate(function));
         }},
        {"a view and a binding set of a member of the record before",
         [](TemplateManager& types, Template& before, const std::string& file, int i) {
             Template* type = Define(types, Named("P.T", i).c_str(), file.c_str());
             type->AddParent(&before);
             Property* shown = before.GetProperty("v", false);
             auto* view = new View("V", type);
             view->AddViewItemAt(new ViewProperty("v", shown), -1);
             EXPECT_TRUE(types.AddView(view));
             auto* rig = new BindingSet("B", type);
             rig->AddBinding(new Binding(shown));
             EXPECT_TRUE(types.AddBindingSet(rig));
         }},
    };
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.mName);
        Testing::ExpectTenTimesTheItemsToCostInProportion(
            [&shape](int count) {
                TemplateManager types;
                const auto file = [](int i) {
                    return Named("/p/F", static_cast<std::size_t>(i)).append(".template");
                };
                for (int i = 0; i < count; ++i)
                {
                    Template* record = Define(types, Named("P.B", i).c_str(), file(i).c_str());
                    Member(*record, "v", types.GetType("INT32"));
                    if (i > 0)
                        shape.mLink(types, *types.GetTemplate(Named("P.B", i - 1).c_str()), file(i), i);
                }
                const auto start = Testing::ProcessorClock::now();
                for (int i = 0; i < count; ++i)
                    types.UnloadTemplateFile(file(i).c_str(), false);
                const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
                EXPECT_TRUE(types.GetTemplate(Named("P.B", count - 2).c_str())->IsRecycled());
                EXPECT_EQ(types.GetTemplate(Named("P.B", count - 1).c_str()), nullptr);
                return seconds.count();
            },
            300);
    }
}

} // namespace
} // namespace QuorAssets2009
