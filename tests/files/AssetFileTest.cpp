/*
 * Writes XML asset files into a folder of its own, loads them through an asset manager and checks
 * the result of the load, the messages with their lines, and the values held afterwards.
 * AssetWorld supplies the parts: its constructor fills a registry with the types that the tests
 * name, Load wraps a body in its XML frame and reads it, and Messages, ValueOf and NumberOf look
 * at the outcome. A type must be registered before a load that uses it. Messages gather over the
 * life of a world, so a test compares the whole list, and a table whose cases reuse names builds a
 * new world for each.
 */
#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

// A message copied out of the error manager by value, so that a test can state the expected list
// and compare it in one go. The messages expected in these tests have level 1, even where the load
// itself answers true.
struct Reported
{
    int mLevel;
    int mLine;
    std::string mText;

    bool operator==(const Reported&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reported& message)
{
    return out << message.mLevel << " line " << message.mLine << ": " << message.mText;
}

/// A registry with a few types, an asset manager whose messages are kept, and a folder for asset files.
class AssetWorld
{
public:
    // The order matters: a type has to be registered before a later line looks it up by name. Row3
    // leads through Row2 and Row to INT32[3], and Spot2 through Spot to Point, which gives the
    // alias test chains of three and of two aliases.
    AssetWorld()
    {
        mErrors.SetVerbose(false);
        mAssets.SetErrorManager(&mErrors);
        // The files that the tests load by name lie outside the search path, so that what a miss reads
        // again is only what a test puts there.
        mAssets.AddSearchPath(mFiles.MakeFolder("lib").c_str());

        mRegistry.CreateTemplate("Point");
        mRegistry.AddTemplateProperty("Point", Member("x", "INT32"));
        mRegistry.AddTemplateProperty("Point", Member("y", "INT32"));
        mRegistry.AddTemplateProperty("Point", Member("tags", "STRING[0]"));
        mRegistry.AddType(new Alias("Speed", mRegistry.GetType("FLOAT"), 1));
        mRegistry.AddType(new Alias("Row", mRegistry.ResolveLoadedType("INT32[3]"), 1));
        mRegistry.AddType(new Alias("Row2", mRegistry.GetType("Row"), 1));
        mRegistry.AddType(new Alias("Row3", mRegistry.GetType("Row2"), 1));
        mRegistry.AddType(new Alias("Spot", mRegistry.GetTemplate("Point"), 1));
        mRegistry.AddType(new Alias("Spot2", mRegistry.GetType("Spot"), 1));
        mRegistry.AddEnumeration(new Enumeration("Color", mRegistry.GetType("INT32"), 1));
        mRegistry.AddTemplate(new Relation("Link"));
        mRegistry.AddType(new CustomType("Opaque", 1));
        mRegistry.CreateTemplate("Huge");
        // The two arrays come to 18,000,000 numbers. Defining the template reports nothing; it is
        // a value of the type that the table of problems expects to be refused as too large.
        mRegistry.AddTemplateProperty("Huge", Member("a", "INT32[9000000]"));
        mRegistry.AddTemplateProperty("Huge", Member("b", "INT32[9000000]"));
    }

    // Goes through ResolveLoadedType so that a spelled-out array such as "STRING[0]" works as well
    // as a plain name. The property is allocated here and passed on to AddTemplateProperty by the
    // callers; nothing in this class deletes it.
    AttributeProperty* Member(const char* name, const char* type)
    {
        auto* property = new AttributeProperty(name, 1);
        property->SetType(mRegistry.ResolveLoadedType(type));
        return property;
    }

    /// Writes `body` into an asset file of package `package` (an "assets" element around it unless
    /// `bare`), loads it and answers the load's result.
    bool Load(const std::string& body, const std::string& package = "", bool bare = false)
    {
        const std::string text = "<?xml version='1.0'?>\n" +
                                 (bare ? body
                                       : "<assets" + (package.empty() ? "" : " package='" + package + "'") +
                                             ">\n" + body + "</assets>\n");
        // The counter gives each load a file of its own (file0.asset, file1.asset), so a second
        // Load in a test does not write over the first.
        return mAssets.LoadFile(mFiles.Write("file" + std::to_string(mFileCount++) + ".asset", text).c_str());
    }

