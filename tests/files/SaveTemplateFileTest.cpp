/*
 * Exercises TemplateManager::SaveTemplateFile by registering types in a manager under a file name,
 * saving that name, and comparing the text on disk and the reported errors with what is expected.
 * The association between a type and a file is the name set on the type, so a test names the file
 * on its types before it saves. A null second argument writes back to the file itself; otherwise
 * the text goes to the target given there. Later tests cover refused saves, which must leave the
 * disk as it was and report one error, then the order of templates linked through other files, and
 * the cost of saving a long line of them.
 */
#include "support/FileTree.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::FileTree;

// Binary mode keeps the bytes as they are, so the comparisons also pin the line ends. A file that
// cannot be opened yields an empty string, just as an empty file does.
std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Hands back the same pointer with its own static type, so that a new object can be given its file
// and registered, or have its members added, within one expression.
template <class T>
T* InFile(T* type, const std::string& file)
{
    type->SetFileName(file.c_str());
    return type;
}

// The property is returned so that a caller can go on to change it, as the nesting test does with
// a default value. A failed add is reported but does not stop the test.
AttributeProperty* Member(Template& owner, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, 1);
    property->SetType(type);
    EXPECT_TRUE(owner.AddProperty(property, -1));
    return property;
}

const char* const kHeader = "<?xml version='1.0' encoding='UTF-8'?>";

// Both versions of geo.Point share the file. The template element comes from version 2, which adds
// no parent or attribute of its own; the attribute and the version 1 annotations follow from the
// first version. Declared names lose the package, 'Meters' for "geo.Meters", while references such
// as type='geo.Meters' keep it.
TEST(SaveTemplateFile, WritesTypesEnumerationsThenTemplatesEachFollowedByTheAnnotationsOfAllItsVersions)
{
    FileTree tree;
    const std::string file = tree.Path("geo.template");
    TemplateManager types;
    ASSERT_TRUE(types.AddType(InFile(new Alias("geo.Meters", types.GetType("DOUBLE"), 1), file)));
    ASSERT_TRUE(types.AddEnumeration(InFile(new Enumeration("geo.Side", types.GetType("UINT8"), 1), file)));
    Template* point = types.CreateTemplate("geo.Point");
    ASSERT_NE(point, nullptr);
    point->SetFileName(file.c_str());
    Member(*point, "x", types.GetType("geo.Meters"));
    Template* latest = types.CreateTemplateVersion("geo.Point", 2);
    latest->SetFileName(file.c_str());
    ASSERT_TRUE(types.AddView(new View("Old", point)));
    ASSERT_TRUE(types.AddBindingSet(new BindingSet("Rig", point)));
    ASSERT_TRUE(types.AddView(new View("New", latest)));
    // Another file's template, and a file that is not this one by name only.
    ASSERT_TRUE(types.AddTemplate(InFile(new Template("geo.Other", 1), tree.Path("other.template"))));

    // With a null target the text goes to the file that the types name. Everything is compared, so
    // geo.Other appearing from the other file would fail the test.
    ASSERT_TRUE(types.SaveTemplateFile(file.c_str(), nullptr));
    EXPECT_EQ(Read(file), std::string(kHeader) +
                              "\n<templates package='geo'>"
                              "\n\t<type name='Meters' type='DOUBLE'/>"
                              "\n\t<enum name='Side' type='UINT8'/>"
                              "\n\t<template name='Point'>\n\t\t<attribute name='x' type='geo.Meters'/>"
                              "\n\t\t<extends version='2' template='Object'/>\n\t</template>"
                              "\n\t<view name='Old' template='geo.Point' version='1'/>"
                              "\n\t<bindingset name='Rig' template='geo.Point' version='1'/>"
                              "\n\t<view name='New' template='geo.Point' version='2'/>"
                              "\n</templates>");
}

