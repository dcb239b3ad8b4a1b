/*
 * Checks when an asset manager reads the files of a package and how often, starting from lookups
 * and not from loads by hand. The trick behind it is the message "already defined": reading a file
 * again reports each named asset that it holds, so the list of messages counts the readings. For
 * that to work, a test first brings the packages in once, while their names are new and nothing is
 * reported, and then looks at what a later lookup adds. Files have to be written before the lookup
 * that should find them.
 */
#include "support/FileTree.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// A registry whose asset search path holds the package "geo", written by each test.
class AssetPackage : public ::testing::Test
{
protected:
    // "lib" is the root of the search path: a file directly in it belongs to the root package, and
    // "lib/geo" to the package "geo".
    AssetPackage()
    {
        mErrors.SetVerbose(false);
        mAssets.SetErrorManager(&mErrors);
        mAssets.AddSearchPath(mFiles.MakeFolder("lib").c_str());
        mRegistry.CreateTemplate("Point");
        auto* x = new AttributeProperty("x", 1);
        x->SetType(mRegistry.GetType("INT32"));
        mRegistry.AddTemplateProperty("Point", x);
        mRegistry.AddTemplate(new Relation("Link"));
    }

    // Several files may make up the package; each has the same package name on its "assets"
    // element and a file name of its own.
    void WriteGeo(const std::string& file, const std::string& body)
    {
        mFiles.Write("lib/geo/" + file + ".asset",
                     "<?xml version='1.0'?>\n<assets package='geo'>\n" + body + "</assets>\n");
    }

    // Keeps the texts alone, without level and line, because these tests ask which files were read
    // and in what order, not where a fault stands.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> messages;
        const std::size_t count = mErrors.GetErrorItemCount(0xF);
        for (std::size_t index = 0; index < count; ++index)
            messages.push_back(mErrors.GetErrorItemAt(index)->GetErrorMessage());
        return messages;
    }

    // The error manager is declared before the registry so that it is destroyed after it; the
    // asset manager holds its address. The reference to that manager needs the registry to exist
    // first.
    Testing::FileTree mFiles;
    ErrorManager mErrors;
    TemplateManager mRegistry;
    AssetManager& mAssets = *mRegistry.GetAssetManager();
};