    // Copies the messages in the order in which the error manager lists them and clears nothing
    // itself, so a second call in the same test gives the earlier messages too.
    std::vector<Reported> Messages()
    {
        std::vector<Reported> messages;
        const std::size_t count = mErrors.GetErrorItemCount(0xF);
        for (std::size_t index = 0; index < count; ++index)
        {
            const ErrorItem* item = mErrors.GetErrorItemAt(index);
            messages.push_back({item->GetErrorLevel(), item->GetLineNumber(), item->GetErrorMessage()});
        }
        return messages;
    }

    // Null when there is no such asset. GetAsset may read the asset's package from the search path
    // on a miss, so asking for a value can itself load files and add messages.
    IValue* ValueOf(const char* name)
    {
        IAsset* asset = mAssets.GetAsset(name);
        return asset ? asset->GetValue() : nullptr;
    }

    // T has to be the exact C++ type behind the value: int for INT32, short for INT16, unsigned
    // char for UINT8. A missing asset or another type fails the test without ending it, and -99
    // comes back so that the checks after it still run; as an unsigned char that is 157.
    template <class T>
    T NumberOf(const char* name)
    {
        const auto* number = dynamic_cast<const INumericValue<T>*>(ValueOf(name));
        EXPECT_NE(number, nullptr) << name;
        return number ? number->GetValue() : T(-99);
    }