// The type is registered under one spelling and saved under four, among them a relative one and
// one in other case. The text must land in the file as first spelled.
TEST(SaveTemplateFile, SavesTheFileUnderAnySpellingOfItsName)
{
    FileTree tree;
    const std::string file = tree.Path("Shapes.template");
    TemplateManager types;
    ASSERT_TRUE(types.AddTemplate(InFile(new Template("Box", 1), file)));
    const std::string expected =
        std::string(kHeader) + "\n<templates>\n\t<template name='Box'/>\n</templates>";

    // The relative spellings resolve against the current folder, so it has to be the tree while
    // they are tried.
    const Testing::ScopedCurrentFolder inTree(tree.Path());
    for (const std::string& name : {file, std::string("./Shapes.template"), std::string("shapes.TEMPLATE"),
                                    tree.Path("sub/../Shapes.template")})
    {
        // Puts other text back before each save; otherwise a spelling that wrote nothing would
        // pass on the text left by the one before.
        tree.Write("Shapes.template", "stale");
        ASSERT_TRUE(types.SaveTemplateFile(name.c_str(), nullptr)) << name;
        EXPECT_EQ(Read(file), expected) << name;
    }
}

// With no template to take a package from, the alias in the first pass and the enumeration in the
// second must supply 'units'.
TEST(SaveTemplateFile, GivesAFileWithoutTemplatesThePackageOfItsFirstItem)
{
    FileTree tree;
    const std::string file = tree.Path("units.template");
    for (const bool enumeration : {false, true})
    {
        // A new manager for each pass keeps the alias of the first pass out of the file expected
        // from the second.
        TemplateManager types;
        Type* base = types.GetType(enumeration ? "UINT8" : "FLOAT");
        ASSERT_TRUE(enumeration ? types.AddEnumeration(InFile(new Enumeration("units.Unit", base, 1), file))
                                : types.AddType(InFile(new Alias("units.Seconds", base, 1), file)));
        ASSERT_TRUE(types.SaveTemplateFile(file.c_str(), nullptr));
        EXPECT_EQ(Read(file), std::string(kHeader) + "\n<templates package='units'>\n\t" +
                                  (enumeration ? "<enum name='Unit' type='UINT8'/>"
                                               : "<type name='Seconds' type='FLOAT'/>") +
                                  "\n</templates>");
    }
}

// Only own.Shape, own.Call and own.Link are given the file. The other types name no file, so they
// serve only as things referred to: as parent, element, pointee, input, output and member type,
// each from a package of its own.
TEST(SaveTemplateFile, UsesEveryPackageThatTheDefinitionsNeedButItsOwn)
{
    FileTree tree;
    const std::string file = tree.Path("own.template");
    TemplateManager types;
    const auto add = [&](Type* type) { EXPECT_TRUE(types.AddType(type)) << type->GetFullName(); };
    auto* base = new Template("parents.Base", 1);
    auto* content = new Template("contents.Item", 1);
    auto* target = new Template("targets.Node", 1);
    auto* input = new Alias("inputs.In", types.GetType("INT32"), 1);
    auto* output = new Alias("outputs.Out", types.GetType("INT32"), 1);
    // Differs from the file's package only in case, so it must count as the same package and add
    // no using element.
    auto* sameInOtherCase = new Alias("OWN.Thing", types.GetType("INT32"), 1);
    // The casts give the braced list a single element type, which a range-for over mixed pointer
    // types needs.
    for (Type* type :
         {static_cast<Type*>(base), static_cast<Type*>(content), static_cast<Type*>(target),
          static_cast<Type*>(input), static_cast<Type*>(output), static_cast<Type*>(sameInOtherCase)})
        add(type);
    // An array and a reference must lead to the package of what they hold or point to:
    // "contents.Item[4]" asks for contents and "targets.Node*" for targets.
    auto* items = new ArrayType("contents.Item[4]", content, 4);
    auto* pointer = new ReferenceType("targets.Node*", target);
    add(items);
    add(pointer);

    auto* shape = InFile(new Template("own.Shape", 1), file);
    add(shape);
    shape->AddParent(base);
    Member(*shape, "items", items);
    Member(*shape, "next", pointer);
    Member(*shape, "thing", sameInOtherCase);
    auto* call = InFile(new Function("own.Call"), file);
    call->SetInputType(input);
    call->SetOutputType(output);
    add(call);
    auto* weight = new Alias("members.Weight", types.GetType("FLOAT"), 1);
    auto* link = InFile(new Relation("own.Link"), file);
    add(weight);
    add(link);
    Member(*link, "weight", weight);

    ASSERT_TRUE(types.SaveTemplateFile(file.c_str(), nullptr));
    const std::string text = Read(file);
    // The searched text runs unbroken from the root element to the first definition, so it fixes
    // the sorted order and also rules out a surplus entry, such as one for OWN.
    EXPECT_NE(
        text.find("<templates package='own'>\n\t<using package='contents'/>\n\t<using package='inputs'/>"
                  "\n\t<using package='members'/>\n\t<using package='outputs'/>\n\t<using package='parents'/>"
                  "\n\t<using package='targets'/>\n\t<function name='Call'>"),
        std::string::npos)
        << text;
}

