#pragma once

#include <QuorAssets/foundation/ErrorItem.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace QuorAssets2009::Testing
{

/// Writes the header of `file` with `generator`. Where `expected` is empty, the header is written without
/// an error; otherwise the generator refuses with that one message, which also stands in the header as an
/// `#error`, and returns false.
inline void ExpectHeaderOutcome(TypesCPPWriter& generator, ErrorManager& errors, const std::string& file,
                                const std::string& expected)
{
    errors.Clear();
    std::ostringstream header;
    const bool written = generator.Write(file.c_str(), &header, nullptr);
    if (expected.empty())
    {
        EXPECT_TRUE(written) << header.str();
        EXPECT_EQ(errors.GetErrorItemCount(1), 0u);
        return;
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(errors.GetErrorItemCount(1), 1u);
    EXPECT_EQ(errors.GetErrorItemAt(0)->GetErrorMessage(), expected);
    EXPECT_NE(header.str().find("#error \"" + expected + "\"\n"), std::string::npos) << header.str();
}

} // namespace QuorAssets2009::Testing