// The source is defined further down in the same file and the target in another file of the
// package. Neither is known when "link" is read, so the ends can be settled only once those
// definitions are in.
TEST_F(AssetPackage, RelationEndsMayNameAssetsFurtherDownTheirPackage)
{
    WriteGeo("a", "<asset name='link' type='Link' source='geo.p.x' target='geo.q'/>\n"
                  "<asset name='p' type='Point'><attribute property='x' value='3'/></asset>\n");
    WriteGeo("b", "<asset name='q' type='Point'/>\n");

    // This one lookup reads both files of "geo".
    IAsset* link = mAssets.GetAsset("geo.link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    auto* relation = dynamic_cast<IRelationValue*>(link->GetValue());
    ASSERT_NE(relation, nullptr);
    ASSERT_NE(relation->GetSource(), nullptr);
    ASSERT_NE(relation->GetTarget(), nullptr);
    EXPECT_EQ(relation->GetSource()->GetValue(), mAssets.ResolveValue(PropertyPath("geo.p.x")));
    EXPECT_EQ(relation->GetTarget()->GetValue(), mAssets.GetAsset("geo.q")->GetValue());
    // The end is typed by what it refers to: x is an INT32, so the source is a reference to INT32.
    EXPECT_EQ(relation->GetSource()->GetType(), mRegistry.GetRefenceTypeof(mRegistry.GetType("INT32")));

    // Following paths to assets that are held reads nothing again.
    EXPECT_NE(mAssets.ResolveValue(PropertyPath("geo.p.x")), nullptr);
    EXPECT_NE(mAssets.GetTopMostAssetPath(PropertyPath("geo.q.x")).GetElementCount(), 0u);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// A miss is not remembered. The first lookup brings in "geo.p" and reports nothing, as the name is
// new; the second reads the file again and runs into the name it already holds.
TEST_F(AssetPackage, EveryMissReadsThePackageAgain)
{
    WriteGeo("a", "<asset name='p' type='Point'/>\n");
    EXPECT_EQ(mAssets.GetAsset("geo.nothing"), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(mAssets.GetAsset("geo.nothing"), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The asset named 'geo.p' is already defined"});
}

TEST_F(AssetPackage, APathToAnAssetReadsNoPackageTwice)
{
    mFiles.Write("lib/root.asset",
                 "<?xml version='1.0'?>\n<assets><asset name='top' type='INT32' value='1'/></assets>\n");
    WriteGeo("a", "<asset name='p' type='Point'/>\n");
    // Brings in the root package first, so that reading it once more would show up as a message
    // about "top".
    ASSERT_NE(mAssets.GetAsset("top"), nullptr);

    // The part "geo" names no asset; the root package that it would be in was read already.
    EXPECT_NE(mAssets.ResolveValue(PropertyPath("geo.p.x")), nullptr);
    EXPECT_STREQ(mAssets.GetTopMostAssetPath(PropertyPath("geo.p.x")).GetPath(), "geo.p");
    EXPECT_EQ(Messages(), std::vector<std::string>{});

    // A path that names nothing reads each package again, once.
    EXPECT_EQ(mAssets.ResolveValue(PropertyPath("geo.q.x")), nullptr);
    // Part by part: "geo" would be in the root package, which is read again; "geo.q" would be in
    // "geo", read again too; "geo.q.x" would be in a package "geo.q" that has no folder. That
    // makes two messages.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The asset named 'top' is already defined",
                                                    "The asset named 'geo.p' is already defined"}));
}

// Each leading part of a path that names no asset asks for its package, and the packages that have a
// folder are read again; the parts below a folder that is not there ask nothing more of the disk, and
// nothing is kept of them.
TEST_F(AssetPackage, ALongPathThatNamesNoAssetCostsInProportionToItsLength)
{
    mFiles.Write("lib/root.asset",
                 "<?xml version='1.0'?>\n<assets><asset name='top' type='INT32' value='1'/></assets>\n");
    WriteGeo("a", "<asset name='p' type='Point'/>\n");
    mFiles.Write(
        "lib/geo/deep/er/d.asset",
        "<?xml version='1.0'?>\n<assets package='geo.deep.er'><asset name='d' type='Point'/></assets>\n");
    // The three lookups read the root package, "geo" and "geo.deep.er" once each, so from here on
    // each further reading leaves a message.
    ASSERT_NE(mAssets.GetAsset("top"), nullptr);
    ASSERT_NE(mAssets.GetAsset("geo.p"), nullptr);
    ASSERT_NE(mAssets.ResolveValue(PropertyPath("geo.deep.er.d.x")), nullptr);
    ASSERT_EQ(Messages(), std::vector<std::string>{});

    // Starts from four parts and adds one for each further step: for 20 steps, sixteen times
    // ".inner".
    const auto pathOf = [](int steps) {
        std::string text = "geo.deep.er.nothing";
        for (int step = 4; step < steps; ++step)
            text += ".inner";
        return PropertyPath(text.c_str());
    };
    const PropertyPath path = pathOf(20);
    EXPECT_EQ(mAssets.ResolveValue(path), nullptr);
    // When no part of the path names an asset, the whole path comes back.
    EXPECT_EQ(mAssets.GetTopMostAssetPath(path), path);
    const std::string again = "The asset named 'top' is already defined";
    const std::string againP = "The asset named 'geo.p' is already defined";
    const std::string againD = "The asset named 'geo.deep.er.d' is already defined";
    // Two rounds, one for ResolveValue and one for GetTopMostAssetPath. In each, "geo" asks the
    // root package, "geo.deep" asks "geo", and "geo.deep.er.nothing" asks "geo.deep.er". The
    // folder "geo.deep" has no file of its own and so leaves no message.
    EXPECT_EQ(Messages(), (std::vector<std::string>{again, againP, againD, again, againP, againD}));

    Testing::ExpectTenTimesTheItemsToCostInProportion(
        [&](int steps) {
            // The path is built before the clock starts, so that the time is that of the lookup
            // alone.
            const PropertyPath path = pathOf(steps);
            const auto start = Testing::ProcessorClock::now();
            EXPECT_EQ(mAssets.ResolveValue(path), nullptr);
            const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
            return seconds.count();
        },
        1000);
}

TEST_F(AssetPackage, AReferenceNotSetNamesNothingAndReadsNoFile)
{
    // Every record starts with its references unset; resolving one, as writing an image does, reads nothing.
    mFiles.Write("lib/root.asset",
                 "<?xml version='1.0'?>\n<assets><asset name='top' type='INT32' value='1'/></assets>\n");
    const ReferenceType* toNumber = mRegistry.GetRefenceTypeof(mRegistry.GetType("INT32"));
    // Besides the empty name, a path whose bracket is never closed. It begins with the name of an
    // asset that root.asset really defines, so reading the file would leave a trace.
    for (const char* text : {"", "top["})
    {
        ReferenceValue reference(toNumber);
        reference.SetName(text);
        // Asked twice, because a first reading would report nothing; a second would report "top".
        for (int time = 0; time < 2; ++time)
            EXPECT_EQ(reference.GetValue(), nullptr) << "'" << text << "'";
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // Catches a single reading, which the messages cannot show: "top" would then be held.
    Vector<String> held;
    mAssets.GetAssets(held);
    EXPECT_EQ(held.GetCount(), 0u);
}

// Each pass of the loop writes two relations with two ends each, none of which can be found, and
// the load must still come to its end.
TEST_F(AssetPackage, EndsThatNameNothingEndTheLoad)
{
    // Named relations settle their ends after the load, nameless ones at once; neither reads the package
    // they are read from again.
    std::string body;
    constexpr int kRelations = 2000;
    for (int index = 0; index < kRelations; ++index)
        body += "<asset name='r" + std::to_string(index) + "' type='Link' source='geo.none' target='geo.r" +
                std::to_string(index) +
                ".none'/>\n"
                "<asset type='Link' source='geo.nothing' target=''/>\n";
    WriteGeo("a", body);

    ASSERT_NE(mAssets.GetAsset("geo.r0"), nullptr);
    const std::vector<std::string> messages = Messages();
    // 2000 passes with four ends each give 8000 messages. A package read again would add "already
    // defined" messages, which would break this count and the check of the text below.
    EXPECT_EQ(messages.size(), std::size_t(4 * kRelations));
    for (const std::string& message : messages)
        EXPECT_TRUE(message.starts_with("Reference to unknown element '")) << message;
    auto* relation = dynamic_cast<IRelationValue*>(mAssets.GetAsset("geo.r0")->GetValue());
    ASSERT_NE(relation, nullptr);
    // An end that was not found stays null, while the relation itself is held.
    EXPECT_EQ(relation->GetSource(), nullptr);
    EXPECT_EQ(relation->GetTarget(), nullptr);
}

} // namespace
} // namespace QuorAssets2009
