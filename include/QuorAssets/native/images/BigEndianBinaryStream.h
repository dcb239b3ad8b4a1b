#pragma once

#include <QuorAssets/native/images/BinaryStream.h>

namespace QuorAssets2009
{

/// A window that writes each item with its bytes in reverse order, so that a scalar comes out big-endian
/// on a little-endian host.
class QUOR_ASSETS_API BigEndianBinaryStream : public BinaryStream
{
public:
    BigEndianBinaryStream(unsigned long long size, unsigned long long offset);
    ~BigEndianBinaryStream() override;

    /// Reverses the `size` bytes as one item and writes them.
    bool Write(char* buffer, const void* data, unsigned long long size) override;
};

} // namespace QuorAssets2009
