/*
 * Checks the path of a message from the moment it is reported until it is printed, counted and
 * read back. A message's text is looked up in a translation table, its placeholders are filled,
 * and the result goes to an error manager that masks it by level, stores it and, when verbose,
 * prints it to stderr. Counting by level also selects the list that later indexing reads, so the
 * order of those two calls matters. The translation table is one shared instance, so entries added
 * by one test remain for the next.
 */
#include "foundation/FormatToString.h"
#include "foundation/Messages.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/ResourceManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// Captures what an error manager prints.
std::string PrintedBy(ErrorManager& manager, int level, const char* source, int line, const char* message)
{
    // Capturing has to start before the call and end after it, because the manager prints while
    // handling the message.
    testing::internal::CaptureStderr();
    manager.OnError(level, source, line, message);
    return testing::internal::GetCapturedStderr();
}

TEST(ErrorManager, PrintsEachRecordedMessageAsOneLine)
{
    ErrorManager manager;
    EXPECT_EQ(PrintedBy(manager, kError, "P", -1, "M"), "P(-1): error: M\n");
    EXPECT_EQ(PrintedBy(manager, kDebug, "F", 2, "N"), "F(2): debug: N\n");
    // A level of several bits passes the default mask and has no name.
    EXPECT_EQ(PrintedBy(manager, 3, "F", 7, "M"), "F(7): : M\n");
    // The message with the unnamed level 3 was stored like the other two.
    EXPECT_EQ(manager.GetErrorItemCount(kAllLevels), 3u);

    manager.SetVerbose(false);
    // Turning verbose off silences printing alone: the warning leaves stderr empty yet raises the
    // count from 3 to 4.
    EXPECT_EQ(PrintedBy(manager, kWarning, "F", 1, "quiet"), "");
    EXPECT_EQ(manager.GetErrorItemCount(kAllLevels), 4u);
}

TEST(ErrorManager, MaskDecidesWhatIsRecorded)
{
    ErrorManager manager;
    manager.SetErrorLevel(kError);
    // A level outside the mask is neither printed nor stored, so the later error becomes item 0.
    EXPECT_EQ(PrintedBy(manager, kWarning, "F", 1, "dropped"), "");
    manager.OnError(kError, "F", 2, "kept");
    ASSERT_EQ(manager.GetErrorItemCount(kError), 1u);
    EXPECT_STREQ(manager.GetErrorItemAt(0)->GetErrorMessage(), "kept");
}

TEST(ErrorManager, CountsFilterByLevelAndIndexTheResult)
{
    ErrorManager manager;
    manager.SetVerbose(false);
    manager.OnError(kWarning, "F", 1, "w");
    manager.OnError(kError, "F", 2, "e");
    // Null source and message are accepted; the source reads back as an empty string below.
    manager.OnError(kInfo, nullptr, 3, nullptr);

    EXPECT_EQ(manager.GetErrorItemCount(kError), 1u);
    // Index 0 now runs over the errors just counted, so it gives "e", the second message recorded,
    // and index 1 is past the end and gives null.
    EXPECT_STREQ(manager.GetErrorItemAt(0)->GetErrorMessage(), "e");
    EXPECT_EQ(manager.GetErrorItemAt(1), nullptr);
    EXPECT_EQ(manager.GetErrorItemCount(kError | kWarning), 2u);

    // No debug message: the filtered list is empty and indexing falls back to every item.
    EXPECT_EQ(manager.GetErrorItemCount(kDebug), 0u);
    EXPECT_STREQ(manager.GetErrorItemAt(0)->GetErrorMessage(), "w");
    EXPECT_STREQ(manager.GetErrorItemAt(2)->GetSourceName(), "");
    EXPECT_EQ(manager.GetErrorItemAt(2)->GetLineNumber(), 3);

    manager.Clear();
    EXPECT_EQ(manager.GetErrorItemCount(kError), 0u);
    EXPECT_EQ(manager.GetErrorItemCount(kAllLevels), 0u);
}

