#include "support/FileTree.h"
#include "support/ModelDump.h"
#include "support/ProcessorClock.h"

#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/Group.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::FileTree;

std::string Read(const std::string& path)
{
    return Testing::ReadFile(path);
}

std::string Messages(ErrorManager& errors)
{
    return Testing::MessagesOf(errors);
}

using Testing::DumpValue;

/// Everything that the getters tell about the definitions of `file`, with file names relative to its
/// folder.
std::string Describe(TemplateManager& types, const char* file)
{
    std::string text;
    Vector<Type*> items;
    types.GetTypesByFileName(file, &items, false);
    const std::string folder =
        std::filesystem::path(items.GetCount() ? items[0]->GetFileName() : file).parent_path().string();
    for (Type* type : items)
        text += Testing::DumpType(types, type, folder);
    return text;
}

const char* const kUnits = R"(<?xml version='1.0'?>
<templates package='units'>
	<template name='Base'><attribute name='tag' type='STRING'/></template>
	<template name='Mixin'/>
</templates>)";

/// Every element of the vocabulary but "lod", whose levels of detail are not saved.
const char* const kShapes = R"(<?xml version='1.0'?>
<!-- The shapes -->
<templates package='geo'>
	<using package='units'/>
	<type name='Meters' type='DOUBLE' align='16'>
		<label language='en'>Meters</label>
		<description language='en'>A length &amp; more</description>
	</type>
	<type name='Triple' type='INT32[3]'/>
	<type name='Ptr' type='Shape*'/>
	<!-- Sides -->
	<enum name='Side' type='UINT8'>
		<item name='Left' value='0'/>
		<item name='Right' value='255'/>
		<label>Side</label>
	</enum>
	<!-- The base of all shapes -->
	<template name='Shape'>
		<extends template='Base'/>
		<extends version='2' template='Mixin'/>
		<!-- Its number -->
		<attribute name='id' type='INT32' defaultvalue='7' maxvalue='10' minvalue='-1'>
			<label language='en'>Id</label>
			<label language='fr'>Numéro</label>
			<description language='en'>Unique &lt;per&gt; file</description>
		</attribute>
		<attribute name='name' type='STRING' defaultvalue='a&lt;b&gt;&amp;&apos;&quot;'/>
		<attribute name='size' type='Meters' defaultvalue='1e-300' version='2'/>
		<attribute name='corners' type='INT32[2]'>
			<defaultvalue><value type='INT32' value='1'/><value type='INT32' value='-2147483648'/></defaultvalue>
			<maxvalue><value type='INT32' value='9'/><value type='INT32' value='2147483647'/></maxvalue>
			<minvalue><value type='INT32' value='-9'/><value type='INT32' value='0'/></minvalue>
		</attribute>
		<attribute name='side' type='Side' defaultvalue='1'/>
		<attribute name='next' type='Shape*' defaultvalue='geo.origin.next'/>
		<attribute name='flag' type='BOOL' defaultvalue='1'/>
		<attribute name='big' type='UINT64' defaultvalue='18446744073709551615'/>
		<attribute name='far' type='FLOAT' defaultvalue='-inf'/>
		<attribute name='odd' type='DOUBLE' defaultvalue='nan'/>
		<description>Any shape</description>
	</template>
	<template name='Circle'>
		<extends template='Shape' templateVersion='2'/>
		<!-- Smaller -->
		<override name='id' type='INT32' defaultvalue='3' maxvalue='5' minvalue='0' version='2'>
			<label language='en'>Circle id</label>
			<description>Its id</description>
		</override>
		<override name='corners'>
			<defaultvalue><value type='INT32' value='4'/><value type='INT32' value='5'/></defaultvalue>
			<minvalue><value type='INT32' value='1'/><value type='INT32' value='1'/></minvalue>
		</override>
		<attribute name='radius' type='FLOAT' defaultvalue='0.1'/>
		<attribute name='center' type='units.Base'>
			<defaultvalue><attribute property='tag' value='middle'/></defaultvalue>
		</attribute>
	</template>
	<function name='Scale'>
		<input type='FLOAT'/>
		<output type='Meters'/>
		<attribute name='factor' type='FLOAT'/>
	</function>
	<directed_relation name='Link'>
		<attribute name='weight' type='DOUBLE'/>
	</directed_relation>
	<!-- The main view -->
	<view name='Main' template='Shape'>
		<!-- What all have -->
		<group name='General'>
			<property name='id'><label>The id</label></property>
			<group name='Inner'><property name='name'/></group>
			<description language='en'>The usual</description>
		</group>
		<property name='size'/>
		<label language='en'>Main view</label>
		<description>Shows a shape</description>
	</view>
	<!-- Arm bindings -->
	<bindingset name='Rig' template='Circle'>
		<binding property='radius' condition='^arm.*'/>
		<binding property='tag' condition='t[0-9]+'/>
		<label language='en'>Rig</label>
		<description language='en'>For arms</description>
	</bindingset>
</templates>)";

class SaveRoundTrip : public testing::Test
{
protected:
    SaveRoundTrip()
    {
        tree.Write("units/base.template", kUnits);
        mFile = tree.Write("geo/shapes.template", kShapes);
    }

    /// A new registry over the tree, or over its folder `folder`, which reports to `errors`.
    std::unique_ptr<TemplateManager> Registry(ErrorManager& errors, const std::string& folder = {}) const
    {
        auto types = std::make_unique<TemplateManager>();
        types->SetErrorManager(&errors);
        types->AddSearchPath((folder.empty() ? tree.Path() : tree.Path(folder)).c_str(), false);
        return types;
    }

    /// Writes `files` (paths and texts, without the XML declaration) below "in", loads `entry` of them into
    /// `mFirst` without a message, saves every file below "out", and loads the saved `entry` into
    /// `mSecond`, which must report nothing either.
    void SaveAndReload(const std::vector<std::pair<std::string, std::string>>& files,
                       const std::string& entry)
    {
        for (const auto& [path, text] : files)
            tree.Write("in/" + path, "<?xml version='1.0'?>\n" + text);
        mFirst = Registry(mFirstErrors, "in");
        ASSERT_TRUE(mFirst->LoadTemplateFile(tree.Path("in/" + entry).c_str()));
        ASSERT_EQ(Messages(mFirstErrors), "");
        for (const auto& [path, text] : files)
            ASSERT_TRUE(
                mFirst->SaveTemplateFile(tree.Path("in/" + path).c_str(), tree.Path("out/" + path).c_str()));

        mSecond = Registry(mSecondErrors, "out");
        ASSERT_TRUE(mSecond->LoadTemplateFile(tree.Path("out/" + entry).c_str()));
        EXPECT_EQ(Messages(mSecondErrors), "") << Read(tree.Path("out/" + entry));
    }

    /// Whether `path` of the files given to `SaveAndReload` reloaded as the model that it was read as.
    void ExpectReloadedAsRead(const std::string& path)
    {
        EXPECT_EQ(Describe(*mSecond, tree.Path("out/" + path).c_str()),
                  Describe(*mFirst, tree.Path("in/" + path).c_str()))
            << Read(tree.Path("out/" + path));
    }

    FileTree tree;
    std::string mFile;
    ErrorManager mFirstErrors, mSecondErrors;
    std::unique_ptr<TemplateManager> mFirst, mSecond;
};

