/*
 * Makes a type known by little more than its name: it creates no values and equals whatever type
 * bears the same name. Types that refer to it are gathered through AddUser and read back by index.
 */
#include "model/types/TemplateImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace QuorAssets2009
{

struct UnknownType::Impl : Template::Impl
{
    using Template::Impl::Impl;
    // Passes only the template data on, so a copy starts with no users.
    Impl(const Impl& other) : Template::Impl(other) {}
    Type::Impl* Copy() const override { return new Impl(*this); }

    std::vector<Link<Type>> mUsers;
};

UnknownType::UnknownType(const char* name) : UnknownType(new Impl(name, 1)) {}

UnknownType::UnknownType(Impl* impl) : Template(impl)
{
    MarkKind(*this, true);
}

UnknownType* MakeUnknownType(const char* name)
{
    return MakeWithData<UnknownType, UnknownType::Impl>(std::tuple(), name, 1);
}

UnknownType::UnknownType(const UnknownType& other) : Template(other)
{
    MarkKind(*this, true);
}

UnknownType::~UnknownType()
{
    // Runs before the Template destructor, so the bit is already gone while the base is torn down.
    MarkKind(*this, false);
}

UnknownType* UnknownType::Clone() const
{
    return new UnknownType(*this);
}

IInstance* UnknownType::NewValue(const Type*, IValueFactory*) const
{
    return nullptr;
}

bool UnknownType::operator==(const Type* other) const
{
    return other && std::strcmp(other->GetName(), GetName()) == 0;
}

void UnknownType::AddUser(Type* user)
{
    auto& users = ImplOf(*this).mUsers;
    // Only a repeat of the latest user is skipped: adding A, A, B, A keeps A, B, A.
    if (user && (users.empty() || users.back() != user))
        users.emplace_back(user);
}

std::size_t UnknownType::GetUserCount() const
{
    return ImplOf(*this).mUsers.size();
}

Type* UnknownType::GetUserAt(std::size_t index) const
{
    return ImplOf(*this).mUsers[index];
}

} // namespace QuorAssets2009
