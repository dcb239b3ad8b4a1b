/*
 * Checks bindings that tie properties to names through regular expressions: which names a
 * condition accepts, how long the answer may take, and who owns what. A set goes through its
 * bindings in order and appends the property of each one that matches. It owns its bindings but
 * only links to templates and properties, which may therefore sit on the stack or be deleted
 * first. Helpers build bindings, time a call and list property names for comparison. The closing
 * tests cover visitors and the copying of a LOD's threshold.
 */
#include "support/ProcessorClock.h"

#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/IBindingVisitor.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

TEST(Binding, ConditionMustMatchTheWholeName)
{
    struct Case
    {
        const char* condition;
        const char* name;
        bool matches;
    };
    // The pattern has to cover the name from end to end: a search inside it would accept "xpos"
    // for "pos.*" and "position" for "pos". Case counts, and the empty pattern accepts the empty
    // name alone.
    const Case cases[] = {
        {"pos.*", "pos", true},
        {"pos.*", "position", true},
        {"pos.*", "xpos", false},
        {"pos", "position", false},
        {"pos", "Pos", false},
        {"(a|b)\\d+", "b12", true},
        {"\\w+_lod\\d", "mesh_lod2", true},
        {"\\w+_lod\\d", "mesh_lod", false},
        {"", "", true},
        {"", "x", false},
    };
    for (const Case& c : cases)
    {
        Binding binding(nullptr);
        ASSERT_TRUE(binding.SetCondition(c.condition)) << c.condition;
        EXPECT_EQ(binding.TestCondition(c.name), c.matches) << c.condition << " on " << c.name;
    }
}

TEST(Binding, WithoutConditionNothingMatches)
{
    Binding binding(nullptr);
    EXPECT_STREQ(binding.GetName(), "");
    EXPECT_EQ(binding.GetCondition(), nullptr);
    // Having no condition differs from having an empty one, which does accept the empty name.
    EXPECT_FALSE(binding.TestCondition(""));
    EXPECT_FALSE(binding.TestCondition("pos"));

    ASSERT_TRUE(binding.SetCondition("pos.*"));
    EXPECT_FALSE(binding.TestCondition(nullptr));
}

TEST(Binding, InvalidConditionLeavesTheOneInForce)
{
    Binding binding(nullptr);
    // A malformed pattern is refused outright; it is not taken as literal text, so even the
    // identical name does not match.
    EXPECT_FALSE(binding.SetCondition("[pos"));
    EXPECT_EQ(binding.GetCondition(), nullptr);
    EXPECT_FALSE(binding.TestCondition("[pos"));

    ASSERT_TRUE(binding.SetCondition("pos.*"));
    // Each is malformed in its own way, such as the range in "a{2,1}" whose minimum exceeds its
    // maximum. Dropping the old condition before the new one had proved valid would lose "pos.*"
    // here.
    for (const char* invalid : {"[pos", "(pos", "pos)", "*pos", "a{2,1}", "\\"})
        EXPECT_FALSE(binding.SetCondition(invalid)) << invalid;
    EXPECT_FALSE(binding.SetCondition(nullptr));
    EXPECT_STREQ(binding.GetCondition(), "pos.*");
    EXPECT_TRUE(binding.TestCondition("position"));
}

TEST(Binding, EmptyConditionHasNoText)
{
    Binding binding(nullptr);
    ASSERT_TRUE(binding.SetCondition("pos.*"));
    // The empty pattern replaces the old one and is in force, yet GetCondition gives null for it.
    // Null alone therefore does not tell an empty condition from none.
    ASSERT_TRUE(binding.SetCondition(""));
    EXPECT_EQ(binding.GetCondition(), nullptr);
    EXPECT_TRUE(binding.TestCondition(""));
}

/// Runs `test` and gives the seconds it took.
template <class Test>
double SecondsFor(Test test)
{
    const auto start = Testing::ProcessorClock::now();
    test();
    // The difference is in the clock's own ticks; duration<double> turns it into seconds with
    // their fraction.
    return std::chrono::duration<double>(Testing::ProcessorClock::now() - start).count();
}

