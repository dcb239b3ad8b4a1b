// An alignment that is no power of two: images pad to multiples of it on positions while code pads on
// addresses, and no compiler declares it. A template file that gives one is refused where it is read;
// a type given one in code is refused by the writer, the reader and the header generators.

#include "support/FileTree.h"

#include <QuorAssets/QuorAssets.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace QuorAssets2009
{
namespace
{

TEST(Alignment, NoPowerOfTwoInATemplateFileIsReportedAndMakesNoAlias)
{
    // Every value here fails the power-of-two rule, though 6, 12 and 24 are even: 12 is 8 + 4, so
    // it has two bits set. A check that only asked for an even number or a multiple of 4 would let
    // some of them through.
    for (const char* align : {"3", "6", "12", "24"})
    {
        Testing::FileTree files;
        const std::string file = files.Write("a/Odd.template", std::string(R"(<?xml version="1.0"?>
<templates package="a">
    <type name="Odd" type="INT8" align=")") + align + R"("/>
    <type name="Even" type="INT8" align="8"/>
</templates>)");
        ErrorManager errors;
        errors.SetVerbose(false);
        // The registry reports through the pointer it is given below, so it is declared after the
        // error manager and is destroyed before it.
        TemplateManager registry;
        registry.SetErrorManager(&errors);
        registry.LoadTemplateFile(file.c_str());
        ASSERT_EQ(errors.GetErrorItemCount(1), 1u) << align;
        EXPECT_EQ(std::string(errors.GetErrorItemAt(0)->GetErrorMessage()),
                  std::string("The alignment '") + align + "' is no power of two");
        EXPECT_EQ(errors.GetErrorItemAt(0)->GetLineNumber(), 3);
        EXPECT_EQ(registry.GetType("a.Odd"), nullptr) << align;
        // A refused type does not take its neighbour with it: Even, declared after Odd in the same
        // file, is still registered with its own alignment.
        ASSERT_NE(registry.GetType("a.Even"), nullptr);
        EXPECT_EQ(registry.GetType("a.Even")->GetAlignment(), 8);
    }
}

TEST(Alignment, NoPowerOfTwoGivenInCodeIsRefusedByWriterReaderAndHeaders)
{
    Testing::FileTree files;
    const std::string file = files.Write("a/Odd.template", R"(<?xml version="1.0"?>
<templates package="a">
    <type name="Odd" type="INT8"/>
    <template name="Holder">
        <attribute name="odd" type="Odd"/>
        <attribute name="after" type="INT32"/>
    </template>
</templates>)");
    ErrorManager errors;
    errors.SetVerbose(false);
    TemplateManager registry;
    registry.SetErrorManager(&errors);
    ASSERT_TRUE(registry.LoadTemplateFile(file.c_str()));
    // The file gives no alignment, so loading succeeds. Setting 3 afterwards gets past the check
    // made while reading the file and leaves the refusal to the consumers below.
    registry.GetType("a.Odd")->SetAlignment(3);

    Template* holder = registry.GetTemplate("a.Holder");
    const std::unique_ptr<IInstance> value(holder->NewValue());
    ValueBinaryWriter writer;
    EXPECT_THROW(writer.Write(value.get(), 0), BinaryWriterException);
    EXPECT_EQ(writer.GetBytesWritten(), 0u);

    alignas(16) const char image[16] = {};
    ValueBinaryReader reader;
    EXPECT_FALSE(reader.Read(value.get(), image, nullptr));

    TypesCPPWriter layout(&registry);
    BasePointerTypesCPPWriter context(&registry);
    IValueTypesCPPWriter wrapper(&registry);
    for (TypesCPPWriter* generator :
         {&layout, static_cast<TypesCPPWriter*>(&context), static_cast<TypesCPPWriter*>(&wrapper)})
    {
        // The three generators share one error manager. Without clearing it, item 0 would still be
        // the message of the generator before.
        errors.Clear();
        std::ostringstream header;
        EXPECT_FALSE(generator->Write(file.c_str(), &header, nullptr));
        ASSERT_GE(errors.GetErrorItemCount(1), 1u);
        const std::string message = errors.GetErrorItemAt(0)->GetErrorMessage();
        EXPECT_EQ(message, "The header cannot declare 'a.Odd': its alignment 3 is no power of two");
        // The message also goes into the output as an #error line, so a build that includes the
        // header in spite of the false result stops with the same text.
        EXPECT_NE(header.str().find("#error \"" + message + "\"\n"), std::string::npos) << header.str();
    }
}

} // namespace
} // namespace QuorAssets2009