    // Members are destroyed in reverse order, so the registry and its asset manager go before the
    // error manager that they were given a pointer to. mAssets has to stay behind mRegistry, since
    // its initializer asks the registry for the manager.
    Testing::FileTree mFiles;
    ErrorManager mErrors;
    TemplateManager mRegistry;
    AssetManager& mAssets = *mRegistry.GetAssetManager();
    int mFileCount = 0;
};

// The world is a base class and not the fixture itself, so that a table-driven test can also
// create worlds on its own, one for each case.
class AssetFile : public ::testing::Test, public AssetWorld
{
};

// Eleven elements in one file, nine of them with a message, and the load still answers true: text
// that cannot be read never stops it. Surrounding blanks are refused, and a missing value is
// reported for a number but not for a string.
TEST_F(AssetFile, ScalarTextIsConvertedOrReported)
{
    // A row turns into one "asset" element, named "a" and the row's index, so inserting a row
    // shifts the names that are checked at the end of the test.
    struct Case
    {
        const char* mType;
        const char* mValue;   // null: no "value" attribute
        const char* mMessage; // null: none
    };
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
    const Case cases[] = {
        {"INT32", "12", nullptr},
        {"INT32", " 12", "Cannot convert ' 12' to type 'int'"},
        {"INT32", "12 ", "Cannot convert '12 ' to type 'int'"},
        {"BOOL", "true", "Cannot convert 'true' to type 'bool'"},
        {"BOOL", "-1", "Cannot convert '-1' to type 'bool'"},
        {"UINT8", "x", "Cannot convert 'x' to type 'unsigned char'"},
        {"UINT32", "4294967296", "Cannot convert '4294967296' to type 'unsigned int'"},
        {"INT64", "1.5", "Cannot convert '1.5' to type '__int64'"},
        {"UINT64", "", "No value specified"},
        {"INT16", nullptr, "No value specified"},
        {"STRING", nullptr, nullptr},
    };
    std::string body;
    // One element to a line, which ties the index of a row to the line of its message.
    for (std::size_t index = 0; index < std::size(cases); ++index)
        body += "<asset name='a" + std::to_string(index) + "' type='" + cases[index].mType + "'" +
                (cases[index].mValue ? std::string(" value='") + cases[index].mValue + "'" : "") + "/>\n";
    EXPECT_TRUE(Load(body));

    std::vector<Reported> expected;
    for (std::size_t index = 0; index < std::size(cases); ++index)
        if (cases[index].mMessage)
            expected.push_back({1, int(index) + 3, cases[index].mMessage});
    EXPECT_EQ(Messages(), expected);
    // What could not be read is the kind's default, in an asset all the same.
    EXPECT_EQ(NumberOf<int>("a0"), 12);
    EXPECT_EQ(NumberOf<int>("a1"), 0);
    EXPECT_EQ(NumberOf<unsigned char>("a5"), 0);
    EXPECT_EQ(NumberOf<short>("a9"), 0);
    EXPECT_STREQ(dynamic_cast<IStringValue*>(ValueOf("a10"))->GetValue(), "");
}

// Text at the edges of what each kind accepts, all of it without a message. The reference names
// "p.x" although no asset "p" exists: reading it keeps the path and does not look for the value.
TEST_F(AssetFile, ScalarsOfEveryKindReadTheirText)
{
    EXPECT_TRUE(Load("<asset name='b1' type='BOOL' value='+1'/>\n"
                     "<asset name='b0' type='BOOL' value='-0'/>\n"
                     "<asset name='u8' type='UINT8' value='300'/>\n"
                     "<asset name='i8' type='INT8' value='-56'/>\n"
                     "<asset name='d' type='DOUBLE' value='-inf'/>\n"
                     "<asset name='f' type='FLOAT' value='nan'/>\n"
                     "<asset name='s' type='STRING' value='a &amp; b'/>\n"
                     "<asset name='r' type='Point*' value='p.x'/>\n"));
    EXPECT_EQ(Messages(), std::vector<Reported>{});
    EXPECT_TRUE(dynamic_cast<IBoolValue*>(ValueOf("b1"))->GetValue());
    // A BOOL is read as a number with an optional sign, so '-0' is false, while the test above has
    // '-1' and 'true' refused.
    EXPECT_FALSE(dynamic_cast<IBoolValue*>(ValueOf("b0"))->GetValue());
    // 300 does not fit into 8 bits and wraps to 300 - 256 = 44 without a message, unlike the
    // UINT32 text that is out of range in the test above.
    EXPECT_EQ(NumberOf<unsigned char>("u8"), 44);
    EXPECT_EQ(NumberOf<signed char>("i8"), -56);
    EXPECT_EQ(NumberOf<double>("d"), -INFINITY);
    // NaN compares unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(NumberOf<float>("f")));
    EXPECT_STREQ(dynamic_cast<IStringValue*>(ValueOf("s"))->GetValue(), "a & b");
    EXPECT_STREQ(dynamic_cast<IReferenceValue*>(ValueOf("r"))->GetName(), "p.x");
}

// A value read through an alias takes the text or the children of the type at the end of the
// chain. What it answers as its type differs: the alias itself for Speed, but INT32 for the
// enumeration Color.
TEST_F(AssetFile, AliasesAndEnumerationsReadAsTheirBase)
{
    EXPECT_TRUE(Load("<asset name='speed' type='Speed' value='2.5'/>\n"
                     "<asset name='color' type='Color' value='7'/>\n"
                     "<asset name='row' type='Row3'><value type='INT32' value='4'/><value type='INT32' "
                     "value='5'/></asset>\n"
                     "<asset name='spot' type='Spot2'><attribute property='y' value='9'/></asset>\n"));
    EXPECT_EQ(Messages(), std::vector<Reported>{});
    EXPECT_EQ(ValueOf("speed")->GetType(), mRegistry.GetType("Speed"));
    EXPECT_EQ(NumberOf<float>("speed"), 2.5f);
    EXPECT_EQ(ValueOf("color")->GetType(), mRegistry.GetType("INT32"));
    EXPECT_EQ(NumberOf<int>("color"), 7);

    // However long the chain, one value is made, of the outermost alias, and its content is kept.
    auto* row = dynamic_cast<IArrayValue*>(ValueOf("row"));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetDimension(), 3u);
    EXPECT_EQ(dynamic_cast<INumericValue<int>*>(row->GetContentValue(0))->GetValue(), 4);
    EXPECT_EQ(dynamic_cast<INumericValue<int>*>(row->GetContentValue(1))->GetValue(), 5);
    // The file gives two of the three elements; the last one keeps the default of its kind.
    EXPECT_EQ(dynamic_cast<INumericValue<int>*>(row->GetContentValue(2))->GetValue(), 0);
    auto* spot = dynamic_cast<IInstance*>(ValueOf("spot"));
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(dynamic_cast<INumericValue<int>*>(spot->GetAttributeInstance("y")->GetValue())->GetValue(), 9);
}

