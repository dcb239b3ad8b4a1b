#include "foundation/FormatToString.h"
#include "foundation/Messages.h"
#include "foundation/ResourceManagerImpl.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/ResourceManager.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Tokens = std::set<std::string>;

/// The texts that `ErrorManager` prints for the levels, translated like the messages.
constexpr const char* kLevelNames[] = {"error", "warning", "info", "debug"};

const std::string kSourceTree = QUOR_ASSETS_SOURCE_TREE;

/// The distinct matches of `pattern` in `text`.
Tokens Matches(const std::string& text, const std::regex& pattern)
{
    Tokens tokens;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        tokens.insert(it->str());
    return tokens;
}

/// The placeholders "%1%", "%2%" of a message text.
Tokens Placeholders(const std::string& text)
{
    static const std::regex pattern("%[0-9]+%");
    return Matches(text, pattern);
}

/// The tags of a message text, such as "<template>" or "</label>": file vocabulary, never translated.
Tokens Tags(const std::string& text)
{
    static const std::regex pattern("</?[^<>]+>");
    return Matches(text, pattern);
}

/// The shipped French translation, loaded the way a client loads it. The table is shared by the whole
/// program, so every test leaves it empty again: other tests expect English.
class FrenchCatalogue : public testing::Test
{
protected:
    void SetUp() override
    {
        ResourceManager::SetResourcePath((kSourceTree + "/resources").c_str());
        // The reader prints what it finds wrong in the file to standard error.
        testing::internal::CaptureStderr();
        const bool loaded = ResourceManager::LoadLanguage("fr");
        const std::string problems = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded);
        ASSERT_EQ(problems, "");
    }
    void TearDown() override
    {
        Entries().clear();
        ResourceManager::SetResourcePath(nullptr);
    }

    static std::map<std::string, std::string, std::less<>>& Entries()
    {
        return ResourceManagerAccess::Of(*ResourceManager::GetInstance()).mTable;
    }
};

TEST_F(FrenchCatalogue, TranslatesEveryMessageWithItsPlaceholdersAndTags)
{
    for (const Message* message : Messages::kAll)
    {
        const std::string english = message->mText;
        SCOPED_TRACE(english);
        const auto entry = Entries().find(english);
        if (entry == Entries().end())
        {
            ADD_FAILURE() << "no translation";
            continue;
        }
        const std::string& french = entry->second;
        EXPECT_NE(french, "");
        EXPECT_NE(french, english);
        EXPECT_EQ(Placeholders(french), Placeholders(english));
        EXPECT_EQ(Tags(french), Tags(english));

        // A stray '%' would make the translation unusable, and the message would be reported in English.
        const std::vector<std::string_view> arguments(Placeholders(english).size(), "X");
        EXPECT_TRUE(TryFormat(french, arguments));
    }
}

TEST_F(FrenchCatalogue, TranslatesTheLevelNamesThatErrorManagerPrints)
{
    for (const char* level : kLevelNames)
        EXPECT_NE(Entries().count(level), 0u) << level;

    ErrorManager manager;
    testing::internal::CaptureStderr();
    manager.OnError(kWarning, "F", 3, "M");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "F(3): avertissement: M\n");
}

TEST_F(FrenchCatalogue, HoldsNoTranslationOfATextThatIsNotAMessage)
{
    std::set<std::string> known(std::begin(kLevelNames), std::end(kLevelNames));
    for (const Message* message : Messages::kAll)
        known.insert(message->mText);
    for (const auto& [english, french] : Entries())
        EXPECT_EQ(known.count(english), 1u) << "stale translation of: " << english;
}

TEST(MessageList, NamesEveryDeclaredMessageOnce)
{
    std::ifstream file(kSourceTree + "/components/core/foundation/Messages.h");
    ASSERT_TRUE(file);
    std::stringstream header;
    header << file.rdbuf();
    static const std::regex declaration("inline constexpr Message k[A-Za-z0-9_]+");
    EXPECT_EQ(Matches(header.str(), declaration).size(), std::size(Messages::kAll))
        << "each message declared in Messages.h belongs in Messages::kAll";

    const std::set<const Message*> listed(std::begin(Messages::kAll), std::end(Messages::kAll));
    EXPECT_EQ(listed.size(), std::size(Messages::kAll));
}

} // namespace
} // namespace QuorAssets2009