/// `count` copies of `part`, then `end`.
std::string Repeated(const char* part, int count, const char* end = "")
{
    // The end is added once, even for a count of zero: 5000 times "arm_" and "42" make 20002
    // characters.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text + end;
}

// The sanitizers slow every step of a match many times over; the second is a bound of optimised builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
// Clang can be asked this way. The call needs a branch of its own, since the name is not defined
// in every compiler.
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(Binding, ConditionGivesTheMatchersAnswerOrFalseWithinASecond)
{
    struct Case
    {
        std::string condition;
        std::string name;
        bool matches;
    };
    // For 6000 x and a y, the first alternative pairs each x with each later place for a z, about
    // 6000 * 6000 / 2 = 18 million tries, before the second one matches. By contrast, "(a*)*b" can
    // split 60 letters in 2^59 ways. The exponential patterns all end in a character that the name
    // lacks, so giving up with false is also the right answer.
    const Case cases[] = {
        // Quadratic backtracking that the matcher finishes in milliseconds: its answer.
        {".*x.*z|.*y", std::string(1000, 'x') + "y", true},
        {".*x.*z|.*y", std::string(3000, 'x') + "y", true},
        {".*x.*z|.*y", std::string(6000, 'x') + "y", true},
        {".*x.*z|.*y", std::string(6000, 'x'), false},
        {"(?:a|b)*a", std::string(100000, 'a'), true},
        {"[a-z_]+[0-9]*", Repeated("arm_", 5000, "42"), true},
        // Exponential backtracking: no match, soon.
        {"(a*)*b", std::string(60, 'a'), false},
        {"(a|aa)*c", std::string(60, 'a'), false},
        // Long enough for the matcher's own limit to allow minutes of backtracking.
        {Repeated("(a*)*", 100, "b"), std::string(10000, 'a'), false},
        {Repeated("(a*)*", 200, "b"), std::string(5000, 'a'), false},
        {Repeated("(\\w|\\d)+", 20, "!"), std::string(3857, '7'), false},
    };
    for (const Case& c : cases)
    {
        Binding binding(nullptr);
        ASSERT_TRUE(binding.SetCondition(c.condition.c_str()));
        // Starts as the wrong answer, so the check below passes only if the timed call has set it.
        bool matched = !c.matches;
        // Only the match is timed; building the condition happens before.
        const double seconds = SecondsFor([&] { matched = binding.TestCondition(c.name.c_str()); });
        EXPECT_EQ(matched, c.matches)
            << c.condition.substr(0, 20) << " on " << c.name.size() << " characters";
        // A sanitized build still checks the answer and drops only the time bound.
        if (!kSanitized)
        {
            EXPECT_LT(seconds, 1.0) << c.condition.substr(0, 20) << " on " << c.name.size() << " characters";
        }
    }
}

TEST(Binding, CopyKeepsTheConditionAndAssignmentReplacesIt)
{
    Binding source(nullptr);
    ASSERT_TRUE(source.SetCondition("pos.*"));
    source.SetComment("bound");

    const std::unique_ptr<Binding> clone(source.Clone());
    EXPECT_STREQ(clone->GetCondition(), "pos.*");
    EXPECT_STREQ(clone->GetComment(), "bound");
    // Changed after the cloning: a clone that shared its pattern with the source would now accept
    // "x" and refuse "position".
    ASSERT_TRUE(source.SetCondition("x"));
    EXPECT_TRUE(clone->TestCondition("position"));

    Binding target(nullptr);
    ASSERT_TRUE(target.SetCondition("y"));
    target = source;
    EXPECT_STREQ(target.GetCondition(), "x");
    // Text and matching are checked apart, as an assignment could replace the one and leave the
    // other behind.
    EXPECT_TRUE(target.TestCondition("x"));
    EXPECT_FALSE(target.TestCondition("y"));
}

/// A new binding of `property` under `condition`, or without a condition for null.
Binding* NewBinding(Property* property, const char* condition)
{
    // The caller owns the result until a set accepts it.
    auto* binding = new Binding(property);
    if (condition)
    {
        // A refused condition marks the test as failed but lets it go on, with a binding that
        // matches nothing.
        EXPECT_TRUE(binding->SetCondition(condition));
    }
    return binding;
}

