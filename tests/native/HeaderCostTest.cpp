// What writing a header costs over long chains of types: in proportion to the chain, and without a call
// per level that a deep chain would take beyond the stack.

#include "native/support/HeaderModel.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace QuorAssets2009::Testing
{
namespace
{

const char* const kFile = "geo/Chain.template";

std::string Numbered(const char* prefix, int number)
{
    return std::string(prefix).append(std::to_string(number));
}

/// Builds a chain of `length` types of `kFile` in a registry.
using Shape = std::function<void(HeaderModel&, int length)>;

/// A line of parents, of which only the farthest declares a member: each class of it has one accessor
/// and a base, so the header grows with the line.
void LineOfParents(HeaderModel& m, int length)
{
    Template* below = m.Record("geo.P0", kFile, {{"v", m.Get("INT32")}});
    for (int i = 1; i < length; ++i)
        below = m.Record(Numbered("geo.P", i).c_str(), kFile, {}, {below});
}

/// A line of parents each adding a member: each class declares its own, while the image of each record
/// lays out all it inherits.
void LineOfMembers(HeaderModel& m, int length)
{
    Template* below = nullptr;
    for (int i = 0; i < length; ++i)
    {
        const std::string name = Numbered("geo.M", i);
        below = below ? m.Record(name.c_str(), kFile, {{"v", m.Get("INT32")}}, {below})
                      : m.Record(name.c_str(), kFile, {{"v", m.Get("INT32")}});
    }
}

/// Overrides `name` in `record` with a member of `type`.
void Override(Template* record, const char* name, Type* type)
{
    auto* property = new PropertyOverride(name, 1);
    property->SetType(type);
    EXPECT_TRUE(record->AddProperty(property, -1));
}

/// A line of parents, each overriding the member that the one before added with a member of `type` and
/// adding one: finding what an override overrides must not search all that a class inherits, nor lay out
/// the record again. An override of a wider type than the INT32 members is refused in every class, and
/// each record lies as its parent's up to the override, so only what follows it is laid out again.
Shape LineOfOverrides(const char* type)
{
    return [type](HeaderModel& m, int length) {
        Template* below = m.Record("geo.O0", kFile, {{"v0", m.Get("INT32")}});
        for (int i = 1; i < length; ++i)
        {
            const std::string member = Numbered("v", i);
            Template* record =
                m.Record(Numbered("geo.O", i).c_str(), kFile, {{member.c_str(), m.Get("INT32")}}, {below});
            Override(record, Numbered("v", i - 1).c_str(), m.Get(type));
            below = record;
        }
    };
}

/// A line of parents, each adding a member and overriding the first one, that the farthest declares, with
/// a member of another size than the one before: every member after it moves at each level, alike. Each
/// class is refused.
void LineOfOverridesOfTheFarthest(HeaderModel& m, int length)
{
    Template* below = m.Record("geo.F0", kFile, {{"v0", m.Get("INT32")}});
    for (int i = 1; i < length; ++i)
    {
        const std::string member = Numbered("v", i);
        Template* record =
            m.Record(Numbered("geo.F", i).c_str(), kFile, {{member.c_str(), m.Get("INT32")}}, {below});
        Override(record, "v0", m.Get(i % 2 != 0 ? "INT64" : "INT16"));
        below = record;
    }
}

/// A line of parents, each adding two members and overriding both that the one before added with wider
/// ones: each record lies as its parent's up to the first of them. Each class is refused.
void LineOfTwoOverrides(HeaderModel& m, int length)
{
    Template* below = m.Record("geo.D0", kFile, {{"a0", m.Get("INT32")}, {"b0", m.Get("INT32")}});
    for (int i = 1; i < length; ++i)
    {
        const std::string a = Numbered("a", i);
        const std::string b = Numbered("b", i);
        Template* record = m.Record(Numbered("geo.D", i).c_str(), kFile,
                                    {{a.c_str(), m.Get("INT32")}, {b.c_str(), m.Get("INT32")}}, {below});
        Override(record, Numbered("a", i - 1).c_str(), m.Get("INT64"));
        Override(record, Numbered("b", i - 1).c_str(), m.Get("INT64"));
        below = record;
    }
}

/// A line of templates, each extending the one before and an empty template of its own: every class of
/// it has two bases, and the empty ones gather down the line.
void LineOfTwoParents(HeaderModel& m, int length)
{
    Template* below = m.Record("geo.L0", kFile, {{"v", m.Get("INT32")}});
    for (int i = 1; i < length; ++i)
    {
        Template* empty = m.Record(Numbered("geo.Empty", i).c_str(), kFile, {});
        below = m.Record(Numbered("geo.L", i).c_str(), kFile, {}, {below, empty});
    }
}

/// Each enumeration based on the one before, the first on INT16, and a record holding the last.
void ChainOfEnumerations(HeaderModel& m, int length)
{
    Type* below = m.Get("INT16");
    for (int i = 0; i < length; ++i)
        below = m.Enum(Numbered("geo.E", i).c_str(), kFile, below, {});
    m.Record("geo.Top", kFile, {{"e", below}});
}

/// Each alias of the one before, and a record holding the last.
void ChainOfAliases(HeaderModel& m, int length)
{
    Type* below = m.Get("INT32");
    for (int i = 0; i < length; ++i)
        below = m.Add(new Alias(Numbered("geo.A", i).c_str(), below, 0), kFile);
    m.Record("geo.Top", kFile, {{"a", below}});
}

/// Each record holding the one before.
void ChainOfRecords(HeaderModel& m, int length)
{
    Template* below = m.Record("geo.R0", kFile, {{"v", m.Get("INT32")}});
    for (int i = 1; i < length; ++i)
        below = m.Record(Numbered("geo.R", i).c_str(), kFile, {{"m", below}});
}

/// Fixed arrays of one element, each of the one before, and a record holding the last.
void NestedArrays(HeaderModel& m, int length)
{
    Type* below = m.Get("INT32");
    for (int i = 0; i < length; ++i)
    {
        auto* array = new ArrayType(Numbered("N", i).c_str(), below, 1);
        array->SetPackageName("geo");
        below = m.Add(array);
    }
    m.Record("geo.Top", kFile, {{"a", below}});
}

struct Chain
{
    const char* mName;
    Shape mShape;
    int mLength; ///< Long enough to measure, short enough that a cost of its square still ends soon.
    /// Whether the member at the top is declared by going down the whole chain: aliases and arrays nest
    /// without bound.
    bool mNests;
    /// The styles whose header is in proportion to the chain: the wrapper style writes accessors of every
    /// inherited member in each class, so its text grows with the square of a line of members.
    int mStyles = 3;
    /// Whether the layout styles refuse classes of the chain, so that `Write` answers false.
    bool mRefused = false;
};

const Chain kChains[] = {
    {"a line of parents", LineOfParents, 300, false},
    {"enumerations", ChainOfEnumerations, 300, false},
    {"aliases", ChainOfAliases, 300, true},
    {"records", ChainOfRecords, 300, false},
    {"fixed arrays", NestedArrays, 100, true},
    {"a line of members", LineOfMembers, 300, false, 2},
    {"a line of two parents", LineOfTwoParents, 300, false},
    {"a line of overrides", LineOfOverrides("INT32"), 300, false},
    {"a line of overrides of another type", LineOfOverrides("INT64"), 300, false, 2, true},
    {"a line of overrides of the farthest member", LineOfOverridesOfTheFarthest, 300, false, 2, true},
    {"a line of two overrides of another type", LineOfTwoOverrides, 300, false, 2, true},
};

/// The processor seconds that `style` takes to write the header of the chain.
double WriteCost(const Shape& shape, int length, int style, std::size_t* bytes = nullptr,
                 bool refused = false)
{
    HeaderModel m;
    shape(m, length);
    std::unique_ptr<TypesCPPWriter> writer;
    if (style == 0)
        writer = std::make_unique<TypesCPPWriter>(&m.registry);
    else if (style == 1)
        writer = std::make_unique<BasePointerTypesCPPWriter>(&m.registry);
    else
        writer = std::make_unique<IValueTypesCPPWriter>(&m.registry);
    std::ostringstream out;
    const auto start = ProcessorClock::now();
    EXPECT_EQ(writer->Write(kFile, &out, nullptr), !refused);
    const std::chrono::duration<double> used = ProcessorClock::now() - start;
    if (bytes)
        *bytes = out.str().size();
    return used.count();
}

TEST(HeaderCostTest, TenTimesTheChainCostsInProportionInEveryStyle)
{
    for (const Chain& chain : kChains)
        for (int style = 0; style < chain.mStyles; ++style)
        {
            SCOPED_TRACE(std::string(chain.mName) + ", style " + std::to_string(style));
            ExpectTenTimesTheItemsToCostInProportion(
                [&](int length) { return WriteCost(chain.mShape, length, style, nullptr, chain.mRefused); },
                chain.mLength);
        }
}

TEST(HeaderCostTest, ChainsDeeperThanTheStackAreWritten)
{
    // A call per level would overflow the stack long before this.
    constexpr int kDepth = 100000;
    for (const Chain& chain : kChains)
    {
        if (!chain.mNests)
            continue;
        SCOPED_TRACE(chain.mName);
        std::size_t bytes = 0;
        WriteCost(chain.mShape, kDepth, 0, &bytes);
        EXPECT_GT(bytes, static_cast<std::size_t>(kDepth));
    }
}

} // namespace
} // namespace QuorAssets2009::Testing
