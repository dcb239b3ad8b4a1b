#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/IBindingVisitor.h>
#include <QuorAssets/model/annotations/LOD.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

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
    EXPECT_FALSE(binding.TestCondition(""));
    EXPECT_FALSE(binding.TestCondition("pos"));

    ASSERT_TRUE(binding.SetCondition("pos.*"));
    EXPECT_FALSE(binding.TestCondition(nullptr));
}

TEST(Binding, InvalidConditionLeavesTheOneInForce)
{
    Binding binding(nullptr);
    EXPECT_FALSE(binding.SetCondition("[pos"));
    EXPECT_EQ(binding.GetCondition(), nullptr);
    EXPECT_FALSE(binding.TestCondition("[pos"));

    ASSERT_TRUE(binding.SetCondition("pos.*"));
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
    ASSERT_TRUE(binding.SetCondition(""));
    EXPECT_EQ(binding.GetCondition(), nullptr);
    EXPECT_TRUE(binding.TestCondition(""));
}

/// Runs `test` and gives the seconds it took.
template <class Test>
double SecondsFor(Test test)
{
    const auto start = std::chrono::steady_clock::now();
    test();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(Binding, PathologicalConditionAnswersFalseQuickly)
{
    Binding binding(nullptr);
    ASSERT_TRUE(binding.SetCondition("(a*)*b"));
    EXPECT_FALSE(binding.TestCondition(std::string(60, 'a').c_str()));

    // Long enough for the matcher's own limit to allow minutes of backtracking.
    std::string condition;
    for (int i = 0; i < 100; ++i)
        condition += "(a*)*";
    ASSERT_TRUE(binding.SetCondition((condition + "b").c_str()));
    const std::string name(10000, 'a');
    bool matched = true;
    EXPECT_LT(SecondsFor([&] { matched = binding.TestCondition(name.c_str()); }), 5.0);
    EXPECT_FALSE(matched);

    // The bound leaves room for an ordinary match on a long name.
    ASSERT_TRUE(binding.SetCondition("(?:a|b)*a"));
    EXPECT_TRUE(binding.TestCondition(std::string(100000, 'a').c_str()));
}

TEST(Binding, CopyKeepsTheConditionAndAssignmentReplacesIt)
{
    Binding source(nullptr);
    ASSERT_TRUE(source.SetCondition("pos.*"));
    source.SetComment("bound");

    const std::unique_ptr<Binding> clone(source.Clone());
    EXPECT_STREQ(clone->GetCondition(), "pos.*");
    EXPECT_STREQ(clone->GetComment(), "bound");
    ASSERT_TRUE(source.SetCondition("x"));
    EXPECT_TRUE(clone->TestCondition("position"));

    Binding target(nullptr);
    ASSERT_TRUE(target.SetCondition("y"));
    target = source;
    EXPECT_STREQ(target.GetCondition(), "x");
    EXPECT_TRUE(target.TestCondition("x"));
    EXPECT_FALSE(target.TestCondition("y"));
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
    low = lod;
    EXPECT_STREQ(low.GetName(), "high");
    EXPECT_EQ(low.GetThreshold(), 40);
}

} // namespace
} // namespace QuorAssets2009
