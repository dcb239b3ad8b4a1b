#include "files/TemplateFiles.h"
#include "support/Seeds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::Reported;
using Testing::TemplateFiles;

constexpr std::uint32_t kSeeds = 40;

TEST(LoadProperties, APackageLoadIsTrueExactlyWhenEveryFileOfItLoads)
{
    // Files of one package that use the package, name each other's templates or names nothing defines, in
    // any order; some of them are broken.
    for (const std::uint32_t seed : Testing::SeedsToRun(kSeeds))
    {
        std::mt19937 random(seed);
        TemplateFiles files;
        const int count = 2 + int(random() % 6);
        bool anyBroken = false;
        for (int i = 0; i < count; ++i)
        {
            std::string text = "<templates package='p'>\n";
            switch (random() % 4)
            {
            case 0:
                text += "<using package='p'/>\n";
                break;
            case 1:
                text += "<template name='U" + std::to_string(i) + "'><attribute name='a' type='p.T" +
                        std::to_string(random() % count) + "'/></template>\n";
                break;
            case 2:
                text += "<template name='V" + std::to_string(i) +
                        "'><attribute name='a' type='p.Nothing'/>"
                        "</template>\n";
                break;
            default:
                break;
            }
            text += "<template name='T" + std::to_string(i) + "'/>\n";
            const bool broken = random() % 3 == 0;
            anyBroken = anyBroken || broken;
            text += broken ? "<template name='B'>\n</templates>\n" : "</templates>\n";
            files.Write(text, "p/f" + std::to_string(i) + ".template");
        }
        EXPECT_EQ(files.mManager.LoadPackage("p"), !anyBroken) << "seed " << seed;
    }
}

TEST(LoadProperties, AFilesMessagesComeOnceEachAtTheirLinesInOrder)
{
    // Attributes of a type defined at the top, of one defined at the end of the file, and of a template
    // that later versions copy, each with an inline default that may not convert. Each faulty default
    // is reported once, at its line, and the file's messages come in the order of their lines.
    for (const std::uint32_t seed : Testing::SeedsToRun(kSeeds))
    {
        std::mt19937 random(seed);
        std::string text = "<templates>\n<type name='Early' type='INT32'/>\n";
        int line = 4; // the line the next element goes on: the header and the two lines above come first
        std::vector<int> faulty;
        const int templates = 1 + int(random() % 4);
        for (int t = 0; t < templates; ++t)
        {
            text += "<template name='T" + std::to_string(t) + "'>\n";
            ++line;
            const int attributes = 1 + int(random() % 4);
            for (int a = 0; a < attributes; ++a)
            {
                const char* type = random() % 2 ? "Early" : "Later";
                const bool bad = random() % 2 == 0;
                if (bad)
                    faulty.push_back(line);
                text += "<attribute name='a" + std::to_string(a) + "' type='" + type + "' defaultvalue='" +
                        (bad ? "x" : "7") + "'/>\n";
                ++line;
            }
            text += "</template>\n";
            ++line;
            if (random() % 2)
            {
                text += "<template name='C" + std::to_string(t) + "'><extends template='T" +
                        std::to_string(t) + "' templateVersion='" + std::to_string(2 + random() % 2) +
                        "'/></template>\n";
                ++line;
            }
        }
        text += "<type name='Later' type='INT32'/>\n</templates>\n";

        TemplateFiles files;
        ASSERT_TRUE(files.Load(text)) << "seed " << seed;
        std::vector<int> lines;
        int previous = 0;
        for (const Reported& message : files.Messages())
        {
            EXPECT_EQ(message.mText, "Cannot convert 'x' to type 'int'") << "seed " << seed;
            EXPECT_LE(previous, message.mLine) << "seed " << seed;
            previous = message.mLine;
            lines.push_back(message.mLine);
        }
        EXPECT_EQ(lines, faulty) << "seed " << seed << "\n" << text;
    }
}

} // namespace
} // namespace QuorAssets2009
