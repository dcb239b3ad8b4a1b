#pragma once

#include <QuorAssets/model/types/ScalarTypes.h>

#include <memory>

namespace QuorAssets2009::Testing
{

/// The built-in types, with the names and alignments that a registry gives them.
struct BuiltInTypes
{
    BoolType mBool{"BOOL", 1};
    NumericType<signed char> mInt8{"INT8", 1};
    NumericType<unsigned char> mUInt8{"UINT8", 1};
    NumericType<short> mInt16{"INT16", 2};
    NumericType<unsigned short> mUInt16{"UINT16", 2};
    NumericType<int> mInt32{"INT32", 4};
    NumericType<unsigned int> mUInt32{"UINT32", 4};
    NumericType<std::int64_t> mInt64{"INT64", 8};
    NumericType<std::uint64_t> mUInt64{"UINT64", 8};
    NumericType<float> mFloat{"FLOAT", 4};
    NumericType<double> mDouble{"DOUBLE", 8};
    StringType mVoid{"VOID", 4};
    StringType mString{"STRING", 4};
};

} // namespace QuorAssets2009::Testing
