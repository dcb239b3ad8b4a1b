#include "files/TemplateFiles.h"
#include "files/TypeReadersLibrary.h"
#include "support/ProcessorClock.h"

#include <QuorAssets/files/readers/TemplatesXMLContextParser.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/annotations/Group.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace QuorAssets2009
{
namespace
{

using Testing::Strings;
using Testing::TypeReadersLibrary;

/// The tree below `group`, one line per item, indented by depth: "group Name" or "property name",
/// followed by the comment when there is one.
void Describe(const Group& group, const std::string& indent, Strings& lines)
{
    for (std::size_t i = 0; i < group.GetViewItemCount(); ++i)
    {
        const ViewItem* item = group.GetViewItemAt(i);
        const auto* nested = dynamic_cast<const Group*>(item);
        std::string line = indent + (nested ? "group " : "property ") + item->GetName();
        if (const char* comment = item->GetComment(); comment && *comment)
            line += " //" + std::string(comment);
        lines.push_back(line);
        if (nested)
            Describe(*nested, indent + "  ", lines);
    }
}

Strings Describe(const View* view)
{
    Strings lines;
    if (view)
        Describe(*view, "", lines);
    return lines;
}

Template* TemplateNamed(TypeReadersLibrary& library, const char* name)
{
    return library.mManager.GetTemplate(name);
}

TEST(ViewXMLContextParser, GroupsAndPropertiesNestInDocumentOrder)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load("><view name='Main' template='Sub' version='3'>"
                             "<property name='speed'/>"
                             "<group name='Advanced'><property name='mass'/>"
                             "<group name='More'><property name='id'/></group></group>"
                             "<property name='mass'/></view>"));
    Template* sub = TemplateNamed(library, "Sub");
    View* view = library.mManager.GetView(sub, "Main", false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTemplate(), sub);
    EXPECT_EQ(Describe(view), (Strings{"property speed", "group Advanced", "  property mass", "  group More",
                                       "    property id", "property mass"}));
    // An inherited property is shown as the one the parent owns.
    const auto* speed = dynamic_cast<const ViewProperty*>(view->GetViewItemAt(0));
    EXPECT_EQ(speed->GetProperty(), sub->GetProperty("speed", true));
    EXPECT_EQ(library.Messages(), Strings{});
}

TEST(ViewXMLContextParser, CommentsGoToTheItemsTheirReaderHandsOn)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load("><!--main--><view name='Main' template='T'>"
                             "<!--first--><property name='speed'/>"
                             "<!--outer--><group name='G'>"
                             "<!--inner--><group name='H'><property name='speed'/></group>"
                             "<property name='mass'/></group>"
                             "<!--lost--><property name='nope'/><property name='mass'/></view>"));
    View* view = library.mManager.GetView(TemplateNamed(library, "T"), "Main", false);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetComment(), "main");
    // A nested group takes no comment: the one before it goes to the next property of its enclosing group.
    EXPECT_EQ(Describe(view), (Strings{"property speed //first", "group G //outer", "  group H",
                                       "    property speed", "  property mass //inner", "property mass"}));
}

TEST(ViewXMLContextParser, ASecondViewOfTheSameNameIsReadAndDropped)
{
    TypeReadersLibrary library;
    ASSERT_TRUE(library.Load("><view name='Main' template='T'><property name='speed'/></view>"
                             "<view name='Main' template='T'><label>Second</label><property name='mass'/>"
                             "<group name='G'><property name='mass'/></group></view>"
                             "<view name='Other' template='T'><description language='de'>Andere</description>"
                             "</view>"));
    Template* owner = TemplateNamed(library, "T");
    ASSERT_EQ(library.mManager.GetViewCount(owner), 2u);
    View* main = library.mManager.GetView(owner, "Main", false);
    EXPECT_EQ(Describe(main), Strings{"property speed"});
    EXPECT_STREQ(main->GetLabel(""), nullptr);
    EXPECT_STREQ(library.mManager.GetView(owner, "Other", false)->GetDescription("de"), "Andere");
    EXPECT_EQ(library.Messages(), Strings{});
}