// Attributes find their member by name, so y may stand before x, whereas the elements of an array
// are placed in the order of the file. The member "tags" is declared as STRING[0] and still takes
// two elements.
TEST_F(AssetFile, ArraysAndRecordsReadTheirChildren)
{
    EXPECT_TRUE(Load(
        "<asset name='p' type='Point'>\n"
        "  <attribute property='y' value='2'/>\n"
        "  <attribute property='x' value='1'/>\n"
        "  <attribute property='tags'>\n"
        "    <value type='STRING' value='first'/><value type='STRING' value='second'/>\n"
        "  </attribute>\n"
        "</asset>\n"
        "<asset name='grid' type='INT32[2][2]'>\n"
        "  <value type='INT32[2]'><value type='INT32' value='1'/><value type='INT32' value='2'/></value>\n"
        "  <value type='INT32[2]'><value type='INT32' value='3'/></value>\n"
        "</asset>\n"));
    EXPECT_EQ(Messages(), std::vector<Reported>{});
    // Answers -99 for a path that leads to no INT32, which keeps a failed lookup apart from the 0
    // of an element that was not given.
    const auto number = [&](const char* path) {
        const auto* value = dynamic_cast<const INumericValue<int>*>(mAssets.ResolveValue(PropertyPath(path)));
        return value ? value->GetValue() : -99;
    };
    EXPECT_EQ(number("p.x"), 1);
    EXPECT_EQ(number("p.y"), 2);
    const auto* second = dynamic_cast<const IStringValue*>(mAssets.ResolveValue(PropertyPath("p.tags[1]")));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetValue(), "second");
    EXPECT_EQ(number("grid[0][1]"), 2);
    EXPECT_EQ(number("grid[1][0]"), 3);
    // The second row of the grid has one child, so its second element is left at 0.
    EXPECT_EQ(number("grid[1][1]"), 0);
}

// Each body is followed by an asset "after", which must be there with its value: the fault costs
// at most the element it stands in, and the load still answers true.
TEST(AssetFileProblems, AreReportedWithTheirLineAndTheLoadGoesOn)
{
    struct Case
    {
        std::string mBody;
        std::vector<Reported> mExpected;
    };
    const Case cases[] = {
        {"<asset name='a' type='INT32[2]'><value type='INT32' value='1'/><value type='INT32' value='2'/>\n"
         "<value type='INT32' value='3'/></asset>",
         {{1, 4, "Element outside of array boundaries"}}},
        {"<asset name='a' type='INT32[0]'>\n<value value='1'/>\n<value type='Nowhere' value='2'/></asset>",
         {{1, 4, "<value> element must have a 'type' attribute"}, {1, 5, "Type not found: 'Nowhere'"}}},
        {"<asset name='a' type='Point'>\n<attribute value='1'/>\n<attribute property='z' value='2'/>\n"
         "<attribute property='x' value='3'/></asset>",
         {{1, 4, "<attribute> elements must have a 'property' attribute"},
          {1, 5, "Attribute instance named 'z' not found in the current instance"}}},
        {"<asset name='a' type='INT32[0]'>\n<value type='Opaque' value='1'/></asset>",
         {{1, 4, "Error parsing value"}}},
        {"<asset name='a-b' type='INT32' value='1'/>",
         {{1, 3, "The name 'a-b' is not in the correct format"}}},
        {"<asset name='a' value='1'/>",
         {{1, 3, "Type attribute is missing in the current asset"}, {1, 3, "Type '' cannot be resolved"}}},
        {"<asset name='a' type='Nowhere' value='1'/>", {{1, 3, "Type 'Nowhere' cannot be resolved"}}},
        {"<asset name='a' type='INT32[4000000000]'><value type='INT32' value='1'/></asset>",
         {{1, 3, "Value of type 'INT32[4000000000]' is too large"}}},
        {"<asset name='a' type='INT32[5000][5000]'/>",
         {{1, 3, "Value of type 'INT32[5000][5000]' is too large"}}},
        {"<asset name='a' type='Huge'/>", {{1, 3, "Value of type 'Huge' is too large"}}},
        {"<asset name='a' type='Link' source='nothing.here' target='a'/>",
         {{1, 3, "Reference to unknown element 'nothing.here'"}}},
        // The ends are settled at the end of the load; their messages keep the order of the lines.
        {"<asset name='a' type='Link' source='nothing.here' target='a'/>\n<asset name='b' type='INT32' value='x'/>",
         {{1, 3, "Reference to unknown element 'nothing.here'"}, {1, 4, "Cannot convert 'x' to type 'int'"}}},
    };
    for (const Case& test : cases)
    {
        // A new world for each case, since the names "a" and "after" come back and the messages of
        // earlier cases would otherwise be in the list.
        AssetWorld world;
        EXPECT_TRUE(world.Load(test.mBody + "\n<asset name='after' type='INT32' value='1'/>\n"))
            << test.mBody;
        EXPECT_EQ(world.Messages(), test.mExpected) << test.mBody;
        EXPECT_EQ(world.NumberOf<int>("after"), 1) << test.mBody;
    }
}