/// The names of the properties in `list`.
std::vector<std::string> NamesIn(const Vector<Property*>& list)
{
    std::vector<std::string> names;
    for (Property* property : list)
        names.emplace_back(property->GetName());
    return names;
}

TEST(BindingSet, FindPropertiesAppendsOncePerMatchingBinding)
{
    AttributeProperty position("position", 1);
    AttributeProperty scale("scale", 1);
    BindingSet set("transform", nullptr);
    Vector<Property*> result;
    // A set without bindings finds nothing, and says so by false.
    EXPECT_FALSE(set.FindProperties("pos", result));

    set.AddBinding(NewBinding(&position, "pos.*"));
    set.AddBinding(NewBinding(&scale, nullptr));  // never matches
    set.AddBinding(NewBinding(&scale, ""));       // has no text, so never matches either
    set.AddBinding(NewBinding(nullptr, "pos.*")); // binds to nothing
    set.AddBinding(NewBinding(&scale, "p\\w+"));
    set.AddBinding(NewBinding(&position, "\\w+"));

    // Already in the list, to show that results are appended. For "pos" the first, fifth and sixth
    // bindings match and add position, scale and position again: repeats stay, in the order of the
    // bindings.
    result.Add(&scale);
    EXPECT_TRUE(set.FindProperties("pos", result));
    EXPECT_EQ(NamesIn(result), (std::vector<std::string>{"scale", "position", "scale", "position"}));

    // No binding answers to the empty name: the one with an empty condition is passed over, and
    // "\\w+" needs at least one character. Failed lookups leave the list at its four entries.
    EXPECT_FALSE(set.FindProperties("", result));
    EXPECT_FALSE(set.FindProperties(nullptr, result));
    EXPECT_EQ(result.GetCount(), 4u);
}

TEST(BindingSet, CloneHasBindingsOfItsOwn)
{
    Template point("Point", 1);
    AttributeProperty x("x", 1);
    auto source = std::make_unique<BindingSet>("input", &point);
    source->SetComment("axes");
    source->AddBinding(NewBinding(&x, "x|u"));
    source->AddBinding(NewBinding(&x, "h.*"));

    std::unique_ptr<BindingSet> clone(source->Clone());
    EXPECT_STREQ(clone->GetName(), "input");
    EXPECT_STREQ(clone->GetComment(), "axes");
    EXPECT_EQ(clone->GetTemplate(), &point);
    ASSERT_EQ(clone->GetBindingCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        // The bindings are new objects, since each set deletes its own, while the property behind
        // them is the same linked one.
        EXPECT_NE(clone->GetBindingAt(i), source->GetBindingAt(i));
        EXPECT_EQ(clone->GetBindingAt(i)->GetProperty(), &x);
        EXPECT_STREQ(clone->GetBindingAt(i)->GetCondition(), source->GetBindingAt(i)->GetCondition());
    }

    // Once the clone has deleted its bindings the source must still work: "u" fits "x|u" and
    // "height" fits "h.*", so x is added twice.
    clone.reset();
    Vector<Property*> result;
    EXPECT_TRUE(source->FindProperties("u", result));
    EXPECT_TRUE(source->FindProperties("height", result));
    EXPECT_EQ(result.GetCount(), 2u);

    // A copy outlives its source as well.
    clone.reset(source->Clone());
    source.reset();
    EXPECT_TRUE(clone->GetBindingAt(0)->TestCondition("x"));
}

