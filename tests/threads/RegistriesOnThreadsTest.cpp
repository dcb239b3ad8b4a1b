// Registries on separate threads share nothing but the message table, the element names and the name
// rules, which they only read. Each thread here loads templates and assets, reports the faults of a broken
// file, follows references, reads, changes, copies, saves, writes every kind of header, writes images and
// reads them back, makes versions, substitutes types, keeps views, binding sets and levels of detail,
// unloads and reads its file again, over and over, each with a model of its own; run under
// ThreadSanitizer, any state that two of them meet is reported.

#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/LOD.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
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
		<extends template='Shape' version='2'/>
	</template>
	<view name='Look' template='Box'>
		<property name='id'/>
		<group name='Outline'><property name='corners'/></group>
	</view>
	<bindingset name='Rig' template='Box'><binding property='id' condition='^i.*'/></bindingset>
	<lod name='near' threshold='3'/>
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
    std::string mRoot;
    std::string mTemplates;
    std::string mAssets;
    std::string mBroken;
};

/// Versions, substitution, annotations, a failed save, an assigned copy, and the file unloaded and read
/// again through the search path; what went wrong, or empty.
std::string Rework(TemplateManager& registry, const Files& files)
{
    Template* box = registry.GetTemplate("geo.Box");
    if (registry.GetViewCount(box) != 1 || !registry.GetLOD("near"))
        return "the view or the level of detail is missing";
    // Its condition is not matched here: the regular-expression library passes its matcher's memory from
    // thread to thread through atomic operations in its own compiled code, which ThreadSanitizer does not
    // see, so matches on two threads are reported although they are ordered.
    if (BindingSet* rig = registry.GetBindingSetAt(box, 0);
        !rig || rig->GetBindingCount() != 1 ||
        rig->GetBindingAt(0)->GetProperty() != box->GetProperty("id", true))
        return "the binding set lost its binding";
    auto* view = new View("Second", box);
    if (!registry.AddView(view) || !registry.AddLOD(new LOD("far")))
        return "an annotation was refused";
    if (!registry.RemoveView(view))
        return "the view was not removed";
    delete view;

    Template* later = registry.GetTemplate("geo.Later");
    if (!later || later->GetVersion() != 2 || !registry.GetTemplateVersion("geo.Later", 1))
        return "a version is missing";
    const std::unique_ptr<IValue> laterValue(later->NewValue());
    if (!laterValue->Resolve(PropertyPath("count")) || IdOf(laterValue->Resolve(PropertyPath("id"))) != 7)
        return "the second version lost a member or its parent";
    auto* third = new AttributeProperty("third", 3);
    third->SetType(registry.GetType("INT32"));
    if (!registry.AddTemplateProperty("geo.Later", third) ||
        registry.GetTemplate("geo.Later")->GetVersion() != 3)
        return "no third version";

    SubstituteTypeVisitor substitute(registry.GetType("geo.Meters"), registry.GetType("FLOAT"));
    substitute.Substitute();
    const auto* size = dynamic_cast<const AttributeProperty*>(registry.GetProperty("geo.Shape#1.size"));
    if (!size || size->GetType() != registry.GetType("FLOAT"))
        return "the substitution missed a member";

    TemplateManager assigned;
    assigned = registry;
    if (!assigned.GetTemplate("geo.Box") || assigned.GetTemplate("geo.Box") == box)
        return "the assigned copy lost the box";
    if (registry.SaveTemplateFile(files.mTemplates.c_str(), (files.mTemplates + "/below").c_str()))
        return "a save into a file as if it were a folder succeeded";

    registry.UnloadTemplateFile(files.mTemplates.c_str(), false);
    if (!registry.AddSearchPath(files.mRoot.c_str(), false) || !registry.LoadTemplate("geo.shapes", nullptr))
        return "the file did not load again";
    registry.RemoveSearchPath(files.mRoot.c_str(), false);
    const std::unique_ptr<IValue> again(registry.GetTemplate("geo.Box")->NewValue());
    if (IdOf(again->Resolve(PropertyPath("id"))) != 7)
        return "the file read again lost a default value";
    return {};
}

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
        if (const std::string fault = Rework(registry, files); !fault.empty())
            return fault;
        registry.UnloadTemplateFile(file.c_str(), true);
    }
    return {};
}

} // namespace

TEST(RegistriesOnThreads, ShareNothingThatTheyChange)
{
    const Testing::FileTree tree;
    const Files files{tree.Path(), tree.Write("geo/shapes.template", kModel),
                      tree.Write("scene/boxes.asset", kAssets), tree.Write("bad/broken.template", kBroken)};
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
