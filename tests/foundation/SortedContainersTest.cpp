/*
 * Checks two sorted containers, one ordering plain values with operator< and one keeping object
 * pointers under string keys. The tests look at the bool a change returns, the index it writes
 * back and the order that results. Value tests build their container with EntriesOf and read it
 * back with Tags; keyed tests take objects from a fixture that owns them, while the container
 * merely points at them. Presetting the index to 99, outside the container, exposes a call that
 * fails to write it.
 */
#include "foundation/sorted_named_vector.h"
#include "foundation/sorted_vector.h"

#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/foundation/String.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// Ordered by `key` alone, so that replacing an equal element shows in `tag`.
struct Entry
{
    int key;
    char tag;
    bool operator<(const Entry& other) const { return key < other.key; }
};

std::string Tags(const sorted_vector<Entry>& entries)
{
    std::string tags;
    for (const Entry& entry : entries)
        tags += entry.tag;
    return tags;
}

// Adds in the order given and drops each result, so without allowDuplicates a later entry replaces
// an earlier one of equal key unnoticed.
sorted_vector<Entry> EntriesOf(std::initializer_list<Entry> entries, bool allowDuplicates = false)
{
    sorted_vector<Entry> sorted(allowDuplicates);
    for (const Entry& entry : entries)
    {
        std::size_t index = 0;
        sorted.add(entry, index);
    }
    return sorted;
}