// The save goes through a symbolic link into another folder. The link must stay a link, with the
// new text in the file it points to.
TEST(SaveTemplateFile, ReplacesTheFileWholeKeepingItsPermissionsAndLinks)
{
    namespace fs = std::filesystem;
    FileTree tree;
    const std::string real = tree.Write("real/x.template", "old");
    const std::string link = tree.Path("x.template");
    fs::create_symlink(real, link);
    // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022, so a
    // replacement that forgot the old mode would show.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TemplateManager types;
    ASSERT_TRUE(types.AddTemplate(InFile(new Template("Box", 1), link)));

    ASSERT_TRUE(types.SaveTemplateFile(link.c_str(), nullptr));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(Read(real).find("<template name='Box'/>"), std::string::npos);
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One entry means that no temporary file stays beside the real one.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Path("real")), fs::directory_iterator()), 1);
}

// No type names a.template, so the save yields an empty root element. It must still succeed, and
// it must create the two missing folders above the target.
TEST(SaveTemplateFile, MakesTheFolderOfTheTargetAndMarksTheSourceLoaded)
{
    FileTree tree;
    const std::string file = tree.Path("a.template");
    const std::string target = tree.Path("new/folder/b.template");
    TemplateManager types;
    ASSERT_TRUE(types.SaveTemplateFile(file.c_str(), target.c_str()));
    EXPECT_EQ(Read(target), std::string(kHeader) + "\n<templates/>");
    // A separate target receives the text alone; the source name is not written to.
    EXPECT_FALSE(std::filesystem::exists(file));
    // A loaded file is not read again: the search path would otherwise find its text.
    tree.Write("a.template", "not a template");
    EXPECT_EQ(types.GetTypesByFileName(file.c_str(), nullptr, true), 0U);
}

