/*
 * Writes into one window of a buffer that the caller passes on each call; the window itself holds
 * just its offset, size and position. The big-endian kind differs in storing the bytes of each
 * item in reverse.
 */
#include "native/images/Layout.h"

#include <QuorAssets/native/images/BigEndianBinaryStream.h>
#include <QuorAssets/native/images/BinaryStream.h>

#include <algorithm>
#include <cstring>

namespace QuorAssets2009
{

BinaryStream::BinaryStream(unsigned long long size, unsigned long long offset) : mOffset(offset), mSize(size)
{
}

BinaryStream::~BinaryStream() = default;

unsigned long long BinaryStream::GetPos() const
{
    return mPosition;
}

// Alignment counts from the window's start, not the buffer's: position 5 padded to 4 gets three
// zeros and ends at 8.
void BinaryStream::Pad(char* buffer, unsigned long long alignment)
{
    const std::size_t padding = PaddingFor(mPosition, static_cast<std::size_t>(alignment));
    if (!HasRoom(padding))
        return;
    std::memset(buffer + mOffset + mPosition, 0, padding);
    mPosition += padding;
}

bool BinaryStream::Write(char* buffer, const void* data, unsigned long long size)
{
    if (!HasRoom(size))
        return false;
    std::memcpy(buffer + mOffset + mPosition, data, size);
    mPosition += size;
    return true;
}

BigEndianBinaryStream::BigEndianBinaryStream(unsigned long long size, unsigned long long offset)
    : BinaryStream(size, offset)
{
}

BigEndianBinaryStream::~BigEndianBinaryStream() = default;

bool BigEndianBinaryStream::Write(char* buffer, const void* data, unsigned long long size)
{
    if (!HasRoom(size))
        return false;
    char* at = buffer + mOffset + mPosition;
    // Reverses the whole item whatever its size: 04 03 02 01 is stored as 01 02 03 04. Two numbers
    // passed in one call would also change places.
    std::reverse_copy(static_cast<const char*>(data), static_cast<const char*>(data) + size, at);
    mPosition += size;
    return true;
}

} // namespace QuorAssets2009
