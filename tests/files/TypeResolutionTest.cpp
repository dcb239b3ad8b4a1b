/*
 * Checks how a TemplateManager turns a type name into a type, and how it loads files and templates
 * by name. The resolution tests work on a registry without files: derived types are built from
 * their marks, malformed or oversized names give null, and names are tried under a list of
 * packages. The loading tests write small files into a temporary tree and look at the return
 * value, the reported errors and the registry together. They also cover the cases where these seem
 * to disagree, such as a file that fails and yet leaves a type behind.
 */
#include "support/FileTree.h"

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace QuorAssets2009
{
namespace
{

// The list is passed to ResolveLoadedType by address, so the tests keep it in a local variable for
// as long as it is used.
Vector<String> Usings(std::initializer_list<const char*> packages)
{
    Vector<String> list;
    for (const char* package : packages)
        list.Add(String(package));
    return list;
}

// Turns a null type into the text "(null)", because a std::string must not be made from a null
// pointer, and so that refused names can stand in the same table as accepted ones.
std::string FullName(const Type* type)
{
    return type ? type->GetFullName() : "(null)";
}

// Identity is compared by pointer throughout: asking again must give the same object, or two
// members of the same type would seem to differ in type.
TEST(TemplateManagerResolution, DerivedTypesAreBuiltOnceUnderTheirPlainName)
{
    TemplateManager manager;
    Type* array = manager.ResolveLoadedType("INT32[4]");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(manager.ResolveLoadedType("INT32[4]"), array);
    // The dimension is read as a number, so the leading zero neither changes the type nor makes a
    // second one.
    EXPECT_EQ(manager.ResolveLoadedType("INT32[04]"), array);
    auto* arrayType = dynamic_cast<ArrayType*>(array);
    ASSERT_NE(arrayType, nullptr);
    EXPECT_EQ(arrayType->GetDimension(), 4u);
    EXPECT_EQ(arrayType->GetContentType(), manager.ResolveLoadedType("INT32"));

    // The last bracket is the outermost array: INT32[2][3] is an array of 3 whose content is
    // INT32[2]. Building it also registers the inner array under its own name, which GetType then
    // finds.
    auto* matrix = dynamic_cast<ArrayType*>(manager.ResolveLoadedType("INT32[2][3]"));
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(matrix->GetDimension(), 3u);
    EXPECT_EQ(FullName(matrix->GetContentType()), "INT32[2]");
    EXPECT_EQ(manager.GetType("INT32[2]"), matrix->GetContentType());

    auto* reference = dynamic_cast<ReferenceType*>(manager.ResolveLoadedType("STRING*"));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetReferencedType(), manager.ResolveLoadedType("STRING"));
    // Asking for the reference type by its target must lead to the object that the name "STRING*"
    // gave, not to a second one.
    EXPECT_EQ(manager.GetRefenceTypeof(manager.ResolveLoadedType("STRING")), reference);

    // Marks apply from left to right, so this is an array of two references and not a reference to
    // an array.
    auto* references = dynamic_cast<ArrayType*>(manager.ResolveLoadedType("INT32*[2]"));
    ASSERT_NE(references, nullptr);
    EXPECT_NE(dynamic_cast<ReferenceType*>(references->GetContentType()), nullptr);
}

TEST(TemplateManagerResolution, ADerivedTypeHasExactlyTheNameAskedFor)
{
    TemplateManager manager;
    struct Case
    {
        const char* mName;
        // The text "(null)" in this column means that the name must give no type.
        const char* mFullName;
    } cases[] = {
        {"INT32**", "INT32**"},
        {"INT32[2]*", "INT32[2]*"},
        {"INT32[x]", "(null)"},
        {"INT32[", "(null)"},
        {"INT32[2]x", "(null)"},
        {"INT32[]", "(null)"},
        {"INT32[-1]", "(null)"},
        {"INT32[+1]", "(null)"},
        {"Nothing[2]", "(null)"},
        {"*", "(null)"},
        {"[2]", "(null)"},
        {"INT32[99999999999999999999]", "(null)"},
        // No value of more than 2^24 elements is ever built, so no such array type is made.
        {"UINT8[16777216]", "UINT8[16777216]"},
        {"UINT8[16777217]", "(null)"},
        {"UINT8[4000000000]", "(null)"},
    };
    // Rows share one manager, so a refused name is also tried after related types, such as
    // INT32[2], have been made.
    for (const Case& c : cases)
        EXPECT_EQ(FullName(manager.ResolveLoadedType(c.mName)), c.mFullName) << c.mName;
    // The name alone does not prove the structure: the last mark decides, so this must be a
    // reference to the array.
    EXPECT_NE(dynamic_cast<ReferenceType*>(manager.ResolveLoadedType("INT32[2]*")), nullptr);
}

TEST(TemplateManagerResolution, AnEndlessChainOfMarksMakesNoType)
{
    TemplateManager manager;
    // Counted beforehand because a new manager already holds the built-in types. An equal count
    // afterwards shows that no partial results such as INT32* and INT32** were left behind on the
    // way to the refusal.
    const std::size_t before = manager.GetTypeCount();
    EXPECT_EQ(manager.ResolveLoadedType(("INT32" + std::string(100000, '*')).c_str()), nullptr);
    EXPECT_EQ(manager.GetTypeCount(), before);
}

TEST(TemplateManagerResolution, NamesAreTriedUnderEachUsingPackage)
{
    TemplateManager manager;
    auto* point = new Template("geo.Point", 1);
    ASSERT_TRUE(manager.AddTemplate(point));
    auto* color = new Template("Light.LightColor", 1);
    ASSERT_TRUE(manager.AddTemplate(color));

    const Vector<String> geo = Usings({"", "geo"});
    // 'Point' is no registered name by itself and is found as geo.Point. The full name is found
    // with the same list, while 'other.Point' exists neither as it stands nor under geo.
    EXPECT_EQ(manager.ResolveLoadedType("Point", &geo), point);
    EXPECT_EQ(manager.ResolveLoadedType("geo.Point", &geo), point);
    EXPECT_EQ(manager.ResolveLoadedType("other.Point", &geo), nullptr);
    // The name begins with the package, yet it is also found under it.
    const Vector<String> light = Usings({"", "Light"});
    EXPECT_EQ(manager.ResolveLoadedType("LightColor", &light), color);

    const Vector<String> none;
    // An empty list and no list are different things: with an empty list there is nothing to try,
    // so even a built-in type is not found, while a null pointer leaves the name to be looked up
    // as it is.
    EXPECT_EQ(manager.ResolveLoadedType("BOOL", &none), nullptr);
    EXPECT_NE(manager.ResolveLoadedType("BOOL", nullptr), nullptr);
}

TEST(TemplateManagerLoading, AMissingFileIsReportedOnlyWhenTheLoadSaidNothing)
{
    Testing::FileTree tree;
    TemplateManager manager;
    EXPECT_FALSE(manager.LoadTemplateFile(tree.Path("none.template").c_str())); // no error manager: dropped

    ErrorManager errors;
    manager.SetErrorManager(&errors);
    const std::string missing = tree.Path("none.template");
    EXPECT_FALSE(manager.LoadTemplateFile(missing.c_str()));
    ASSERT_EQ(errors.GetErrorItemCount(0xFFFF), 1u);
    ErrorItem& item = *errors.GetErrorItemAt(0);
    EXPECT_EQ(item.GetErrorLevel(), 1);
    EXPECT_EQ(item.GetSourceName(), missing);
    // The file was never opened, so there is no line to point to and the item carries -1.
    EXPECT_EQ(item.GetLineNumber(), -1);
    EXPECT_STREQ(item.GetErrorMessage(), "The given file cannot be located");

    manager.AddSearchPath(tree.MakeFolder("lib").c_str(), false);
    // Clearing first makes the count of 1 below belong to this load alone.
    errors.Clear();
    EXPECT_FALSE(manager.LoadTemplate("a.Missing", nullptr));
    ASSERT_EQ(errors.GetErrorItemCount(0xFFFF), 1u);
    // For a load by name the source is the template's name as it was asked for, since no file was
    // found that could be named.
    EXPECT_STREQ(errors.GetErrorItemAt(0)->GetSourceName(), "a.Missing");
    EXPECT_STREQ(errors.GetErrorItemAt(0)->GetErrorMessage(), "The given template cannot be located");

    // A file that is found but faulty reports its own fault, and nothing more.
    errors.Clear();
    const std::string faulty = tree.Write("faulty.template", "no header");
    EXPECT_FALSE(manager.LoadTemplateFile(faulty.c_str()));
    ASSERT_EQ(errors.GetErrorItemCount(0xFFFF), 1u);
    EXPECT_STREQ(errors.GetErrorItemAt(0)->GetErrorMessage(), "Missing XML header element");
}

TEST(TemplateManagerLoading, ANameThatAFaultyFileDefinedIsFoundAfterTheUsingPackagesItems)
{
    // The item file of the plain name is read and fails, yet defines the name; the using package has no
    // such item, and the name is then found among the loaded types.
    Testing::FileTree tree;
    // The unclosed <oops> makes this file fail, but only after the template Point has been read
    // and registered.
    tree.Write("Point.template",
               "<?xml version='1.0'?>\n<templates><template name='Point'/><oops></templates>");
    const std::string file = tree.Write("main.template", "<?xml version='1.0'?>\n<templates package='geo'>"
                                                         "<function name='F'><input type='Point'/></function>"
                                                         "</templates>");
    ErrorManager errors;
    TemplateManager manager;
    manager.SetErrorManager(&errors);
    manager.AddSearchPath(tree.Path().c_str(), false);
    // The failure of Point.template must not spread: the file that merely uses the name still has
    // to load.
    ASSERT_TRUE(manager.LoadTemplateFile(file.c_str()));

    const auto* function = dynamic_cast<const Function*>(manager.GetTemplate("geo.F"));
    ASSERT_NE(function, nullptr);
    ASSERT_NE(manager.GetTemplate("Point"), nullptr);
    EXPECT_EQ(function->GetInputType(), manager.GetTemplate("Point"));
    // Errors from Point.template itself are allowed here; what must not appear is one whose source
    // is the main file, as its input type was resolved.
    for (std::size_t i = 0; i < errors.GetErrorItemCount(0xFFFF); ++i)
        EXPECT_STRNE(errors.GetErrorItemAt(i)->GetSourceName(), file.c_str());
}

TEST(TemplateManagerLoading, AFileCountsAsLoadedOnlyForTheTypesThatTheRegistryHolds)
{
    // Types that name the registry without being held by it: the custom type a load made for a name that
    // nothing defines, and a copy that took a registered template's data. Moving either into another file
    // must not keep that file from being read.
    Testing::FileTree tree;
    const std::string first =
        tree.Write("first.template", "<?xml version='1.0'?>\n<templates package='p'>"
                                     "<template name='A'><attribute name='x' type='Nowhere'/>"
                                     "</template></templates>");
    const std::string second = tree.Write("second.template", "<?xml version='1.0'?>\n<templates package='q'>"
                                                             "<template name='B'/></templates>");
    // Both rounds move an unheld type into the second file before that file has been read. If such
    // a type were taken as proof of loading, the file would be skipped and q.B would be missing.
    for (const bool custom : {true, false})
    {
        SCOPED_TRACE(custom ? "custom type of a load" : "assigned copy");
        ErrorManager errors;
        errors.SetVerbose(false);
        TemplateManager manager;
        manager.SetErrorManager(&errors);
        ASSERT_TRUE(manager.LoadTemplateFile(first.c_str()));
        Template* a = manager.GetTemplate("p.A");
        ASSERT_NE(a, nullptr);
        // Declared outside the branch so that it lives through the load, and after the manager so
        // that it is destroyed first, while the manager it refers to still exists.
        Template copy("Copy", 1);
        Type* unheld = &copy;
        if (custom)
            unheld = static_cast<AttributeProperty*>(a->GetProperty("x", false))->GetType();
        else
            copy = *a;
        ASSERT_NE(unheld, nullptr);
        // Without this the test would prove nothing: the type has to name this manager for a
        // mix-up with its registered types to be possible.
        ASSERT_EQ(unheld->GetTemplateManager(), &manager);
        unheld->SetFileName(second.c_str());
        EXPECT_TRUE(manager.LoadTemplateFile(second.c_str()));
        EXPECT_NE(manager.GetTemplate("q.B"), nullptr) << "the file was taken as loaded and not read";
    }
}

} // namespace
} // namespace QuorAssets2009