// Two ways for a target to be impossible: a path that runs through a plain file, where no folder
// can be made, and a path that is itself a folder.
TEST(SaveTemplateFile, ReportsATargetThatCannotBeWrittenAndLeavesItAsItWas)
{
    FileTree tree;
    const std::string blocker = tree.Write("file", "content");
    const std::string folder = tree.MakeFolder("folder");
    TemplateManager types;
    ErrorManager errors;
    types.SetErrorManager(&errors);
    for (const std::string& target : {blocker + "/x.template", folder})
    {
        // Cleared for each target, so that the count of one below belongs to this save alone.
        errors.Clear();
        EXPECT_FALSE(types.SaveTemplateFile("x.template", target.c_str())) << target;
        ASSERT_EQ(errors.GetErrorItemCount(kError), 1U) << target;
        const ErrorItem& item = *errors.GetErrorItemAt(0);
        EXPECT_STREQ(item.GetErrorMessage(), "Unable to open file for writing");
        // The error names the target, where writing failed, and not the source "x.template".
        EXPECT_EQ(item.GetSourceName(), target);
        EXPECT_EQ(item.GetLineNumber(), -1);
    }
    EXPECT_EQ(Read(blocker), "content");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // The plain file and the folder are the two entries made above; a third would be something
    // left behind by a failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

// Covers the two permissions separately: a read-only file in a writable folder, and a writable
// file in a folder that takes no new entries.
TEST(SaveTemplateFile, RefusesAFileThatMayNotBeWrittenOrAFolderThatMayNotChange)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    FileTree tree;
    const std::string readOnly = tree.Write("read-only.template", "content");
    // On POSIX, renaming over a file needs write permission on the folder and not on the file, so
    // a save that replaces by renaming does not meet this refusal unless it looks at the file's
    // own mode.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::string inFixedFolder = tree.Write("fixed/x.template", "content");
    const std::filesystem::path fixed = tree.Path("fixed");
    std::filesystem::permissions(fixed,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    TemplateManager types;
    ErrorManager errors;
    types.SetErrorManager(&errors);
    for (const std::string& target : {readOnly, inFixedFolder})
    {
        errors.Clear();
        EXPECT_FALSE(types.SaveTemplateFile("x.template", target.c_str())) << target;
        ASSERT_EQ(errors.GetErrorItemCount(kError), 1U) << target;
        EXPECT_STREQ(errors.GetErrorItemAt(0)->GetErrorMessage(), "Unable to open file for writing");
        EXPECT_EQ(Read(target), "content");
    }
    // Entries can be removed only from a writable folder, so the permission is given back before
    // the tree goes out of scope.
    std::filesystem::permissions(fixed, std::filesystem::perms::owner_all);
}

// Each level of a record's default value is an element inside the one above: past the depth that the
// reader takes, a save would write a file that cannot be read back. It fails instead, leaving the file as
// it was, and each save that succeeds reads back.
TEST(SaveTemplateFile, RefusesDefaultsNestedDeeperThanAFileCanBeReadAndLeavesTheFileAsItWas)
{
    FileTree tree;
    bool saved = false, refused = false;
    // The range straddles the bound of 256 named in the error message, so the test need not know
    // how many elements the file adds around the nested records.
    for (int levels = 240; levels <= 270; ++levels)
    {
        // Written anew for each depth, so that a refused save is compared with this text and not
        // with the output of a shallower one.
        const std::string file = tree.Write("deep.template", "content");
        TemplateManager types;
        ErrorManager errors;
        types.SetErrorManager(&errors);
        // Carries the type built so far: R0 holds an INT16, R1 holds an R0, and so on. With 240
        // levels it ends as R239, which becomes the type of Top's member.
        Type* below = types.GetType("INT16");
        for (int level = 0; level < levels; ++level)
        {
            std::string name = "R";
            name += std::to_string(level);
            Template* record = types.CreateTemplate(name.c_str());
            record->SetFileName(file.c_str());
            Member(*record, "inner", below);
            below = record;
        }
        Template* top = types.CreateTemplate("Top");
        top->SetFileName(file.c_str());
        // The default belongs to the outermost record, so writing it descends through every level
        // of the chain. The templates alone only refer to each other by name and do not nest.
        Member(*top, "deep", below)->SetDefaultValue(below->NewValue());

        if (types.SaveTemplateFile(file.c_str(), nullptr))
        {
            saved = true;
            EXPECT_EQ(errors.GetErrorItemCount(0xF), 0U) << levels;
            // A fresh manager knows none of these records, so a successful load has to come from
            // the file's own text.
            TemplateManager again;
            ErrorManager againErrors;
            again.SetErrorManager(&againErrors);
            EXPECT_TRUE(again.LoadTemplateFile(file.c_str())) << levels << " levels: the save read back";
            EXPECT_EQ(againErrors.GetErrorItemCount(0xF), 0U) << levels;
            continue;
        }
        refused = true;
        ASSERT_EQ(errors.GetErrorItemCount(0xF), 1U) << levels;
        const ErrorItem& item = *errors.GetErrorItemAt(0);
        EXPECT_STREQ(item.GetErrorMessage(), "Elements are nested more than 256 levels deep") << levels;
        EXPECT_EQ(item.GetSourceName(), file) << levels;
        EXPECT_EQ(Read(file), "content") << levels;
    }
    // Guards the loop itself: were every depth saved or every depth refused, one of the two
    // branches would never have been checked.
    EXPECT_TRUE(saved && refused) << "the bound lies among the depths tried";
}

TEST(SaveTemplateFile, PutsATemplateAfterWhatItInheritsThroughOtherFilesAlsoOnceALinkMadeThatSo)
{
    // "C" extends "B" of another file, which only later comes to extend "Z" of the first: the first file
    // then writes "Z" ahead of "C", whose parent a reader would otherwise meet without its members.
    FileTree tree;
    const std::string first = tree.Path("first.template");
    TemplateManager types;
    Template* z = InFile(types.CreateTemplate("p.Z"), first);
    Member(*z, "v", types.GetType("INT32"));
    Template* b = InFile(types.CreateTemplate("p.B"), tree.Path("second.template"));
    InFile(types.CreateTemplate("p.C"), first)->AddParent(b);
    // Saves again on each call, so the two calls compare the file before and after the link from B
    // to Z is made.
    const auto zBeforeC = [&] {
        EXPECT_TRUE(types.SaveTemplateFile(first.c_str(), nullptr));
        const std::string text = Read(first);
        return text.find("name='Z'") < text.find("name='C'");
    };
    EXPECT_FALSE(zBeforeC()) << "key order, while nothing of the first file stands above C";
    // The link is made after a save has already ordered the first file, so an order kept from that
    // save would now be wrong. B is not in the first file, yet it carries the dependency from C to
    // Z.
    ASSERT_TRUE(b->AddParent(z));
    EXPECT_TRUE(zBeforeC());
}

// Walking the whole line of parents for each file would visit 1 + 2 + ... + 300 = 45150 templates
// for 300 files, and about a hundred times that for 3000. Such growth is what the test rejects.
TEST(SaveTemplateFile, EachFileOfALineOfParentsThroughFilesCostsInProportionToTheLine)
{
    // The template of each file extends the one of the file before; every file is saved. The target lies
    // below a plain file, where nothing can be made: the save works out all that it would write and then
    // fails at once, so that making and flushing a file, which costs more than the save's own work at
    // these sizes, does not hide it.
    const FileTree tree;
    const std::string blocker = tree.Write("blocker", "content");
    const std::string target = blocker + "/out.template";
    Testing::ExpectTenTimesTheItemsToCostInProportion(
        [&](int count) {
            TemplateManager types;
            ErrorManager errors;
            errors.SetVerbose(false);
            types.SetErrorManager(&errors);
            std::vector<std::string> files;
            Template* before = nullptr;
            for (int i = 0; i < count; ++i)
            {
                const std::string own = std::to_string(i);
                files.push_back(tree.Path(std::string("F").append(own).append(".template")));
                Template* type =
                    InFile(types.CreateTemplate(std::string("p.T").append(own).c_str()), files.back());
                // The first template has no parent; each later one extends its predecessor, so
                // p.T2 extends p.T1, which extends p.T0.
                if (before)
                {
                    EXPECT_TRUE(type->AddParent(before));
                }
                before = type;
            }
            // Started only once the line is built, so that the time returned covers the saves and
            // not the registration of the templates.
            const auto start = Testing::ProcessorClock::now();
            for (const std::string& file : files)
                EXPECT_FALSE(types.SaveTemplateFile(file.c_str(), target.c_str()));
            const std::chrono::duration<double> seconds = Testing::ProcessorClock::now() - start;
            // One error for each file shows that every save ended in a reported failure, so none
            // dropped out of the measurement silently.
            EXPECT_EQ(errors.GetErrorItemCount(kError), files.size());
            return seconds.count();
        },
        300);
}

} // namespace
} // namespace QuorAssets2009
