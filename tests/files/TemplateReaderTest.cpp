/*
 * Loads small template files into a fresh registry and checks what it then holds: parents,
 * versions, property types, and messages with their level and line. Much of it concerns names used
 * ahead of their definition, where a parent or type is mentioned first and defined further down or
 * in a later file, and whatever mentioned it must end up pointing at the definition. The
 * functional tests write XML through TemplateFiles and look objects up by name or by pointer. The
 * cost tests generate XML for a given number of items and measure processor time around the load
 * alone, not around building the text. The last tests feed faulty and cut-off files and check what
 * is left in the registry.
 */
#include "files/TemplateFiles.h"
#include "support/FileTree.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

// Gives the direct parents in order as keys of the form name#version, for example "p.B#1", so one
// comparison covers package, name, version and order. A null type gives an empty list, which fails
// the comparison instead of crashing the test.
std::vector<std::string> ParentNames(const Template* type)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; type && i < type->GetParentCount(); ++i)
        names.push_back(type->GetParentAt(i)->GetKey());
    return names;
}

TEST(TemplateElements, TemplateOfAPackageIsRegisteredWithItsFileAndTheRootAsParent)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load("<templates package='p'><template name='T'/></templates>", "t.template"));

    const Template* type = files.GetTemplate("p.T");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetVersion(), 1);
    // Only the end of the name is compared, because the file lies in a temporary folder whose path
    // differs from run to run.
    EXPECT_EQ(std::string(type->GetFileName()).ends_with("t.template"), true);
    EXPECT_EQ(ParentNames(type), std::vector<std::string>{"Object#1"});
    EXPECT_TRUE(files.Messages().empty());
}

TEST(TemplateElements, ParentNamedBeforeItsDefinitionIsTheOneOfTheFilesPackage)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates package='p'>
        <template name='T'><extends template='B'/></template>
        <template name='B'><attribute name='b' type='INT32'/></template>
    </templates>)"));

    // The unqualified 'B' must resolve to p.B within the package of the file. The lookup of plain
    // "B" below shows that no second template is left over from the time when only the name was
    // known.
    EXPECT_EQ(ParentNames(files.GetTemplate("p.T")), std::vector<std::string>{"p.B#1"});
    EXPECT_NE(files.GetAttribute("p.T", "b"), nullptr);
    EXPECT_EQ(files.GetTemplate("B"), nullptr);
    EXPECT_TRUE(files.Messages().empty());
}

// T, U and V use B before the file shows that it is a function or a relation, and each in its own
// way: as first of two parents, as the target of a reference, and as a parent in version 2. Since
// the kind is the C++ class of the object, all of these uses have to lead to an object of the
// right class in the end.
TEST(TemplateElements, ParentNamedAheadTakesTheKindOfItsDefinitionAndKeepsItsPlace)
{
    for (const char* kind : {"function", "directed_relation"})
    {
        TemplateFiles files;
        std::string xml = R"(<templates package='p'>
            <template name='X'/>
            <template name='T'><extends template='B'/><extends template='X'/></template>
            <template name='U'><attribute name='ref' type='B*'/></template>
            <template name='V'><extends template='B' templateVersion='2'/></template>
            <)";
        xml += kind;
        xml += " name='B'><attribute name='b' type='INT32'/></";
        xml += kind;
        xml += "></templates>";
        ASSERT_TRUE(files.Load(xml));

        // Version 1 is asked for explicitly, because V names version 2 of B and a lookup by name
        // alone gives the latest version.
        const Template* b = files.mManager.GetTemplateVersion("p.B", 1);
        ASSERT_NE(b, nullptr) << kind;
        EXPECT_EQ(dynamic_cast<const Function*>(b) != nullptr, std::string(kind) == "function");
        EXPECT_EQ(dynamic_cast<const Relation*>(b) != nullptr, std::string(kind) == "directed_relation");
        EXPECT_EQ(ParentNames(files.GetTemplate("p.T")), (std::vector<std::string>{"p.B#1", "p.X#1"}));
        // The key p.B#1 alone would not show which object the parent list holds, so the pointer is
        // compared too. B must also still come before X, although X was defined earlier.
        EXPECT_EQ(files.GetTemplate("p.T")->GetParentAt(0), b);
        EXPECT_NE(files.GetAttribute("p.T", "b"), nullptr);
        const auto* reference =
            dynamic_cast<const ReferenceType*>(files.GetAttribute("p.U", "ref")->GetType());
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->GetReferencedType(), b);
        // Its later version is of the same kind, and still the parent of what extends it.
        const Template* second = files.mManager.GetTemplateVersion("p.B", 2);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(typeid(*second), typeid(*b));
        // Asked without inherited properties: version 2 lists the attribute 'b' itself, although
        // the file gives it no version of its own.
        EXPECT_NE(second->GetProperty("b", false), nullptr);
        EXPECT_EQ(files.GetTemplate("p.V")->GetParentAt(0), second);
        EXPECT_TRUE(files.Messages().empty()) << files.Messages().front();
    }
}