TEST_F(SaveRoundTrip, LoadsBackTheSameModelWithoutMessagesAndSavesTheSameBytes)
{
    ErrorManager firstErrors;
    const auto first = Registry(firstErrors);
    ASSERT_TRUE(first->LoadTemplateFile(mFile.c_str()));
    ASSERT_EQ(Messages(firstErrors), "");
    const std::string saved = tree.Path("out1/geo/shapes.template");
    ASSERT_TRUE(first->SaveTemplateFile(mFile.c_str(), saved.c_str()));

    ErrorManager secondErrors;
    const auto second = Registry(secondErrors);
    ASSERT_TRUE(second->LoadTemplateFile(saved.c_str()));
    EXPECT_EQ(Messages(secondErrors), "");
    EXPECT_EQ(Describe(*second, saved.c_str()), Describe(*first, mFile.c_str()));

    const std::string again = tree.Path("out2/shapes.template");
    ASSERT_TRUE(second->SaveTemplateFile(saved.c_str(), again.c_str()));
    EXPECT_EQ(Read(again), Read(saved));
}

TEST_F(SaveRoundTrip, SavesOverTheSourceUnderAnotherSpellingOfItsName)
{
    ErrorManager errors;
    const auto types = Registry(errors);
    ASSERT_TRUE(types->LoadTemplateFile(mFile.c_str()));
    const std::string before = Describe(*types, mFile.c_str());
    const Testing::ScopedCurrentFolder inTree(tree.Path("geo"));
    ASSERT_TRUE(types->SaveTemplateFile("./SHAPES.template", nullptr));

    ErrorManager otherErrors;
    const auto other = Registry(otherErrors);
    ASSERT_TRUE(other->LoadTemplateFile(mFile.c_str()));
    EXPECT_EQ(Messages(otherErrors), "");
    EXPECT_EQ(Describe(*other, mFile.c_str()), before);
}

TEST_F(SaveRoundTrip, UnloadsAndLoadsAgain)
{
    ErrorManager errors;
    const auto types = Registry(errors);
    ASSERT_TRUE(types->LoadTemplateFile(mFile.c_str()));
    const std::string before = Describe(*types, mFile.c_str());
    EXPECT_TRUE(types->UnloadTemplateFile(mFile.c_str(), false));
    EXPECT_EQ(types->GetTemplate("geo.Shape"), nullptr);
    ASSERT_TRUE(types->LoadTemplateFile(mFile.c_str()));
    EXPECT_EQ(Messages(errors), "");
    EXPECT_EQ(Describe(*types, mFile.c_str()), before);
}

TEST_F(SaveRoundTrip, LeavesWhatAnAssetHoldsWhole)
{
    ErrorManager errors;
    const auto types = Registry(errors);
    ASSERT_TRUE(types->LoadTemplateFile(mFile.c_str()));
    Template* circle = types->GetTemplate("geo.Circle");
    auto* asset = new Asset("p.c", circle->NewValue());
    ASSERT_TRUE(types->GetAssetManager()->AddAsset(asset));
    const std::string value = DumpValue(asset->GetValue());

    types->UnloadTemplateFile(mFile.c_str(), false);
    EXPECT_EQ(types->GetTemplate("geo.Circle"), circle);
    EXPECT_TRUE(circle->IsRecycled());
    EXPECT_EQ(types->GetTemplate("geo.Link"), nullptr);
    EXPECT_EQ(DumpValue(asset->GetValue()), value);
    std::ostringstream text;
    XMLWriter xml;
    xml.Open(&text, false);
    ValueXMLWriter writer(&xml, "value", "asset");
    EXPECT_TRUE(asset->Visit(&writer));
    xml.Close();
    EXPECT_NE(text.str().find("<attribute property='tag' type='STRING' value='middle'/>"), std::string::npos)
        << text.str();

    // What stays only for the asset is no definition of the file: saving it now would empty the file.
    const std::string saved = tree.Path("out/shapes.template");
    ASSERT_TRUE(types->SaveTemplateFile(mFile.c_str(), saved.c_str()));
    EXPECT_EQ(Read(saved).find("Circle"), std::string::npos);
}

TEST_F(SaveRoundTrip, WritesDeprecatedFormsSoThatTheyReadBackWithoutWarnings)
{
    const std::string file = tree.Write("geo/old.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<type name='Pair' type='INT16' dim='2' align='8'/>
	<template name='Target'/>
	<template name='Holder'><attribute name='target' type='Target' reference='true'/></template>
</templates>)");
    ErrorManager errors;
    const auto types = Registry(errors);
    ASSERT_TRUE(types->LoadTemplateFile(file.c_str()));
    const std::string saved = tree.Path("out/old.template");
    ASSERT_TRUE(types->SaveTemplateFile(file.c_str(), saved.c_str()));

    ErrorManager otherErrors;
    const auto other = Registry(otherErrors);
    ASSERT_TRUE(other->LoadTemplateFile(saved.c_str()));
    EXPECT_EQ(Messages(otherErrors), "");
    EXPECT_EQ(Describe(*other, saved.c_str()), Describe(*types, file.c_str()));
    const auto* pair = dynamic_cast<const Alias*>(other->GetType("geo.Pair"));
    ASSERT_NE(pair, nullptr);
    const auto* array = dynamic_cast<const ArrayType*>(pair->GetBaseType());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetDimension(), 2U);
    EXPECT_EQ(array->GetContentType(), other->GetType("INT16"));
    const auto& target = dynamic_cast<const AttributeProperty&>(
        *other->GetTemplate("geo.Holder")->GetProperty("target", false));
    const auto* reference = dynamic_cast<const ReferenceType*>(target.GetType());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetReferencedType(), other->GetTemplate("geo.Target"));
}

template <class T>
IValue* Number(TemplateManager& types, const char* type, T number)
{
    IValue* value = types.GetType(type)->NewValue();
    dynamic_cast<INumericValue<T>&>(*value).SetValue(number);
    return value;
}