TEST(ErrorManager, CopiesOwnTheirItems)
{
    ErrorManager manager;
    manager.SetVerbose(false);
    manager.SetErrorLevel(kError | kWarning);
    manager.OnError(kError, "F", 1, "a");
    manager.OnError(kWarning, "F", 2, "b");

    ErrorManager copy(manager);
    std::unique_ptr<ErrorManager> clone(manager.Clone());
    // Emptying the original before reading the copies would expose items shared between them.
    manager.Clear();
    EXPECT_EQ(copy.GetErrorItemCount(kError | kWarning), 2u);
    // Nothing was counted on the clone, so index 1 runs over its whole list.
    EXPECT_STREQ(clone->GetErrorItemAt(1)->GetErrorMessage(), "b");

    manager = copy;
    copy.Clear();
    EXPECT_EQ(manager.GetErrorItemCount(kError | kWarning), 2u);
    EXPECT_EQ(manager.GetErrorItemCount(kAllLevels), 2u);
}

TEST(ResourceManager, TranslatesWhatItHasAndPassesTheRestThrough)
{
    ResourceManager& table = *ResourceManager::GetInstance();
    const char* untranslated = "A text nobody translates";
    EXPECT_EQ(ResourceManager::GetString(untranslated), untranslated);

    table.Add("Hello", "Bonjour");
    // A second entry for the same text replaces the first.
    table.Add("Hello", "Salut");
    EXPECT_STREQ(ResourceManager::GetString("Hello"), "Salut");
}

TEST(Messages, FormatFillsPlaceholdersAndSurvivesBadTranslations)
{
    EXPECT_STREQ(FormatMessageText(Messages::kClosingOtherElement, {"b", "a"}),
                 "Attempting to close element <b>, which does not match current element <a>");

    // A translation that asks for more arguments than the message has falls back to English.
    ResourceManager::GetInstance()->Add(Messages::kPackageNotFound.mText, "Paquet %1% introuvable %2%");
    EXPECT_STREQ(FormatMessageText(Messages::kPackageNotFound, {"geo"}), "Package not found: geo");
    ResourceManager::GetInstance()->Add(Messages::kPackageNotFound.mText, "Paquet introuvable : %1%");
    EXPECT_STREQ(FormatMessageText(Messages::kPackageNotFound, {"geo"}), "Paquet introuvable : geo");
    // Maps the English text to itself, which undoes the French entry for whatever uses the shared
    // table afterwards.
    ResourceManager::GetInstance()->Add(Messages::kPackageNotFound.mText, Messages::kPackageNotFound.mText);

    boost::format missingArgument("%1% and %2%");
    // One of two arguments is given; boost would throw when asked for the text, and the helper
    // yields an empty string instead.
    missingArgument % "one";
    EXPECT_STREQ(FormatToString(missingArgument), "");
}

TEST(Messages, ReportGoesToTheListenerWithItsLevel)
{
    ErrorManager manager;
    manager.SetVerbose(false);
    Report(&manager, "file.template", 4, Messages::kUnknownTag, {"foo"});
    // A null listener is allowed and drops the message, so the count below stays at 1.
    Report(nullptr, "file.template", 4, Messages::kUnknownTag, {"foo"});
    ASSERT_EQ(manager.GetErrorItemCount(kAllLevels), 1u);
    const ErrorItem& item = *manager.GetErrorItemAt(0);
    // The call passes no level: it comes with the message constant.
    EXPECT_EQ(item.GetErrorLevel(), kWarning);
    EXPECT_EQ(item.GetLineNumber(), 4);
    EXPECT_STREQ(item.GetSourceName(), "file.template");
    EXPECT_STREQ(item.GetErrorMessage(), "Unknown XML tag 'foo', skipping element.");
}

} // namespace
} // namespace QuorAssets2009