TEST(TemplateElements, ViewsAndBindingSetsOfAParentNamedAheadStayWithItsDefinition)
{
    // With and without another use of the parent, which changes how it is replaced.
    for (const char* use : {"", "<template name='U'><attribute name='ref' type='B*'/></template>"})
    {
        TemplateFiles files;
        std::string xml = "<templates><template name='T'><extends template='B'/></template>";
        xml += use;
        xml += R"(<view name='V' template='B'/><bindingset name='S' template='B'/>
            <function name='B'><attribute name='b' type='INT32'/></function></templates>)";
        ASSERT_TRUE(files.Load(xml)) << use;

        // The view and the binding set were read while B was only a name, before the function
        // element. Looking them up through the finished B, and then comparing the template they
        // point back to, covers both directions of the link.
        Template* b = files.GetTemplate("B");
        ASSERT_NE(dynamic_cast<Function*>(b), nullptr) << use;
        ASSERT_NE(files.mManager.GetView(b, "V", false), nullptr) << use;
        EXPECT_EQ(files.mManager.GetView(b, "V", false)->GetTemplate(), b) << use;
        ASSERT_NE(files.mManager.GetBindingSet(b, "S", false), nullptr) << use;
        EXPECT_EQ(files.mManager.GetBindingSet(b, "S", false)->GetTemplate(), b) << use;
        EXPECT_TRUE(files.Messages().empty()) << use;
    }
}

TEST(TemplateElements, AViewWaitsForALaterVersionOfAParentNamedAhead)
{
    // A's parent is version 2 of P, which only A's "extends" has named when the view is read: the view
    // is read again once P is defined, and then finds what P's version 2 gives.
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates package='p'>
        <template name='A'><extends template='P' templateVersion='2'/><attribute name='a' type='INT8'/></template>
        <view name='V' template='A'><property name='px'/><property name='a'/></view>
        <template name='P'><extends version='2' template='Object'/><attribute name='px' type='INT8' version='2'/></template>
    </templates>)"));
    EXPECT_TRUE(files.Messages().empty()) << files.Messages().front();
    const View* view = files.mManager.GetView(files.GetTemplate("p.A"), "V", false);
    ASSERT_NE(view, nullptr);
    // Two items mean that both names were found: 'a' is A's own attribute, and 'px' comes only
    // through the parent, version 2 of P, which is defined after the view.
    EXPECT_EQ(view->GetViewItemCount(), 2u);
}

TEST(TemplateElements, ParentThatNothingDefinesIsAnEmptyTemplate)
{
    TemplateFiles files;
    // The load still succeeds when the parent is never defined. What remains under that name is a
    // real template without properties, and T keeps it as its parent.
    ASSERT_TRUE(files.Load("<template name='T'><extends template='Missing'/></template>"));
    const Template* missing = files.GetTemplate("Missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetPropertyCount(), 0u);
    EXPECT_EQ(ParentNames(files.GetTemplate("T")), std::vector<std::string>{"Missing#1"});
}

// The first load leaves Later as a bare name, and the second one supplies its definition. Later
// then carries the name of the second file, and T inherits 'x' without being loaded again.
TEST(TemplateElements, ParentNamedAheadBelongsToTheFileThatDefinesIt)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load("<template name='T'><extends template='Later'/></template>", "one.template"));
    ASSERT_TRUE(
        files.Load("<template name='Later'><attribute name='x' type='INT32'/></template>", "two.template"));
    const Template* later = files.GetTemplate("Later");
    EXPECT_TRUE(std::string(later->GetFileName()).ends_with("two.template"));
    EXPECT_NE(files.GetAttribute("T", "x"), nullptr);
}

