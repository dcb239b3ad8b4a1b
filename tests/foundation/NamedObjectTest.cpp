/*
 * Checks the naming base class NamedObject and the version links of VersionedObject. The first
 * tests cover the name rule, which SetName enforces and the constructor does not, then the
 * comparison of an object's key with a text, including a subclass that overrides both key and
 * rule. Later ones cover comments, localized labels and descriptions, and assignment. The last
 * group follows the link from one version to the previous one through copying and destruction, and
 * the joining of name and version into one text.
 */
#include "support/ProcessorClock.h"

#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/foundation/VersionedObject.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace QuorAssets2009
{
namespace
{

TEST(NamedObject, SetNameAcceptsOnlyAsciiWordCharacters)
{
    // A leading digit is valid, while a newline at either end is not, nor are bytes above 127 such
    // as those of a UTF-8 accented letter.
    const struct
    {
        const char* name;
        bool valid;
    } cases[] = {
        {"Light_2", true}, {"_", true},     {"9lives", true}, {"", false},    {"a b", false},
        {"a.b", false},    {"ab\n", false}, {"\nab", false},  {"a-b", false}, {"\xC3\xA9t\xC3\xA9", false},
        {"a\xFF", false},  {nullptr, false}};
    for (const auto& c : cases)
    {
        // A fresh object for each case, so that a refused name must leave "old" in place.
        NamedObject object("old");
        EXPECT_EQ(NamedObject::IsValidGenericName(c.name), c.valid) << (c.name ? c.name : "(null)");
        EXPECT_EQ(object.SetName(c.name), c.valid) << (c.name ? c.name : "(null)");
        EXPECT_STREQ(object.GetName(), c.valid ? c.name : "old");
    }
}

TEST(NamedObject, NameRuleAcceptsExactlyTheAsciiWordBytes)
{
    // Runs through each one-byte name in ascending order, which makes the accepted set one sorted
    // string. Byte 0 is left out, since it would only end the text and give the empty name.
    std::string accepted;
    for (int byte = 1; byte < 256; ++byte)
        if (const char name[] = {static_cast<char>(byte), '\0'}; NamedObject::IsValidGenericName(name))
            accepted += name;
    EXPECT_EQ(accepted, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
}

TEST(NamedObject, NameRuleAnswersLongTextsAtOnce)
{
    // About a million characters, tried as a valid name, with the only bad character at the very
    // end, and with thirty bad ones in front. The time limit covers all three checks, so a rule
    // whose cost grows faster than the length, or that recurses for each character, would show
    // here.
    const std::string words(1 << 20, 'a');
    const auto start = Testing::ProcessorClock::now();
    EXPECT_TRUE(NamedObject::IsValidGenericName(words.c_str()));
    EXPECT_FALSE(NamedObject::IsValidGenericName((words + "*").c_str()));
    EXPECT_FALSE(NamedObject::IsValidGenericName((std::string(30, '*') + words).c_str()));
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(1));
}

TEST(NamedObject, TheConstructorKeepsAnInvalidName)
{
    const NamedObject object("not valid.name");
    EXPECT_STREQ(object.GetName(), "not valid.name");
    EXPECT_STREQ(object.GetKey(), "not valid.name");
}

TEST(NamedObject, ComparesItsKeyWithATextAsUnsignedBytes)
{
    // The object has no key of its own, so its name is compared. The byte 0xE9 counts as 233 and
    // sorts after "m" at 109; read as a signed char it would be -23 and sort before.
    const NamedObject object("m");
    EXPECT_FALSE(object < "m");
    EXPECT_FALSE(object > "m");
    EXPECT_TRUE(object < "n");
    EXPECT_TRUE(object < "mm");
    EXPECT_TRUE(object > "M");
    EXPECT_TRUE(object < "\xE9");
    EXPECT_TRUE(object > "");
}

/// A subclass with its own key and name rule, as types and templates have.
class Versioned : public NamedObject
{
public:
    explicit Versioned(const char* name) : NamedObject(name) {}
    // Builds the key anew on each call and keeps it in a member, because the caller gets a bare
    // pointer. That pointer is good only until the next call or the end of the object.
    const char* GetKey() const override
    {
        mKey = std::string("~") + GetName();
        return mKey.c_str();
    }
    // Looks only at the first character, so "V.1" passes although the base rule refuses the dot.
    bool IsValidName(const char* name) const override { return name && *name == 'V'; }

private:
    mutable std::string mKey;
};

TEST(NamedObject, SubclassesReplaceTheKeyAndTheNameRule)
{
    Versioned object("Vase");
    // The comparison must go through the overridden key: "~Vase" is greater than "Vase" because
    // '~' is 126 and 'V' is 86. With the plain name the two would be equal.
    EXPECT_TRUE(object > "Vase");
    EXPECT_FALSE(object < "~Vase");
    EXPECT_FALSE(object > "~Vase");
    EXPECT_FALSE(object.SetName("Box"));
    EXPECT_TRUE(object.SetName("V.1"));
    EXPECT_STREQ(object.GetKey(), "~V.1");
}

TEST(NamedObject, CommentIsEmptyUntilSetAndNullClearsIt)
{
    NamedObject object("a");
    EXPECT_STREQ(object.GetComment(), "");
    object.SetComment("note");
    EXPECT_STREQ(object.GetComment(), "note");
    object.SetComment(nullptr);
    EXPECT_STREQ(object.GetComment(), "");
}

TEST(NamedObject, LabelsAndDescriptionsAreSeparateLocalizedTables)
{
    NamedObject object("a");
    EXPECT_EQ(object.GetLabelCount(), 0);
    EXPECT_EQ(object.GetLabel("fr"), nullptr);

    object.SetLabel(nullptr, "Colour");
    object.SetLabel("fr", "Couleur");
    object.SetDescription("de", "Farbe");

    EXPECT_EQ(object.GetLabelCount(), 2);
    EXPECT_EQ(object.GetLabelLanguageAt(0), nullptr);
    EXPECT_STREQ(object.GetLabelLanguageAt(1), "fr");
    EXPECT_STREQ(object.GetLabelTextAt(1), "Couleur");
    EXPECT_STREQ(object.GetLabel("fr_CA"), "Couleur");
    EXPECT_STREQ(object.GetLabel("de"), "Colour");

    EXPECT_EQ(object.GetDescriptionCount(), 1);
    EXPECT_STREQ(object.GetDescriptionLanguageAt(0), "de");
    EXPECT_STREQ(object.GetDescriptionTextAt(0), "Farbe");
    EXPECT_EQ(object.GetDescription("fr"), nullptr);

    object.SetLabel("fr", nullptr);
    EXPECT_EQ(object.GetLabelCount(), 1);
}

TEST(NamedObject, AssignmentCopiesEverythingAndSharesNothing)
{
    // The name breaks the rule on purpose: assignment has to copy it as it is, without passing it
    // through the check in SetName.
    auto source = std::make_unique<NamedObject>("the source"); // not a valid name
    source->SetLabel("fr", "Source");
    source->SetDescription("", "The origin");
    source->SetComment("kept");
    auto target = std::make_unique<NamedObject>("target");
    target->SetLabel("de", "Ziel");

    *target = *source;
    source->SetLabel("fr", "Changed");
    // With the source gone, a text the target merely pointed to would no longer be valid in the
    // checks below.
    source.reset();

    EXPECT_STREQ(target->GetName(), "the source");
    EXPECT_STREQ(target->GetComment(), "kept");
    // One label, not two: the target's own "de" entry is replaced along with the rest.
    EXPECT_EQ(target->GetLabelCount(), 1);
    EXPECT_STREQ(target->GetLabel("fr"), "Source");
    EXPECT_EQ(target->GetLabel("de"), nullptr);
    EXPECT_STREQ(target->GetDescription("it"), "The origin");

    // Assigning an object to itself must not release its texts before they are copied.
    const NamedObject& same = *target;
    *target = same;
    EXPECT_STREQ(target->GetLabel("fr"), "Source");
}

class Version : public VersionedObject
{
public:
    explicit Version(int version) : VersionedObject(version) {}
    // Runs the copy constructor of VersionedObject, which is what records the source as the
    // previous version.
    Version(const Version& other) = default;
};

TEST(VersionedObject, ACopyRecordsTheObjectItWasMadeFrom)
{
    const Version first(1);
    EXPECT_EQ(first.GetPreviousVersion(), nullptr);
    EXPECT_EQ(first.GetChange(), VersionedObject::kUnchanged);

    const Version second(first);
    EXPECT_EQ(second.GetVersion(), 1);
    EXPECT_EQ(second.GetPreviousVersion(), &first);
}

TEST(VersionedObject, ThePreviousVersionIsALinkThatTurnsNullWhenItGoes)
{
    auto first = std::make_unique<Version>(1);
    Version second(2);
    Version third(3);
    // Two objects link to the same one, so its end has to reset both links and not just the
    // latest.
    second.SetPreviousVersion(first.get());
    third.SetPreviousVersion(first.get());
    EXPECT_EQ(third.GetPreviousVersion(), first.get());

    first.reset();
    EXPECT_EQ(second.GetPreviousVersion(), nullptr);
    EXPECT_EQ(third.GetPreviousVersion(), nullptr);

    third.SetPreviousVersion(&second);
    EXPECT_EQ(third.GetPreviousVersion(), &second);
    third.SetPreviousVersion(nullptr);
    EXPECT_EQ(third.GetPreviousVersion(), nullptr);
}

TEST(VersionedObject, MakeVersionedNameJoinsNameAndVersionWithAHash)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    const struct
    {
        const char* name;
        int version;
        const char* expected;
    } cases[] = {{"Light", 3, "Light#3"},
                 {"Light", -1, "Light#-1"},
                 {"Light", 0, "Light#0"},
                 {"a.b", 2147483647, "a.b#2147483647"},
                 {"", -2147483647 - 1, "#-2147483648"}};
    for (const auto& c : cases)
    {
        // Starts with some text to show that the result is replaced and not appended to.
        String result("stale");
        VersionedObject::MakeVersionedName(c.name, c.version, result);
        EXPECT_STREQ(result, c.expected);
    }

    // Name and result are the same string here, so the name must be read before the result is
    // overwritten.
    String own("Light");
    VersionedObject::MakeVersionedName(own, 10, own);
    EXPECT_STREQ(own, "Light#10");
}

} // namespace
} // namespace QuorAssets2009
