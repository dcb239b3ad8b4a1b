#pragma once

#include "foundation/Containers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuorAssets2009
{

class FileIndex;
class Template;

/// Which template files lead into one another through the parents of their templates. A file leads to
/// the file of each parent of its templates, and files that hold templates of one full name lead to each
/// other. Files that lead, directly or through others, to each other make a ring.
///
/// A walk up the parents from a template outside a file can reach a template of that file, or one named
/// as one of its templates, only through templates of the file's ring: every file along such a walk is
/// led to from the file and leads back to it. So a walk that looks for such templates leaves out the
/// parents of other files, and in the common case, where no file leads back to itself, has nothing to
/// walk at all.
class FileRings
{
public:
    /// Works the rings out again when the model or the filing of its types has changed since they were
    /// last worked out: `change` counts the first (parents and names), `filing` the second.
    void Update(const FileIndex& files, std::uint64_t change, std::uint64_t filing);

    /// Whether every parent of a filed template is filed too. Where one is not, a walk through it may
    /// lead anywhere, and the rings say nothing.
    bool Complete() const { return mComplete; }

    /// The ring of the file with that key; nothing for a file that leads back to no other.
    std::optional<std::size_t> RingOf(std::string_view key) const;

private:
    bool mWorkedOut = false;
    std::uint64_t mChange = 0;
    std::uint64_t mFiling = 0;
    bool mComplete = true;
    /// The ring of each file that shares one with another file.
    StringMap<std::size_t> mRings;
};

} // namespace QuorAssets2009
