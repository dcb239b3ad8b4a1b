/*
 * Pins down the exact text that CPPWriter produces, blanks and line ends included. Most tests hand
 * a lambda to a helper that opens a fresh writer on a string stream, runs the lambda, closes the
 * writer and returns the text, so no state passes from one expectation to the next. The last test
 * drives writers by hand instead, because it is about how open, copy and close treat a stream that
 * the caller owns.
 */
#include <QuorAssets/native/headers/CPPWriter.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace QuorAssets2009
{
namespace
{

const std::string kBanner(79, '/');

Vector<String> Texts(std::initializer_list<const char*> texts)
{
    Vector<String> list;
    for (const char* text : texts)
        list.Add(text);
    return list;
}

/// What `write` writes through a fresh writer.
template <class Write>
std::string Written(Write write)
{
    std::ostringstream out;
    CPPWriter writer;
    writer.Open(&out);
    write(writer);
    writer.Close();
    return out.str();
}

TEST(CPPWriterTest, WritesTheFramePiecesWithTheirBlanks)
{
    // Both strings are filled while the array is initialised, so each writer has finished before
    // the loop compares anything.
    struct Case
    {
        std::string written;
        std::string expected;
    } cases[] = {
        {Written([](CPPWriter& w) { w.WriteInclude("inc\\geo\\Point.h"); }),
         "#include    <inc/geo/Point.h>\n"},
        {Written([](CPPWriter& w) { w.WriteInclude("a/b.h"); }), "#include    <a/b.h>\n"},
        {Written([](CPPWriter& w) { w.WriteInclude(""); }), "#include    <>\n"},
        {Written([](CPPWriter& w) { w.OpenHeaderFile("geo_Point_h"); }),
         "#ifndef    geo_Point_h\n#define    geo_Point_h\n\n"},
        {Written([](CPPWriter& w) { w.CloseHeaderFile("geo_Point_h"); }), "#endif    //    geo_Point_h\n"},
        {Written([](CPPWriter& w) { w.OpenNamespace("geo"); }), "namespace    geo \n{\n"},
        {Written([](CPPWriter& w) { w.CloseNamespace("geo"); }), "}    //    geo\n"},
        {Written([](CPPWriter& w) { w.CloseClass(); }), "\n};\n\n"},
        {Written([](CPPWriter& w) { w.WriteMember("mspeed", "FLOAT"); }), "    FLOAT mspeed;\n"},
        {Written([](CPPWriter& w) { w.WriteComment("anything"); }), ""},
        {Written([](CPPWriter& w) { w.WriteLine("x"), w.NewLine(), w.Write("y"); }), "x\n\ny"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

// The path is a writable array, so a writer that turned backslashes into slashes in place would
// change it and be caught here.
TEST(CPPWriterTest, IncludeLeavesTheCallersPathAlone)
{
    char path[] = "a\\b.h";
    Written([&](CPPWriter& w) { w.WriteInclude(path); });
    EXPECT_STREQ(path, "a\\b.h");
}

TEST(CPPWriterTest, ClassHeadListsItsBasesOnePerLine)
{
    // The shared head stops right after the class name because the continuation differs: a line
    // end and the brace without bases, or a colon and the list with them. A comma follows each
    // base but the last.
    const std::string head = kBanner + "\n/*!    \\brief  A box\n*/\nclass    Box";
    EXPECT_EQ(Written([](CPPWriter& w) { w.OpenClass("Box", "A box", Vector<String>(), "class"); }),
              head + "\n{\npublic:\n\n");
    EXPECT_EQ(Written([](CPPWriter& w) { w.OpenClass("Box", "A box", Texts({"geo::Shape"}), "class"); }),
              head + " :\n    public  geo::Shape\n{\npublic:\n\n");
    EXPECT_EQ(Written([](CPPWriter& w) {
                  w.OpenClass("Box", "A box", Texts({"A", "B", "C"}), "class");
              }),
              head + " :\n    public  A,\n    public  B,\n    public  C\n{\npublic:\n\n");
}

TEST(CPPWriterTest, MethodHeadsFollowReturnTypeParametersInitialiserAndConst)
{
    // The return type and the name are joined by one blank, which is why "& GetSpeed" gives "FLOAT
    // & GetSpeed" and " Set" gives two blanks after void. An empty return type, as for a
    // constructor, leaves no blank behind. Both a null and an empty initialiser write no
    // initialiser line.
    const std::string head = "    " + kBanner + "\n    /*!    \\brief  Speed\n    */\n";
    EXPECT_EQ(Written([](CPPWriter& w) {
                  w.WriteMethod("& GetSpeed", "Speed", "FLOAT", Vector<String>(), Texts({"return mspeed;"}),
                                nullptr, true);
              }),
              head + "    FLOAT & GetSpeed () const \n    {\n        return mspeed;\n    }\n");
    EXPECT_EQ(
        Written([](CPPWriter& w) {
            w.WriteMethod("Box", "Speed", "", Texts({"int a", "int b"}), Vector<String>(), "Base(a)", false);
        }),
        head +
            "    Box (\n                int a,\n                int b\n        )\n        : Base(a)\n    {\n    }\n");
    // WriteMethodBegin leaves the body open, so the expected text has no closing brace. Code lines
    // are indented by eight blanks and keep their own leading tab.
    EXPECT_EQ(Written([](CPPWriter& w) {
                  w.WriteMethodBegin(" Set", "Speed", "void", Texts({"int a"}), "", false);
                  w.WriteMethodCode(Texts({"\tx;"}));
              }),
              head + "    void  Set (\n                int a\n        )\n    {\n        \tx;\n");
}

// The brief is written inside a block comment, where a raw end mark would close it early and turn
// the rest into code. The writer parts the two characters with a blank.
TEST(CPPWriterTest, ACommentEndInABriefStaysInsideTheComment)
{
    const std::string written = Written([](CPPWriter& w) {
        w.OpenClass("Box", "a */ b", Vector<String>(), "class");
        w.WriteMethodBegin("F", "*/", "void", Vector<String>(), nullptr, false);
    });
    EXPECT_NE(written.find("\\brief  a * / b\n"), std::string::npos);
    EXPECT_NE(written.find("\\brief  * /\n"), std::string::npos);
}

TEST(CPPWriterTest, SectionsAreCopiedWholeAndKeepTheirText)
{
    std::stringstream section;
    section << "abc";
    std::stringstream empty;
    // Inserting an empty stream buffer into an ostream sets its failbit, after which later output
    // is dropped. The empty section in the middle checks that the third write still arrives, and
    // the repeated section that each copy starts from the beginning.
    EXPECT_EQ(Written([&](CPPWriter& w) { w.Write(&section), w.Write(&empty), w.Write(&section); }),
              "abcabc");
    EXPECT_EQ(section.str(), "abc");
}

TEST(CPPWriterTest, CopiesWriteToTheSameStreamAndCloseOnlyFlushes)
{
    std::ostringstream out;
    CPPWriter writer;
    // Closing a writer that was never opened must do no harm, and neither must opening it twice on
    // the same stream.
    writer.Close();
    writer.Open(&out);
    writer.Open(&out);
    CPPWriter copy(writer);
    writer.Write("a");
    copy.Write("b");
    copy.Close();
    EXPECT_TRUE(out.good());
    out << "c";
    EXPECT_EQ(out.str(), "abc");
}

} // namespace
} // namespace QuorAssets2009
