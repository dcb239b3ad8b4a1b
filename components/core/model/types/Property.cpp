#include "foundation/Text.h"
#include "model/types/ModelChange.h"
#include "model/types/PropertyImpl.h"
#include "model/types/TemplateImpl.h"

#include <QuorAssets/model/types/ITypeVisitor.h>

#include <string_view>

namespace QuorAssets2009
{

namespace
{

/// Whether `full` is `prefix`, a dot and `key`, the last two NUL-terminated or null for the empty text.
bool IsJoinedName(std::string_view full, const char* prefix, const char* key)
{
    const std::string_view owner = ViewOf(prefix);
    return full.size() > owner.size() && full[owner.size()] == '.' && full.starts_with(owner) &&
           IsText(key, full.substr(owner.size() + 1));
}

/// The data of a property of a client's own kind, which adds none.
struct PlainPropertyImpl final : Property::Impl
{
    using Property::Impl::Impl;
    Property::Impl* Copy() const override { return new PlainPropertyImpl(*this); }
};

/// The templates that list `property` find it by the name it had when they took it; from now on they
/// may have to look further.
void NoteRenamed(const Property& property)
{
    ImplOf(property).mListers.Any([](Template* lister) {
        if (lister)
            ImplOf(*lister).mPropertiesByName.NoteRenamed();
        return false;
    });
}

} // namespace

Property::Property(const char* name, int version) : Property(version, new PlainPropertyImpl(name)) {}

Property::Property(int version, Impl* impl) : NamedObject(impl), VersionedObject(version) {}

Property::Property(const Property& other) : Property(other, ImplOf(other).Copy()) {}

Property::Property(const Property& other, Impl* impl)
    : NamedObject(impl), VersionedObject(other), Lockable(other)
{
    impl->AssignNames(ImplOf(other));
    impl->mFullName = ImplOf(other).mFullName;
}

Property::~Property()
{
    NoteChange(*this);
    // A property deleted while templates list it leaves their lists at once, so that no list keeps an
    // entry that counts but names nothing. Unshared first: letting go of it here must not delete it again.
    Anchor::Unshare(*this);
    if (ImplOf(*this).mListers.size() != 0)
        for (Template* lister : ImplOf(*this).mListers.Take())
            ForgetProperty(*lister, *this);
}

bool Property::SetName(const char* name)
{
    NoteChange(*this);
    NoteRenamed(*this);
    return NamedObject::SetName(name);
}

Property& Property::operator=(const Property& other)
{
    if (this != &other)
    {
        NamedObject::operator=(other);
        NoteRenamed(*this);
        ImplOf(*this).mFullName = ImplOf(other).mFullName;
        ImplOf(*this).mTemplate = ImplOf(other).mTemplate;
        NoteChange(*this);
    }
    return *this;
}

bool Property::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitProperty(this);
}

bool Property::UsesType(Type*, const char*) const
{
    return false;
}

const char* Property::GetFullName() const
{
    return ImplOf(*this).mFullName.c_str();
}

const char* Property::GetFullNameKey() const
{
    return GetFullName();
}

Template* Property::GetTemplate() const
{
    return ImplOf(*this).mTemplate;
}

void Property::SetTemplate(Template* owner)
{
    // Nothing changes when it has that owner already, under the names that both have now.
    const Impl& impl = ImplOf(*this);
    if (owner && impl.mTemplate == owner && IsJoinedName(impl.mFullName, owner->GetName(), GetKey()))
        return;
    ImplOf(*this).mTemplate = owner;
    // Which notes the change.
    UpdateFullName();
}

void Property::UpdateFullName()
{
    Impl& impl = ImplOf(*this);
    const Template* owner = impl.mTemplate;
    if (owner)
    {
        impl.mFullName.assign(ViewOf(owner->GetName()));
        impl.mFullName.push_back('.');
        impl.mFullName.append(ViewOf(GetKey()));
    }
    else
        impl.mFullName = impl.mName;
    // What is ordered by full name is worked out again.
    NoteChange(*this);
}

} // namespace QuorAssets2009
