#include "foundation/NamedObjectImpl.h"

#include <algorithm>

namespace QuorAssets2009
{

void NamedObject::Impl::AssignNames(const Impl& other)
{
    if (this == &other)
        return;
    mName = other.mName;
    mNotes = other.mNotes ? std::make_unique<Notes>(*other.mNotes) : nullptr;
}

const NamedObject::Impl::Notes& NamedObject::Impl::ReadNotes() const
{
    static const Notes none;
    return mNotes ? *mNotes : none;
}

NamedObject::Impl::Notes& NamedObject::Impl::WriteNotes()
{
    if (!mNotes)
        mNotes = std::make_unique<Notes>();
    return *mNotes;
}

NamedObject::NamedObject(const char* name) : NamedObject(new Impl(name)) {}

NamedObject::NamedObject(Impl* impl) : mImpl(impl) {}

NamedObject::NamedObject(const NamedObject& other) : NamedObject(new Impl(*other.mImpl)) {}

NamedObject::~NamedObject()
{
    Anchor::Detach(*this);
}

NamedObject& NamedObject::operator=(const NamedObject& other)
{
    if (this != &other)
    {
        mImpl->AssignNames(*other.mImpl);
        mImpl->NameChanged();
    }
    return *this;
}

bool NamedObject::operator<(const char* key) const
{
    return ViewOf(GetKey()).compare(ViewOf(key)) < 0;
}

bool NamedObject::operator>(const char* key) const
{
    return ViewOf(GetKey()).compare(ViewOf(key)) > 0;
}

const char* NamedObject::GetName() const
{
    return mImpl->mName.c_str();
}

bool NamedObject::SetName(const char* name)
{
    if (!IsValidName(name))
        return false;
    mImpl->mName = name;
    mImpl->NameChanged();
    return true;
}

bool NamedObject::IsValidName(const char* name) const
{
    return IsValidGenericName(name);
}

const char* NamedObject::GetKey() const
{
    return mImpl->mName.c_str();
}

bool NamedObject::IsValidGenericName(const char* name)
{
    const std::string_view text = ViewOf(name);
    return !text.empty() && std::all_of(text.begin(), text.end(), IsWordCharacter);
}

const char* NamedObject::GetComment() const
{
    return mImpl->ReadNotes().mComment.c_str();
}

void NamedObject::SetComment(const char* text)
{
    mImpl->WriteNotes().mComment = ViewOf(text);
}

const char* NamedObject::GetLabel(const char* language) const
{
    return mImpl->ReadNotes().mLabels.Get(language);
}

void NamedObject::SetLabel(const char* language, const char* text)
{
    mImpl->WriteNotes().mLabels.Add(language, text);
}

int NamedObject::GetLabelCount() const
{
    return mImpl->ReadNotes().mLabels.Size();
}

const char* NamedObject::GetLabelLanguageAt(int index) const
{
    return mImpl->ReadNotes().mLabels.GetLanguageAt(index);
}

const char* NamedObject::GetLabelTextAt(int index) const
{
    return mImpl->ReadNotes().mLabels.GetTextAt(index);
}

const char* NamedObject::GetDescription(const char* language) const
{
    return mImpl->ReadNotes().mDescriptions.Get(language);
}

void NamedObject::SetDescription(const char* language, const char* text)
{
    mImpl->WriteNotes().mDescriptions.Add(language, text);
}

int NamedObject::GetDescriptionCount() const
{
    return mImpl->ReadNotes().mDescriptions.Size();
}

const char* NamedObject::GetDescriptionLanguageAt(int index) const
{
    return mImpl->ReadNotes().mDescriptions.GetLanguageAt(index);
}

const char* NamedObject::GetDescriptionTextAt(int index) const
{
    return mImpl->ReadNotes().mDescriptions.GetTextAt(index);
}

} // namespace QuorAssets2009