TEST(ViewXMLContextParser, ARefusedViewOrGroupAddsNothing)
{
    TypeReadersLibrary library;
    library.Load("><view name='Main' template='Nowhere'><property name='speed'/>"
                 "<group name='G'><property name='speed'/></group></view>"
                 "<view name='Next' template='T'><group><property name='speed'/></group>"
                 "<group name='G'><property name='nope'/><group name='H'><property/></group></group></view>");
    Template* owner = TemplateNamed(library, "T");
    EXPECT_EQ(library.mManager.GetViewCount(owner), 1u);
    EXPECT_EQ(Describe(library.mManager.GetView(owner, "Next", false)), (Strings{"group G", "  group H"}));
}

/// A line of `count` templates, each extending the next, which is named ahead of its definition, and
/// then a view of each, as a saved file has them.
std::string LineOfTemplatesWithViews(int count)
{
    std::string xml = "<templates>";
    for (int i = 0; i < count; ++i)
    {
        const std::string number = std::to_string(i);
        xml.append("<template name='T").append(number).append("'><extends template='T");
        xml.append(std::to_string(i + 1)).append("'/><attribute name='a").append(number);
        xml.append("' type='INT32'/></template>");
    }
    xml.append("<template name='T").append(std::to_string(count)).append("'/>");
    for (int i = 0; i < count; ++i)
    {
        const std::string number = std::to_string(i);
        xml.append("<view name='V' template='T").append(number).append("'><property name='a");
        xml.append(number).append("'/></view>");
    }
    return xml + "</templates>";
}

TEST(ViewXMLContextParser, ARootReaderThatABrokenDocumentLeftInsideANestedGroupMeetsNoGoneReaderInTheNext)
{
    // Broken off at every place from the outer group's begin tag to the view's end, then read whole by
    // the same root reader, which must not reach the nested group's reader of the broken document (the
    // sanitizers judge). What a reader carried over from the broken document may leave the view of the
    // second one incomplete: a root reader reads one document.
    const std::string document =
        "<?xml version='1.0'?><templates><template name='T'>"
        "<attribute name='q' type='INT8'/></template><view name='V' template='T'>"
        "<group name='g'><property name='q'/><group name='h'><property name='q'/></group></group>"
        "</view></templates>";
    for (std::size_t cut = document.find("<group"); cut < document.find("</view>"); ++cut)
    {
        SCOPED_TRACE("broken off after " + std::to_string(cut) + " bytes");
        ErrorManager messages;
        messages.SetVerbose(false);
        TemplateManager manager;
        manager.SetErrorManager(&messages);
        TemplatesXMLContextParser reader(&manager, static_cast<XMLParser*>(nullptr));
        reader.GetParser()->SetErrorListener(&messages);
        reader.Activate();
        EXPECT_FALSE(reader.GetParser()->Parse("t.template", document.substr(0, cut).c_str()));
        reader.Init();
        reader.Activate();
        reader.GetParser()->Parse("t.template", document.c_str());
        EXPECT_NE(manager.GetView(manager.GetTemplate("T"), "V", false), nullptr);
    }
}

TEST(ViewXMLContextParser, ViewsOfALongLineOfTemplatesLoadInProportionalTime)
{
    // Whether a view must wait for its template to be completed was worked out through all of the
    // template's ancestors, view by view: ten times the line took a hundred times as long.
    std::chrono::duration<double> times[2];
    constexpr int kCounts[2] = {1000, 10000};
    for (int run = 0; run < 2; ++run)
    {
        Testing::TemplateFiles files;
        const std::string xml = LineOfTemplatesWithViews(kCounts[run]);
        const auto start = Testing::ProcessorClock::now();
        ASSERT_TRUE(files.Load(xml));
        times[run] = Testing::ProcessorClock::now() - start;
        EXPECT_TRUE(files.Messages().empty());
        for (int i = 0; i < kCounts[run]; i += kCounts[run] / 10)
        {
            const std::string number = std::to_string(i);
            const View* view = files.mManager.GetView(files.GetTemplate(("T" + number).c_str()), "V", false);
            EXPECT_EQ(Describe(view), Strings{"property a" + number}) << number;
        }
    }
    EXPECT_LT(times[1].count(), 30 * std::max(times[0].count(), 0.001))
        << times[0].count() << " s, then " << times[1].count() << " s";
}

} // namespace
} // namespace QuorAssets2009
