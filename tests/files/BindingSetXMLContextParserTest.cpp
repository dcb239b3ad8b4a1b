#include "files/TypeReadersLibrary.h"

#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/LOD.h>

namespace QuorAssets2009
{
namespace
{

using Testing::Strings;
using Testing::TypeReadersLibrary;

TEST(BindingSetXMLContextParser, TheTemplateIsSoughtInTheFilesPackageFirst)
{
    struct Case
    {
        bool mPackaged;
        const char* mOwner;
    } cases[] = {{true, "p.Body"}, {false, "Body"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mOwner);
        TypeReadersLibrary library;
        library.mManager.CreateTemplate("Body");
        if (c.mPackaged)
            library.mManager.CreateTemplate("p.Body");
        ASSERT_TRUE(library.Load(" package='p'><bindingset name='Rig' template='Body'/>"));
        Template* owner = library.mManager.GetTemplate(c.mOwner);
        EXPECT_NE(library.mManager.GetBindingSet(owner, "Rig", false), nullptr);
        EXPECT_EQ(library.mManager.GetBindingSetCount(
                      library.mManager.GetTemplate(c.mPackaged ? "Body" : "p.Body")),
                  0u);
    }
}

TEST(BindingSetXMLContextParser, BindingsKeepTheirOrderAndOnlyValidConditions)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load("><!--rig--><bindingset name='Rig' template='Sub'>"
                             "<description language='en'>Arms</description>"
                             "<binding property='mass' condition='^arm.*'/>"
                             "<binding property='id'/>"
                             "<binding property='speed' condition='(arm'/>"
                             "<binding property='nope' condition='.*'/></bindingset>"));
    Template* sub = library.mManager.GetTemplate("Sub");
    BindingSet* set = library.mManager.GetBindingSet(sub, "Rig", false);
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->GetComment(), "rig");
    EXPECT_STREQ(set->GetDescription("en"), "Arms");
    ASSERT_EQ(set->GetBindingCount(), 3u);
    EXPECT_EQ(set->GetBindingAt(0)->GetProperty(), sub->GetProperty("mass", true));
    EXPECT_EQ(set->GetBindingAt(1)->GetCondition(), nullptr);
    EXPECT_EQ(set->GetBindingAt(2)->GetCondition(), nullptr);
    Vector<Property*> found;
    EXPECT_TRUE(set->FindProperties("armLeft", found));
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found[0], sub->GetProperty("mass", true));
}

TEST(BindingSetXMLContextParser, ASecondSetOfTheSameNameIsReadAndDropped)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load("><bindingset name='Rig' template='T'><binding property='mass' condition='a'/>"
                             "</bindingset><bindingset name='Rig' template='T'><label>Second</label>"
                             "<binding property='speed' condition='b'/></bindingset>"));
    Template* owner = library.mManager.GetTemplate("T");
    ASSERT_EQ(library.mManager.GetBindingSetCount(owner), 1u);
    BindingSet* set = library.mManager.GetBindingSet(owner, "Rig", false);
    ASSERT_EQ(set->GetBindingCount(), 1u);
    EXPECT_STREQ(set->GetBindingAt(0)->GetCondition(), "a");
    EXPECT_EQ(set->GetLabel(""), nullptr);
}

TEST(LODXMLContextParser, AThresholdIsTakenOnlyWhileTheLevelHasNone)
{
    TypeReadersLibrary library;
    // As an attribute that names a level of detail leaves it.
    auto* named = new LOD("high");
    ASSERT_TRUE(library.mManager.AddLOD(named));
    library.Load(
        "><lod name='high' threshold='5'/><lod name='high' threshold='7'><label>Hoch</label></lod>"
        "<lod name='low'/><lod name='low' threshold='2'/><!--mid--><lod name='mid' threshold='-3'/>");
    EXPECT_EQ(library.mManager.GetLOD("high"), named);
    EXPECT_EQ(named->GetThreshold(), 5);
    // The labels of a redefinition still apply.
    EXPECT_STREQ(named->GetLabel(""), "Hoch");
    EXPECT_EQ(library.mManager.GetLOD("low")->GetThreshold(), 2);
    LOD* mid = library.mManager.GetLOD("mid");
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->GetThreshold(), -3);
    EXPECT_STREQ(mid->GetComment(), "mid");
    EXPECT_EQ(library.Messages(),
              Strings{"2 2: <lod> named 'high' is already defined. Skipping redefinition"});
}

} // namespace
} // namespace QuorAssets2009