// In an extends element, 'version' is the version of the template being defined and
// 'templateVersion' that of the parent. Naming version 2 of B in C is enough to make it exist. D
// names no version and gets B#1, although B#2 exists by then, so the default is the first version
// and not the latest.
TEST(TemplateElements, ExtendsNamesTheVersionOfTheParentAndOfTheTemplate)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='B'/>
        <template name='C'><extends template='B' templateVersion='2'/></template>
        <template name='D'><extends template='B'/></template>
        <template name='T'>
            <attribute name='a' type='INT32'/>
            <extends template='D' version='2'/>
            <attribute name='b' type='INT32'/>
        </template>
    </templates>)"));

    EXPECT_EQ(ParentNames(files.GetTemplate("C")), std::vector<std::string>{"B#2"});
    EXPECT_EQ(ParentNames(files.GetTemplate("D")), std::vector<std::string>{"B#1"});

    // Version 1 keeps its parents; version 2, the latest, has the new one and every attribute.
    const Template* first = files.mManager.GetTemplateVersion("T", 1);
    const Template* latest = files.GetTemplate("T");
    ASSERT_EQ(latest->GetVersion(), 2);
    EXPECT_EQ(ParentNames(first), std::vector<std::string>{"Object#1"});
    EXPECT_EQ(ParentNames(latest), std::vector<std::string>{"D#1"});
    EXPECT_NE(latest->GetProperty("a", false), nullptr);
    EXPECT_NE(latest->GetProperty("b", false), nullptr);
    // The attribute 'b' follows the extends element for version 2 but names no version itself, so
    // it belongs to version 1 as well.
    EXPECT_NE(first->GetProperty("b", false), nullptr);
    EXPECT_EQ(files.mManager.GetTemplateVersion("T", 3), nullptr);
}

TEST(TemplateElements, NewerDefinitionOfATypeDefinedFurtherDownGetsItsValues)
{
    // Version 2 lists the older y and its own: two listed, one by name.
    TemplateFiles files;
    // The type R of the newer 'y' is defined only after T, so its default value, which sets R's
    // member 'a', cannot be matched to a member when it is read. The lookup by name must give the
    // newer 'y', typed R and not UINT16, and its value must have become an INT8 holding 5.
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='T'>
            <extends version='2' template='Object'/>
            <attribute name='y' type='UINT16'/>
            <attribute name='y' type='R' version='2'><defaultvalue><attribute property='a' value='5'/></defaultvalue></attribute>
        </template>
        <template name='R'><attribute name='a' type='INT8'/></template>
    </templates>)"));
    EXPECT_TRUE(files.Messages().empty());
    const auto* y = dynamic_cast<const AttributeProperty*>(files.GetTemplate("T")->GetProperty("y", false));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->GetType(), files.GetTemplate("R"));
    const IValue* a = y->GetDefaultValue() ? y->GetDefaultValue()->Resolve(PropertyPath("a")) : nullptr;
    ASSERT_NE(dynamic_cast<const INumericValue<signed char>*>(a), nullptr);
    EXPECT_EQ(dynamic_cast<const INumericValue<signed char>*>(a)->GetValue(), 5);
}

// The versions are the largest int and the one below it. Creating or visiting each version in
// between would take billions of steps, so the limit of one second tells whether only the versions
// named are handled. The attribute given for 2147483646 must still be found in 2147483647.
TEST(TemplateElements, HugeVersionNumbersCostNoMoreThanSmallOnes)
{
    TemplateFiles files;
    const auto start = Testing::ProcessorClock::now();
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='B'/>
        <template name='T'>
            <extends template='B' templateVersion='2147483647' version='2147483647'/>
            <attribute name='a' type='INT32' version='2147483646'/>
        </template>
    </templates>)"));
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(1));

    const Template* latest = files.GetTemplate("T");
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->GetVersion(), 2147483647);
    EXPECT_EQ(ParentNames(latest), std::vector<std::string>{"B#2147483647"});
    EXPECT_NE(latest->GetProperty("a", false), nullptr);
}

// The templates all come before the functions, so each of the 4000 parents is first known by name
// only and becomes a function later. The limit is a fixed number of seconds of processor time,
// which other programs on the machine affect less than elapsed time.
TEST(TemplateElements, ManyParentsNamedAheadBecomeFunctionsInProportionalTime)
{
    // Each conversion looked through the whole registry once; here that took a quarter of a minute.
    constexpr int kCount = 4000;
    const std::string last = std::to_string(kCount - 1);
    std::string xml = "<templates>";
    for (int i = 0; i < kCount; ++i)
    {
        const std::string number = std::to_string(i);
        xml.append("<template name='T").append(number).append("'><extends template='F").append(number);
        xml.append("'/></template>");
    }
    for (int i = 0; i < kCount; ++i)
        xml.append("<function name='F").append(std::to_string(i)).append("'/>");
    xml += "</templates>";

    TemplateFiles files;
    const auto start = Testing::ProcessorClock::now();
    ASSERT_TRUE(files.Load(xml));
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(8));

    // Only the last pair is checked. Its parent is compared by pointer, to show that T3999 refers
    // to the finished function itself.
    const Template* function = files.GetTemplate(("F" + last).c_str());
    EXPECT_NE(dynamic_cast<const Function*>(function), nullptr);
    EXPECT_EQ(files.GetTemplate(("T" + last).c_str())->GetParentAt(0), function);
    EXPECT_TRUE(files.Messages().empty());
}