TEST_F(SaveRoundTrip, ReadsBackAssetsThatTheValueWriterWrote)
{
    ErrorManager errors;
    const auto types = Registry(errors);
    ASSERT_TRUE(types->LoadTemplateFile(mFile.c_str()));
    TemplateManager& t = *types;
    using Float = std::numeric_limits<float>;
    using Double = std::numeric_limits<double>;

    std::vector<std::unique_ptr<Asset>> assets;
    const auto add = [&](IValue* value) {
        assets.push_back(std::make_unique<Asset>(("p.v" + std::to_string(assets.size())).c_str(), value));
    };
    add(Number<signed char>(t, "INT8", -128));
    add(Number<unsigned char>(t, "UINT8", 255));
    add(Number(t, "INT64", std::numeric_limits<std::int64_t>::min()));
    add(Number(t, "UINT64", std::numeric_limits<std::uint64_t>::max()));
    add(Number<short>(t, "INT16", std::numeric_limits<short>::min()));
    add(Number<unsigned short>(t, "UINT16", std::numeric_limits<unsigned short>::max()));
    add(Number(t, "INT32", std::numeric_limits<int>::min()));
    add(Number(t, "UINT32", std::numeric_limits<unsigned>::max()));
    add(Number(t, "FLOAT", Float::lowest()));
    add(Number(t, "DOUBLE", Double::max()));
    add(Number(t, "DOUBLE", Double::denorm_min()));
    add(Number(t, "DOUBLE", -Double::quiet_NaN()));
    add(Number(t, "FLOAT", Float::max()));
    add(Number(t, "FLOAT", Float::denorm_min()));
    add(Number(t, "FLOAT", -Float::infinity()));
    add(Number(t, "DOUBLE", Double::lowest()));
    add(Number(t, "DOUBLE", -0.0));
    add(Number(t, "DOUBLE", Double::infinity()));
    add(Number(t, "DOUBLE", Double::quiet_NaN()));
    IValue* text = t.GetType("STRING")->NewValue();
    dynamic_cast<IStringValue&>(*text).SetValue("<a href=\"x\">'&'</a>");
    add(text);
    IValue* flag = t.GetType("BOOL")->NewValue();
    dynamic_cast<IBoolValue&>(*flag).SetValue(true);
    add(flag);
    IValue* circle = t.GetTemplate("geo.Circle")->NewValue();
    dynamic_cast<IStringValue&>(*circle->Resolve(PropertyPath("center.tag"))).SetValue("c&d");
    dynamic_cast<INumericValue<int>&>(*circle->Resolve(PropertyPath("corners[1]"))).SetValue(42);
    add(circle);
    IValue* reference = t.ResolveType("geo.Shape*", nullptr)->NewValue();
    dynamic_cast<IReferenceValue&>(*reference)
        .SetName((std::string(assets.back()->GetName()) + ".corners[1]").c_str());
    add(reference);
    IValue* records = t.ResolveType("units.Base[2]", nullptr)->NewValue();
    add(records);
    dynamic_cast<IStringValue&>(*records->Resolve(PropertyPath("[1].tag"))).SetValue("two");
    // A relation keeps its members beside its ends; here only a target is set.
    IValue* link = t.GetTemplate("geo.Link")->NewValue();
    dynamic_cast<INumericValue<double>&>(*link->Resolve(PropertyPath("weight"))).SetValue(0.25);
    auto* target = dynamic_cast<IReferenceValue*>(t.ResolveType("INT8*", nullptr)->NewValue());
    target->SetName(assets.front()->GetName());
    dynamic_cast<IRelationValue&>(*link).SetTarget(target);
    add(link);

    std::ostringstream file;
    {
        XMLWriter xml;
        xml.Open(&file, true);
        xml.WriteOpeningElement("assets");
        xml.WriteAttribute("package", "p");
        ValueXMLWriter writer(&xml, "value", "asset");
        writer.SetPackageName("p");
        for (const auto& asset : assets)
            ASSERT_TRUE(asset->Visit(&writer)) << asset->GetName();
    }
    const std::string path = tree.Write("assets/p/values.asset", file.str());

    AssetManager& read = *types->GetAssetManager();
    ASSERT_TRUE(read.LoadFile(path.c_str()));
    EXPECT_EQ(Messages(errors), "");
    if (ErrorManager* assetErrors = read.GetErrorManager())
    {
        EXPECT_EQ(Messages(*assetErrors), "");
    }
    for (const auto& asset : assets)
    {
        const IAsset* back = read.GetAsset(asset->GetName());
        ASSERT_NE(back, nullptr) << asset->GetName();
        EXPECT_EQ(DumpValue(back->GetValue()), DumpValue(asset->GetValue())) << asset->GetName();
    }
}

/// Loads `file`, saves it, loads the saved file into another registry and saves it again: the second
/// registry reports nothing and holds the same model, and the second save gives the same bytes. The
/// saved file goes to "out" in `tree`, or, for a file whose packages load it again, to its place in
/// `into`, which holds the other files.
void ExpectRoundTrip(const FileTree& tree, const std::string& file, const FileTree* into = nullptr)
{
    ErrorManager errors;
    TemplateManager first;
    first.SetErrorManager(&errors);
    first.AddSearchPath(tree.Path().c_str(), false);
    ASSERT_TRUE(first.LoadTemplateFile(file.c_str()));
    ASSERT_EQ(Messages(errors), "");
    const std::string saved = into ? into->Path(std::filesystem::relative(file, tree.Path()).generic_string())
                                   : tree.Path("out/" + std::filesystem::path(file).filename().string());
    ASSERT_TRUE(first.SaveTemplateFile(file.c_str(), saved.c_str()));

    ErrorManager otherErrors;
    TemplateManager second;
    second.SetErrorManager(&otherErrors);
    second.AddSearchPath((into ? *into : tree).Path().c_str(), false);
    ASSERT_TRUE(second.LoadTemplateFile(saved.c_str())) << Read(saved);
    EXPECT_EQ(Messages(otherErrors), "") << Read(saved);
    EXPECT_EQ(Describe(second, saved.c_str()), Describe(first, file.c_str())) << Read(saved);
    const std::string again = tree.Path("again/" + std::filesystem::path(file).filename().string());
    ASSERT_TRUE(second.SaveTemplateFile(saved.c_str(), again.c_str()));
    EXPECT_EQ(Read(again), Read(saved));
}

