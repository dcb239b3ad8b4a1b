#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

/// Loads the files of one kind for a `PacMan`, which calls it for each file whose extension it was
/// registered for. The package manager does not own its loaders.
class QUOR_ASSETS_API IFileLoader
{
public:
    virtual ~IFileLoader();

    /// Loads the file named `fileName`; true on success.
    virtual bool LoadFile(const char* fileName) = 0;

protected:
    IFileLoader() = default;
    IFileLoader(const IFileLoader&) = default;
    IFileLoader& operator=(const IFileLoader&) = default;
};

} // namespace QuorAssets2009
