#pragma once

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/Template.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace QuorAssets2009
{

/// A parent that an "extends" element named before anything defined it: an empty template until an
/// element of one of the three template kinds defines it. One that stays undefined belongs to no file's
/// definitions, whatever file it is filed under: reading the "extends" again makes it again.
class ForwardTemplate final : public Template
{
public:
    /// `undefined` counts the registry's templates named ahead that nothing has defined yet.
    ForwardTemplate(const char* name, std::shared_ptr<std::size_t> undefined)
        : Template(name, 1), mUndefined(std::move(undefined))
    {
        if (mUndefined)
            ++*mUndefined;
    }
    ForwardTemplate(const ForwardTemplate&) = delete;
    ForwardTemplate& operator=(const ForwardTemplate&) = delete;
    ~ForwardTemplate() override { Define(); }

    /// An element of the template kind has begun to define it.
    void Define()
    {
        if (!mDefined && mUndefined)
            --*mUndefined;
        mDefined = true;
    }

    bool IsDefined() const { return mDefined; }

    /// The templates whose own properties named it, directly or through arrays and references, while it
    /// was undefined: where a definition of another kind finds most of what must take the new object.
    std::vector<Link<Template>> mUsers;

private:
    bool mDefined = false;
    std::shared_ptr<std::size_t> mUndefined;
};

} // namespace QuorAssets2009
