#pragma once

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/Template.h>

#include <vector>

namespace QuorAssets2009
{

/// A parent that an "extends" element named before anything defined it: an empty template until an
/// element of one of the three template kinds defines it. One that stays undefined belongs to no file's
/// definitions, whatever file it is filed under: reading the "extends" again makes it again.
class ForwardTemplate final : public Template
{
public:
    explicit ForwardTemplate(const char* name) : Template(name, 1) {}

    bool mDefined = false;
    /// The templates whose own properties named it, directly or through arrays and references, while it
    /// was undefined: where a definition of another kind finds most of what must take the new object.
    std::vector<Link<Template>> mUsers;
};

} // namespace QuorAssets2009
