#pragma once

#include <QuorAssets/foundation/PropertyPath.h>

namespace QuorAssets2009
{

/// A value was compared with one of another kind.
class QUOR_ASSETS_API BadTypeException
{
};

/// A not-a-number took part in a comparison.
class QUOR_ASSETS_API BadValueException
{
};

/// A function was given an input or an output that is not of the declared type.
class QUOR_ASSETS_API IncompatibleValueException
{
};

/// An index lies past the end of a fixed array, a package or a file.
class QUOR_ASSETS_API IndexOutOfRangeException
{
};

/// A binary image writer was given a value that it cannot lay out: one that does not fit the layout of
/// its declared type, that leads back to itself through references, or whose offsets or counts need more
/// than 32 bits.
class QUOR_ASSETS_API BinaryWriterException
{
};

/// A path cannot be followed.
class QUOR_ASSETS_API InvalidPathException
{
public:
    explicit InvalidPathException(const PropertyPath& path) : mPath(path) {}

    const PropertyPath& GetPath() const { return mPath; }

private:
    PropertyPath mPath;
};

} // namespace QuorAssets2009