// The package of the file is put before a name unless the name has it already: in "a.b", 'x'
// becomes "a.b.x" and 'a.b.y' stays as it is. The plain "x" of the second file is another asset,
// so it brings no message about a name defined twice.
TEST_F(AssetFile, AssetsAreNamedInTheFilesPackage)
{
    EXPECT_TRUE(Load("<asset name='x' type='INT32' value='5'/>\n"
                     "<asset name='a.b.y' type='INT32' value='6'/>\n",
                     "a.b"));
    EXPECT_TRUE(Load("<asset name='x' type='INT32' value='7'/>\n"));
    // A single "asset" element may be the root of the file, without "assets" around it.
    EXPECT_TRUE(Load("<asset name='z' type='INT32' value='8'/>\n", "", true));
    EXPECT_EQ(Messages(), std::vector<Reported>{});
    EXPECT_EQ(NumberOf<int>("a.b.x"), 5);
    EXPECT_EQ(NumberOf<int>("a.b.y"), 6);
    EXPECT_EQ(NumberOf<int>("x"), 7);
    EXPECT_EQ(NumberOf<int>("z"), 8);
}

TEST_F(AssetFile, AnAssetManagerOfTheProgramsOwnHoldsWhatItLoads)
{
    // Besides the registry's own: the assets of its files are its own, not the registry's.
    AssetManager own(&mRegistry);
    // Both managers report to the same place, so the check for no messages at the end covers them
    // both.
    own.SetErrorManager(&mErrors);
    own.AddSearchPath(mFiles.MakeFolder("own").c_str());
    mFiles.Write(
        "own/p/f.asset",
        "<?xml version='1.0'?>\n<assets package='p'><asset name='x' type='INT32' value='3'/></assets>\n");

    // No file is loaded by hand here: the miss on "p.x" makes the manager read the folder "p"
    // below its own search path.
    IAsset* loaded = own.GetAsset("p.x");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(dynamic_cast<const INumericValue<int>*>(loaded->GetValue())->GetValue(), 3);
    Vector<String> names;
    mAssets.GetAssets(names);
    EXPECT_EQ(names.GetCount(), 0u);
    EXPECT_EQ(Messages(), std::vector<Reported>{});
}

// The second element is read as INT32 like the first. With no element before it to take the type
// from, a missing type is reported, as the table of problems shows.
TEST_F(AssetFile, AnElementWithoutTypeTakesTheTypeOfTheOneBefore)
{
    EXPECT_TRUE(Load("<asset name='first' type='INT32' value='1'/>\n"
                     "<asset name='second' value='2'/>\n"));
    EXPECT_EQ(Messages(), std::vector<Reported>{});
    EXPECT_EQ(NumberOf<int>("second"), 2);
}

// The elements are read and the load succeeds, but without a name there is nothing to hold them
// under.
TEST_F(AssetFile, ANamelessElementMakesNoAsset)
{
    EXPECT_TRUE(Load("<asset type='INT32' value='1'/>\n"
                     "<asset type='INT32[0]'><value type='INT32' value='1'/></asset>\n"));
    Vector<String> names;
    mAssets.GetAssets(names);
    EXPECT_EQ(names.GetCount(), 0u);
}

// Calls LoadFile directly because Load would write a new file each time. The second reading
// reports each name on its line and leaves the value object in place, so pointers taken earlier
// stay good.
TEST_F(AssetFile, ReadingAFileAgainKeepsTheFirstValues)
{
    const std::string path = mFiles.Write("again.asset", "<?xml version='1.0'?>\n<assets>\n"
                                                         "<asset name='x' type='INT32' value='1'/>\n"
                                                         "<asset name='y' type='Point'/>\n</assets>\n");
    EXPECT_TRUE(mAssets.LoadFile(path.c_str()));
    IValue* first = ValueOf("y");
    EXPECT_TRUE(mAssets.LoadFile(path.c_str()));
    EXPECT_EQ(Messages(), (std::vector<Reported>{{1, 3, "The asset named 'x' is already defined"},
                                                 {1, 4, "The asset named 'y' is already defined"}}));
    EXPECT_EQ(ValueOf("y"), first);
}