TEST(BindingSet, EachBindingHasOneOwner)
{
    BindingSet set("s", nullptr);
    BindingSet other("other", nullptr);
    auto* binding = new Binding(nullptr);
    EXPECT_TRUE(set.AddBinding(binding));
    // A binding that has an owner is refused by the set that holds it and by another alike;
    // accepted twice, it would be deleted twice.
    EXPECT_FALSE(set.AddBinding(binding));
    EXPECT_FALSE(other.AddBinding(binding));
    EXPECT_FALSE(set.AddBinding(nullptr));
    EXPECT_EQ(set.GetBindingCount(), 1u);
    EXPECT_EQ(other.GetBindingCount(), 0u);

    // Removed, it is the caller's again, and free to join another set.
    EXPECT_FALSE(set.RemoveBindingAt(1));
    EXPECT_TRUE(set.RemoveBindingAt(0));
    EXPECT_EQ(set.GetBindingAt(0), nullptr);
    EXPECT_TRUE(other.AddBinding(binding));

    // Deleted by hand, it leaves its set.
    auto* doomed = new Binding(nullptr);
    other.AddBinding(doomed);
    delete doomed;
    // The deleted binding has taken itself out, so the set neither counts it nor deletes it again.
    ASSERT_EQ(other.GetBindingCount(), 1u);
    EXPECT_EQ(other.GetBindingAt(0), binding);
}

TEST(BindingSet, AssignmentCopiesOnlyTheNamePart)
{
    Template a("A", 1);
    Template b("B", 1);
    BindingSet source("source", &a);
    source.AddBinding(new Binding(nullptr));
    source.SetDescription("", "from A");
    BindingSet target("target", &b);
    // Unlike Clone, assignment takes over the name and the description but leaves the target its
    // own template and its own bindings, here none.
    target = source;
    EXPECT_STREQ(target.GetName(), "source");
    EXPECT_STREQ(target.GetDescription(""), "from A");
    EXPECT_EQ(target.GetTemplate(), &b);
    EXPECT_EQ(target.GetBindingCount(), 0u);
}

TEST(BindingSet, TemplateAndPropertyAreLinkedNotOwned)
{
    auto* point = new Template("Point", 1);
    auto* x = new AttributeProperty("x", 1);
    BindingSet set("s", point);
    set.AddBinding(NewBinding(x, "x"));
    // Deleted while still linked: the set and its binding then give null instead of a dangling
    // pointer. The binding stays in the set, but with no property left it adds nothing, even to a
    // name that matches.
    delete point;
    delete x;
    EXPECT_EQ(set.GetTemplate(), nullptr);
    EXPECT_EQ(set.GetBindingAt(0)->GetProperty(), nullptr);
    Vector<Property*> result;
    EXPECT_FALSE(set.FindProperties("x", result));
}

/// Records which function a visit reached.
struct RecordingVisitor : IBindingVisitor
{
    bool VisitBinding(Binding*) override
    {
        // The answer false differs from the true of the functions not overridden, so the result of
        // a visit also tells which of them was called.
        reached += "binding ";
        return false;
    }
    std::string reached;
};

TEST(IBindingVisitor, EachKindReachesItsOwnFunction)
{
    Binding binding(nullptr);
    BindingSet set("s", nullptr);
    // Without overrides both kinds of visit answer true.
    IBindingVisitor plain;
    EXPECT_TRUE(binding.Visit(&plain));
    EXPECT_TRUE(set.Visit(&plain));

    RecordingVisitor recording;
    EXPECT_FALSE(binding.Visit(&recording));
    // The function for sets is not overridden, so the default true comes back and nothing is
    // recorded.
    EXPECT_TRUE(set.Visit(&recording));
    EXPECT_EQ(recording.reached, "binding ");
    EXPECT_FALSE(binding.Visit(nullptr));
    EXPECT_FALSE(set.Visit(nullptr));
}

TEST(LOD, ThresholdStartsAtZeroAndIsCopied)
{
    LOD lod("high");
    EXPECT_EQ(lod.GetThreshold(), 0);
    lod.SetThreshold(40);
    lod.SetLabel("", "High");

    const std::unique_ptr<LOD> clone(lod.Clone());
    EXPECT_STREQ(clone->GetName(), "high");
    EXPECT_STREQ(clone->GetLabel(""), "High");
    EXPECT_EQ(clone->GetThreshold(), 40);

    LOD low("low");
    // Assignment carries the name over along with the threshold, so "low" is called "high"
    // afterwards.
    low = lod;
    EXPECT_STREQ(low.GetName(), "high");
    EXPECT_EQ(low.GetThreshold(), 40);
}

} // namespace
} // namespace QuorAssets2009
