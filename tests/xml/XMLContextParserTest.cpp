/*
 * Checks how a tree of element readers shares one XML parser by passing the listener role up and
 * down. Each Reader registers its children when it becomes active and removes them when it steps
 * down; the base class uses these entries to pick the reader for a child element. Tree builds a
 * root "r" with a child "c", and both write into one log, so the order of calls between them can
 * be compared. The other tests call the registry and the skipping of unknown elements directly.
 */
#include "xml/Recorders.h"

#include <QuorAssets/xml/XMLContextParser.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Testing::MessageLog;
using Strings = std::vector<std::string>;

/// A reader that follows the contract of the library's readers and logs what it is asked to do.
class Reader : public XMLContextParser
{
public:
    /// A root reader with a parser of its own.
    Reader(const char* element, Strings& log) : XMLContextParser(static_cast<XMLParser*>(nullptr)), mLog(log)
    {
        SetElementName(element);
    }
    Reader(const char* element, Reader* parent, Strings& log) : XMLContextParser(parent), mLog(log)
    {
        // The name must be set before the parent is activated, because the parent registers this
        // reader under it.
        SetElementName(element);
        parent->mChildren.push_back(this);
    }

    void Activate() override
    {
        // The base class goes first, so the log line of a finished activation comes after both the
        // change of listener and the registration.
        XMLContextParser::Activate();
        for (Reader* child : mChildren)
            Register(child->GetElementName(), child);
        Log("activate");
    }
    // Undoes Activate, so that the next activation can register the same names afresh.
    void DeActivate() override
    {
        XMLContextParser::DeActivate();
        for (Reader* child : mChildren)
            UnRegister(child->GetElementName());
        Log("deactivate");
    }
    bool OnBeginElement(const char* name) override
    {
        // While an unknown element is being skipped, everything inside it is accepted without a
        // log entry, even elements with a registered name.
        if (IsUnknownElementRegistered())
            return true;
        Log(std::string("begin ") + name);
        // A reader is also told of the start of its own element. Only other names go to the base
        // class, which looks for a child reader or starts a skip.
        if (GetElementName() == std::string(name))
            return mBeginResult;
        return XMLContextParser::OnBeginElement(name);
    }
    bool OnEndElement(const char* name) override
    {
        // Passing the name also lets the closing tag of the skipped element end the skip, which
        // the call without a name does not do.
        if (IsUnknownElementRegistered(name))
            return true;
        Log(std::string("end ") + name);
        // The child reports its end to its parent, so this name is not the parent's own. The base
        // class would refuse it as a tag that does not match.
        for (Reader* child : mChildren)
            if (child->GetElementName() == std::string(name))
                return true; // Here a reader would take the child's object.
        return XMLContextParser::OnEndElement(name);
    }

    bool mBeginResult = true;

private:
    void Log(const std::string& what) { mLog.push_back(std::string(GetElementName()) + ": " + what); }

    // Shared by all readers of a test and owned by none of them.
    Strings& mLog;
    std::vector<Reader*> mChildren;
};

/// Parses `body` after a header with a root reader "r" that has a child reader "c".
struct Tree
{
    Tree() : mRoot("r", mLog), mChild("c", &mRoot, mLog)
    {
        mRoot.GetParser()->SetErrorListener(&mMessages);
        // Both readers exist by now, so the root can register its child. The log is then cleared
        // to leave only what parsing adds.
        mRoot.Activate();
        mLog.clear();
    }
    bool Parse(const std::string& body)
    {
        return mRoot.GetParser()->Parse("doc", ("<?xml?>" + body).c_str());
    }

    // The order of these members matters: the log must exist before the readers that refer to it,
    // and the root before the child that adds itself to it.
    Strings mLog;
    MessageLog mMessages;
    Reader mRoot;
    Reader mChild;
};

TEST(XMLContextParser, HandsChildElementsToTheirReadersAndBack)
{
    Tree tree;
    EXPECT_TRUE(tree.Parse("<r><c/></r>"));
    // The parent steps down before the child hears of its element. On the way back it is told of
    // the end while the child is still active, and only then do the two change places.
    EXPECT_EQ(tree.mLog, (Strings{"r: begin r", "r: begin c", "r: deactivate", "c: begin c", "c: activate",
                                  "c: end c", "r: end c", "c: deactivate", "r: activate", "r: end r"}));
    EXPECT_TRUE(tree.mRoot.IsActive());
    EXPECT_FALSE(tree.mChild.IsActive());
    EXPECT_EQ(tree.mChild.GetParser(), tree.mRoot.GetParser());
    EXPECT_EQ(tree.mMessages.mMessages, Strings{});
}

