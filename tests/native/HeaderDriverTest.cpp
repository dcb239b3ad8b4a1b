#include "native/support/HeaderModel.h"
#include "native/support/HeaderRefusals.h"
#include "support/Proportion.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QuorAssets2009::Testing
{
namespace
{

/// Opens the name rules of the generator to the tests.
class NameRules : public TypesCPPWriter
{
public:
    using TypesCPPWriter::FileToGuard;
    using TypesCPPWriter::FileToInclude;
    using TypesCPPWriter::GetMemberNameForMethod;
    using TypesCPPWriter::PackageNameToNamespace;
    using TypesCPPWriter::TypesCPPWriter;
};

std::vector<std::string> Names(const Vector<String>& names)
{
    std::vector<std::string> list;
    for (const String& name : names)
        list.emplace_back(name.View());
    return list;
}

std::string Written(TypesCPPWriter& writer, const char* file, const char* includeDir = nullptr)
{
    std::ostringstream out;
    EXPECT_TRUE(writer.Write(file, &out, includeDir));
    return out.str();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(HeaderDriverTest, GuardsIncludesAndNamespacesFollowThePackage)
{
    TemplateManager registry;
    NameRules rules(&registry);
    EXPECT_EQ(rules.FileToGuard("geo.shapes", "any/Point.template"), "geo_shapes_Point_h");
    EXPECT_EQ(rules.FileToGuard("", "Point.template"), "_Point_h");
    // Whatever a file name holds, the guard is a macro name.
    EXPECT_EQ(rules.FileToGuard("", "my-types.template"), "_my_types_h");
    EXPECT_EQ(rules.FileToGuard("3d", "a.template"), "_3d_a_h");
    EXPECT_EQ(rules.FileToInclude("geo.shapes", "any/Point.template"), "geo/shapes/Point.h");
    EXPECT_EQ(rules.FileToInclude("", "Point.template"), "Point.h");
    EXPECT_EQ(Names(rules.PackageNameToNamespace("")), std::vector<std::string>{"QUOR_ASSETS_NS"});
    EXPECT_EQ(Names(rules.PackageNameToNamespace("a..b")), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Names(rules.PackageNameToNamespace("a.")), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(rules.GetMemberNameForMethod("speed"), "Speed");
}

class HeaderFileTest : public testing::Test
{
protected:
    HeaderFileTest()
    {
        point = m.Record("geo.Point", "geo/Point.template", {{"x", m.Get("FLOAT")}});
        m.Record("geo.Line", "geo/Line.template", {{"a", point}, {"b", point}});
        m.Record("geo.Ray", "geo/Line.template", {{"from", point}});
    }

    HeaderModel m;
    Template* point = nullptr;
};

TEST_F(HeaderFileTest, OtherFilesAreIncludedOnceBelowTheIncludeFolder)
{
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Line.template", "inc");
    EXPECT_TRUE(Contains(header, "#include    <inc/types.h>\n#include    <inc/geo/Point.h>\n\nnamespace"));
    // The folder stays for the next file; backslashes become slashes.
    EXPECT_TRUE(Contains(Written(writer, "geo/Point.template"), "#include    <inc/types.h>\n\n"));
    EXPECT_TRUE(Contains(Written(writer, "geo/Line.template", "C:\\inc"), "<C:/inc/geo/Point.h>"));
    EXPECT_TRUE(Contains(Written(writer, "geo/Line.template", ""), "#include    </types.h>\n"));
}

TEST_F(HeaderFileTest, WritingAFileAgainGivesTheSameText)
{
    TypesCPPWriter writer(&m.registry);
    EXPECT_EQ(Written(writer, "geo/Line.template"), Written(writer, "geo/Line.template"));
}

TEST_F(HeaderFileTest, ACopyStartsWithoutTheIncludeFolder)
{
    TypesCPPWriter writer(&m.registry);
    Written(writer, "geo/Line.template", "inc");
    TypesCPPWriter copy(writer);
    EXPECT_TRUE(Contains(Written(copy, "geo/Line.template"), "#include    <types.h>\n"));
    copy = writer;
    EXPECT_TRUE(Contains(Written(copy, "geo/Line.template"), "#include    <types.h>\n"));
}

TEST_F(HeaderFileTest, NothingIsWrittenForAFileWithoutTypesAndAFailedStreamIsAFailure)
{
    TypesCPPWriter writer(&m.registry);
    std::ostringstream out;
    EXPECT_FALSE(writer.Write("geo/None.template", &out, nullptr));
    EXPECT_EQ(out.str(), "");
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(writer.Write("geo/Line.template", &out, nullptr));
}

TEST(HeaderDriverTest, TheEmptyPackageIsTheLibrarysNamespaceAndIsQualifiedFromOthers)
{
    HeaderModel m;
    Template* unit = m.Record("Unit", "Unit.template", {{"n", m.Get("INT32")}});
    m.Record("geo.Holder", "geo/Holder.template", {{"unit", unit}});
    TypesCPPWriter writer(&m.registry);
    const std::string own = Written(writer, "Unit.template");
    EXPECT_TRUE(own.starts_with("#ifndef    _Unit_h\n"));
    EXPECT_TRUE(Contains(own, "namespace    QUOR_ASSETS_NS \n{\n"));
    EXPECT_TRUE(Contains(own, "    QUOR_ASSETS_NS::INT32 mn;\n"));
    EXPECT_TRUE(Contains(Written(writer, "geo/Holder.template"), "    QUOR_ASSETS_NS::Unit munit;\n"));
}

TEST(HeaderDriverTest, FilesReachedThroughAnAliasOrARelationAreIncludedAndQualified)
{
    HeaderModel m;
    Template* point = m.Record("geo.Point", "geo/Point.template", {{"x", m.Get("FLOAT")}});
    Template* size = m.Record("geo.Size", "geo/Size.template", {{"w", m.Get("FLOAT")}});
    m.Add(new Alias("app.Pos", point, 1), "app/Uses.template");
    auto* link = new Relation("app.Link");
    auto* property = new AttributeProperty("size", 1);
    property->SetType(size);
    link->AddProperty(property, -1);
    link->SetFileName("app/Uses.template");
    ASSERT_TRUE(m.registry.AddTemplate(link));
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "app/Uses.template");
    EXPECT_TRUE(Contains(header, "#include    <geo/Point.h>\n"));
    EXPECT_TRUE(Contains(header, "#include    <geo/Size.h>\n"));
    EXPECT_TRUE(Contains(header, "typedef geo::Point QUOR_ASSETS_ALIGNED(4) Pos;\n"));
    EXPECT_TRUE(Contains(header, "    geo::Size msize;\n"));
}

TEST(HeaderDriverTest, FilesThatReferToEachOtherDeclareTheirClassesInsteadOfIncluding)
{
    HeaderModel m;
    Template* tree = m.Record("geo.Tree", "geo/Tree.template", {{"n", m.Get("INT32")}});
    Template* leaf = m.Record("app.Leaf", "app/Leaf.template", {{"tree", m.Reference(tree)}});
    // Two records of one file that refer to each other: the one declared first declares the other.
    Template* first = m.Record("app.First", "app/Leaf.template", {{"n", m.Get("INT32")}});
    Template* second = m.Record("app.Second", "app/Leaf.template", {{"first", m.Reference(first)}});
    auto* next = new AttributeProperty("next", 1);
    next->SetType(m.Reference(second));
    first->AddProperty(next, -1);
    TypesCPPWriter writer(&m.registry);
    // Tree does not refer back: its header is included, as for any other use.
    const std::string leafHeader = Written(writer, "app/Leaf.template");
    EXPECT_TRUE(Contains(leafHeader, "#include    <geo/Tree.h>\n\nnamespace    app \n{\nclass First;\n"));

    m.Record("geo.Root", "geo/Tree.template", {{"leaf", m.Reference(leaf)}});
    const std::string treeHeader = Written(writer, "geo/Tree.template");
    EXPECT_TRUE(Contains(treeHeader,
                         "#include    <types.h>\nnamespace app { class Leaf; }\n\nnamespace    geo \n{\n"));
    EXPECT_TRUE(Contains(Written(writer, "app/Leaf.template"),
                         "#include    <types.h>\nnamespace geo { class Tree; }\n\nnamespace    app \n{\n"));
}

TEST(HeaderDriverTest, ATypeIsDeclaredBeforeTheTypesOfItsFileThatUseIt)
{
    HeaderModel m;
    Template* later = m.Record("geo.Z", "geo/Order.template", {{"z", m.Get("INT32")}});
    Template* middle = m.Record("geo.M", "geo/Order.template", {{"z", later}});
    m.Record("geo.A", "geo/Order.template", {{"m", middle}});
    m.Add(new Alias("geo.Big", later, 1), "geo/Order.template");
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Order.template");
    const std::size_t z = header.find("    Z\n{"), mid = header.find("    M\n{"), a = header.find("    A\n{");
    const std::size_t big = header.find("typedef Z QUOR_ASSETS_ALIGNED(4) Big;");
    ASSERT_NE(big, std::string::npos);
    EXPECT_LT(z, mid);
    EXPECT_LT(mid, a);
    EXPECT_LT(z, big);
}

TEST(HeaderDriverTest, ARecordOnlyReferredToIsStillDeclaredBeforeTheRecordThatRefersToIt)
{
    // Holder comes first in the registry, and refers to Node without holding one: Node goes before it.
    HeaderModel m;
    Template* node = m.Record("geo.Node", "geo/Graph.template", {{"id", m.Get("INT32")}});
    m.Record("geo.Holder", "geo/Graph.template", {{"node", m.Reference(node)}});
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Graph.template");
    const std::size_t nodeClass = header.find("    Node\n{"), holderClass = header.find("    Holder\n{");
    ASSERT_NE(holderClass, std::string::npos);
    EXPECT_LT(nodeClass, holderClass);
    EXPECT_FALSE(Contains(header, "class Node;"));
}

TEST(HeaderDriverTest, OlderVersionsOfATemplateGetNamesOfTheirOwn)
{
    HeaderModel m;
    Template* first = m.Record("geo.Old", "geo/Old.template", {{"a", m.Get("INT32")}});
    m.registry.CreateTemplateVersion("geo.Old", 2);
    m.Record("geo.User", "geo/Old.template", {{"old", first}});
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Old.template");
    EXPECT_TRUE(Contains(header, "    Old_v1\n{"));
    EXPECT_TRUE(Contains(header, "    Old\n{"));
    EXPECT_TRUE(Contains(header, "    Old_v1 mold;\n"));
}

TEST(HeaderDriverTest, EnumerationsNameTheirStorageWhenItIsNot32Bits)
{
    HeaderModel m;
    m.Enum("geo.Small", "geo/Enums.template", m.Get("UINT8"), {"B", "A"});
    m.Enum("geo.Wide", "geo/Enums.template", m.Get("INT32"), {"X"});
    auto* loose = new Enumeration("geo.Loose", m.Get("FLOAT"), 1);
    TestItem item("geo.Loose.Half", nullptr);
    loose->AddItem(&item);
    loose->SetFileName("geo/Enums.template");
    m.registry.AddEnumeration(loose);
    m.Record("geo.Uses", "geo/Enums.template", {{"loose", loose}});
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Enums.template");
    EXPECT_TRUE(Contains(header, "enum Small : QUOR_ASSETS_NS::UINT8 \n{\n\tA = 1,\n\tB = 0\n};\n"));
    EXPECT_TRUE(Contains(header, "enum Wide \n{\n\tX = 0\n};\n"));
    // An item without a value is written without one; a member of an enumeration over FLOAT is a FLOAT.
    EXPECT_TRUE(Contains(header, "enum Loose \n{\n\tHalf\n};\n"));
    EXPECT_TRUE(Contains(header, "    QUOR_ASSETS_NS::FLOAT mloose;\n"));
    m.registry.RemoveEnumeration(loose);
    delete loose;
}

TEST(HeaderDriverTest, EnumeratorsBeyondLongLongAreWrittenAsTheCompilerReadsThemWithoutAWarning)
{
    // A plain decimal literal is signed: 2^63 and above would be read with a warning ("so large that it is
    // unsigned"), and so would the 2^63 of -2^63.
    std::vector<std::unique_ptr<TestItem>> items; // outlive the registry, which lists them
    HeaderModel m;
    const auto item = [&](Enumeration* enumeration, const char* name, long long number) {
        IValue* value = enumeration->GetBaseType()->NewValue();
        HeaderModel::SetNumber(value, number);
        items.push_back(std::make_unique<TestItem>(name, value));
        enumeration->AddItem(items.back().get());
    };
    auto* wide = m.Enum("geo.Wide", "geo/Enums.template", m.Get("UINT64"), {});
    item(wide, "geo.Wide.Top", -1);
    item(wide, "geo.Wide.Half", std::numeric_limits<long long>::min());
    item(wide, "geo.Wide.Low", std::numeric_limits<long long>::max());
    auto* deep = m.Enum("geo.Deep", "geo/Enums.template", m.Get("INT64"), {});
    item(deep, "geo.Deep.Bottom", std::numeric_limits<long long>::min());
    item(deep, "geo.Deep.Near", -5);
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Enums.template");
    EXPECT_TRUE(Contains(header, "\tHalf = 9223372036854775808U,\n\tLow = 9223372036854775807,\n"
                                 "\tTop = 18446744073709551615U\n"))
        << header;
    EXPECT_TRUE(Contains(header, "\tBottom = -9223372036854775807 - 1,\n\tNear = -5\n")) << header;
}

TEST(HeaderDriverTest, ARecordOfManyParentsIsWrittenInProportionalTime)
{
    // Whether a parent is also the ancestor of another is asked of all the parents at once.
    const auto write = [](int count) {
        HeaderModel m;
        auto* top = new Template("geo.Top", 1);
        for (int i = 0; i < count; ++i)
        {
            std::string name = "geo.P";
            name += std::to_string(i);
            top->AddParent(m.Record(name.c_str(), "geo/Many.template", {{"v", m.Get("INT32")}}));
        }
        top->SetFileName("geo/Many.template");
        EXPECT_TRUE(m.registry.AddTemplate(top));
        TypesCPPWriter writer(&m.registry);
        std::ostringstream out;
        const std::clock_t start = std::clock();
        EXPECT_TRUE(writer.Write("geo/Many.template", &out, nullptr));
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    Testing::ExpectTenTimesTheItemsToCostInProportion(write, 300);
}

TEST(HeaderDriverTest, AParentThatAnotherParentDerivesFromIsRefusedHoweverFarAway)
{
    constexpr const char* kFile = "geo/Kin.template";
    // Each case makes the parents of geo.T and names the parent refused, or none.
    struct Case
    {
        const char* mName;
        std::function<std::vector<Template*>(HeaderModel&)> mParents;
        const char* mRefused;
    };
    const auto record = [&](HeaderModel& m, const std::string& name, std::vector<Template*> parents) {
        auto* made = new Template(name.c_str(), 1);
        for (Template* parent : parents)
            made->AddParent(parent);
        auto* member = new AttributeProperty("v", 1);
        member->SetType(m.Get("INT32"));
        made->AddProperty(member, -1);
        return m.Register(made, kFile);
    };
    // A line of `length` templates below `top` (none: a line of its own); returns the last.
    const auto line = [&](HeaderModel& m, Template* top, int length) {
        Template* below = top;
        for (int i = 0; i < length; ++i)
            below =
                record(m, "geo.L" + std::to_string(i), below ? std::vector{below} : std::vector<Template*>{});
        return below;
    };
    const Case cases[] = {
        {"the second parent derives from the first",
         [&](HeaderModel& m) {
             Template* a = record(m, "geo.A", {});
             return std::vector{a, record(m, "geo.B", {a})};
         },
         "geo.A"},
        {"the first parent derives from the second",
         [&](HeaderModel& m) {
             Template* a = record(m, "geo.A", {});
             return std::vector{record(m, "geo.B", {a}), a};
         },
         "geo.A"},
        {"a parent derives from another far down a line",
         [&](HeaderModel& m) {
             Template* a = record(m, "geo.A", {});
             return std::vector{a, line(m, a, 300)};
         },
         "geo.A"},
        {"a parent derives from another through a template that also ends a long line",
         [&](HeaderModel& m) {
             Template* a = record(m, "geo.A", {});
             Template* between = record(m, "geo.M", {a});
             return std::vector{a, record(m, "geo.B", {between, line(m, nullptr, 300)})};
         },
         "geo.A"},
        {"a long line beside a parent of its own",
         [&](HeaderModel& m) {
             return std::vector{record(m, "geo.A", {}), line(m, nullptr, 300)};
         },
         nullptr},
        {"two parents of one grandparent",
         [&](HeaderModel& m) {
             Template* g = record(m, "geo.G", {});
             return std::vector{record(m, "geo.A", {g}), record(m, "geo.B", {g})};
         },
         nullptr},
        {"the first of two parents that a third derives from is named",
         [&](HeaderModel& m) {
             Template* a = record(m, "geo.A", {});
             Template* c = record(m, "geo.C", {});
             return std::vector{a, c, record(m, "geo.B", {c, line(m, a, 100)})};
         },
         "geo.A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        HeaderModel m;
        ErrorManager errors;
        errors.SetVerbose(false);
        m.registry.SetErrorManager(&errors);
        record(m, "geo.T", c.mParents(m));
        const std::string refusal = c.mRefused
                                        ? std::string("The header cannot declare 'geo.T': its parent '") +
                                              c.mRefused + "' is also a parent of another of its parents"
                                        : std::string();
        TypesCPPWriter layout(&m.registry);
        IValueTypesCPPWriter wrapper(&m.registry);
        for (TypesCPPWriter* generator : {&layout, static_cast<TypesCPPWriter*>(&wrapper)})
            ExpectHeaderOutcome(*generator, errors, kFile, refusal);
    }
}

TEST(HeaderDriverTest, AClassThatTheCompilerWouldPlaceOtherwiseIsPackedToTheImage)
{
    HeaderModel m;
    auto* wide = m.Add(new Alias("geo.Wide", m.Get("INT32"), 8), "geo/Packed.template");
    m.Record("geo.Natural", "geo/Packed.template", {{"a", m.Get("INT8")}, {"b", m.Get("INT32")}});
    m.Record(
        "geo.Packed", "geo/Packed.template",
        {{"flag", m.Get("BOOL")}, {"data", m.Array(m.Get("INT16"), 0)}, {"w", wide}, {"c", m.Get("INT8")}});
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Packed.template");
    EXPECT_TRUE(Contains(header, "\n\n#pragma pack(push, 1)\n" + std::string(79, '/') +
                                     "\n/*!    \\brief  \n*/\nQUOR_ASSETS_ALIGNED_CLASS(8)    Packed\n"));
    // The dynamic array follows the BOOL at once, and says that it is unaligned; the alias keeps its
    // padding.
    EXPECT_TRUE(Contains(
        header,
        "{\npublic:\n\n    typedef QUOR_ASSETS_NS::UINT32 QUOR_ASSETS_ALIGNED(1) data_unaligned;\n\n"));
    EXPECT_TRUE(Contains(header, "    data_unaligned & GetDataCount ()\n"));
    EXPECT_TRUE(Contains(header, "    QUOR_ASSETS_NS::BOOL mflag;\n"
                                 "    data_unaligned dataCount;\n"
                                 "    data_unaligned dataOffset;\n"
                                 "    QUOR_ASSETS_NS::UINT8 _padding2[7];\n"
                                 "    QUOR_ASSETS_NS::INT32 mw;\n"
                                 "    QUOR_ASSETS_NS::UINT8 _padding3[4];\n"
                                 "    QUOR_ASSETS_NS::INT8 mc;\n\n};\n\n#pragma pack(pop)\n\n"));
    EXPECT_EQ(header.find("#pragma pack"), header.rfind("#pragma pack(push, 1)"));
}

TEST(HeaderDriverTest, WrappersNameAliasesOfRecordsPlainlyAndLeaveEnumerationsAlone)
{
    HeaderModel m;
    Template* point = m.Record("geo.Point", "geo/Wrap.template", {{"x", m.Get("FLOAT")}});
    m.Add(new Alias("geo.Spot", point, 8), "geo/Wrap.template");
    Enumeration* level = m.Enum("geo.Level", "geo/Wrap.template", m.Get("FLOAT"), {"Low"});
    m.Record("geo.Uses", "geo/Wrap.template", {{"level", level}, {"n", m.Get("INT8")}});
    IValueTypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Wrap.template");
    EXPECT_TRUE(Contains(header, "\ntypedef Point Spot;\n"));
    EXPECT_FALSE(Contains(header, "Level()"));
    EXPECT_FALSE(Contains(header, "GetLevel"));
    EXPECT_TRUE(Contains(header, "GetN ()"));
}

TEST(HeaderDriverTest, ALongChainOfRecordsThatReferBackIsDeclaredInTheOrderTheyNeed)
{
    // Each record holds the one before it and refers to the one after it: one circle of uses, listed in
    // the order that puts each user first.
    HeaderModel m;
    constexpr int kCount = 500;
    std::vector<Template*> chain;
    for (int i = 0; i < kCount; ++i)
    {
        const std::string name = "geo.R" + std::to_string(kCount - i);
        chain.push_back(m.Record(name.c_str(), "geo/Chain.template", {{"n", m.Get("INT32")}}));
    }
    for (int i = 0; i + 1 < kCount; ++i)
    {
        for (const auto& [member, type] : {std::pair<const char*, Type*>{"held", chain[i + 1]},
                                           std::pair<const char*, Type*>{"next", m.Reference(chain[i])}})
        {
            auto* property = new AttributeProperty(member, 1);
            property->SetType(type);
            ASSERT_TRUE(chain[member[0] == 'h' ? i : i + 1]->AddProperty(property, -1));
        }
    }
    TypesCPPWriter writer(&m.registry);
    const std::string header = Written(writer, "geo/Chain.template");
    std::size_t at = 0;
    for (int i = kCount; i-- > 0;)
    {
        at = header.find("    " + std::string(chain[i]->GetName()) + "\n{", at);
        ASSERT_NE(at, std::string::npos) << chain[i]->GetName() << " is declared too early";
    }
}

TEST(HeaderDriverTest, AVersionWithAnOlderAndANewerDefinitionOfANameIsRefused)
{
    // Version 2 of Old lists a of version 1, its own newer a and then b: its values hold all three, and
    // a class cannot declare two members a. Every style refuses it; b's type, of another file, is still
    // included.
    HeaderModel m;
    ErrorManager errors;
    errors.SetVerbose(false);
    m.registry.SetErrorManager(&errors);
    Template* size = m.Record("geo.Size", "geo/Size.template", {{"w", m.Get("INT32")}});
    m.Record("geo.Old", "geo/Old.template", {{"a", m.Get("INT8")}});
    Template* second = m.registry.CreateTemplateVersion("geo.Old", 2);
    ASSERT_NE(second, nullptr);
    for (const auto& [name, type] : {std::pair<const char*, Type*>("a", m.Get("DOUBLE")), {"b", size}})
    {
        auto* property = new AttributeProperty(name, 2);
        property->SetType(type);
        ASSERT_EQ(m.registry.AddTemplateProperty("geo.Old", property), second);
    }
    TypesCPPWriter layout(&m.registry);
    BasePointerTypesCPPWriter context(&m.registry);
    IValueTypesCPPWriter wrapper(&m.registry);
    for (TypesCPPWriter* generator :
         {&layout, static_cast<TypesCPPWriter*>(&context), static_cast<TypesCPPWriter*>(&wrapper)})
    {
        errors.Clear();
        std::ostringstream header;
        EXPECT_FALSE(generator->Write("geo/Old.template", &header, nullptr));
        ASSERT_EQ(errors.GetErrorItemCount(1), 1u);
        const std::string message = errors.GetErrorItemAt(0)->GetErrorMessage();
        EXPECT_EQ(message, "The header cannot declare 'geo.Old': it declares two members named 'a'");
        EXPECT_TRUE(Contains(header.str(), "#error \"" + message + "\"\n")) << header.str();
        EXPECT_TRUE(Contains(header.str(), "<geo/Size.h>")) << header.str();
    }
}

} // namespace
} // namespace QuorAssets2009::Testing
