// Registries on separate threads share nothing but the message table, the element names and the name
// rules, which they only read. Each thread here loads templates and assets, reports the faults of a broken
// file, follows references, reads, changes, copies, saves, writes every kind of header, writes images and
// reads them back, and unloads, over and over, each with a model of its own; run under ThreadSanitizer, any
// state that two of them meet is reported.

#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/IValueTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace QuorAssets2009;

namespace
{

const char* const kModel = R"(<?xml version='1.0'?>
<templates package='geo'>
	<type name='Meters' type='DOUBLE'/>
	<type name='Triple' type='INT32[3]'/>
	<enum name='Side' type='UINT8'>
		<item name='Left' value='0'/>
		<item name='Right' value='255'/>
	</enum>
	<template name='Shape'>
		<attribute name='id' type='INT32' defaultvalue='7' maxvalue='10' minvalue='-1'/>
		<attribute name='name' type='STRING' defaultvalue='shape'/>
		<attribute name='size' type='Meters' defaultvalue='2.5'/>
	</template>
	<template name='Box'>
		<extends template='Shape'/>
		<attribute name='corners' type='Triple'/>
		<attribute name='next' type='Box*'/>
		<attribute name='later' type='Later'/>
	</template>
	<template name='Later'>
		<attribute name='count' type='UINT16' defaultvalue='3'/>
	</template>
</templates>)";

/// Two boxes, the first referring to the second.
const char* const kAssets = R"(<?xml version='1.0'?>
<assets package='scene'>
	<using package='geo'/>
	<asset name='first' type='Box'>
		<attribute property='id' value='3'/>
		<attribute property='next' value='scene.second'/>
	</asset>
	<asset name='second' type='Box'>
		<attribute property='id' value='4'/>
	</asset>
</assets>)";

/// Reports on every load: an element closed out of turn and a type that nothing defines.
const char* const kBroken = R"(<?xml version='1.0'?>
<templates package='bad'>
	<template name='Broken'>
		<attribute name='x' type='Nowhere'/>
	</templates>
</template>)";

int IdOf(const IValue* value)
{
    const auto* id = value ? dynamic_cast<const INumericValue<int>*>(value) : nullptr;
    return id ? id->GetValue() : -1;
}

struct Files
{
    std::string mTemplates;
    std::string mAssets;
    std::string mBroken;
};

/// What one thread finds wrong; empty when all went well.
std::string Exercise(const Files& files, const std::string& saved, int rounds)
{
    const std::string& file = files.mTemplates;
    for (int round = 0; round < rounds; ++round)
    {
        ErrorManager messages;
        messages.SetVerbose(false);
        TemplateManager registry;
        registry.SetErrorManager(&messages);
        if (!registry.LoadTemplateFile(file.c_str()))
            return "the load failed";
        Template* box = registry.GetTemplate("geo.Box");
        if (!box)
            return "no box";
        const std::unique_ptr<IValue> value(box->NewValue());
        const auto* id = dynamic_cast<const INumericValue<int>*>(value->Resolve(PropertyPath("id")));
        if (!id || id->GetValue() != 7)
            return "the default value of id was lost";
        if (box->GetValueSize() == 0 || value->GetSize() == 0)
            return "the box takes no room";

        // A change that every cache of this registry must see, and no other registry.
        auto* extra = new AttributeProperty("extra", 1);
        extra->SetType(registry.GetType("INT64"));
        box->AddProperty(extra, -1);
        if (box->GetAlignment() != 8)
            return "the alignment missed a change";
        const std::unique_ptr<IValue> grown(box->NewValue());
        if (!grown->Resolve(PropertyPath("extra")))
            return "a new member is not found";

        if (registry.LoadTemplateFile(files.mBroken.c_str()) || messages.GetErrorItemCount(0xF) == 0)
            return "a broken file was not reported";

        AssetManager& assets = *registry.GetAssetManager();
        if (!assets.LoadFile(files.mAssets.c_str()))
            return "the assets did not load";
        if (IdOf(assets.ResolveValue(PropertyPath("scene.first.next.id"))) != 4)
            return "a reference was not followed";
        IAsset* first = assets.GetAsset("scene.first");
        if (!first || !first->GetValue())
            return "no first box";

        ValueBinaryWriter writer;
        static_cast<void>(writer.Write(grown.get(), 0));
        writer.Reset();
        writer.Write(first->GetValue(), 0);
        const std::unique_ptr<IValue> read(box->NewValue());
        if (!ValueBinaryReader().Read(read.get(), writer.GetBinaryStream(), nullptr) ||
            IdOf(read->Resolve(PropertyPath("id"))) != 3)
            return "the image did not read back";

        const TemplateManager copy(registry);
        if (!const_cast<TemplateManager&>(copy).GetTemplate("geo.Box"))
            return "the copy lost the box";
        if (!registry.SaveTemplateFile(file.c_str(), saved.c_str()))
            return "the save failed";
        std::ostringstream plain, based, wrappers;
        if (!TypesCPPWriter(&registry).Write(file.c_str(), &plain, "") ||
            !BasePointerTypesCPPWriter(&registry).Write(file.c_str(), &based, "") ||
            !IValueTypesCPPWriter(&registry).Write(file.c_str(), &wrappers, ""))
            return "no header";
        registry.UnloadTemplateFile(file.c_str(), true);
    }
    return {};
}

} // namespace

TEST(RegistriesOnThreads, ShareNothingThatTheyChange)
{
    const Testing::FileTree tree;
    const Files files{tree.Write("geo/shapes.template", kModel), tree.Write("scene/boxes.asset", kAssets),
                      tree.Write("bad/broken.template", kBroken)};
    constexpr int kThreads = 6;
    std::vector<std::string> failures(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index)
        threads.emplace_back([&, index] {
            failures[static_cast<std::size_t>(index)] =
                Exercise(files, tree.Path("saved" + std::to_string(index) + ".template"), 150);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int index = 0; index < kThreads; ++index)
        EXPECT_EQ(failures[static_cast<std::size_t>(index)], "") << "thread " << index;
}
