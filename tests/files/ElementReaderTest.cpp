/*
 * Runs small XML texts through a chain of test readers and checks what the package and element
 * reader base classes do with names, shared package state, labels, comments and numbers. A box
 * reader owns the flow: its thing reader builds one object per element, and the box takes that
 * object over when the element ends, while a part reader nested in the thing records the state it
 * was handed. Most tests build a `Reading`, which parses once and keeps the messages, the readers
 * and the result for inspection. The last test parses nothing: it drives the registry of child
 * readers with random steps and compares it with a simple table after each one.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "support/Seeds.h"

#include <QuorAssets/foundation/IErrorListener.h>
#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using Strings = std::vector<std::string>;

struct MessageLog : IErrorListener
{
    void OnError(int level, const char*, int line, const char* message) override
    {
        mMessages.push_back(std::to_string(level) + " " + std::to_string(line) + ": " + message);
    }
    Strings mMessages;
};

// A null list gives an empty result, just as an empty list does. Tests that must tell the two
// apart compare the pointer with null instead.
Strings Texts(const Vector<String>* list)
{
    Strings texts;
    if (list)
        for (const String& text : *list)
            texts.emplace_back(text.View());
    return texts;
}

/// Reads <part/> inside a thing, and notes the state it has been handed.
class PartReader : public PackageXMLContextParser
{
public:
    PartReader(TemplateManager* manager, XMLContextParser* parent)
        : PackageXMLContextParser(new Impl(manager), "part", parent)
    {
    }

    bool OnBeginElement(const char* tag) override
    {
        // While an unknown element is being skipped, the tags inside it are accepted unread. This
        // check has to come first, or a known name inside a skipped element would be handled as
        // content.
        if (IsUnknownElementRegistered())
            return true;
        if (!IsTag(tag, GetElementName()))
            return XMLContextParser::OnBeginElement(tag);
        // The two lists are noted by address and not copied, so a test can tell a shared list from
        // an equal one. The package name is copied as text.
        mSeenUsings = GetUsingPackages();
        mSeenPlaceholders = GetUnknownTypes();
        mSeenPackage = GetPackage().View();
        // Asks for a placeholder on each part, even when the type name was seen before; the
        // sharing test counts on two parts giving two entries.
        AddUnknownType(GetParser()->FindAttribute("type"));
        return true;
    }

    /// The reader stands for elements of another name from the next document on.
    void Rename(const char* name) { SetElementName(name); }

    Vector<String>* mSeenUsings = nullptr;
    Vector<UnknownType*>* mSeenPlaceholders = nullptr;
    std::string mSeenPackage;
};

/// Reads <thing name='...'> into a named object, with labels, descriptions and parts.
class ThingReader : public PackageXMLContextParser
{
public:
    ThingReader(TemplateManager* manager, XMLContextParser* parent)
        : PackageXMLContextParser(new Impl(manager), "thing", parent)
    {
        AddLabelReaders();
        // The pointer is kept so that `OnEndElement` can ask for the part reader's current name
        // and the tests can reach the state it noted.
        mParts = AddChildReader<PartReader>();
    }

    bool OnBeginElement(const char* tag) override
    {
        if (IsUnknownElementRegistered())
            return true;
        if (!IsTag(tag, "thing"))
            return XMLContextParser::OnBeginElement(tag);
        const char* name = GetParser()->FindAttribute("name");
        // Set again for each element, so that a size read for one thing does not carry over to the
        // next one that has no "size" attribute.
        mSize = 1;
        // The name is checked first, and a bad one stops the condition there, so the size is not
        // read and only the name is reported. If either check fails, no object is made and
        // `mThing` stays null, since the box moved out the previous one.
        if (CheckName(name, Messages::kInvalidTypeName) && ReadWholeNumber("size", mSize))
            mThing = std::make_unique<NamedObject>(name);
        // True also for a refused thing: the parse goes on into its children, where the missing
        // object decides how labels are treated.
        return true;
    }

    bool OnEndElement(const char* tag) override
    {
        if (IsUnknownElementRegistered(tag))
            return true;
        // For a refused thing the object passed here is null. `mRefusal` then settles which
        // message is given and whether the parse continues.
        if (IsLabelOrDescription(tag))
            return EndLabelOrDescription(tag, mThing.get(), mRefusal);
        // Compares with the name the part reader has now and not with a fixed "part", because a
        // test renames that reader between documents.
        if (IsTag(tag, mParts->GetElementName()))
            return true;
        return XMLContextParser::OnEndElement(tag);
    }

    std::unique_ptr<NamedObject> mThing;
    int mSize = 1;
    PartReader* mParts;
    // Public so that a test can choose the wording and the outcome for labels without an object;
    // `Reading` sets it before it parses.
    LabelRefusal mRefusal = LabelRefusals::kType;
};

/// The root: <box package='...'>, <using package='...'/> and things, which it collects.
class BoxReader : public PackageXMLContextParser
{
public:
    explicit BoxReader(XMLParser* parser) : PackageXMLContextParser(new Impl(nullptr), "box", parser)
    {
        mThings = AddChildReader<ThingReader>();
    }

    bool OnBeginElement(const char* tag) override
    {
        if (IsUnknownElementRegistered())
            return true;
        if (IsTag(tag, "box") || IsTag(tag, "using"))
        {
            // Both elements carry the same attribute, and the tag decides whether it sets the
            // box's own package or adds to the using list. Without the attribute neither is
            // touched.
            if (const char* package = GetParser()->FindAttribute("package"))
                IsTag(tag, "box") ? SetPackage(package) : AddUsingPackage(package);
            return true;
        }
        return XMLContextParser::OnBeginElement(tag);
    }

    bool OnEndElement(const char* tag) override
    {
        if (IsUnknownElementRegistered(tag))
            return true;
        if (IsTag(tag, "thing"))
        {
            // Must come before the move below, which leaves `mThing` null. It is called for a
            // refused thing too, with null, so that the waiting comment is used up and does not
            // reach the next thing.
            PassCommentTo(mThings->mThing.get());
            // Moving the object out also resets the thing reader: a refused thing that follows
            // finds null here and adds nothing to the list.
            if (mThings->mThing)
                mCollected.push_back(std::move(mThings->mThing));
            return true;
        }
        if (IsTag(tag, "using"))
            return true;
        return XMLContextParser::OnEndElement(tag);
    }

    ThingReader* mThings;
    std::vector<std::unique_ptr<NamedObject>> mCollected;
};

/// A box read from `body`, with the messages it gave.
struct Reading
{
    explicit Reading(const std::string& body, const LabelRefusal& refusal = LabelRefusals::kType)
        : mParser(&mLog), mBox(&mParser)
    {
        mBox.mThings->mRefusal = refusal;
        // The root reader has to be active before the parse starts, since activation is what
        // registers its child readers by name.
        mBox.Activate();
        mResult = mParser.Parse("box.xml", ("<?xml version='1.0'?>\n" + body).c_str());
    }

    // Uses `at`, so asking for a thing that was not collected throws instead of reading past the
    // end.
    const NamedObject& Thing(std::size_t index) const { return *mBox.mCollected.at(index); }

    // The order of these members matters: the parser is built with the address of the log and the
    // box with the address of the parser, and members are constructed in the order of declaration.
    MessageLog mLog;
    XMLParser mParser;
    BoxReader mBox;
    bool mResult = false;
};

TEST(PackageXMLContextParser, UsingListStartsEmptyNamedAndHoldsEachPackageOnce)
{
    const Reading plain("<box><thing name='a'/></box>");
    EXPECT_EQ(plain.mBox.GetUsingPackages(), nullptr);
    EXPECT_EQ(plain.mBox.GetPackage().View(), "");

    const Reading packaged(
        "<box package='a.b'><using package='c'/><using package='c'/><using package='A.b'/></box>");
    EXPECT_EQ(packaged.mBox.GetPackage().View(), "a.b");
    // The list opens with the empty package name, then the box's own package, then the usings in
    // document order. The second "c" is dropped, while "A.b" stays next to "a.b" because the
    // comparison is case-sensitive.
    EXPECT_EQ(Texts(packaged.mBox.GetUsingPackages()), (Strings{"", "a.b", "c", "A.b"}));

    const Reading usingOnly("<box><using package='c'/></box>");
    EXPECT_EQ(usingOnly.mBox.GetPackage().View(), "");
    EXPECT_EQ(Texts(usingOnly.mBox.GetUsingPackages()), (Strings{"", "c"}));
}

TEST(PackageXMLContextParser, NullPackageDiscardsTheUsingListAndANewOneStartsAfresh)
{
    // The cast selects the constructor that takes a parser; a bare null would not say whether a
    // parser or a parent reader is meant.
    PackageXMLContextParser reader(static_cast<XMLParser*>(nullptr));
    reader.SetPackage("p");
    reader.AddUsingPackage("q");
    reader.SetPackage(nullptr);
    EXPECT_EQ(reader.GetUsingPackages(), nullptr);
    EXPECT_EQ(reader.GetPackage().View(), "");
    reader.AddUsingPackage("r");
    // Neither "p" nor "q" comes back: the new list holds only the empty name and what was added
    // after the reset.
    EXPECT_EQ(Texts(reader.GetUsingPackages()), (Strings{"", "r"}));
}

TEST(PackageXMLContextParser, EveryReaderBelowTheRootSharesItsState)
{
    const Reading reading("<box package='p'><using package='u'/>"
                          "<thing name='t'><part type='Foo'/><part type='Foo'/></thing></box>");
    ASSERT_TRUE(reading.mResult) << testing::PrintToString(reading.mLog.mMessages);
    const PartReader& parts = *reading.mBox.mThings->mParts;
    // Compares addresses: the part reader, two levels below the root, must hold the root's own
    // list and not a copy with the same content.
    EXPECT_EQ(parts.mSeenUsings, reading.mBox.GetUsingPackages());
    EXPECT_EQ(parts.mSeenPlaceholders, reading.mBox.GetUnknownTypes());
    EXPECT_EQ(parts.mSeenPackage, "p");

    // Each request makes a placeholder of its own, also for a name already there.
    const Vector<UnknownType*>& placeholders = *reading.mBox.GetUnknownTypes();
    ASSERT_EQ(placeholders.GetCount(), 2u);
    EXPECT_NE(placeholders[0], placeholders[1]);
    EXPECT_STREQ(placeholders[1]->GetName(), "Foo");
}

TEST(ElementXMLContextParser, AChildReaderRenamedAfterADocumentReadsTheElementsOfItsNewName)
{
    MessageLog log;
    XMLParser parser(&log);
    BoxReader box(&parser);
    PartReader& parts = *box.mThings->mParts;
    const auto read = [&](const char* part) {
        // A marker that no document contains. It still reads "none" afterwards if the part reader
        // was not given an element, and "p" if it was.
        parts.mSeenPackage = "none";
        // Each document needs its own activation; the readers are entered in the registry under
        // the names they have at that time, which is how a rename takes effect.
        box.Activate();
        const std::string body =
            std::string("<box package='p'><thing name='t'><") + part + "/></thing></box>";
        return parser.Parse("box.xml", ("<?xml version='1.0'?>\n" + body).c_str());
    };
    ASSERT_TRUE(read("part"));
    EXPECT_EQ(parts.mSeenPackage, "p");
    parts.Rename("piece");
    ASSERT_TRUE(read("piece"));
    EXPECT_EQ(parts.mSeenPackage, "p") << "the renamed reader was not given its element";
    // Drops what the first two documents may have reported, so that the count below belongs to the
    // third one alone.
    log.mMessages.clear();
    ASSERT_TRUE(read("part"));
    EXPECT_EQ(parts.mSeenPackage, "none");
    EXPECT_EQ(log.mMessages.size(), 1u) << "the old name is an unknown element now";
}

TEST(PackageXMLContextParser, AChildReaderWithoutParentStateMakesItsOwn)
{
    PackageXMLContextParser parent(static_cast<XMLParser*>(nullptr));
    PackageXMLContextParser child(&parent);
    // The parent has no state to share, so the child starts with no list at all and creates one on
    // the first request.
    EXPECT_EQ(child.GetUnknownTypes(), nullptr);
    child.AddUnknownType("Foo");
    child.AddUsingPackage("x");
    EXPECT_EQ(child.GetUnknownTypes()->GetCount(), 1u);
    EXPECT_EQ(Texts(child.GetUsingPackages()), (Strings{"", "x"}));
}

TEST(LabelXMLContextParser, TextAndLanguageReachTheObject)
{
    const Reading reading("<box><thing name='t'>"
                          "<label language='de'>Hallo</label>"
                          "<label>plain</label>"
                          "<label language='-'>dash</label>"
                          "<description language='fr'>\n    indented &amp; kept\n</description>"
                          "<label language='en'/>"
                          "</thing></box>");
    ASSERT_TRUE(reading.mResult) << testing::PrintToString(reading.mLog.mMessages);
    const NamedObject& thing = reading.Thing(0);
    EXPECT_STREQ(thing.GetLabel("de"), "Hallo");
    // A label without a language and one with "-" both go under the empty language. "dash" comes
    // later in the document and therefore replaces "plain".
    EXPECT_STREQ(thing.GetLabel(""), "dash");
    // The entity is decoded, but line breaks and indentation stay exactly as written.
    EXPECT_STREQ(thing.GetDescription("fr"), "\n    indented & kept\n");
    // A label without text does not take the text of the label before it.
    EXPECT_STREQ(thing.GetLabel("en"), "");
}

TEST(LabelXMLContextParser, AnElementInsideALabelIsSkippedWithAWarning)
{
    const Reading reading("<box><thing name='t'>\n<label>a<b>inner</b></label></thing></box>");
    EXPECT_TRUE(reading.mResult);
    EXPECT_EQ(reading.mLog.mMessages, (Strings{"2 3: Unknown XML tag 'b', skipping element."}));
    // The label ends up with the text read last: "inner" from the skipped element takes the place
    // of the "a" before it.
    EXPECT_STREQ(reading.Thing(0).GetLabel(""), "inner");
}

TEST(ElementXMLContextParser, LabelsOfAReaderWithoutObjectAreRefusedAsItsKindSays)
{
    struct Case
    {
        // Put into the document twice in a row, so the number of refusal messages shows whether
        // the second one was still read.
        const char* mChild;
        LabelRefusal mRefusal;
        bool mResult;
        Strings mMessages;
    } cases[] = {
        {"<label>x</label>",
         LabelRefusals::kTemplate,
         false,
         {"1 2: Invalid type name: 'a-b'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring type.",
          "1 3: Ignoring </label> element inside invalid <template> element"}},
        {"<description>x</description>",
         LabelRefusals::kView,
         true,
         {"1 2: Invalid type name: 'a-b'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring type.",
          "1 3: Ignoring </description> element inside invalid <view> element",
          "1 3: Ignoring </description> element inside invalid <view> element"}},
        {"<label>x</label>",
         LabelRefusals::kProperty,
         true,
         {"1 2: Invalid type name: 'a-b'. Valid characters must be in the range [A-Z][a-z][0-9][_]. Ignoring type."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mChild);
        // The second child shows whether the parse went on.
        const Reading reading(
            std::string("<box><thing name='a-b'>\n") + c.mChild + c.mChild + "</thing></box>", c.mRefusal);
        EXPECT_EQ(reading.mResult, c.mResult);
        EXPECT_EQ(reading.mLog.mMessages, c.mMessages);
        EXPECT_TRUE(reading.mBox.mCollected.empty());
    }
}

TEST(ElementXMLContextParser, AWholeNumberAttributeIsNeverNegative)
{
    struct Case
    {
        const char* mAttribute;
        // A value of -1 marks a size that must be refused; otherwise this is the number expected
        // in the reader.
        int mSize;
        const char* mMessage;
    } cases[] = {
        {"", 1, nullptr},
        {"size='0'", 0, nullptr},
        {"size='2147483647'", 2147483647, nullptr},
        {"size='-1'", -1, "1 2: Cannot convert '-1' to type 'unsigned int'"},
        {"size='two'", -1, "1 2: Cannot convert 'two' to type 'int'"},
        {"size='99999999999'", -1, "1 2: Cannot convert '99999999999' to type 'int'"},
    };
    // The failures differ in the type they name: "-1" is a valid int but not an unsigned one,
    // while "two" and 99999999999 do not convert to int at all. 2147483647 is the largest value of
    // a 32-bit int and still passes.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttribute);
        const Reading reading(std::string("<box><thing name='t' ") + c.mAttribute + "/></box>");
        EXPECT_TRUE(reading.mResult);
        EXPECT_EQ(reading.mLog.mMessages, c.mMessage ? Strings{c.mMessage} : Strings{});
        ASSERT_EQ(reading.mBox.mCollected.size(), c.mSize < 0 ? 0u : 1u);
        // A refused size leaves the variable as it was, here at the 1 set when the element began.
        EXPECT_EQ(reading.mBox.mThings->mSize, c.mSize < 0 ? 1 : c.mSize);
    }
}

TEST(ElementXMLContextParser, APendingCommentGoesToTheNextObjectItsReaderTakes)
{
    const Reading reading("<!--first--><box><thing name='a'/><thing name='b'><!--inside--></thing>"
                          "<!--third--><thing name='c-d'/><thing name='e'/></box>");
    // Three of the four things are collected, as "c-d" is no valid name; index 2 is therefore "e".
    ASSERT_EQ(reading.mBox.mCollected.size(), 3u);
    EXPECT_STREQ(reading.Thing(0).GetComment(), "first");
    // A comment read while the thing's reader listens reaches no object.
    EXPECT_STREQ(reading.Thing(1).GetComment(), "");
    // A refused thing still clears the comment before it.
    EXPECT_STREQ(reading.Thing(2).GetComment(), "");

    // Without a reader there is no comment to give.
    NamedObject object("o");
    ElementXMLContextParser::SetComment(&object, nullptr);
    EXPECT_STREQ(object.GetComment(), "");
}

/// A child reader that is no package reader.
class PlainReader : public ElementXMLContextParser
{
public:
    PlainReader(TemplateManager* manager, XMLContextParser* parent)
        : ElementXMLContextParser(new Impl(manager), "plain", parent)
    {
    }
    void Rename(const char* name) { SetElementName(name); }
};

/// A root reader whose child readers the test adds, and which shows what is registered in it.
class HostReader : public PackageXMLContextParser
{
public:
    explicit HostReader(XMLParser* parser) : PackageXMLContextParser(new Impl(nullptr), "host", parser) {}
    template <class Reader>
    Reader* Add()
    {
        return AddChildReader<Reader>();
    }
    // Lists a reader once for each name it is registered under, sorted by address, so the result
    // can be compared with the table whatever order the registry visits them in.
    std::vector<XMLContextParser*> Registered() const
    {
        std::vector<XMLContextParser*> readers;
        ForEachRegistered([&](XMLContextParser& reader) { readers.push_back(&reader); });
        std::sort(readers.begin(), readers.end());
        return readers;
    }
};

// Leaves out level and line, because the registry test calls the reader directly and has no
// document position to compare.
struct TextLog : IErrorListener
{
    void OnError(int, const char*, int, const char* message) override { mMessages.emplace_back(message); }
    Strings mMessages;
};

/// What a package reader was last handed.
struct HandedState
{
    std::string mPackage;
    // Lists are compared by address. The test's lists are all empty, so comparing contents could
    // not show which one was handed down.
    const Vector<String>* mUsings = nullptr;
    const Vector<UnknownType*>* mPlaceholders = nullptr;
    bool operator==(const HandedState&) const = default;
};

HandedState StateOf(const PackageXMLContextParser& reader)
{
    return {std::string(reader.GetPackage().View()), reader.GetUsingPackages(), reader.GetUnknownTypes()};
}

// An element reader registers its child readers when it becomes active and unregisters them, after
// handing its package state down to the package readers registered, at every child element; calls of
// `Register` and `UnRegister` come in between, children are renamed and added. Whatever the sequence,
// the registry answers as a plain table written by each of these steps in turn would: the same reader
// for each name, the same readers registered, the same messages, the same state handed down.
TEST(ElementXMLContextParser, TheRegistryAnswersAsIfEachChildReaderWereRegisteredInTurn)
{
    // Children are only ever named "a" to "d"; "x" is reached only by direct calls to `Register`
    // and `UnRegister`.
    const char* const names[] = {"a", "b", "c", "d", "x"};
    for (const std::uint32_t seed : Testing::SeedsToRun(200))
    {
        std::mt19937 random(seed);
        // Gives a number from 0 to `count` - 1. `count` must not be 0, as the subtraction would
        // wrap around; the list of children is never empty, so its size can be passed.
        const auto pick = [&](std::size_t count) {
            return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
        };
        TextLog log;
        XMLParser parser(&log);
        HostReader host(&parser);
        PartReader outsider(nullptr, &host); // registered by name only, never a child
        String packages[] = {String("p0"), String("p1")};
        Vector<String> usings[2];
        Vector<UnknownType*> placeholders[2];

        struct Child
        {
            XMLContextParser* mReader;
            PackageXMLContextParser* mPackage; // null for a plain reader
            void Rename(const char* name) const
            {
                // Every package reader among the children is a `PartReader` and every other child
                // a `PlainReader`, which is what makes these static casts valid. A new kind of
                // child needs its own branch.
                if (mPackage)
                    static_cast<PartReader*>(mPackage)->Rename(name);
                else
                    static_cast<PlainReader*>(mReader)->Rename(name);
            }
        };
        std::vector<Child> children;
        const auto addChild = [&]() {
            if (pick(3) == 0)
            {
                PlainReader* reader = host.Add<PlainReader>();
                children.push_back({reader, nullptr});
            }
            else
            {
                PartReader* reader = host.Add<PartReader>();
                children.push_back({reader, reader});
            }
            // Names are drawn freely, so two children may share one. This is wanted: the later
            // child then has to win the registration.
            children.back().Rename(names[pick(4)]);
        };
        for (std::size_t count = 1 + pick(3); count > 0; --count)
            addChild();

        // The plain table, and what each package reader should hold.
        std::map<std::string, XMLContextParser*> table;
        // Starts with the state each reader has when it is created and changes only when the steps
        // below say that something was handed over.
        std::map<const PackageXMLContextParser*, HandedState> handed;
        for (const Child& child : children)
            if (child.mPackage)
                handed[child.mPackage] = StateOf(*child.mPackage);
        handed[&outsider] = StateOf(outsider);
        Strings messages;
        std::string steps;

        for (int step = 0; step < 300; ++step)
        {
            switch (pick(9))
            {
            case 0:
            case 1:
                steps += " activate";
                host.Activate();
                // Entries are written in the order the children were added, under their current
                // names. With two children named "a", the second overwrites the first.
                for (const Child& child : children)
                    table[child.mReader->GetElementName()] = child.mReader;
                break;
            case 2:
            case 3:
                steps += " deactivate";
                host.DeActivate();
                // The state goes to the package readers registered at this time, before any is
                // removed. That includes the outsider if it was registered, and leaves out a child
                // whose entry was overwritten.
                for (const auto& [name, reader] : table)
                    if (auto* taker = dynamic_cast<PackageXMLContextParser*>(reader))
                        handed[taker] = StateOf(host);
                for (const Child& child : children)
                {
                    // A missing name becomes a null entry, which counts as not registered. With
                    // two children named "a", the first one clears the entry and the second one
                    // finds it empty and yields the message. A child renamed since activation is
                    // looked up under its new name, so the entry under the old name stays.
                    XMLContextParser*& reader = table[child.mReader->GetElementName()];
                    if (reader)
                        reader = nullptr;
                    else
                        messages.push_back(std::string("No XML parser registered for element '") +
                                           child.mReader->GetElementName() + "'");
                }
                break;
            case 4: {
                const char* name = names[pick(5)];
                // The two numbers past the children stand for the outsider and for null. With 3
                // children, 0 to 2 pick a child, 3 the outsider and 4 null.
                const std::size_t which = pick(children.size() + 2);
                XMLContextParser* reader = which < children.size()    ? children[which].mReader
                                           : which == children.size() ? &outsider
                                                                      : nullptr;
                steps += std::string(" register ") + name;
                host.Register(name, reader);
                // Registering null empties the entry without a message; a later unregister of that
                // name is what reports it.
                table[name] = reader;
                break;
            }
            case 5: {
                const char* name = names[pick(5)];
                steps += std::string(" unregister ") + name;
                host.UnRegister(name);
                if (XMLContextParser*& reader = table[name])
                    reader = nullptr;
                else
                    messages.push_back(std::string("No XML parser registered for element '") + name + "'");
                break;
            }
            case 6: {
                const char* name = names[pick(4)];
                steps += std::string(" rename to ") + name;
                // The table stays as it is: a rename alone does not move an entry, it only changes
                // the name used by the next activation or deactivation.
                children[pick(children.size())].Rename(name);
                break;
            }
            case 7:
                if (children.size() < 6)
                {
                    steps += " add";
                    // The new child is not entered in the table, since it is registered only by a
                    // later activation or a direct call.
                    addChild();
                    if (children.back().mPackage)
                        handed[children.back().mPackage] = StateOf(*children.back().mPackage);
                }
                break;
            default:
                steps += " new state";
                // Changes only the host. `handed` stays untouched, because the readers below learn
                // of the new state at the next deactivation.
                host.SetCurrentPackage(&packages[pick(2)]);
                host.SetUsingPackages(pick(3) == 0 ? nullptr : &usings[pick(2)]);
                host.SetUnknownTypes(pick(3) == 0 ? nullptr : &placeholders[pick(2)]);
                if (children[0].mPackage && pick(2) == 0)
                {
                    children[0].mPackage->SetUsingPackages(nullptr); // the child's own change
                    handed[children[0].mPackage].mUsings = nullptr;
                }
                break;
            }

            std::vector<XMLContextParser*> registered;
            // Compares the whole log after every step, so an extra, missing or misplaced message
            // shows at the step that caused it.
            bool same = log.mMessages == messages;
            for (const char* name : names)
            {
                const auto entry = table.find(name);
                same = same && host.Select(name) == (entry == table.end() ? nullptr : entry->second);
            }
            for (const auto& [name, reader] : table)
                if (reader)
                    registered.push_back(reader);
            std::sort(registered.begin(), registered.end());
            same = same && host.Registered() == registered;
            for (const auto& [reader, state] : handed)
                same = same && StateOf(*reader) == state;
            if (!same)
            {
                // Stops this seed at the first difference, as later steps would only repeat it;
                // the remaining seeds still run. The seed and the list of steps allow the sequence
                // to be replayed.
                ADD_FAILURE() << "QUOR_ASSETS_SEED=" << seed << ", after:" << steps;
                break;
            }
        }
    }
}

} // namespace
} // namespace QuorAssets2009
