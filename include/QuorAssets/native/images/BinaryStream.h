#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

/// A window of a buffer: `size` bytes from `offset`, filled from its start. It does not own the buffer,
/// which each operation is given, and writes nothing outside the window.
class QUOR_ASSETS_API BinaryStream
{
public:
    BinaryStream(unsigned long long size, unsigned long long offset);
    BinaryStream(const BinaryStream&) = default;
    BinaryStream& operator=(const BinaryStream&) = default;
    virtual ~BinaryStream();

    /// Where the window is being filled, from its start.
    virtual unsigned long long GetPos() const;
    /// Writes zero bytes up to the next multiple of `alignment` from the window's start; an alignment of 0
    /// asks for none. Padding that does not fit is not written, and the position stays.
    virtual void Pad(char* buffer, unsigned long long alignment);
    /// Copies `size` bytes from `data` into the window; false, and nothing written, when they do not fit.
    virtual bool Write(char* buffer, const void* data, unsigned long long size);

    unsigned long long GetOffset() const { return mOffset; }
    unsigned long long GetSize() const { return mSize; }

protected:
    /// Whether `size` more bytes fit.
    bool HasRoom(unsigned long long size) const { return size <= mSize - mPosition; }

    unsigned long long mOffset;
    unsigned long long mSize;
    unsigned long long mPosition = 0;
};

} // namespace QuorAssets2009
