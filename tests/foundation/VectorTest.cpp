/*
 * Fixes the observable behaviour of Vector: how capacity grows, what searches answer on a miss,
 * how insertion and removal treat their index, and when storage is kept, handed over or freed. The
 * helper Of fills a vector through Add, so its capacity is a multiple of three, which several
 * expectations depend on; Elements copies just the elements in use into a std::vector for
 * comparison. Strings serve where default values or ownership matter.
 */
#include <QuorAssets/foundation/PathElement.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace QuorAssets2009
{
namespace
{

template <class T>
std::vector<T> Elements(const Vector<T>& vector)
{
    return {vector.begin(), vector.end()};
}

Vector<int> Of(std::initializer_list<int> values)
{
    Vector<int> vector;
    for (int value : values)
        vector.Add(value);
    return vector;
}

TEST(Vector, AddGrowsByThreeSlots)
{
    Vector<int> vector;
    std::vector<std::size_t> capacities;
    for (int i = 0; i < 7; ++i)
    {
        vector.Add(i);
        capacities.push_back(vector.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::size_t>{3, 3, 3, 6, 6, 6, 9}));
    EXPECT_EQ(Elements(vector), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(Vector, AllocateAddsTwiceTheMissingSlotsAndNeverShrinks)
{
    Vector<String> allocated;
    // The new capacity is the request plus twice what is missing beyond the count: 10 + 2 * 10 =
    // 30 here, and 4 + 2 * 2 = 8 for the two elements below. A request that already fits changes
    // nothing.
    allocated.Allocate(10);
    EXPECT_EQ(allocated.GetCapacity(), 30u);
    EXPECT_EQ(allocated.GetCount(), 0u);
    allocated.Allocate(5);
    EXPECT_EQ(allocated.GetCapacity(), 30u);

    Vector<String> resized;
    resized.Resize(10);
    EXPECT_EQ(resized.GetCount(), 10u);
    EXPECT_EQ(resized.GetCapacity(), 30u);

    Vector<int> partly = Of({1, 2});
    partly.Allocate(4); // two missing
    EXPECT_EQ(partly.GetCapacity(), 8u);
    EXPECT_EQ(Elements(partly), (std::vector<int>{1, 2}));
}

TEST(Vector, SizedConstructionAndCopiesHaveNoSpareRoom)
{
    const Vector<String> sized(4);
    EXPECT_EQ(sized.GetCount(), 4u);
    EXPECT_EQ(sized.GetCapacity(), 4u);
    EXPECT_STREQ(sized[3], "");

    Vector<int> source = Of({1, 2, 3, 4}); // capacity 6
    const Vector<int> copy(source);
    // A copy takes the capacity of its source, not its count: four Adds reach 6, and so does the
    // copy.
    EXPECT_EQ(copy.GetCapacity(), 6u);
    EXPECT_EQ(Elements(copy), Elements(source));
}

TEST(Vector, AllocateBeyondTheAddressSpaceThrowsAndKeepsTheElements)
{
    Vector<int> vector = Of({1, 2});
    // With k = max / 3, the request k + 2 has k slots missing beyond the two in use, so the growth
    // rule asks for 3k + 2. That is max + 2 and would wrap round to 1, so the size must be checked
    // before allocating.
    EXPECT_THROW(vector.Allocate(std::numeric_limits<std::size_t>::max() / 3 + 2), std::bad_alloc);
    EXPECT_EQ(Elements(vector), (std::vector<int>{1, 2}));
}

TEST(Vector, GetIndexOfAnswersOneOnTheEmptyVectorAndTheCountOnAMiss)
{
    // A miss normally answers the count, but the empty vector answers 1 while its count is 0.
    // Comparing the result with GetCount() therefore cannot detect a miss there; IsPresent can.
    EXPECT_EQ(Vector<int>().GetIndexOf(7), 1u);
    EXPECT_FALSE(Vector<int>().IsPresent(7));

    const Vector<int> vector = Of({5, 7, 7});
    EXPECT_EQ(vector.GetIndexOf(7), 1u);
    EXPECT_EQ(vector.GetIndexOf(9), 3u);
    EXPECT_TRUE(vector.IsPresent(5));
    EXPECT_FALSE(vector.IsPresent(9));
}

TEST(Vector, GetIndexOfLooksOnlyAtTheElementsInUse)
{
    Vector<int> vector = Of({1, 2, 3});
    vector.Resize(1);
    EXPECT_EQ(vector.GetIndexOf(3), 1u);
    EXPECT_FALSE(vector.IsPresent(3));
}

TEST(Vector, InsertAtShiftsTheRestUp)
{
    const struct
    {
        std::size_t index;
        std::vector<int> expected;
    } cases[] = {{0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {3, {1, 2, 3, 9}}};
    for (const auto& c : cases)
    {
        // Three Adds fill the capacity exactly, so each insertion also has to grow the storage.
        // Index 3 equals the count and appends.
        Vector<int> vector = Of({1, 2, 3});
        EXPECT_TRUE(vector.InsertAt(9, c.index));
        EXPECT_EQ(Elements(vector), c.expected) << c.index;
    }
}

TEST(Vector, RemoveAtAtOrPastTheLastIndexRemovesTheLast)
{
    const struct
    {
        std::size_t index;
        std::vector<int> expected;
    } cases[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}, {8, {1, 2}}};
    for (const auto& c : cases)
    {
        Vector<int> vector = Of({1, 2, 3});
        EXPECT_TRUE(vector.RemoveAt(c.index));
        EXPECT_EQ(Elements(vector), c.expected) << c.index;
        EXPECT_EQ(vector.GetCapacity(), 3u);
    }

    Vector<int> empty;
    // With no last element to fall back on, the call must refuse, or the unsigned count would wrap
    // below zero.
    EXPECT_FALSE(empty.RemoveAt(0));
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(Vector, ResizeGivesReexposedSlotsTheDefaultValue)
{
    Vector<String> names;
    names.Add("a");
    names.Add("b");
    names.Add("c");
    names.Resize(1);
    // The capacity is unchanged, so growing again reuses the slots that held "b" and "c"; they
    // must be reset or the old texts would reappear.
    EXPECT_EQ(names.GetCapacity(), 3u);
    names.Resize(3);
    EXPECT_STREQ(names[0], "a");
    EXPECT_STREQ(names[1], "");
    EXPECT_STREQ(names[2], "");

    Vector<PathElement> steps;
    steps.Add(PathElement("x", 4));
    steps.Resize(0);
    steps.Resize(1);
    EXPECT_EQ(steps[0], PathElement());
}

TEST(Vector, SwapExchangesStorage)
{
    Vector<int> full = Of({1, 2, 3});
    Vector<int> empty;
    const int* storage = full.begin();

    full.Swap(empty);

    EXPECT_EQ(full.GetCount(), 0u);
    EXPECT_EQ(full.GetCapacity(), 0u);
    EXPECT_EQ(empty.GetCapacity(), 3u);
    EXPECT_EQ(empty.begin(), storage);
    EXPECT_EQ(Elements(empty), (std::vector<int>{1, 2, 3}));
}

TEST(Vector, CopiesAssignmentsAndClonesShareNoStorage)
{
    Vector<String> source;
    source.Add("a");
    source.Add("b");

    Vector<String> assigned;
    assigned.Add("old");
    assigned = source;
    const Vector<String> copy(source);
    const std::unique_ptr<Vector<String>> clone(source.Clone());

    // One change is made in place and one by adding into the spare third slot, so neither moves
    // the source's storage and a copy sharing it would show the new text.
    source[0] = "changed";
    source.Add("c");
    const Vector<String>* others[] = {&assigned, &copy, clone.get()};
    for (const Vector<String>* other : others)
    {
        EXPECT_NE(other->begin(), source.begin());
        ASSERT_EQ(other->GetCount(), 2u);
        EXPECT_STREQ((*other)[0], "a");
        EXPECT_EQ(other->GetCapacity(), 3u);
    }
}

TEST(Vector, ClearFreesTheStorage)
{
    Vector<String> names;
    names.Add("a");
    names.Clear();
    EXPECT_EQ(names.GetCount(), 0u);
    EXPECT_EQ(names.GetCapacity(), 0u);
    // Unlike Resize(0), which keeps the slots, Clear gives the block back; the vector can still be
    // filled again.
    EXPECT_EQ(names.begin(), nullptr);
    names.Add("b");
    EXPECT_STREQ(names[0], "b");
}

TEST(Vector, AddAndInsertAtTakeACopyOfTheirOwnElement)
{
    Vector<String> names;
    names.Add("a");
    names.Add("b");
    names.Add("c"); // full: the next Add moves the elements
    // The argument refers into the block being replaced, so it must be copied before the elements
    // move.
    names.Add(names[0]);
    // Shifting a, b, c, a up by one puts "a" in slot 1, where the argument refers. Without a copy
    // taken first, "a" would be inserted instead of "b".
    names.InsertAt(names[1], 0);
    EXPECT_STREQ(names[0], "b");
    EXPECT_STREQ(names[4], "a");
}

} // namespace
} // namespace QuorAssets2009
