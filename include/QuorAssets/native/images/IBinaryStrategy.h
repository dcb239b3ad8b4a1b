#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

/// Where `IValueBinaryWriter` puts its bytes: a store of windows, each reserved at the store's end and
/// filled while it is on top of a stack.
class QUOR_ASSETS_API IBinaryStrategy
{
public:
    IBinaryStrategy() = default;
    IBinaryStrategy(const IBinaryStrategy&) = default;
    IBinaryStrategy& operator=(const IBinaryStrategy&) = default;
    virtual ~IBinaryStrategy();

    /// Reserves a window of `size` bytes at the end of the store and returns where it starts.
    virtual unsigned long long Alloc(unsigned long long size) = 0;
    /// Pads the top window to a multiple of `alignment`, counted from the window's start.
    virtual void Pad(unsigned long long alignment) = 0;
    /// Puts `size` bytes into the top window. Throws `BinaryWriterException` when they do not fit.
    virtual void Write(const void* data, unsigned long long size) = 0;
    /// Where the top window is being filled, from its start.
    virtual unsigned long long GetPos() const = 0;
    /// Puts the window of the last `Alloc` on top of the stack.
    virtual void Push() = 0;
    /// Takes the top window off the stack.
    virtual void Pop() = 0;
};

} // namespace QuorAssets2009
