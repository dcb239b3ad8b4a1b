/*
 * Checks how a LocalizedString finds a text by language code and how its entries behave when
 * added, replaced, removed, copied and cleared. Each test builds its own table and compares either
 * single lookups or the whole table, flattened to one string by a helper, so order and pairing are
 * checked together.
 */
#include <QuorAssets/foundation/LocalizedString.h>

#include <gtest/gtest.h>

#include <string>

namespace QuorAssets2009
{
namespace
{

/// "code=text" for each entry, in order; the default entry shows as "=text".
std::string Entries(const LocalizedString& table)
{
    std::string entries;
    for (int i = 0; i < table.Size(); ++i)
    {
        const char* language = table.GetLanguageAt(i);
        entries += std::string(language ? language : "") + '=' + table.GetTextAt(i) + ' ';
    }
    return entries;
}

// A std::string must not be built from null, so a failed lookup becomes a marker that shows as a
// mismatch.
std::string TextOr(const char* text, const char* none = "(null)")
{
    return text ? text : none;
}

TEST(LocalizedString, GetFallsBackToTheLanguageAndThenToTheDefault)
{
    LocalizedString table;
    table.Add("fr_CA", "Couleur");
    table.Add("fr", "Teinte");
    table.Add(nullptr, "Colour");

    // A code is tried whole, then by the part before its first underscore: "fr_BE_x" ends at "fr".
    // "de_DE" matches neither way and "_CA" has an empty first part, so both reach the default.
    const struct
    {
        const char* language;
        const char* expected;
    } cases[] = {{"fr_CA", "Couleur"}, {"fr", "Teinte"}, {"fr_BE", "Teinte"}, {"fr_BE_x", "Teinte"},
                 {"de_DE", "Colour"},  {"de", "Colour"}, {"", "Colour"},      {nullptr, "Colour"},
                 {"fr_", "Teinte"},    {"_CA", "Colour"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextOr(table.Get(c.language)), c.expected) << TextOr(c.language);
}

TEST(LocalizedString, GetWithoutADefaultEntryCanGiveNull)
{
    LocalizedString table;
    EXPECT_EQ(table.Get("fr"), nullptr);
    table.Add("fr", "Teinte");
    EXPECT_EQ(table.Get("de"), nullptr);
    EXPECT_EQ(table.Get("de_DE"), nullptr);
    EXPECT_EQ(table.Get(""), nullptr);
    EXPECT_EQ(table.Get(nullptr), nullptr);
    EXPECT_STREQ(table.Get("fr_FR"), "Teinte");
}

TEST(LocalizedString, EntriesKeepTheOrderOfTheirCodesWithTheDefaultFirst)
{
    LocalizedString table;
    table.Add("fr", "b");
    table.Add("de", "a");
    table.Add("", "c");
    table.Add("de", "A"); // replaces
    EXPECT_EQ(table.Size(), 3);
    // The entry was added under "" but reports null: both spellings mean the default.
    EXPECT_EQ(table.GetLanguageAt(0), nullptr);
    EXPECT_EQ(Entries(table), "=c de=A fr=b ");
}

TEST(LocalizedString, ANullTextRemovesTheEntryAndKeepsThePairing)
{
    LocalizedString table;
    table.Add("de", "a");
    table.Add("en", "b");
    table.Add("fr", "c");

    // Removing a code the table lacks changes nothing.
    table.Add("it", nullptr);
    EXPECT_EQ(Entries(table), "de=a en=b fr=c ");

    table.Add("en", nullptr);
    EXPECT_EQ(Entries(table), "de=a fr=c ");
    EXPECT_EQ(table.Get("en"), nullptr);
}

TEST(LocalizedString, AddReadsATextThatPointsIntoTheTable)
{
    LocalizedString table;
    table.Add("fr", "Teinte");
    // "de" and "en" sort before "fr", so the entry being read changes place while its text is
    // added; the last round replaces "fr" with its own text.
    for (const char* language : {"de", "en", "it", "nl", "fr"})
        table.Add(language, table.Get("fr"));
    EXPECT_EQ(Entries(table), "de=Teinte en=Teinte fr=Teinte it=Teinte nl=Teinte ");
}

TEST(LocalizedString, CopiesAreIndependentAndClearEmpties)
{
    LocalizedString original;
    original.Add("fr", "Teinte");
    LocalizedString copy(original);
    LocalizedString assigned;
    // Assignment must drop this entry, not merge it.
    assigned.Add("de", "Farbe");
    assigned = original;

    original.Add("fr", "Couleur");
    original.Clear();
    EXPECT_EQ(original.Size(), 0);
    EXPECT_EQ(original.Get("fr"), nullptr);
    EXPECT_EQ(Entries(copy), "fr=Teinte ");
    EXPECT_EQ(Entries(assigned), "fr=Teinte ");
}

} // namespace
} // namespace QuorAssets2009