// The children of a parent named ahead are not all that use it: their attributes name it too, through a
// reference and an array. Its conversion finds them without looking through the whole registry.
TEST(TemplateElements, ParentsNamedAheadThatAttributesUseBecomeFunctionsInProportionalTime)
{
    // Loads the given number of templates and functions and returns the seconds spent. Each T uses
    // its F three times: as parent, as 'F*', and as 'F*[2]', an array of such references. The
    // checks are EXPECT and not ASSERT, because ASSERT returns without a value and would not
    // compile in a function that returns a number.
    const auto load = [](int count) {
        std::string xml = "<templates>";
        for (int i = 0; i < count; ++i)
        {
            const std::string number = std::to_string(i);
            xml.append("<template name='T").append(number).append("'><extends template='F").append(number);
            xml.append("'/><attribute name='r' type='F").append(number).append("*'/>");
            xml.append("<attribute name='a' type='F").append(number).append("*[2]'/></template>");
        }
        for (int i = 0; i < count; ++i)
            xml.append("<function name='F").append(std::to_string(i)).append("'/>");
        xml += "</templates>";
        TemplateFiles files;
        const auto start = Testing::ProcessorClock::now();
        EXPECT_TRUE(files.Load(xml));
        const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;

        const std::string last = std::to_string(count - 1);
        const auto* function = dynamic_cast<const Function*>(files.GetTemplate(("F" + last).c_str()));
        EXPECT_NE(function, nullptr);
        const std::string user = "T" + last;
        const auto* reference =
            dynamic_cast<const ReferenceType*>(files.GetAttribute(user.c_str(), "r")->GetType());
        EXPECT_EQ(reference ? reference->GetReferencedType() : nullptr, function);
        const auto* array = dynamic_cast<const ArrayType*>(files.GetAttribute(user.c_str(), "a")->GetType());
        // The content of the array must be the very object that types 'r': both attributes write
        // the same 'F*', and both must share one reference type after the conversion.
        EXPECT_EQ(array ? array->GetContentType() : nullptr, reference);
        EXPECT_TRUE(files.Messages().empty());
        return seconds.count();
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(load, 400);
}

// A chain of aliases and enumerations, each based on the one before, as a saved file gives it back: the
// aliases first, then the enumerations, each in the order of their names, so that most bases are named
// ahead and most of the links that take their definitions lie in the middle of the chain.
TEST(TemplateElements, ChainOfAliasesAndEnumerationsNamedAheadLoadsInProportionalTime)
{
    // The numbers are not padded, so sorting by text puts K10 before K2. That breaks up the chain:
    // K10 is read long before K9, the base it names.
    const auto name = [](int i) {
        std::string text = "K";
        return text.append(std::to_string(i));
    };
    const auto load = [&name](int count) {
        std::vector<std::string> aliases, enumerations;
        for (int i = 0; i < count; ++i)
        {
            // Even numbers become aliases and odd ones enumerations, each based on the number
            // before and K0 on INT32. A link therefore always joins one list to the other, and
            // since the aliases are written first, each alias except K0 names an enumeration not
            // yet read.
            std::string element = i % 2 == 0 ? "<type name='" : "<enum name='";
            element.append(name(i)).append("' type='");
            element.append(i == 0 ? "INT32" : name(i - 1)).append("'/>");
            (i % 2 == 0 ? aliases : enumerations).push_back(std::move(element));
        }
        std::sort(aliases.begin(), aliases.end());
        std::sort(enumerations.begin(), enumerations.end());
        std::string xml = "<templates>";
        for (const std::string& element : aliases)
            xml += element;
        for (const std::string& element : enumerations)
            xml += element;
        xml += "</templates>";

        TemplateFiles files;
        const auto start = Testing::ProcessorClock::now();
        EXPECT_TRUE(files.Load(xml));
        const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
        // An even count ends with an enumeration based on an alias.
        const Enumeration* top = files.mManager.GetEnumeration(name(count - 1).c_str());
        EXPECT_NE(top, nullptr);
        if (top)
        {
            EXPECT_EQ(top->GetBaseType(), files.mManager.GetType(name(count - 2).c_str()));
            // The last enumeration counts as a K0 only if every link in between has been joined to
            // its definition. Its size of 4 likewise comes from the INT32 at the far end.
            EXPECT_TRUE(top->IsA(files.mManager.GetType("K0")));
            EXPECT_EQ(top->GetValueSize(), 4);
        }
        EXPECT_TRUE(files.Messages().empty());
        return seconds.count();
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(load, 1000);
}

// One template whose members are typed by templates that the file defines after it: each name is settled
// once the file is read, at a cost that does not grow with the other members of the template.
TEST(TemplateElements, ATemplateNamingManyTypesAheadLoadsInProportionalTime)
{
    // Names in the order in which the file lists them, so that only the settling of the names counts.
    const auto named = [](char prefix, int i) {
        const std::string digits = std::to_string(i);
        std::string name(1, prefix);
        return name.append(6 - digits.size(), '0').append(digits);
    };
    const auto load = [&named](int count) {
        std::string xml = "<templates><template name='Holder'>";
        for (int i = 0; i < count; ++i)
            xml.append("<attribute name='")
                .append(named('m', i))
                .append("' type='")
                .append(named('T', i))
                .append("'/>");
        xml += "</template>";
        for (int i = 0; i < count; ++i)
            xml.append("<template name='")
                .append(named('T', i))
                .append("'><attribute name='x' type='")
                .append(i % 2 == 0 ? "INT32" : "INT8")
                .append("'/></template>");
        xml += "</templates>";

        TemplateFiles files;
        const auto start = Testing::ProcessorClock::now();
        EXPECT_TRUE(files.Load(xml));
        const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
        const Template* holder = files.mManager.GetTemplate("Holder");
        EXPECT_NE(holder, nullptr);
        if (holder)
        {
            EXPECT_EQ(holder->GetPropertyCount(), static_cast<std::size_t>(count));
            // The last member is defined furthest from its name, and its type must be the
            // registered template itself, found by pointer.
            const auto* last = dynamic_cast<const AttributeProperty*>(
                holder->GetProperty(named('m', count - 1).c_str(), false));
            EXPECT_TRUE(last && last->GetType() == files.mManager.GetTemplate(named('T', count - 1).c_str()));
            // Even members hold an INT32 of 4 bytes and odd ones an INT8 of 1 byte, so each pair
            // adds 5, and an odd count adds one more 4. With 1000 members that is 2500, without
            // padding between them. Change this sum together with the types chosen above.
            EXPECT_EQ(holder->GetValueSize(), static_cast<std::size_t>(count / 2 * 5 + count % 2 * 4));
        }
        EXPECT_TRUE(files.Messages().empty());
        return seconds.count();
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(load, 1000);
}

// Each file of a package folder loaded on its own looks in the folder for a file named after a type that
// nothing defines; what the registry read of the folder serves the next loads while the folder stays as
// it was. The files are named from the folder of the test, so that no busy folder above it is read.
TEST(TemplateElements, ManyFilesOfOneFolderLoadOneByOneInProportionalTime)
{
    namespace fs = std::filesystem;
    // Each round gets its own folder, filled before the clock starts, and its own registry. Every
    // file defines one template with a member of the type Missing, so each load has a name to
    // search the folder for.
    const auto load = [](int count) {
        const Testing::FileTree tree;
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i)
        {
            std::string name = "p/F";
            name.append(std::to_string(i)).append(".template");
            std::string text =
                "<?xml version='1.0' encoding='UTF-8'?><templates package='p'><template name='T";
            text.append(std::to_string(i))
                .append("'><attribute name='e' type='Missing'/></template></templates>");
            tree.Write(name, text);
            files.push_back(std::move(name));
        }
        // Writing the files has just changed the folder, so its time is set back an hour to make
        // it look long unchanged when the loads begin. This has to follow the last write, which
        // would bring the time up to date again.
        fs::last_write_time(tree.Path("p"), fs::file_time_type::clock::now() - std::chrono::hours(1));
        const fs::path before = fs::current_path();
        // The working folder belongs to the whole process, hence the earlier one is kept and put
        // back after the timing. The search path "." and the relative file names only work while
        // the test folder is the current one.
        fs::current_path(tree.Path());
        ErrorManager errors;
        errors.SetVerbose(false);
        TemplateManager registry;
        registry.SetErrorManager(&errors);
        EXPECT_TRUE(registry.AddSearchPath(".", false));
        const auto start = Testing::ProcessorClock::now();
        for (const std::string& file : files)
            EXPECT_TRUE(registry.LoadTemplateFile(file.c_str()));
        const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
        fs::current_path(before);
        // One template comes from each file, and the one beyond that is there without any file
        // defining it.
        EXPECT_EQ(registry.GetTemplateCount(), static_cast<std::size_t>(count) + 1);
        // One message per file means that the custom type made for Missing in one load does not
        // satisfy the next: each load searches and reports again, which is the cost being
        // measured.
        EXPECT_EQ(errors.GetErrorItemCount(0xF), static_cast<std::size_t>(count)) << "a custom type each";
        return seconds.count();
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(load, 300);
}

TEST(TemplateElements, LongLinesOfParentsLoadWithoutADeepStack)
{
    // 50,000 templates, each extending the one before: with the first holding a member of the last (named
    // ahead, and refused, since the last inherits it), with the last holding one of the first, and with
    // the first extending the last (refused). Substituting what was named ahead, checking what holds what
    // and walking the line afterwards go through the whole line, none of them by recursion.
    constexpr int kCount = 50000;
    std::string last = "T";
    last += std::to_string(kCount - 1);
    // One shape of the line: mFirst goes into T0 and mLast into the final template, and either may
    // be empty. A null mMessage means that nothing is refused. mDescends tells whether the final
    // template still descends from T0 after the load.
    struct Case
    {
        const char* mShape;
        std::string mFirst, mLast;
        const char* mMessage;
        bool mDescends;
    };
    const Case cases[] = {
        {"first holds the last", std::string("<attribute name='m' type='").append(last).append("'/>"), "",
         "Assigning type 'T49999' to attribute 'T0.m' would cause circular reference. Ignoring attribute.",
         true},
        {"last holds the first", "", "<attribute name='m' type='T0'/>", nullptr, true},
        {"first extends the last", std::string("<extends template='").append(last).append("'/>"), "",
         "Extending 'T49998' would cause circular reference. Ignoring parent.", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mShape);
        std::string xml = "<templates>";
        for (int i = 0; i < kCount; ++i)
        {
            xml.append("<template name='T").append(std::to_string(i)).append("'>");
            if (i > 0)
                xml.append("<extends template='T").append(std::to_string(i - 1)).append("'/>");
            // The first template gets its extra element where the others have their extends
            // element, and the last one gets its extra after its own extends. Each template also
            // has an INT16 under a name of its own, so no member hides an inherited one.
            xml.append(i == 0 ? c.mFirst : i == kCount - 1 ? c.mLast : "");
            xml.append("<attribute name='a").append(std::to_string(i)).append("' type='INT16'/></template>");
        }
        TemplateFiles files;
        ASSERT_TRUE(files.Load(xml + "</templates>"));
        const std::vector<Reported> messages = files.Messages();
        ASSERT_EQ(messages.size(), c.mMessage ? 1u : 0u);
        if (c.mMessage)
        {
            EXPECT_EQ(messages[0].mText, c.mMessage);
        }
        const Template* first = files.GetTemplate("T0");
        const Template* bottom = files.GetTemplate(last.c_str());
        EXPECT_EQ(bottom->IsDescendantOf(first), c.mDescends);
        EXPECT_EQ(bottom->UsesType(const_cast<Template*>(first), nullptr), c.mDescends);
        EXPECT_FALSE(bottom->IsBinaryCompatible(first));
        // Each template in the line adds a 2-byte INT16, giving 100000, and a member of type T0 in
        // the last adds 2 more. In the third shape T0 already extends the last template when that
        // one names T49998 as its parent. This closing link is the one refused, so the last
        // template keeps only its own 2 bytes.
        EXPECT_EQ(bottom->GetValueSize(), c.mDescends ? 2u * kCount + (c.mLast.empty() ? 0 : 2) : 2u);

        // Saved parents first, the line is read back as it was.
        if (c.mMessage)
            continue;
        // The registry saves by the path from which the templates were loaded, here the default
        // name that Load gives its file. Reading the result into a separate registry makes sure
        // the line comes from the saved file and not from what is already in memory.
        const std::string saved = files.mTree.Path("saved.template");
        ASSERT_TRUE(
            files.mManager.SaveTemplateFile(files.mTree.Path("test.template").c_str(), saved.c_str()));
        TemplateManager reread;
        ASSERT_TRUE(reread.LoadTemplateFile(saved.c_str()));
        EXPECT_EQ(reread.GetTemplate(last.c_str())->IsDescendantOf(reread.GetTemplate("T0")), c.mDescends);
    }
}

TEST(TemplateElements, SecondDefinitionFromAnotherFileAddsToTheFirst)
{
    TemplateFiles files;
    ASSERT_TRUE(
        files.Load("<template name='T'><attribute name='a' type='INT32'/></template>", "one.template"));
    ASSERT_TRUE(
        files.Load("<template name='T'><attribute name='b' type='INT32'/></template>", "two.template"));

    const Template* type = files.GetTemplate("T");
    EXPECT_NE(type->GetProperty("a", false), nullptr);
    EXPECT_NE(type->GetProperty("b", false), nullptr);
    // T was fully defined by the first file, so it keeps that file's name when the second adds to
    // it. This differs from a parent that was only named ahead, which takes the name of the file
    // that defines it.
    EXPECT_TRUE(std::string(type->GetFileName()).ends_with("one.template"));
    EXPECT_TRUE(files.Messages().empty());
}

TEST(TemplateElements, FunctionTakesTheInputAndOutputTypesAlsoDefinedFurtherDown)
{
    TemplateFiles files;
    // The result of the load is not checked, since several elements are faulty on purpose. What
    // counts is that the functions around them are still complete and that each fault is reported
    // once.
    files.Load(R"(<templates>
        <function name='F'><input type='INT32'/><nothing/><output type='After'/></function>
        <function><input type='INT32'/></function>
        <function name='G'><input type='Foo'/><output/></function>
        <template name='After'/>
    </templates>)");

    const auto* function = dynamic_cast<const Function*>(files.GetTemplate("F"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetInputType(), files.mManager.GetType("INT32"));
    EXPECT_EQ(function->GetOutputType(), files.GetTemplate("After"));
    const auto* other = dynamic_cast<const Function*>(files.GetTemplate("G"));
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->GetInputType()->GetName(), "Foo");
    EXPECT_EQ(other->GetOutputType(), nullptr);
    EXPECT_EQ(files.Messages(), (std::vector<Reported>{
                                    {2, 3, "Unknown XML tag 'nothing', skipping element."},
                                    {1, 4, "<template> element must have a 'name' attribute"},
                                    {1, 5, "Type not found, name: ''. "},
                                    {2, 7, "Unknown type 'Foo', creating custom type dynamically"},
                                }));
}

// A itself came from this file, so the failed load takes it away as well, not just the nested B.
TEST(TemplateElements, NestedTemplateIsRemovedAndTheLoadFails)
{
    TemplateFiles files;
    EXPECT_FALSE(files.Load("<template name='A'><template name='B'/></template>"));
    EXPECT_EQ(files.GetTemplate("A"), nullptr);
}

// The same faulty file as above, but here A existed before it was read. The failure must not
// remove a template, or its attributes, that an earlier file contributed.
TEST(TemplateElements, NestedTemplateDefinedInAnotherFileStays)
{
    TemplateFiles files;
    ASSERT_TRUE(
        files.Load("<template name='A'><attribute name='a' type='INT32'/></template>", "one.template"));
    EXPECT_FALSE(files.Load("<template name='A'><template name='B'/></template>", "two.template"));
    ASSERT_NE(files.GetTemplate("A"), nullptr);
    EXPECT_NE(files.GetAttribute("A", "a"), nullptr);
}

// Each input is followed by a template "After", which exists when the load went on.
struct MessageCase
{
    // The text leaves its template element open: the loop adds the closing tag, so a fault in the
    // element shows up before the tag is reached.
    const char* mInput;
    std::vector<Reported> mMessages;
    // Stands for two results at once: whether Load returns true and whether the template behind
    // the faulty one exists.
    bool mGoesOn;
};

TEST(TemplateElements, ReportsEachFaultWithLevelAndLine)
{
    // The cases fall into two groups. A nested template, or one without a name, makes the load
    // fail, and the elements inside a nameless one add messages of their own. A badly spelled name
    // or a bad extends element costs only that element: under 'a-b' neither the unknown type
    // Nowhere nor the unknown tag is reported, and the load goes on.
    const MessageCase cases[] = {
        {"<template name='A'>\n<template name='B'/>",
         {{1, 4, "Unexpected nested <template> elements"}},
         false},
        {"<template>\n<attribute name='a' type='INT32'/>",
         {{1, 3, "<template> element must have a 'name' attribute"},
          {1, 4, "Closing </attribute> element must occur inside a <template> element"}},
         false},
        {"<template>\n<override name='a' type='INT32'/>",
         {{1, 3, "<template> element must have a 'name' attribute"},
          {1, 4, "Closing </override> element must occur inside a <template> element"}},
         false},
        // The elements inside are still checked.
        {"<template>\n<attribute name='a-b' type='INT32'/>",
         {{1, 3, "<template> element must have a 'name' attribute"},
          {1, 4, "<attribute> elements must have a 'name' attribute"},
          {1, 4, "Closing </attribute> element must occur inside a <template> element"}},
         false},
        {"<template>\n<override name='a'/>",
         {{1, 3, "<template> element must have a 'name' attribute"},
          {1, 4,
           "Invalid attribute name: 'a'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring "
           "attribute."},
          {1, 4, "Closing </override> element must occur inside a <template> element"}},
         false},
        {"<template>\n<extends template='B'/><label>x</label>",
         {{1, 3, "<template> element must have a 'name' attribute"},
          {1, 4, "Ignoring </label> element inside invalid <template> element"}},
         false},
        {"<template>\n<description>x</description>",
         {{1, 3, "<template> element must have a 'name' attribute"},
          {1, 4, "Ignoring </description> element inside invalid <template> element"}},
         false},
        {"<template name='a-b'>\n<attribute name='x' type='Nowhere'/><bad/>",
         {{1, 3,
           "Invalid template name: 'a-b'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring "
           "template."}},
         true},
        {"<template name='A'>\n<extends/>", {{1, 4, "<extends> requires a 'template' attribute"}}, true},
        {"<template name='A'>\n<extends template='B*'/>", {{1, 4, "Template not found: 'B*'"}}, true},
        {"<template name='A'>\n<extends template='A'/>",
         {{1, 4, "Extending 'A' would cause circular reference. Ignoring parent."}},
         true},
        {"<template name='A'>\n<extends template='B' version='-1'/>",
         {{1, 4, "Cannot convert '-1' to type 'unsigned int'"}},
         true},
        {"<template name='A'>\n<extends template='B' templateVersion='two'/>",
         {{1, 4, "Cannot convert 'two' to type 'int'"}},
         true},
    };
    for (const MessageCase& c : cases)
    {
        TemplateFiles files;
        std::string xml = "<templates>\n";
        xml += c.mInput;
        xml += "</template><template name='After'/></templates>";
        const bool loaded = files.Load(xml);
        EXPECT_EQ(files.Messages(), c.mMessages) << c.mInput;
        EXPECT_EQ(files.GetTemplate("After") != nullptr, c.mGoesOn) << c.mInput;
        EXPECT_EQ(loaded, c.mGoesOn) << c.mInput;
    }
}

TEST(TemplateElements, RefusedVersionsTouchNoTemplate)
{
    TemplateFiles files;
    ASSERT_TRUE(files.Load(R"(<templates>
        <template name='B'/>
        <template name='T'><extends template='B' version='-2'/><extends template='B' templateVersion='-1'/></template>
    </templates>)"));
    // Both extends elements are refused whole: T keeps the root as its only parent and stays at
    // version 1, and B has no child, so no half-made link remains on either side.
    EXPECT_EQ(ParentNames(files.GetTemplate("T")), std::vector<std::string>{"Object#1"});
    EXPECT_EQ(files.GetTemplate("T")->GetVersion(), 1);
    EXPECT_EQ(files.GetTemplate("B")->GetChildCount(), 0u);
}

// Every prefix of a file that uses each element of templates ends its load, and leaves a registry that
// can be walked and destroyed.
TEST(TemplateElements, TruncatedFilesLeaveARegistryThatCanBeWalked)
{
    // The text mixes names used ahead with kinds that change: Ahead turns out to be a function and
    // Base a relation after T has named both as parents. T also holds a Later, and Later holds a
    // T, so even the complete text contains a circle. A new kind of element belongs in here too,
    // so that it is cut at many places.
    const std::string xml = R"(<templates package='p'>
        <template name='T'>
            <extends template='Ahead' version='2'/><extends template='Base'/>
            <attribute name='a' type='Later' defaultvalue='1'><defaultvalue><attribute property='x' value='2'/></defaultvalue></attribute>
            <attribute name='r' type='Ahead' reference='true' lod='high'><label>r</label></attribute>
            <override name='b' type='INT8'/>
        </template>
        <function name='Ahead'><input type='INT32'/><attribute name='f' type='FLOAT' minvalue='0.5'/></function>
        <template name='Later'><attribute name='x' type='INT32'/><attribute name='back' type='T'/></template>
        <directed_relation name='Base'><attribute name='b' type='INT16'/></directed_relation>
    </templates>)";
    // Steps of three characters keep the number of loads down while the cuts still fall inside
    // tags, names and values. Length 0 leaves only the XML header.
    for (std::size_t length = 0; length <= xml.size(); length += 3)
    {
        TemplateFiles files;
        // The result is ignored, because most prefixes are not well-formed and are bound to fail.
        // The test is about the state left behind, which the loop below walks and the end of each
        // round destroys.
        files.Load(xml.substr(0, length));
        for (std::size_t i = 0; i < files.mManager.GetTemplateCount(); ++i)
        {
            // Collecting inherited properties follows the parents, while the size and a new value
            // follow the types of the members. A pointer left to something the failed load removed
            // would be reached in one of these ways.
            const Template* type = files.mManager.GetTemplateAt(i);
            Vector<Property*> properties;
            type->GetInheritedProperties(properties);
            static_cast<void>(type->GetValueSize());
            // The caller owns the new value. It is destroyed at the end of each step, while the
            // registry with the types it was made from still exists.
            std::unique_ptr<IValue> value(type->NewValue());
        }
    }
}

} // namespace
} // namespace QuorAssets2009