TEST_F(SaveRoundTrip, KeepsEveryVersionWithItsPropertiesViewsAndBindingSets)
{
    // Version 2 of Point has the parents of version 1 and a newer definition of t; version 3 of Base is
    // made only by Point's "extends", and its view, binding set and those of Point's first version
    // stand where another version is the latest.
    ExpectRoundTrip(tree, tree.Write("geo/versions.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='Base'><attribute name='b' type='INT8'/></template>
	<template name='Point'>
		<extends template='Base'/>
		<extends version='2' template='Base'/>
		<attribute name='t' type='INT32'/>
		<attribute name='t' type='STRING' version='2'/>
		<attribute name='u' type='FLOAT' version='2'/>
	</template>
	<view name='First' template='Point' version='1'><property name='t'/></view>
	<bindingset name='Rig' template='geo.Point' version='1'><binding property='t' condition='x'/></bindingset>
	<view name='Second' template='Point'><property name='u'/></view>
	<view name='Old' template='Base'><property name='b'/></view>
	<template name='Later'><extends template='Base' templateVersion='3'/></template>
	<view name='New' template='Base'><property name='b'/></view>
	<bindingset name='Rig' template='geo.Base'><binding property='b' condition='y'/></bindingset>
</templates>)"));
    // Version 2's own y names a template that the file defines further down.
    ExpectRoundTrip(tree, tree.Write("geo/later.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='T6'>
		<extends version='2' template='Object'/>
		<attribute name='y' type='UINT16'/>
		<attribute name='y' type='T1' version='2'/>
	</template>
	<template name='T1'><attribute name='a' type='INT8'/></template>
</templates>)"));
    // Version 2 lists the older s and its own newer s, and declares b last, whose package is used.
    ExpectRoundTrip(tree, tree.Write("geo/newer.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<using package='units'/>
	<template name='P'>
		<extends version='2' template='Object'/>
		<attribute name='s' type='INT8'/>
		<attribute name='s' type='FLOAT' version='2'/>
		<attribute name='b' type='units.Base' version='2'/>
	</template>
</templates>)"));
    EXPECT_NE(Read(tree.Path("out/newer.template")).find("<using package='units'/>"), std::string::npos);
    // Version 3 is made first, with B; version 2 then names the root, which reaches version 3 beside B.
    ExpectRoundTrip(tree, tree.Write("geo/root.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='B'/>
	<template name='T'>
		<extends version='3' template='B'/>
		<extends version='2' template='Object'/>
	</template>
</templates>)"));
    // A later version made with a parent of its own after those of the one before, which then gets
    // another: that one reaches the later version after its own parent. Version 2 of the last has the
    // root alone, which must not reach the others.
    for (const char* extends : {"<extends version='2' template='A'/><extends version='3' template='C'/>"
                                "<extends version='2' template='Object'/>",
                                "<extends version='2' template='A'/><extends version='3' template='C'/>"
                                "<extends version='2' template='B'/>",
                                "<extends version='2' template='Object'/><extends version='3' template='A'/>"
                                "<extends version='4' template='C'/><extends version='3' template='B'/>"})
        ExpectRoundTrip(tree, tree.Write("geo/between.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='A'/>
	<template name='B'/>
	<template name='C'/>
	<template name='T'>)" + std::string(extends) + R"(</template>
</templates>)"));
}

TEST_F(SaveRoundTrip, KeepsTheVersionsThatAnotherFileAskedForBeforeTheDefinition)
{
    // r.B asks for version 2 of q.A while q's file waits at its "using"; both versions are q's file's.
    // The saved file keeps its "using", so it is read back in a tree of its own, where r's file finds it.
    const FileTree saved;
    for (const FileTree* root : {static_cast<const FileTree*>(&tree), &saved})
        root->Write("r/b.template", R"(<?xml version='1.0'?>
<templates package='r'><template name='B'><extends template='q.A' templateVersion='2'/></template></templates>)");
    ExpectRoundTrip(tree, tree.Write("q/a.template", R"(<?xml version='1.0'?>
<templates package='q'>
	<using package='r'/>
	<template name='A'><attribute name='x' type='INT8'/></template>
</templates>)"),
                    &saved);
}

TEST_F(SaveRoundTrip, WritesTheTemplatesOfAFileThatWasReadInTheOrderRead)
{
    // B was defined when C's reference named it. Written after C, as key order has it, B would be read
    // while A's "extends" had only named it: C would be noted as read ahead of it, and its view would move.
    ExpectRoundTrip(tree, tree.Write("geo/named.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='A'><extends template='C'/><extends template='B'/></template>
	<template name='B'/>
	<template name='C'><attribute name='r' type='B*'/></template>
	<view name='V' template='C'/>
</templates>)"));
    // q's file waits at its "using" while p's is read, and p.T2 names q.T1 ahead. q.T1 was read before
    // q.T0, whose parent p.T2 it is an ancestor of; read after q.T0, it would make q.T0 a template read
    // ahead of it.
    const FileTree saved;
    for (const FileTree* root : {static_cast<const FileTree*>(&tree), &saved})
        root->Write("p/f.template", R"(<?xml version='1.0'?>
<templates package='p'>
	<using package='q'/>
	<template name='T2'><extends template='q.T1'/></template>
	<template name='T0'/>
</templates>)");
    ExpectRoundTrip(tree, tree.Write("q/f.template", R"(<?xml version='1.0'?>
<templates package='q'>
	<using package='p'/>
	<template name='T1'><extends template='p.T0'/></template>
	<template name='T0'><extends template='p.T2'/></template>
	<view name='V' template='q.T0'/>
</templates>)"),
                    &saved);
    // r.sub.B is an ancestor of r.A through s.C, another file's. Written after r.A, as key order has it,
    // it would be a stand-in while r.A is read: r.A's override would find nothing to override, and its
    // version 2 would list it as its own.
    const FileTree other;
    for (const FileTree* root : {static_cast<const FileTree*>(&tree), &other})
        root->Write("s/f.template", R"(<?xml version='1.0'?>
<templates package='s'>
	<using package='r'/>
	<template name='C'><extends template='r.sub.B' templateVersion='2'/></template>
</templates>)");
    ExpectRoundTrip(tree, tree.Write("r/f.template", R"(<?xml version='1.0'?>
<templates package='r'>
	<using package='s'/>
	<template name='sub.B'>
		<extends version='2' template='Object'/>
		<attribute name='label' type='INT8' version='2'/>
	</template>
	<template name='A'>
		<extends template='s.C'/>
		<extends version='2' template='Object'/>
		<override name='label' type='INT8' defaultvalue='42'/>
	</template>
</templates>)"),
                    &other);
}

TEST_F(SaveRoundTrip, KeepsWhatTheOrderOfReadingDecidedAboutVersions)
{
    // Z was read while P was only named: its n found version 1 of P, and its version 2 lists its own t,
    // which P's newer t would hide had P been whole. Written after P, Z would read back otherwise.
    ExpectRoundTrip(tree, tree.Write("geo/ahead.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='Z'>
		<extends template='P' templateVersion='2'/>
		<extends version='2' template='P' templateVersion='2'/>
		<override name='t' type='INT8'/>
		<attribute name='n' type='P'/>
	</template>
	<view name='Main' template='Z'><property name='t'/></view>
	<template name='P'>
		<extends version='2' template='Object'/>
		<attribute name='t' type='INT8'/>
		<attribute name='t' type='INT16' version='2'/>
	</template>
</templates>)"));
    // Version 2 of T does not list x, which P's newer x hides there: x still comes first in version 1.
    ExpectRoundTrip(tree, tree.Write("geo/hidden.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='P'>
		<extends version='2' template='Object'/>
		<attribute name='x' type='INT8' version='2'/>
	</template>
	<template name='T'>
		<extends version='2' template='P' templateVersion='2'/>
		<attribute name='x' type='INT16'/>
		<attribute name='t' type='INT32'/>
	</template>
</templates>)"));
    // A names P ahead, so R's P* and P find version 1 of P, the only one then; written after P they
    // would find version 2.
    ExpectRoundTrip(tree, tree.Write("geo/found.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='A'><extends template='P'/></template>
	<template name='R'><attribute name='p' type='P*'/><attribute name='q' type='P[2]'/></template>
	<template name='P'><extends version='2' template='Object'/></template>
</templates>)"));
    // Z names P ahead, and only then does B find P defined by name: B goes after Z again, though
    // before it in key order.
    ExpectRoundTrip(tree, tree.Write("geo/maker.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='Z'><extends template='P'/></template>
	<template name='B'><attribute name='p' type='P*'/></template>
	<template name='P'><extends version='2' template='Object'/></template>
</templates>)"));
    // The same for a template of another package than P's: sub.Z still goes ahead of P.
    ExpectRoundTrip(tree, tree.Write("geo/packages.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='sub.Z'>
		<extends template='geo.P' templateVersion='2'/>
		<extends version='2' template='geo.P' templateVersion='2'/>
		<override name='t' type='INT8'/>
	</template>
	<template name='P'>
		<extends version='2' template='Object'/>
		<attribute name='t' type='INT8'/>
		<attribute name='t' type='INT16' version='2'/>
	</template>
</templates>)"));
    // The templates that named others ahead keep the order read: A named only T3 ahead, and read its
    // record of T0 once the file was whole. Placed among those read ahead of T3, after T1 but ahead of
    // T0, it would find the stand-in that T1 made and build the record without T0's members.
    ExpectRoundTrip(tree, tree.Write("geo/chain.template", R"(<?xml version='1.0'?>
<templates>
	<template name='sub.A'>
		<extends template='T3'/>
		<attribute name='y' type='T0'><maxvalue><attribute property='t' value='1'/></maxvalue></attribute>
	</template>
	<template name='T1'><extends template='T0' templateVersion='2'/></template>
	<template name='T3'><attribute name='n' type='T0'/></template>
	<template name='T0'><extends version='2' template='Object'/><attribute name='t' type='BOOL'/></template>
</templates>)"));
    // W was read while P, an ancestor through C, was still empty: version 2 of W lists W's t, which P's
    // newer t would hide had P been whole.
    ExpectRoundTrip(tree, tree.Write("geo/ancestor.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='C'><extends template='P' templateVersion='2'/></template>
	<template name='W'>
		<extends template='C'/>
		<extends version='2' template='C'/>
		<attribute name='t' type='INT8'/>
	</template>
	<template name='P'>
		<extends version='2' template='Object'/>
		<attribute name='t' type='INT16' version='2'/>
	</template>
</templates>)"));
}

TEST_F(SaveRoundTrip, KeepsTheOrderOfTemplatesThatNamedOneOfAnotherFileAhead)
{
    // p's file waits at its "using" while p.sub's is read: Z names p.P first, and R's P* then finds the
    // only version that the stand-in has. Written ahead of Z, as key order has it, R would find a name
    // that nothing stands for yet, which reads as P's latest version once p's file defines it.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/a.template", R"(<templates package='p'><using package='p.sub'/><type name='A' type='FLOAT'/>
	<template name='P'><extends version='2' template='p.sub.R'/></template></templates>)"},
        {"p/sub/b.template", R"(<templates package='p.sub'>
	<template name='Z'><extends template='p.P'/></template>
	<template name='R'><attribute name='a' type='p.A'/><attribute name='r' type='p.P*'/></template>
</templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
    for (const auto& [path, text] : files)
        ExpectReloadedAsRead(path);
}

TEST_F(SaveRoundTrip, KeepsTheOrderOfTemplatesReadAheadOfATemplateOfAnotherFile)
{
    // a.template uses store.sub first, so b.template is read while P is only named: Z names P ahead,
    // and only then does B's array find P, in its first version, the only one then. Written in key
    // order, B would come first and find P whole: an array of version 2.
    const std::string b = tree.Write("store/sub/b.template", R"(<?xml version='1.0'?>
<templates package='store.sub'>
	<using package='store'/>
	<template name='Z'><extends template='store.P'/></template>
	<template name='B'>
		<attribute name='c' type='store.Code'/>
		<attribute name='q' type='store.P[2]'/>
	</template>
</templates>)");
    const std::string a = tree.Write("store/a.template", R"(<?xml version='1.0'?>
<templates package='store'>
	<using package='store.sub'/>
	<template name='P'><extends version='2' template='Object'/></template>
	<type name='Code' type='UINT8'/>
</templates>)");
    ErrorManager errors;
    const auto first = Registry(errors);
    ASSERT_TRUE(first->LoadTemplateFile(a.c_str()));
    EXPECT_EQ(Messages(errors), "");
    const std::string savedA = tree.Path("out/store/a.template"),
                      savedB = tree.Path("out/store/sub/b.template");
    ASSERT_TRUE(first->SaveTemplateFile(a.c_str(), savedA.c_str()));
    ASSERT_TRUE(first->SaveTemplateFile(b.c_str(), savedB.c_str()));

    ErrorManager otherErrors;
    const auto second = Registry(otherErrors, "out");
    ASSERT_TRUE(second->LoadTemplateFile(savedA.c_str()));
    EXPECT_EQ(Messages(otherErrors), "");
    EXPECT_EQ(Describe(*second, savedB.c_str()), Describe(*first, b.c_str())) << Read(savedB);
}

TEST_F(SaveRoundTrip, WritesATemplateAfterWhatTheFileHoldsAboveAParentOfAnotherFile)
{
    // p.sub.T4, read while p's file waits at its "using", extends version 2 of p.sub.T1, which p's file
    // defines. F's second version extends T4, and T1's t hides F's own there. Written before sub.T1, as
    // key order has it, F would meet T4 without what T1 gives it, and its second version would list its
    // own t as well.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/a.template", R"(<templates package='p'><using package='p.sub'/>
	<template name='sub.T1'>
		<extends version='2' template='Object'/>
		<attribute name='t' type='INT64' version='2'/>
	</template>
	<function name='F'>
		<extends version='2' template='p.sub.T4'/>
		<attribute name='t' type='INT8'/>
	</function></templates>)"},
        {"p/sub/b.template", R"(<templates package='p.sub'><using package='p'/>
	<template name='T4'><extends template='p.sub.T1' templateVersion='2'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
    ExpectReloadedAsRead("p/a.template");
}

TEST_F(SaveRoundTrip, KeepsATemplateAheadOfAnAncestorThatWasOnlyNamedWhenItWasRead)
{
    // q's file is read while p's waits at its "using": q.B names p.T1 ahead, and q.D extends p.T5 before
    // p defines it. T5 was read while T1, its ancestor through q.C and q.B, was still that stand-in; T1's
    // reference then found T5's second version. Written ahead of T5, T1 would find the stand-in that q.D
    // made for T5, with one version.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/a.template", R"(<templates package='p'><using package='q'/>
	<template name='T5'><extends template='q.C'/><extends version='2' template='Object'/></template>
	<template name='T1'><attribute name='r' type='p.T5*'/></template></templates>)"},
        {"q/b.template", R"(<templates package='q'><using package='p'/>
	<template name='C'><extends template='q.B'/></template>
	<template name='B'><extends template='p.T1'/></template>
	<template name='D'><extends template='p.T5'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
    ExpectReloadedAsRead("p/a.template");
}

TEST_F(SaveRoundTrip, WritesTheTemplateOfARecordValueBeforeTheValue)
{
    // q's Z names p.sub.R while p's file waits at its "using", so a stand-in of R's first version exists
    // when R and then T are read. Written after T, as key order has it, R would be that stand-in when
    // T's default is read: its type would find version 1, and the record would lose y.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/b.template", R"(<templates package='p'><using package='q'/>
	<template name='sub.R'>
		<extends version='2' template='Object'/>
		<attribute name='x' type='INT8'/>
		<attribute name='y' type='INT8' version='2'/>
	</template>
	<template name='T'>
		<attribute name='r' type='p.sub.R'><defaultvalue><attribute property='y' value='1'/></defaultvalue></attribute>
	</template></templates>)"},
        {"q/c.template",
         R"(<templates package='q'><template name='Z'><extends template='p.sub.R'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/b.template"));
    ExpectReloadedAsRead("p/b.template");
}

TEST_F(SaveRoundTrip, NamesNoTypeOnAValueOfTheTypeThatItsPropertyGives)
{
    // p's file waits at its "using" while q's is read, so q.Alias is an alias of a name still to be
    // defined when T is read, and T's default waits for it. Built then, the value's type is p.Code, the
    // last alias of the chain, as any value of q.Alias is. Named on the element, p.Code is defined by
    // then, but q.Alias is still no type to check it against: the reload refused the default.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/a.template", R"(<templates package='p'><using package='q'/>
	<type name='Code' type='INT16[2]'/>
	<template name='T'>
		<attribute name='c' type='q.Alias'><defaultvalue><value type='INT16' value='7'/></defaultvalue></attribute>
	</template></templates>)"},
        {"q/b.template", R"(<templates package='q'><type name='Alias' type='p.Code'/></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
    ExpectReloadedAsRead("p/a.template");
}

TEST_F(SaveRoundTrip, NamesTheElementsOfAnArrayOfAnAliasOrAnEnumerationOfAnAliasByThatContent)
{
    // p's file waits at its "using" while q's is read, so p.Code is not defined yet where T's default is
    // read; the elements are values of p.Code, the last alias of the content's chain. An element must name
    // its type, and one named p.Code was not found on reload: the content, which reads as the same, is
    // known there.
    for (const char* content : {"<type name='C' type='p.Code'/>", "<enum name='C' type='p.Code'/>"})
    {
        SCOPED_TRACE(content);
        const std::vector<std::pair<std::string, std::string>> files = {
            {"p/a.template",
             R"(<templates package='p'><using package='q'/><type name='Code' type='INT16'/></templates>)"},
            {"q/b.template", std::string(R"(<templates package='q'><using package='p'/>
	)") + content + R"(
	<template name='T'>
		<attribute name='c' type='q.C[2]'><defaultvalue><value type='q.C' value='7'/><value type='q.C' value='8'/></defaultvalue></attribute>
	</template></templates>)"}};
        ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
        ExpectReloadedAsRead("q/b.template");
        ExpectReloadedAsRead("p/a.template");
    }
}

TEST_F(SaveRoundTrip, NamesNoTypeOnTheItemsOfAnEnumerationOfAnAlias)
{
    // q's file is read at p's "using", before p defines Code: an item that named p.Code would not find it
    // there. Without a type, an item is of the type that its enumeration's base gives, p.Code again.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/a.template",
         R"(<templates package='p'><using package='q'/><type name='Code' type='INT16'/></templates>)"},
        {"q/b.template", R"(<templates package='q'><using package='p'/>
	<enum name='E' type='p.Code'><item name='one' value='1'/><item name='two' value='2'/></enum>
	</templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
    ExpectReloadedAsRead("q/b.template");
    ExpectReloadedAsRead("p/a.template");
    const Enumeration* e = mSecond->GetEnumeration("q.E");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->GetItemCount(), 2U);
    EXPECT_STREQ(e->GetItemAt(1)->GetValue()->GetType()->GetFullName(), "p.Code");
}

TEST_F(SaveRoundTrip, KeepsTheAnnotationsOfATemplateReadAheadOfWhatItOnlyRefersTo)
{
    // a.template is read first: T3 names q.T1 ahead, and the saved file uses q for it, so the reload reads
    // b.template first, where T5 names q.sub.T4 ahead; T6's reference then finds that stand-in. T6 was
    // read ahead of what it refers to, not of what it inherits: its binding set stays at its element,
    // where the first save put it, and the second save gives the same bytes.
    const std::vector<std::string> paths = {"q/a.template", "q/b.template"};
    tree.Write("in/q/a.template", R"(<?xml version='1.0'?>
<templates package='q'>
	<template name='T3'><extends template='q.T1'/></template>
	<template name='sub.T4'/>
	<template name='T6'><attribute name='y' type='q.sub.T4*'/></template>
	<bindingset name='B0' template='T6'/>
</templates>)");
    tree.Write("in/q/b.template", R"(<?xml version='1.0'?>
<templates package='q'>
	<template name='T5'><extends template='q.sub.T4'/></template>
	<template name='T1'/>
</templates>)");
    ErrorManager errors, otherErrors;
    const auto first = Registry(errors, "in");
    const auto second = Registry(otherErrors, "out");
    for (const std::string& path : paths)
        ASSERT_TRUE(first->LoadTemplateFile(tree.Path("in/" + path).c_str()));
    for (const std::string& path : paths)
        ASSERT_TRUE(
            first->SaveTemplateFile(tree.Path("in/" + path).c_str(), tree.Path("out/" + path).c_str()));
    for (const std::string& path : paths)
        ASSERT_TRUE(second->LoadTemplateFile(tree.Path("out/" + path).c_str()));
    EXPECT_EQ(Messages(errors) + Messages(otherErrors), "");
    for (const std::string& path : paths)
    {
        EXPECT_EQ(Describe(*second, tree.Path("out/" + path).c_str()),
                  Describe(*first, tree.Path("in/" + path).c_str()));
        ASSERT_TRUE(
            second->SaveTemplateFile(tree.Path("out/" + path).c_str(), tree.Path("again/" + path).c_str()));
        EXPECT_EQ(Read(tree.Path("again/" + path)), Read(tree.Path("out/" + path))) << path;
    }
}

TEST_F(SaveRoundTrip, WritesAFunctionAfterTheTemplateOfItsFileThatItsOutputNames)
{
    // q.Q, read while p's file waits at its "using", names p.Z ahead: a stand-in with one version is there
    // until Z is defined. F's output was read after Z, and found its second version; written first, as
    // key order has it, F would find the stand-in's first. That Z named a parent ahead itself does not
    // keep F from waiting for it.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/a.template", R"(<templates package='p'><using package='q'/>
	<template name='Z'><extends version='2' template='p.Base'/></template>
	<function name='F'><output type='p.Z'/></function></templates>)"},
        {"q/b.template", R"(<templates package='q'><using package='p'/>
	<template name='Q'><extends template='p.Z'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
    ExpectReloadedAsRead("p/a.template");
}

TEST_F(SaveRoundTrip, SavesHugeVersionNumbersAtTheCostOfSmallOnes)
{
    // Versions 1, 2147483646 and 2147483647 of T: the save looks at the versions there are, not at every
    // number below the latest.
    const std::string file = tree.Write("geo/huge.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='B'/>
	<template name='T'>
		<extends template='B' templateVersion='2147483647' version='2147483647'/>
		<extends version='2147483646' template='Object'/>
		<attribute name='a' type='INT32' version='2147483646'/>
	</template>
</templates>)");
    const auto start = Testing::ProcessorClock::now();
    ExpectRoundTrip(tree, file);
    EXPECT_LT(Testing::ProcessorClock::now() - start, std::chrono::seconds(2));
}

TEST_F(SaveRoundTrip, KeepsTheDefinitionsOfEveryPackageThatAFileHolds)
{
    ExpectRoundTrip(tree, tree.Write("geo/mixed.template", R"(<?xml version='1.0'?>
<templates package='s'>
	<template name='sub.T'><attribute name='a' type='INT8'/></template>
	<type name='Size' type='INT32'/>
	<templates package='other'>
		<type name='Length' type='s.Size'/>
		<template name='U'><extends template='s.sub.T'/></template>
		<view name='Main' template='other.U'><property name='a'/></view>
	</templates>
</templates>)"));
    ExpectRoundTrip(tree, tree.Write("geo/rooted.template", R"(<?xml version='1.0'?>
<templates>
	<template name='R'/>
	<templates package='q'><template name='Q'><extends template='R'/></template></templates>
</templates>)"));
    // T was read while sub.P was only named, so its view, which shows what version 2 of P gives it, goes
    // after P. A block of the root package holds any other package by dotted names: no nested element
    // comes between T and P that would end the root package's block, and its annotations with it.
    ExpectRoundTrip(tree, tree.Write("geo/dotted.template", R"(<?xml version='1.0'?>
<templates>
	<template name='T'><extends template='sub.P' templateVersion='2'/></template>
	<template name='sub.P'>
		<extends version='2' template='Object'/>
		<attribute name='a' type='INT8' version='2'/>
	</template>
	<view name='Main' template='T'><property name='a'/></view>
</templates>)"));
    // Z was read ahead of P; once the blocks of a and b are written, a has nothing left: no empty
    // element of it follows.
    ExpectRoundTrip(tree, tree.Write("geo/runs.template", R"(<?xml version='1.0'?>
<templates package='b'>
	<templates package='a'>
		<template name='Z'><extends template='a.P'/></template>
		<template name='P'/>
	</templates>
	<templates package='b'><template name='B'/></templates>
</templates>)"));
    EXPECT_EQ(Read(tree.Path("out/runs.template")).find("<templates package='a'/>"), std::string::npos);
}

TEST_F(SaveRoundTrip, KeepsATypeBasedOnATemplateOfItsOwnName)
{
    ExpectRoundTrip(tree, tree.Write("geo/colour.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='Colour'><attribute name='r' type='UINT8'/></template>
	<enum name='Colour' type='Colour'>
		<item name='Red'><attribute property='r' value='255'/></item>
	</enum>
</templates>)"));
    ExpectRoundTrip(tree, tree.Write("geo/size.template", R"(<?xml version='1.0'?>
<templates package='geo'>
	<template name='Size'><attribute name='w' type='FLOAT'/></template>
	<type name='Size' type='Size[2]'/>
</templates>)"));
}

TEST_F(SaveRoundTrip, LeavesOutWhatOnlyANameOfTheFileStandsFor)
{
    // Nothing defines props.Fixture or zz.Missing: neither is the file's, and neither has a package to use.
    // Nor does any element define a custom type, even one that code registered under the file.
    const std::string file = tree.Write("scene/lamp.template", R"(<?xml version='1.0'?>
<templates package='scene'>
	<template name='Lamp'><extends template='props.Fixture'/><attribute name='x' type='zz.Missing'/></template>
</templates>)");
    ErrorManager errors;
    const auto types = Registry(errors);
    ASSERT_TRUE(types->LoadTemplateFile(file.c_str()));
    auto custom = std::make_unique<CustomType>("Socket", 4);
    custom->SetPackageName("scene");
    custom->SetFileName(file.c_str());
    ASSERT_TRUE(types->AddType(custom.get()));
    custom.release();
    const std::string saved = tree.Path("out/scene/lamp.template");
    ASSERT_TRUE(types->SaveTemplateFile(file.c_str(), saved.c_str()));
    EXPECT_EQ(Read(saved), "<?xml version='1.0' encoding='UTF-8'?>\n<templates package='scene'>"
                           "\n\t<template name='Lamp'>\n\t\t<extends template='props.Fixture'/>"
                           "\n\t\t<attribute name='x' type='zz.Missing'/>\n\t</template>\n</templates>");
}

TEST_F(SaveRoundTrip, NamesUsedPackagesInTheOrderTheFileWasReadWith)
{
    // pb and pa use each other. Read from main, pb comes first, so pa.T1 is whole when pb's view looks
    // through it; with pa first the view would find an empty stand-in for pa.T1.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"main.template", R"(<templates><using package='pb'/><using package='pa'/>
	<template name='M'><extends template='pb.T4'/><attribute name='a' type='pa.T1'/></template></templates>)"},
        {"pb/b.template", R"(<templates package='pb'><using package='pa'/>
	<template name='T0'><attribute name='kind' type='INT8'/></template>
	<template name='T4'><extends template='pa.T1'/></template>
	<view name='V' template='T4'><property name='kind'/></view></templates>)"},
        {"pa/a.template", R"(<templates package='pa'><using package='pb'/>
	<template name='T1'><extends template='pb.T0'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "main.template"));
    const std::string saved = Read(tree.Path("out/main.template"));
    EXPECT_LT(saved.find("'pb'"), saved.find("'pa'")) << saved;
    for (const auto& [path, text] : files)
        ExpectReloadedAsRead(path);
}

TEST_F(SaveRoundTrip, KeepsTheUsingsThatTheFileWasReadWith)
{
    // Nothing of a needs the other file of its package, but its "using" loads that file first, which
    // then names zz.Fixture first: the empty stand-in for it is filed there. Without the "using" the
    // saved a would name it first.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/a.template", R"(<templates package='p'><using package='p'/>
	<template name='A'><extends template='zz.Fixture'/></template></templates>)"},
        {"p/b.template", R"(<templates package='p'>
	<template name='B'><extends template='zz.Fixture'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/a.template"));
    const auto fileOf = [](TemplateManager& types) {
        const Type* fixture = types.GetTemplate("zz.Fixture");
        return fixture ? std::filesystem::path(fixture->GetFileName()).filename().string() : "";
    };
    EXPECT_EQ(fileOf(*mFirst), "b.template");
    EXPECT_EQ(fileOf(*mSecond), fileOf(*mFirst)) << Read(tree.Path("out/p/a.template"));
}

TEST_F(SaveRoundTrip, AddsNoUsingOfItsOwnPackageToAFileReadWithoutOne)
{
    // l's file only loads p. a names p.T of b without a "using" of p, and p.T is settled once b is read:
    // a "using" of p would read b in the middle of a, where b would name zz.Fixture first. And a file
    // that defines nothing keeps its package and its "using" elements.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"l/f.template", "<templates package='l'><using package='p'/></templates>"},
        {"p/a.template", R"(<templates package='p'>
	<template name='A'><extends template='zz.Fixture'/><attribute name='r' type='p.T*'/></template></templates>)"},
        {"p/b.template", R"(<templates package='p'>
	<template name='T'><extends template='zz.Fixture'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "l/f.template"));
    EXPECT_EQ(Read(tree.Path("out/l/f.template")), R"(<?xml version='1.0' encoding='UTF-8'?>
<templates package='l'>
	<using package='p'/>
</templates>)");
    EXPECT_EQ(Read(tree.Path("out/p/a.template")).find("<using"), std::string::npos)
        << Read(tree.Path("out/p/a.template"));
    for (const auto& [path, text] : files)
        ExpectReloadedAsRead(path);
}

TEST_F(SaveRoundTrip, AddsNoUsingOfAPackageWhoseTypeWasFoundAfterTheFile)
{
    // p/a names q.E before q is loaded: l loads q after p, and the name is found then. A "using" of q in
    // the saved p/a would read q/b first, whose B would then name zz.Fixture before p.A does, and the
    // stand-in for it would be filed under q/b.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"l/f.template", R"(<templates package='l'><using package='p'/><using package='q'/></templates>)"},
        {"p/a.template", R"(<templates package='p'>
	<template name='A'><extends template='zz.Fixture'/><attribute name='e' type='q.E'/></template></templates>)"},
        {"q/b.template", R"(<templates package='q'>
	<type name='E' type='INT8'/>
	<template name='B'><extends template='zz.Fixture'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "l/f.template"));
    EXPECT_EQ(Read(tree.Path("out/p/a.template")).find("using"), std::string::npos)
        << Read(tree.Path("out/p/a.template"));
    for (const auto& [path, text] : files)
        ExpectReloadedAsRead(path);
}

TEST_F(SaveRoundTrip, AddsNoUsingOfAPackageOfATemplateDefinedAfterTheFileThatNamedItAhead)
{
    // p/a names q.C (version 1 or 2) as a parent and p/b as a reference before q is loaded: the "extends"
    // of p/a makes an empty stand-in, which q/defs defines once l loads q (a file q/c would be read for
    // the name at once). A "using" of q in either saved file would read q/defs first, whose G would then
    // name zz.Fixture before p.F does, and the stand-in for it would be filed under q/defs.
    for (const char* parent : {"<extends template='q.C'/>", "<extends template='q.C' templateVersion='2'/>"})
    {
        SCOPED_TRACE(parent);
        const std::vector<std::pair<std::string, std::string>> files = {
            {"l/f.template",
             R"(<templates package='l'><using package='p'/><using package='q'/></templates>)"},
            {"p/a.template",
             "<templates package='p'><template name='A'>" + std::string(parent) + "</template></templates>"},
            {"p/b.template", R"(<templates package='p'>
	<template name='B'><attribute name='r' type='q.C*'/></template>
	<template name='F'><extends template='zz.Fixture'/></template></templates>)"},
            {"q/defs.template", R"(<templates package='q'>
	<template name='C'/>
	<template name='G'><extends template='zz.Fixture'/></template></templates>)"}};
        ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "l/f.template"));
        for (const char* user : {"out/p/a.template", "out/p/b.template"})
            EXPECT_EQ(Read(tree.Path(user)).find("using"), std::string::npos) << Read(tree.Path(user));
        for (const auto& [path, text] : files)
            ExpectReloadedAsRead(path);
    }
}

TEST_F(SaveRoundTrip, AddsNoUsingOfAPackageWhoseTypeTheFileFoundWhileThePackageWasLoading)
{
    // p/f's "using" of q reads q/b, whose "using" of p.sub reads p/sub/e (E) and p/sub/g, whose "using" of
    // p reads p/a. p/a finds p.sub.E, defined already, and names q.T ahead (q/b defines it only after its
    // "using"); p/sub/h, read last, finds the q.T that p/a named. A "using" of p.sub in the saved p/a
    // would read p/sub/h before p/a names q.T, and its member would find another version of q.T.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"p/f.template",
         R"(<templates package='p'><using package='q'/><using package='p.sub'/></templates>)"},
        {"p/a.template", R"(<templates package='p'><using package='p'/><using package='q'/>
	<template name='A'><extends template='q.T'/><override name='kind' type='p.sub.E'/></template></templates>)"},
        {"p/sub/e.template", R"(<templates package='p.sub'><type name='E' type='UINT16'/></templates>)"},
        {"p/sub/g.template", R"(<templates package='p.sub'><using package='p'/></templates>)"},
        {"p/sub/h.template", R"(<templates package='p.sub'><using package='q'/>
	<template name='H'><attribute name='t' type='q.T'/></template></templates>)"},
        {"q/b.template", R"(<templates package='q'><using package='p.sub'/>
	<template name='T'><extends template='Object' version='3'/></template></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "p/f.template"));
    EXPECT_EQ(Read(tree.Path("out/p/a.template")).find("p.sub'"), std::string::npos)
        << Read(tree.Path("out/p/a.template"));
    for (const auto& [path, text] : files)
        ExpectReloadedAsRead(path);
}

TEST_F(SaveRoundTrip, AddsTheUsingOfAPackageForATypeOfItNamedSinceTheFileWasRead)
{
    // As above, p/a found q.E only after it was read; a member of type q.D that code then gives p.A needs
    // q loaded before p/a reads, so the saved file uses q.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"l/f.template", R"(<templates package='l'><using package='p'/><using package='q'/></templates>)"},
        {"p/a.template", R"(<templates package='p'>
	<template name='A'><attribute name='e' type='q.E'/></template></templates>)"},
        {"q/b.template", R"(<templates package='q'>
	<type name='E' type='INT8'/>
	<type name='D' type='INT16'/></templates>)"}};
    for (const auto& [path, text] : files)
        tree.Write("in/" + path, "<?xml version='1.0'?>\n" + text);
    mFirst = Registry(mFirstErrors, "in");
    ASSERT_TRUE(mFirst->LoadTemplateFile(tree.Path("in/l/f.template").c_str()));
    auto* member = new AttributeProperty("d", 1);
    member->SetType(mFirst->GetType("q.D"));
    ASSERT_TRUE(mFirst->GetTemplate("p.A")->AddProperty(member, -1));
    ASSERT_TRUE(mFirst->SaveTemplateFile(tree.Path("in/p/a.template").c_str(),
                                         tree.Path("out/p/a.template").c_str()));
    const std::string saved = Read(tree.Path("out/p/a.template"));
    EXPECT_NE(saved.find("<using package='q'/>"), std::string::npos) << saved;

    tree.Write("out/q/b.template", "<?xml version='1.0'?>\n" + files[2].second);
    mSecond = Registry(mSecondErrors, "out");
    ASSERT_TRUE(mSecond->LoadTemplateFile(tree.Path("out/p/a.template").c_str()));
    EXPECT_EQ(Messages(mSecondErrors), "") << saved;
}

TEST_F(SaveRoundTrip, UsesThePackageThatLoadsTheFileOfWhatItNames)
{
    // a.sub.T and q.Q are defined in a file of package a: the user's saved file uses a, which loads it,
    // not a.sub or q, which have no folder.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"b/user.template", R"(<templates package='b'><using package='a'/>
	<template name='U'><extends template='a.sub.T'/><attribute name='q' type='q.Q'/></template></templates>)"},
        {"a/mixed.template", R"(<templates package='a'>
	<template name='sub.T'><attribute name='k' type='INT8'/></template>
	<templates package='q'><template name='Q'/></templates></templates>)"}};
    ASSERT_NO_FATAL_FAILURE(SaveAndReload(files, "b/user.template"));
    // The file of a.sub.T keeps its package, by which the using finds it.
    EXPECT_NE(Read(tree.Path("out/a/mixed.template")).find("<templates package='a'>"), std::string::npos);
    for (const auto& [path, text] : files)
    {
        ExpectReloadedAsRead(path);
        ASSERT_TRUE(
            mSecond->SaveTemplateFile(tree.Path("out/" + path).c_str(), tree.Path("again/" + path).c_str()));
        EXPECT_EQ(Read(tree.Path("again/" + path)), Read(tree.Path("out/" + path)));
    }
}

TEST_F(SaveRoundTrip, LeavesOutTheCommentOfAGroupInAGroup)
{
    // A reader gives a comment in front of a group inside a group to the next property of the enclosing
    // group. Code can give such a group a comment all the same; saved, it would move to y.
    tree.Write("in/p/a.template", R"(<?xml version='1.0'?>
<templates package='p'>
	<template name='T'><attribute name='x' type='INT8'/><attribute name='y' type='INT8'/></template>
	<view name='V' template='T'>
		<group name='A'><group name='B'><property name='x'/></group><property name='y'/></group>
	</view>
</templates>)");
    mFirst = Registry(mFirstErrors, "in");
    ASSERT_TRUE(mFirst->LoadTemplateFile(tree.Path("in/p/a.template").c_str()));
    auto* outer = dynamic_cast<Group*>(mFirst->GetViewAt(mFirst->GetTemplate("p.T"), 0)->GetViewItemAt(0));
    ASSERT_NE(outer, nullptr);
    outer->SetComment("outer");
    outer->GetViewItemAt(0)->SetComment("inner");
    ASSERT_TRUE(mFirst->SaveTemplateFile(tree.Path("in/p/a.template").c_str(),
                                         tree.Path("out/p/a.template").c_str()));
    const std::string saved = Read(tree.Path("out/p/a.template"));
    EXPECT_NE(saved.find("<!--outer-->"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("inner"), std::string::npos) << saved;

    mSecond = Registry(mSecondErrors, "out");
    ASSERT_TRUE(mSecond->LoadTemplateFile(tree.Path("out/p/a.template").c_str()));
    EXPECT_EQ(Messages(mSecondErrors), "");
    ExpectReloadedAsRead("p/a.template");
}

TEST_F(SaveRoundTrip, KeepsABaseNamedAgainstTheTypeNameRule)
{
    // Such a base is a placeholder without a full name; the file must still read back the same.
    const std::string file =
        tree.Write("geo/odd.template", "<?xml version='1.0'?>\n<templates>"
                                       "<enum name='S' type='\x87'><label>S</label></enum>"
                                       "<type name='T' type='a b*'><label>T</label></type>"
                                       "</templates>");
    ErrorManager errors;
    const auto types = Registry(errors);
    ASSERT_TRUE(types->LoadTemplateFile(file.c_str()));
    const std::string saved = tree.Path("out/odd.template");
    ASSERT_TRUE(types->SaveTemplateFile(file.c_str(), saved.c_str()));
    EXPECT_NE(Read(saved).find("<enum name='S' type='\x87'>"), std::string::npos) << Read(saved);

    ErrorManager otherErrors;
    const auto other = Registry(otherErrors);
    ASSERT_TRUE(other->LoadTemplateFile(saved.c_str())) << Messages(otherErrors);
    EXPECT_EQ(Describe(*other, saved.c_str()), Describe(*types, file.c_str()));
}

} // namespace
} // namespace QuorAssets2009
