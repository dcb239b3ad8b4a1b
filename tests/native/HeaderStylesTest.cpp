/*
 * Checks the text that the three header generators write. The first tests compare the whole header
 * of one small file, character by character, with text put together from shared pieces, so a
 * change of layout in a generator usually means a change to those pieces. A further test writes
 * headers under another global locale and expects the same text. The last one runs the wrapper
 * generator and a plain subclass of it over random templates and expects both to agree.
 */
#include "native/support/HeaderModel.h"
#include "support/Seeds.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace QuorAssets2009::Testing
{
namespace
{

// One small file in each style, written out by hand: geo/Shape.template holds an alias, a template with a
// number, a record of another file and a string, and an enumeration.

const std::string kBanner(79, '/');

/// A generated method: banner, brief, head and body.
std::string Method(const std::string& brief, const std::string& head, const std::string& body)
{
    // The body must bring its own indentation and line ends; the head is indented by four spaces
    // here, and later lines of a head bring their own.
    return "    " + kBanner + "\n    /*!    \\brief  " + brief + "\n    */\n    " + head + "\n    {\n" +
           body + "    }\n";
}

// Holds the model that the whole-text tests share. GoogleTest constructs the fixture anew for each
// test, so a test may add to the model without touching the others.
class HeaderStylesTest : public testing::Test
{
protected:
    HeaderStylesTest()
    {
        // Point lives in a file of its own, which is why the expected frame includes geo/Point.h.
        Template* point = m.Record("geo.Point", "geo/Point.template", {{"x", m.Get("FLOAT")}});
        Template* shape = m.Record("geo.Shape", "geo/Shape.template",
                                   {{"speed", m.Get("FLOAT")}, {"at", point}, {"name", m.Get("STRING")}});
        // The description comes back as the brief of the class, and in the wrapper style also as
        // that of its constructors and GetInstance.
        shape->SetDescription("en", "A shape");
        // The alias asks for an alignment of 1, yet the layout styles are expected to write 4, the
        // alignment of FLOAT: an alias does not lower it.
        m.Add(new Alias("geo.Speed", m.Get("FLOAT"), 1), "geo/Shape.template");
        // The header lists the items as Green, Red with their numbers 1 and 0, not in the order
        // given here.
        m.Enum("geo.Color", "geo/Shape.template", m.Get("INT32"), {"Red", "Green"});
    }

    // Writes the header of geo/Shape.template with the given generator. The generator is made anew
    // on each call, so it carries nothing over from an earlier one.
    template <class Writer>
    std::string Written()
    {
        Writer writer(&m.registry);
        std::ostringstream out;
        // A fatal ASSERT cannot stand in a function that returns a value, so a failed write is
        // recorded and the text is still returned for comparison.
        EXPECT_TRUE(writer.Write("geo/Shape.template", &out, nullptr));
        return out.str();
    }

    // Filled by the constructor. The generators keep a pointer to its registry, so it must outlive
    // them.
    HeaderModel m;
};

// The guard follows the path of the file: geo/Shape.template gives geo_Shape_h.
const std::string kFrameStart = "#ifndef    geo_Shape_h\n"
                                "#define    geo_Shape_h\n"
                                "\n"
                                "#include    <types.h>\n"
                                "#include    <geo/Point.h>\n"
                                "\n"
                                "namespace    geo \n"
                                "{\n";

// Shared by the three styles, which write an enumeration and the end of the frame alike.
const std::string kEnumAndFrameEnd = "enum Color \n"
                                     "{\n"
                                     "\tGreen = 1,\n"
                                     "\tRed = 0\n"
                                     "};\n"
                                     "}    //    geo\n"
                                     "#endif    //    geo_Shape_h\n"
                                     "\n";

// The description "A shape" stands in the banner that precedes the class.
const std::string kClassHead = "\n" + kBanner + "\n/*!    \\brief  A shape\n*/\n";

/// The layout class, with the string accessors given.
std::string LayoutHeader(const std::string& nameAccessors)
{
    // The two layout styles differ just in how they reach the string, so those accessors come in
    // as a parameter. The string itself is held as a UINT32 named nameOffset, while the scalar and
    // the record are members mspeed and mat.
    return kFrameStart + "typedef FLOAT QUOR_ASSETS_ALIGNED(4) Speed;\n" + kClassHead +
           "QUOR_ASSETS_ALIGNED_CLASS(4)    Shape\n{\npublic:\n\n\n" +
           Method("", "QUOR_ASSETS_NS::FLOAT & GetSpeed ()", "        return mspeed;\n") +
           Method("", "QUOR_ASSETS_NS::FLOAT const& GetSpeed () const ", "        return mspeed;\n") +
           Method("", "Point & GetAt ()", "        return mat;\n") +
           Method("", "Point const& GetAt () const ", "        return mat;\n") + nameAccessors +
           "\nprotected:\n"
           "    QUOR_ASSETS_NS::FLOAT mspeed;\n"
           "    Point mat;\n"
           "    QUOR_ASSETS_NS::UINT32 nameOffset;\n"
           "\n};\n\n\n" +
           kEnumAndFrameEnd;
}

// The accessor adds the stored offset to the address of the record itself, so it takes no
// argument.
TEST_F(HeaderStylesTest, OffsetStyleReachesTheStringFromTheRecord)
{
    EXPECT_EQ(Written<TypesCPPWriter>(),
              LayoutHeader(Method("", "char * GetName ()",
                                  "        return reinterpret_cast<char *>(this)+nameOffset;\n") +
                           Method("", "char const* GetName () const ",
                                  "        return reinterpret_cast<char const*>(this)+nameOffset;\n")));
}

// Here the offset is resolved through a context that the caller passes, so the accessors have a
// parameter, in a const and a non-const form.
TEST_F(HeaderStylesTest, ContextStyleReachesTheStringThroughTheContext)
{
    EXPECT_EQ(
        Written<BasePointerTypesCPPWriter>(),
        LayoutHeader(
            Method(
                "",
                "char * GetName (\n                kelvo::shared::EvaluationContext & pContext\n        )",
                "        return reinterpret_cast<char *>( kelvo::shared::GetOffset(pContext, nameOffset) );\n") +
            Method(
                "",
                "char const* GetName (\n                kelvo::shared::EvaluationContext const& pContext\n"
                "        ) const ",
                "        return reinterpret_cast<char const*>( kelvo::shared::GetOffset(pContext, nameOffset) "
                ");\n")));
}

// A wrapper holds an instance and its manager instead of the data. Each accessor looks its
// attribute up by name, and no accessor is expected for the string "name".
TEST_F(HeaderStylesTest, WrapperStyleGoesThroughTheValueInterfaces)
{
    // Ends after the opening parenthesis; each use adds the quoted attribute name and closes the
    // call.
    const std::string attribute =
        "        QUOR_ASSETS_NS::IAttributeInstance* lAttr = "
        "dynamic_cast<QUOR_ASSETS_NS::IAttributeInstance *>(mInstance->GetAttributeInstance(";
    // Shared by getter and setter, which both go through the numeric interface of the attribute's
    // value.
    const std::string number =
        "        QUOR_ASSETS_NS::INumericValue<QUOR_ASSETS_NS::FLOAT> *lNumValue = "
        "dynamic_cast<QUOR_ASSETS_NS::INumericValue<QUOR_ASSETS_NS::FLOAT> *>(lAttr->GetValue());\n";
    // All getters come before the setters, each group in the order of the members.
    const std::string expected =
        kFrameStart + "typedef FLOAT Speed;\n" + kClassHead + "class    Shape\n{\npublic:\n\n\n" +
        Method("A shape", "Shape (\n                QUOR_ASSETS_NS::TemplateManager* pMan\n        )",
               "        QUOR_ASSETS_NS::Template* lTempl = pMan->GetTemplate(\"geo.Shape\");\n"
               "        mInstance = lTempl->NewValue();\n"
               "        mMan = pMan;\n") +
        Method("A shape",
               "Shape (\n                QUOR_ASSETS_NS::IInstance * pInstance,\n"
               "                QUOR_ASSETS_NS::TemplateManager* pMan\n        )",
               "        mInstance = pInstance;\n        mMan = pMan;\n") +
        Method("A shape", "QUOR_ASSETS_NS::IInstance *  GetInstance ()", "        return mInstance;\n") +
        "\n" +
        Method("", "QUOR_ASSETS_NS::FLOAT  GetSpeed ()",
               attribute + "\"speed\"));\n" + number +
                   "        return QUOR_ASSETS_NS::FLOAT(lNumValue->GetValue());\n") +
        Method(
            "", "Point  GetAt ()",
            attribute + "\"at\"));\n" +
                "        return Point(dynamic_cast<QUOR_ASSETS_NS::IInstance *>(lAttr->GetValue()), mMan);\n") +
        "\n" +
        Method("", "void  SetSpeed (\n                QUOR_ASSETS_NS::FLOAT const& pValue\n        )",
               attribute + "\"speed\"));\n" + number + "        lNumValue->SetValue(pValue);\n") +
        Method("", "void  SetAt (\n                Point pValue\n        )",
               attribute + "\"at\"));\n" + "        lAttr->SetValue(pValue.GetInstance());\n") +
        "\nprotected:\n"
        "    QUOR_ASSETS_NS::IInstance * mInstance;\n"
        "    QUOR_ASSETS_NS::TemplateManager* mMan;\n"
        "\n};\n\n\n" +
        kEnumAndFrameEnd;
    EXPECT_EQ(Written<IValueTypesCPPWriter>(), expected);
}

TEST_F(HeaderStylesTest, NumbersAreWrittenAsCPPReadsThemWhateverTheLocale)
{
    // The numbers 2000 and 4096 have four digits, so grouping by threes would show in them, as in
    // "2,000".
    m.Record("geo.Big", "geo/Big.template", {{"bytes", m.Array(m.Get("INT8"), 2000)}});
    m.Add(new Alias("geo.Wide", m.Get("INT8"), 4096), "geo/Big.template");
    const auto written = [](auto writer) {
        std::ostringstream out;
        EXPECT_TRUE(writer.Write("geo/Big.template", &out, nullptr));
        return out.str();
    };
    // Constructs its generators on each call, so they are made under the global locale of that
    // moment.
    const auto all = [&] {
        return written(TypesCPPWriter(&m.registry)) + written(BasePointerTypesCPPWriter(&m.registry)) +
               written(IValueTypesCPPWriter(&m.registry));
    };
    const std::string classic = all();
    // Makes sure that a number to be grouped is in the text; without it the comparison below could
    // pass on headers that hold none.
    ASSERT_NE(classic.find("2000"), std::string::npos);

    // A program may set a global locale that groups digits; streams and writers made after it take it.
    struct Grouping : std::numpunct<char>
    {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    // std::locale::global returns the locale that was set before, which is kept to be put back.
    // The new locale owns the facet and deletes it.
    const std::locale own = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    const std::string grouped = all();
    // Put back before the comparison, so that neither a failure message nor a later test runs
    // under the grouping locale.
    std::locale::global(own);
    EXPECT_EQ(grouped, classic);
}

/// Takes the wrapper generator's walk of every class's whole list, as any subclass does: a subclass may
/// see every visit.
class WalkingWrapper : public IValueTypesCPPWriter
{
public:
    using IValueTypesCPPWriter::IValueTypesCPPWriter;
};

/// Writes the wrapper header of geo/Line.template both ways, and expects the same text.
void ExpectTheWalkToWriteTheSame(HeaderModel& m)
{
    // The same model is written by the generator itself and by the subclass, and both the results
    // and the texts must match, so a refusal has to come from both as well.
    std::ostringstream kept, walked;
    const bool keptResult = IValueTypesCPPWriter(&m.registry).Write("geo/Line.template", &kept, nullptr);
    const bool walkedResult = WalkingWrapper(&m.registry).Write("geo/Line.template", &walked, nullptr);
    EXPECT_EQ(keptResult, walkedResult);
    EXPECT_EQ(kept.str(), walked.str());
}

// Starts with one case built by hand and goes on with random models. Everything goes into one
// file, geo/Line.template, so a single write covers each class of a model.
TEST(WrapperStyle, WritesWhatTheWalkOfEachClassListWrites)
{
    {
        // An override of a member that its own template lists first (of another version), below a parent
        // that lists no such name: it takes that member's place.
        HeaderModel m;
        Template* base = m.Record("geo.Base", "geo/Line.template", {{"b", m.Get("INT32")}});
        Template* record = m.Record("geo.R", "geo/Line.template", {}, {base});
        // Version 2 of "x" is added first, then an override of "x" in version 1; the parent has
        // just "b", so the override finds its target in its own template.
        auto* member = new AttributeProperty("x", 2);
        member->SetType(m.Get("INT32"));
        ASSERT_TRUE(record->AddProperty(member, -1));
        auto* override = new PropertyOverride("x", 1);
        override->SetType(m.Get("INT32"));
        ASSERT_TRUE(record->AddProperty(override, -1));
        ExpectTheWalkToWriteTheSame(m);
    }
    // Random lines and diamonds of templates over a few member names, with overrides that keep the type,
    // change it, or name nothing inherited, and names listed twice by one template; the wrapper keeps what
    // each class visits to some effect, and must write what the walk of every class's whole list writes.
    for (const std::uint32_t seed : SeedsToRun(2000))
    {
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        std::mt19937 random(seed);
        // Gives 0 to count - 1. A count of 0 would divide by zero, so the calls over inherited
        // members come after a test for an empty list.
        const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
        HeaderModel m;
        Type* const types[] = {m.Get("INT32"), m.Get("INT64"), m.Get("FLOAT"), m.Get("STRING"),
                               m.Get("BOOL")};
        const char* const names[] = {"a", "b", "c", "d", "e"};
        std::vector<Template*> records;
        // Gives 2 to 13 templates. The first has no parent; a later one has one parent three times
        // in four, and otherwise 0 to 2.
        const std::size_t count = 2 + pick(12);
        for (std::size_t k = 0; k < count; ++k)
        {
            const std::string name = "geo.T" + std::to_string(k);
            Template* record = m.Record(name.c_str(), "geo/Line.template", {});
            // Mostly one parent, so that most classes grow from their parent's.
            for (std::size_t parents = k == 0 ? 0 : (pick(4) == 0 ? pick(3) : 1); parents-- > 0;)
                record->AddParent(records[parents == 0 && pick(2) == 0 ? k - 1 : pick(k)]);
            for (std::size_t members = pick(4); members-- > 0;)
            {
                // Asked again for each member, since the members added before it may change the
                // list.
                Vector<Property*> inherited;
                record->GetInheritedProperties(inherited);
                Type* type = types[pick(std::size(types))];
                // A property of another version than its template's may share its name with a later one.
                const int version = pick(4) == 0 ? 2 : 1;
                AttributeProperty* property = nullptr;
                if (inherited.GetCount() != 0 && pick(2) == 0)
                {
                    // The cast finds an attribute each time, because the properties made here are
                    // AttributeProperty or the PropertyOverride derived from it.
                    auto* overridden =
                        dynamic_cast<AttributeProperty*>(inherited[pick(inherited.GetCount())]);
                    property = new PropertyOverride(overridden->GetName(), version);
                    // Keeps the overridden type two times in three and otherwise takes a random
                    // one, which may turn out to be the same.
                    property->SetType(pick(3) != 0 ? overridden->GetType() : type);
                }
                else
                {
                    const char* member = names[pick(std::size(names))];
                    // One in five is an override of a fixed name, which may have nothing to
                    // override.
                    property =
                        pick(5) == 0 ? new PropertyOverride(member, 1) : new AttributeProperty(member, 1);
                    property->SetType(type);
                }
                // A property that the template refuses stays with the caller and is deleted here.
                if (!record->AddProperty(property, -1))
                    delete property;
            }
            records.push_back(record);
        }
        ExpectTheWalkToWriteTheSame(m);
        // Stops at the first failing seed, which the trace names, so that later seeds do not bury
        // it.
        if (HasFailure())
            break;
    }
}

} // namespace
} // namespace QuorAssets2009::Testing
