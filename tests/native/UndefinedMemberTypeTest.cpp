// A member whose type nothing defines holds no value, so an image keeps nothing of it, while a class
// would give it whatever the client declares under that name: the layout styles refuse such a record.
// The wrapper style reaches the member through the value interfaces and writes its class as usual.

#include "support/FileTree.h"

#include <QuorAssets/QuorAssets.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace QuorAssets2009
{
namespace
{

TEST(UndefinedMemberType, LayoutStylesRefuseTheRecordAndTheWrapperStyleWritesIt)
{
    Testing::FileTree files;
    const std::string file = files.Write("a/Holder.template", R"(<?xml version="1.0"?>
<templates package="a">
    <template name="Holder">
        <attribute name="first" type="INT32"/>
        <attribute name="later" type="Missing[2]"/>
        <attribute name="after" type="INT32"/>
    </template>
</templates>)");
    ErrorManager errors;
    errors.SetVerbose(false);
    TemplateManager registry;
    registry.SetErrorManager(&errors);
    ASSERT_TRUE(registry.LoadTemplateFile(file.c_str()));

    TypesCPPWriter layout(&registry);
    BasePointerTypesCPPWriter context(&registry);
    for (TypesCPPWriter* generator : {&layout, static_cast<TypesCPPWriter*>(&context)})
    {
        errors.Clear();
        std::ostringstream header;
        EXPECT_FALSE(generator->Write(file.c_str(), &header, nullptr));
        ASSERT_EQ(errors.GetErrorItemCount(1), 1u);
        const std::string message = errors.GetErrorItemAt(0)->GetErrorMessage();
        EXPECT_EQ(message,
                  "The header cannot declare 'a.Holder': its member 'later' takes no room in the image");
        EXPECT_NE(header.str().find("#error \"" + message + "\"\n"), std::string::npos) << header.str();
    }

    errors.Clear();
    std::ostringstream wrapper;
    EXPECT_TRUE(IValueTypesCPPWriter(&registry).Write(file.c_str(), &wrapper, nullptr));
    EXPECT_EQ(errors.GetErrorItemCount(1), 0u);
}

} // namespace
} // namespace QuorAssets2009
