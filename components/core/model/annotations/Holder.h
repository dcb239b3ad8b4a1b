#pragma once

#include <string>

namespace QuorAssets2009
{

class BindingSet;
class LOD;
class Template;
class TemplateManager;
class View;

/// The registry that holds a view, a binding set or a level of detail: one at most, so that no object is
/// deleted by two owners. A copy is held by none.
struct Holder
{
    Holder() = default;
    Holder(const Holder&) {}
    Holder& operator=(const Holder&) { return *this; }

    const TemplateManager* mRegistry = nullptr;
    /// The template under which the registry files the view or binding set; only a key, since that
    /// template may be gone.
    const Template* mFiledUnder = nullptr;
    /// The key (`FileIndex::KeyOf`) of the template file whose reading made the view or binding set; empty
    /// for one that a caller made. Unloading a file tells by it what the file itself defined.
    std::string mFile;
    /// Kept under a recycled template since its file was unloaded: the file's next reading makes it again,
    /// or shows that the file no longer defines it.
    bool mStale = false;
};

Holder& HolderOf(const View& view);
Holder& HolderOf(const BindingSet& bindingSet);
Holder& HolderOf(const LOD& lod);

/// Files a view or binding set that a registry holds under `owner` from now on, in place of its template;
/// false, with nothing changed, for a null `owner` or one under which another of its name is filed. What
/// a caller moved is the caller's: no file reading undoes it.
bool FileUnder(View& view, Template* owner);
bool FileUnder(BindingSet& bindingSet, Template* owner);

} // namespace QuorAssets2009
