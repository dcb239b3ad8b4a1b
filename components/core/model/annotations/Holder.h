#pragma once

namespace QuorAssets2009
{

class BindingSet;
class LOD;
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
};

Holder& HolderOf(const View& view);
Holder& HolderOf(const BindingSet& bindingSet);
Holder& HolderOf(const LOD& lod);

} // namespace QuorAssets2009