TEST(SortedVector, FindReportsTheMatchOrTheInsertionPoint)
{
    std::size_t index = 99;
    EXPECT_FALSE(sorted_vector<Entry>().find({5, '?'}, index));
    EXPECT_EQ(index, 0u);

    const sorted_vector<Entry> entries = EntriesOf({{30, 'c'}, {10, 'a'}, {20, 'b'}});
    EXPECT_EQ(Tags(entries), "abc");
    // A miss gives the place where the key would keep the order: 15 belongs between 10 and 20, so
    // 1, and 40 gives 3, which is the size and not a valid element index.
    const struct
    {
        int key;
        bool found;
        std::size_t index;
    } cases[] = {{5, false, 0}, {10, true, 0}, {15, false, 1}, {20, true, 1}, {30, true, 2}, {40, false, 3}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(entries.find({c.key, '?'}, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(entries.contains({c.key, '?'}), c.found) << c.key;
    }
}

TEST(SortedVector, AddReplacesAnEqualElementAndAddUniqueKeepsIt)
{
    sorted_vector<Entry> entries = EntriesOf({{10, 'a'}, {20, 'b'}});
    std::size_t index = 99;
    // False means that nothing was inserted, not that nothing changed: the entry at index 1 now
    // carries the new tag.
    EXPECT_FALSE(entries.add({20, 'B'}, index));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(Tags(entries), "aB");

    index = 99;
    EXPECT_FALSE(entries.add_unique({10, 'A'}, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(Tags(entries), "aB");

    EXPECT_TRUE(entries.add_unique({15, 'x'}, index));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(Tags(entries), "axB");
}

TEST(SortedVector, WithDuplicatesAddInsertsBeforeTheEqualElementTheHalvingReaches)
{
    // Each add stops at the first equal key that halving meets: b lands at 0, before a, then c at
    // 1, between them. Equal elements thus follow neither insertion order nor its reverse.
    sorted_vector<Entry> entries = EntriesOf({{1, 'a'}, {1, 'b'}, {1, 'c'}}, true);
    EXPECT_EQ(Tags(entries), "bca"); // c went in before the second of two
    std::size_t index = 99;
    EXPECT_TRUE(entries.add({1, 'd'}, index));
    EXPECT_EQ(index, 1u); // the middle of three is reached first
    EXPECT_EQ(Tags(entries), "bdca");
}

TEST(SortedVector, RemoveErasesOnlyAPresentValue)
{
    sorted_vector<String> codes;
    std::size_t index = 0;
    for (const char* code : {"fr", "", "de"})
        codes.add(code, index);
    // The insertion point of "en" is where "fr" stands, so a remove that erased there without
    // checking for a match would lose "fr".
    EXPECT_FALSE(codes.remove("en"));
    EXPECT_EQ(codes.size(), 3u);
    EXPECT_TRUE(codes.remove("de"));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_STREQ(codes[0], "");
    EXPECT_STREQ(codes[1], "fr");
}

TEST(SortedVector, PointersOrderByAddressSoEqualNamesStayDistinct)
{
    // Addresses rise within one array, so the expected order is known, and adding the second
    // object first makes the sorting visible. Comparing names instead would turn the second add
    // into a replacement.
    NamedObject objects[] = {NamedObject("same"), NamedObject("same")};
    sorted_vector<NamedObject*> items;
    std::size_t index = 0;
    EXPECT_TRUE(items.add(&objects[1], index));
    EXPECT_TRUE(items.add(&objects[0], index));
    EXPECT_FALSE(items.add(&objects[0], index));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], &objects[0]);
    EXPECT_EQ(items[1], &objects[1]);
}

/// Named objects under the keys given, in the container in key order.
class SortedNamedVector : public ::testing::Test
{
protected:
    NamedObject* Make(const char* name) { return &mObjects.emplace_back(name); }

    sorted_named_vector<NamedObject> Fill(std::initializer_list<const char*> names, bool allowDuplicates)
    {
        sorted_named_vector<NamedObject> sorted(allowDuplicates);
        for (const char* name : names)
        {
            std::size_t index = 0;
            EXPECT_TRUE(sorted.add(name, Make(name), index));
        }
        return sorted;
    }

    // Owns the objects. A deque leaves its elements in place when it grows at the end, so pointers
    // that Make returned earlier stay valid.
    std::deque<NamedObject> mObjects;
};

TEST_F(SortedNamedVector, FindReportsTheMatchOrTheInsertionPoint)
{
    std::size_t index = 99;
    EXPECT_FALSE(sorted_named_vector<NamedObject>().find("a", index));
    EXPECT_EQ(index, 0u);

    const sorted_named_vector<NamedObject> sorted = Fill({"m", "c", "x"}, false);
    const struct
    {
        const char* key;
        bool found;
        std::size_t index;
    } cases[] = {{"a", false, 0}, {"c", true, 0}, {"d", false, 1},
                 {"m", true, 1},  {"x", true, 2}, {"z", false, 3}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(sorted.find(c.key, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(sorted.contains(c.key), c.found) << c.key;
        EXPECT_EQ(sorted.get(c.key) != nullptr, c.found) << c.key;
    }
    EXPECT_STREQ(sorted.get("m")->GetName(), "m");
}

TEST_F(SortedNamedVector, AddReplacesThePointerAndAddUniqueKeepsIt)
{
    sorted_named_vector<NamedObject> sorted = Fill({"a", "b"}, false);
    // Three objects share the name "b", so only their addresses tell which one the container
    // holds.
    NamedObject* first = sorted.get("b");
    NamedObject* second = Make("b");
    NamedObject* third = Make("b");

    std::size_t index = 99;
    EXPECT_FALSE(sorted.add("b", second, index));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted.get("b"), second);
    EXPECT_STREQ(first->GetName(), "b"); // replaced, not deleted

    EXPECT_FALSE(sorted.add_unique("b", third, index));
    EXPECT_EQ(sorted.get("b"), second);
}

TEST_F(SortedNamedVector, WithDuplicatesFindReportsTheFirstAndAddGoesBeforeAll)
{
    // The four "k" stand at 1 to 4, across the middle of the six elements, so index 1 shows that
    // find goes back to the start of the run instead of reporting whichever equal key it meets.
    sorted_named_vector<NamedObject> sorted = Fill({"a", "k", "k", "k", "k", "z"}, true);
    ASSERT_EQ(sorted.size(), 6u);
    std::size_t index = 99;
    ASSERT_TRUE(sorted.find("k", index));
    EXPECT_EQ(index, 1u);

    NamedObject* newest = Make("k");
    EXPECT_TRUE(sorted.add("k", newest, index));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(sorted[1], newest);
    EXPECT_EQ(sorted.get("k"), newest);

    EXPECT_FALSE(sorted.add_unique("k", Make("k"), index));
    EXPECT_EQ(sorted.size(), 7u);
}

TEST_F(SortedNamedVector, RemoveLeavesTheObjectAlive)
{
    sorted_named_vector<NamedObject> sorted = Fill({"a", "b", "c"}, false);
    NamedObject* removed = sorted.get("b");
    EXPECT_FALSE(sorted.remove("x"));
    EXPECT_EQ(sorted.size(), 3u);
    EXPECT_TRUE(sorted.remove("b"));
    EXPECT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted.get("b"), nullptr);
    EXPECT_STREQ(sorted[1]->GetName(), "c");
    EXPECT_STREQ(removed->GetName(), "b");
}

TEST_F(SortedNamedVector, RemoveItemFindsAnObjectRenamedAfterItWasAdded)
{
    sorted_named_vector<NamedObject> sorted = Fill({"a", "b"}, false);
    NamedObject* renamed = sorted.get("a");
    ASSERT_TRUE(renamed->SetName("q"));
    // The container does not follow the rename, so the new name leads nowhere. Removing by pointer
    // does not depend on the object's present name.
    EXPECT_FALSE(sorted.remove("q"));
    EXPECT_TRUE(sorted.remove_item(renamed));
    EXPECT_FALSE(sorted.remove_item(renamed));
    EXPECT_EQ(sorted.size(), 1u);
}

TEST_F(SortedNamedVector, CopiesCopyThePointersAndTheFlag)
{
    const sorted_named_vector<NamedObject> source = Fill({"a", "b"}, true);
    sorted_named_vector<NamedObject> copy(source);
    std::size_t index = 0;
    // A second "a" is accepted only where duplicates are allowed, so true proves that the flag was
    // copied. The lists are separate, yet both lead to the same objects.
    EXPECT_TRUE(copy.add("a", Make("a"), index)); // duplicates still allowed
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(source.size(), 2u);
    EXPECT_EQ(copy.get("b"), source.get("b"));
}

} // namespace
} // namespace QuorAssets2009