TEST(XMLContextParser, SkipsUnregisteredElementsWithAWarning)
{
    Tree tree;
    // Below the root as well as at the root, and nested same-name elements do not end the skip early.
    EXPECT_TRUE(tree.Parse("<r><x><x/><c/></x><c/></r>"));
    EXPECT_EQ(tree.mMessages.mMessages, Strings{"2 1: Unknown XML tag 'x', skipping element."});
    // Of the two c elements only the one after the skipped x reaches the child.
    EXPECT_EQ(std::count(tree.mLog.begin(), tree.mLog.end(), "c: begin c"), 1);

    Tree other;
    EXPECT_TRUE(other.Parse("<q><r/></q>"));
    EXPECT_EQ(other.mMessages.mMessages, Strings{"2 1: Unknown XML tag 'q', skipping element."});
    EXPECT_FALSE(other.mRoot.IsUnknownElementRegistered());

    // A name is the run of name characters at the start of the tag, so it may be empty.
    Tree nameless;
    // Neither the accented letter nor '-' is a name character, so both names are empty. One skip
    // happens in the child and one in the root, and each ends in time for the next element to be
    // read.
    EXPECT_TRUE(nameless.Parse("<r><c><\xC3\xA9/></c><-/><c/></r>"));
    EXPECT_EQ(nameless.mMessages.mMessages, (Strings{"2 1: Unknown XML tag '', skipping element.",
                                                     "2 1: Unknown XML tag '', skipping element."}));
    EXPECT_EQ(std::count(nameless.mLog.begin(), nameless.mLog.end(), "c: begin c"), 2);
    EXPECT_TRUE(nameless.mRoot.IsActive());
}

TEST(XMLContextParser, RootRefusesTheEndOfAnotherElement)
{
    MessageLog messages;
    // The cast picks the constructor that takes a parser; a bare nullptr would fit the one for a
    // parent reader as well.
    XMLContextParser root(static_cast<XMLParser*>(nullptr));
    root.GetParser()->SetErrorListener(&messages);
    root.Activate();
    EXPECT_FALSE(root.OnEndElement("b"));
    // No element name was set, so only the empty name matches.
    EXPECT_TRUE(root.OnEndElement(""));
    EXPECT_EQ(messages.mMessages, Strings{"2 1: Closing tag <b> does not match the opening tag <>"});
}

TEST(XMLContextParser, ChildThatFailsStillBecomesTheListener)
{
    Tree tree;
    tree.mChild.mBeginResult = false;
    EXPECT_FALSE(tree.Parse("<r><c/></r>"));
    EXPECT_TRUE(tree.mChild.IsActive());
    // Activation follows the begin event even when that returns false. Parsing stops there, so
    // nothing hands the role back to the root.
    EXPECT_EQ(tree.mLog.back(), "c: activate");
}

TEST(XMLContextParser, RegistryMapsEachNameToOneReader)
{
    Strings log;
    MessageLog messages;
    Reader root("r", log);
    root.GetParser()->SetErrorListener(&messages);
    {
        Reader first("a", &root, log);
        Reader second("b", &root, log);
        EXPECT_TRUE(root.Register("x", &first));
        EXPECT_TRUE(root.Register("x", &second)); // Replaces, and deletes nothing.
        EXPECT_EQ(root.Select("x"), &second);
        EXPECT_EQ(root.Select("y"), nullptr);

        EXPECT_TRUE(root.UnRegister("x"));
        EXPECT_EQ(root.Select("x"), nullptr);
        // Removing a name that is not registered is reported but still returns true, so callers
        // cannot tell the two cases apart by the result.
        EXPECT_TRUE(root.UnRegister("x"));
        EXPECT_TRUE(root.UnRegister("never"));
    }
    EXPECT_EQ(messages.mMessages, (Strings{"8 1: No XML parser registered for element 'x'",
                                           "8 1: No XML parser registered for element 'never'"}));
}

TEST(XMLContextParser, KeepsTheLastTextAndComment)
{
    Tree tree;
    EXPECT_TRUE(tree.Parse("<r>one<!--first--> <!--second--></r>"));
    // The blank between the comments is a text event of its own and replaces "one".
    EXPECT_STREQ(tree.mRoot.GetText(), " ");
    EXPECT_STREQ(tree.mRoot.GetComment(), "second");
}

TEST(XMLContextParser, SkipEndsOnlyAtTheSkippedElement)
{
    Strings log;
    Reader reader("r", log);
    reader.Activate();
    reader.RegisterUnknownElement("x");
    EXPECT_TRUE(reader.IsUnknownElementRegistered());
    EXPECT_FALSE(reader.UnRegisterUnknownElement("y"));
    // Another element's closing tag gets true because the skip is still on, and leaves it on.
    EXPECT_TRUE(reader.IsUnknownElementRegistered("y"));
    EXPECT_TRUE(reader.IsUnknownElementRegistered());
    EXPECT_TRUE(reader.IsUnknownElementRegistered("x")); // Ends the skip, and is still true.
    EXPECT_FALSE(reader.IsUnknownElementRegistered());
    EXPECT_FALSE(reader.IsUnknownElementRegistered("x"));
}

} // namespace
} // namespace QuorAssets2009