TEST_F(AssetFile, AnAssetInsideAnAssetStopsTheLoad)
{
    EXPECT_FALSE(Load("<asset name='kept' type='INT32' value='1'/>\n"
                      "<asset name='outer' type='INT32[0]'>\n<asset name='inner' type='INT32'/>\n</asset>\n"
                      "<asset name='never' type='INT32'/>\n"));
    const std::vector<Reported> messages = Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(),
              (Reported{1, 5, "Unexpected <asset> element inside the 'outer' Asset definition"}));
    EXPECT_EQ(NumberOf<int>("kept"), 1);
    EXPECT_NE(mAssets.GetAsset("outer"), nullptr);
}

// An end can name a member, "geo.p.x", or a whole asset, "geo.p", and leads to the very value that
// the asset holds, not to a copy. An end that names nothing is null and reported; the other end of
// the same relation is set regardless.
TEST_F(AssetFile, RelationEndsReferToTheValuesTheyName)
{
    EXPECT_TRUE(Load("<asset name='p' type='Point'><attribute property='x' value='1'/></asset>\n", "geo"));
    EXPECT_TRUE(Load("<asset name='link' type='Link' source='geo.p.x' target='geo.p'/>\n"
                     "<asset name='half' type='Link' source='geo.nothing' target='geo.p'/>\n"));
    EXPECT_EQ(Messages(), (std::vector<Reported>{{1, 4, "Reference to unknown element 'geo.nothing'"}}));
    auto* link = dynamic_cast<IRelationValue*>(ValueOf("link"));
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->GetSource(), nullptr);
    EXPECT_STREQ(link->GetSource()->GetName(), "geo.p.x");
    EXPECT_EQ(link->GetSource()->GetValue(), mAssets.ResolveValue(PropertyPath("geo.p.x")));
    EXPECT_EQ(link->GetTarget()->GetValue(), ValueOf("geo.p"));
    auto* half = dynamic_cast<IRelationValue*>(ValueOf("half"));
    EXPECT_EQ(half->GetSource(), nullptr);
    EXPECT_EQ(half->GetTarget()->GetValue(), ValueOf("geo.p"));
}

// The package "geo" is looked for as the folder "geo" below the search path, and the file's own
// name plays no part. The second GetAsset finds the asset held; another reading would report it as
// already defined.
TEST_F(AssetFile, AMissingAssetLoadsItsPackage)
{
    mFiles.Write("lib/geo/shapes.asset", "<?xml version='1.0'?>\n<assets package='geo'>\n"
                                         "<asset name='origin' type='Point'/>\n</assets>\n");
    ASSERT_NE(mAssets.GetAsset("geo.origin"), nullptr);
    EXPECT_EQ(mAssets.GetAsset("geo.origin")->GetValue()->GetType(), mRegistry.GetTemplate("Point"));
    EXPECT_EQ(Messages(), std::vector<Reported>{});
}

// 'Circle' is found as "shapes.Circle" through the "using" element, and its template file is read
// at that moment. A "using" that names a package without a folder is passed over silently.
TEST_F(AssetFile, TypesAreFoundUnderTheUsingPackagesAndLoadedWhenNeeded)
{
    mFiles.Write("templates/shapes/Circle.template",
                 "<?xml version='1.0'?>\n<templates package='shapes'>\n"
                 "<template name='Circle'><attribute name='r' type='INT32'/>"
                 "</template>\n</templates>\n");
    mRegistry.AddSearchPath(mFiles.Path("templates").c_str(), false);
    EXPECT_TRUE(Load("<using package='shapes'/>\n<using package='nothing.here'/>\n"
                     "<asset name='c' type='Circle'><attribute property='r' value='2'/></asset>\n"));
    EXPECT_EQ(Messages(), std::vector<Reported>{});
    ASSERT_NE(ValueOf("c"), nullptr);
    EXPECT_EQ(ValueOf("c")->GetType(), mRegistry.GetTemplate("shapes.Circle"));
    const auto* radius = dynamic_cast<const INumericValue<int>*>(mAssets.ResolveValue(PropertyPath("c.r")));
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->GetValue(), 2);
}

} // namespace
} // namespace QuorAssets2009
