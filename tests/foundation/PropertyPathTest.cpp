/*
 * Checks PropertyPath, a list of steps that are each a name or an array index, written like
 * "a.b[3].c". The tests parse text and print it back, refuse malformed text, build paths step by
 * step, and cut, join and compare them. A longer test takes every range of one path, changes the
 * parts and copies, and confirms that the paths they came from stay as they were. The last tests
 * cover the single step, PathElement.
 */
#include <QuorAssets/foundation/Exceptions.h>
#include <QuorAssets/foundation/PropertyPath.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace QuorAssets2009
{
namespace
{

/// The elements one by one, a name as itself and an index as "#index", each followed by a blank; an
/// element with both shows as "name#index".
std::string Elements(const PropertyPath& path)
{
    // Shows the steps apart from the printed form, which can hide differences: a step with both
    // name and index prints as the index alone. An index of -1 marks a step that has only a name.
    std::string elements;
    for (std::size_t i = 0; i < path.GetElementCount(); ++i)
    {
        const PathElement& element = path.GetElement(i);
        elements += element.GetElement();
        if (element.GetIndex() != -1)
            elements += '#' + std::to_string(element.GetIndex());
        elements += ' ';
    }
    return elements;
}

TEST(PropertyPath, ParsesNamesAndIndicesAndPrintsThemBack)
{
    // Stray dots vanish, a name may follow a bracket without a dot, and index digits are
    // normalised, so "a[007]" prints as "a[7]". A closing bracket with no opening one is an
    // ordinary name.
    const struct
    {
        const char* text;
        const char* elements;
        const char* printed;
    } cases[] = {
        {"", "", ""},
        {"a", "a ", "a"},
        {"a.b[3][4].c", "a b #3 #4 c ", "a.b[3][4].c"},
        {"a[3]b", "a #3 b ", "a[3].b"},
        {"[2].x", "#2 x ", "[2].x"},
        {"a.[3]", "a #3 ", "a[3]"},
        {"a..b", "a b ", "a.b"},
        {".a.", "a ", "a"},
        {"a[+7]", "a #7 ", "a[7]"},
        {"a[007]", "a #7 ", "a[7]"},
        {"a[-2147483648]", "a #-2147483648 ", "a[-2147483648]"},
        {"a[-1]", "a  ", "a."}, // an index of -1 is a named element with the empty name
        {"a]", "a ] ", "a.]"},
        {"x y.\xE9", "x y \xE9 ", "x y.\xE9"},
    };
    for (const auto& c : cases)
    {
        const PropertyPath path(c.text);
        EXPECT_EQ(Elements(path), c.elements) << c.text;
        EXPECT_STREQ(path.GetPath(), c.printed) << c.text;
        EXPECT_EQ(PropertyPath(String(c.text)), path) << c.text;
        // The text of the first steps must match that of a path copied from the same range. The
        // count runs one past the end, where both stop at the full path.
        for (std::size_t count = 0; count <= path.GetElementCount() + 1; ++count)
            EXPECT_EQ(path.GetText(count), PropertyPath(path, 0, static_cast<int>(count)).GetPath().View())
                << c.text << " up to " << count;
    }
}

TEST(PropertyPath, TextThatCannotBeParsedLeavesThePathAsItWas)
{
    // Includes the first values beyond either end of int, and "b.c[1][y]", whose good beginning
    // must not be kept when the last index fails.
    const char* failures[] = {"a[x]",    "a[]",   "a[",       "a[3",           "a[3.b",
                              "a[3[4]]", "a[ 3]", "a[3 ]",    "a[2147483648]", "a[-2147483649]",
                              "a[+-1]",  "a[-]",  "b.c[1][y]"};
    for (const char* text : failures)
    {
        // The constructor has no earlier path to keep, so failure leaves it empty; SetPath keeps
        // the old steps.
        EXPECT_EQ(PropertyPath(text).GetElementCount(), 0u) << text;
        PropertyPath path("b.c[1]");
        path.SetPath(text);
        EXPECT_STREQ(path.GetPath(), "b.c[1]") << text;
    }

    PropertyPath path("b.c");
    path.SetPath("x[1]");
    EXPECT_STREQ(path.GetPath(), "x[1]");
    EXPECT_EQ(PropertyPath(static_cast<const char*>(nullptr)).GetElementCount(), 0u);
}

TEST(PropertyPath, BuildsByPushAndPop)
{
    PropertyPath path;
    // Pop on an empty path does nothing.
    path.Pop();
    EXPECT_EQ(path.GetElementCount(), 0u);

    path.Push("a");
    path.PushArray(0);
    path.Push("b");
    EXPECT_STREQ(path.GetPath(), "a[0].b");

    path.Push(PathElement("named", 2)); // an index prints alone
    EXPECT_STREQ(path.GetPath(), "a[0].b[2]");
    // Counts steps, not characters: "a", "[0]" and "b" are the first three.
    EXPECT_EQ(path.GetText(3), "a[0].b");
    path.Pop();
    path.Pop();
    EXPECT_STREQ(path.GetPath(), "a[0]");
    path.Push("c");
    EXPECT_STREQ(path.GetPath(), "a[0].c");
}

TEST(PropertyPath, SplitsIntoFirstAndSecond)
{
    const struct
    {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {{"", "", ""}, {"a", "a", ""}, {"a[1]", "a", "[1]"}, {"a.b.c", "a", "b.c"}};
    for (const auto& c : cases)
    {
        const PropertyPath path(c.text);
        EXPECT_STREQ(path.GetFirst().GetPath(), c.first) << c.text;
        EXPECT_STREQ(path.GetSecond().GetPath(), c.second) << c.text;
    }
}

TEST(PropertyPath, CopiesARangeOfElements)
{
    const PropertyPath path("a.b.c");
    // The range includes the first step and excludes the last, so {1, 2} gives "b". A last of -1
    // means up to the end, larger values are cut to the length, and a range that starts past the
    // end or runs backwards is empty.
    const struct
    {
        int first, last;
        const char* expected;
    } cases[] = {{0, -1, "a.b.c"}, {1, -1, "b.c"}, {1, 2, "b"}, {0, 9, "a.b.c"},
                 {3, -1, ""},      {5, 9, ""},     {2, 1, ""},  {0, 0, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(PropertyPath(path, c.first, c.last).GetPath(), c.expected) << c.first << ".." << c.last;
}

TEST(PropertyPath, GetSubPathGivesTheRestAfterALeadingPart)
{
    const PropertyPath p("a.b");
    const PropertyPath q("a.b.c");
    // Reads as "p is the beginning of q". The empty path begins every path, and a path begins
    // itself with nothing left over.
    EXPECT_TRUE(p.IsSubPath(q));
    EXPECT_STREQ(p.GetSubPath(q).GetPath(), "c");
    EXPECT_TRUE(q.IsSubPath(q));
    EXPECT_EQ(q.GetSubPath(q).GetElementCount(), 0u);
    EXPECT_TRUE(PropertyPath().IsSubPath(q));
    EXPECT_EQ(PropertyPath().GetSubPath(q), q);

    EXPECT_FALSE(q.IsSubPath(p));
    EXPECT_FALSE(PropertyPath("a[0]").IsSubPath(PropertyPath("a.b")));
    try
    {
        (void)q.GetSubPath(p);
        FAIL() << "no exception";
    }
    catch (const InvalidPathException& exception)
    {
        // The exception carries the argument that did not fit, not the path it was asked of.
        EXPECT_EQ(exception.GetPath(), p);
    }
}

TEST(PropertyPath, EqualityLooksAtNamesAndIndicesAndOrderAtTheText)
{
    EXPECT_EQ(PropertyPath("a[1].b"), PropertyPath("a[1]b"));
    EXPECT_NE(PropertyPath("a[1]"), PropertyPath("a[2]"));
    EXPECT_NE(PropertyPath("a"), PropertyPath("a.b"));
    EXPECT_NE(PropertyPath(PathElement("x", 1)), PropertyPath("[1]")); // same text, different names

    EXPECT_TRUE(PropertyPath("a.b") < PropertyPath("a[0]")); // '.' before '['
    EXPECT_TRUE(PropertyPath("a") < PropertyPath("a.b"));
    // Text compares by unsigned bytes: 0xE9 is 233 and comes after 'z' at 122.
    EXPECT_TRUE(PropertyPath("z") < PropertyPath("\xE9"));
    EXPECT_FALSE(PropertyPath("a.b") < PropertyPath("a.b"));
}

TEST(PropertyPath, JoinsPathsAndDoublesItself)
{
    const PropertyPath head("a[1]");
    const PropertyPath tail("b.c");
    EXPECT_STREQ((head + tail).GetPath(), "a[1].b.c");
    EXPECT_STREQ(head.GetPath(), "a[1]");

    PropertyPath path("x[2]");
    // The path is source and target at once, so the two steps to append must be those held before
    // it grows.
    path += path;
    EXPECT_STREQ(path.GetPath(), "x[2].x[2]");
    path += PropertyPath();
    EXPECT_EQ(path.GetElementCount(), 4u);
}

// Parts and copies share their elements with the path they come from; a change to any of them must
// reach none of the others, and a part must print and compare as a path built from its own text.
TEST(PropertyPath, PartsAndCopiesStayApartWhenEitherChanges)
{
    const PropertyPath whole("a.b[1].c[2][3].d");
    for (std::size_t first = 0; first <= whole.GetElementCount(); ++first)
        for (std::size_t last = first; last <= whole.GetElementCount(); ++last)
        {
            PropertyPath part(whole, static_cast<int>(first), static_cast<int>(last));
            const PropertyPath rebuilt(part.GetPath());
            EXPECT_EQ(part, rebuilt) << first << ".." << last;
            EXPECT_EQ(part.GetText(1), rebuilt.GetText(1)) << first << ".." << last;
            EXPECT_FALSE(part < rebuilt || rebuilt < part) << first << ".." << last;
            // Only a range from the start can begin the whole path, apart from the empty one. This
            // works because the seven steps of the path all differ; with a repeated step, a later
            // range could match too.
            EXPECT_EQ(part.IsSubPath(whole), first == 0 || first == last) << first << ".." << last;

            // Changing the last step of a copy must not write into elements shared with the part
            // or the whole. For an empty range Pop does nothing, and the two pushes make the path
            // "x[9]".
            PropertyPath grown = part;
            grown.Pop();
            grown.Push("x");
            grown.PushArray(9);
            part += part;
            EXPECT_STREQ(whole.GetPath(), "a.b[1].c[2][3].d");
            EXPECT_EQ(part, rebuilt + rebuilt) << first << ".." << last;
            // Repeats the same changes on a path that was parsed from text, as the reference for
            // the grown copy.
            PropertyPath expected = rebuilt;
            expected.Pop();
            expected.Push("x");
            expected.PushArray(9);
            EXPECT_EQ(grown, expected) << first << ".." << last;
            EXPECT_STREQ(grown.GetPath(), expected.GetPath()) << first << ".." << last;
        }

    PropertyPath path("a.b.c");
    // The rest "b.c" may share elements with the path. Popping both and pushing "z" puts a new
    // step where "b" was, and the rest must still show "b".
    PropertyPath rest = path.GetSecond();
    path.Pop();
    path.Pop();
    path.Push("z");
    EXPECT_STREQ(path.GetPath(), "a.z");
    EXPECT_STREQ(rest.GetPath(), "b.c");
    PropertyPath moved = std::move(rest);
    EXPECT_EQ(rest.GetElementCount(), 0u); // NOLINT(bugprone-use-after-move): a moved path is empty
    EXPECT_STREQ(rest.GetPath(), "");
    EXPECT_STREQ(moved.GetPath(), "b.c");
}

TEST(PathElement, SettersMakeANamedOrAnArrayStep)
{
    // The setters exclude each other: setting a name resets the index to -1, and setting an index
    // empties the name. Only the constructor makes a step with both. A null name counts as empty.
    PathElement element("a", 4);
    element.SetElement("b");
    EXPECT_EQ(element, PathElement("b", -1));
    element.SetIndex(3);
    EXPECT_EQ(element, PathElement("", 3));
    element.SetElement(nullptr);
    EXPECT_EQ(element, PathElement());
    EXPECT_EQ(PathElement(nullptr, 2), PathElement("", 2));
}

TEST(PathElement, OrdersByIndexOrByNameButNotByBoth)
{
    // Different indices decide by themselves, and names count only when the indices are equal.
    // Between a named step, index -1, and an array step neither is less, so {"a", -1} and {"b", 3}
    // give false both ways.
    const struct
    {
        PathElement left, right;
        bool less;
    } cases[] = {
        {{"a", 1}, {"a", 2}, true},  {{"a", 2}, {"a", 1}, false},  {{"a", 3}, {"b", 3}, true},
        {{"b", 3}, {"a", 3}, false}, {{"a", -1}, {"b", 3}, false}, {{"b", 3}, {"a", -1}, false},
        {{"a", 1}, {"a", 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.left < c.right, c.less) << c.left.GetElement() << c.left.GetIndex() << " < "
                                            << c.right.GetElement() << c.right.GetIndex();
}

} // namespace
} // namespace QuorAssets2009
