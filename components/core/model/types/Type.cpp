/*
 * Keeps the state that types have in common (name, package, file name, alignment and registry) in
 * the `Impl` that `ImplOf` reaches, and reports changes to it. A change of name or package goes
 * through `UpdateFullName`, which rebuilds the full name and then tells the registry. File names
 * take a path of their own to the registry, while a changed alignment is only noted with
 * `NoteChange`. A type without a registry takes the same changes, and the registry calls are left
 * out.
 */
#include "foundation/Text.h"
#include "model/types/ModelChange.h"
#include "model/types/ModelLinks.h"
#include "model/types/TypeImpl.h"
#include "model/types/TypeKinds.h"

#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/ITypeVisitor.h>
#include <QuorAssets/model/types/ReferenceType.h>

#include <algorithm>
#include <utility>

namespace QuorAssets2009
{

// A holder that is not a type casts to null, and a type outside a registry has nobody to tell, so
// both end here without effect.
void NotePartGone(const NamedObject* holder)
{
    // Only an array or reference type may be one made for a name, which goes when its part does.
    if (const auto* type = dynamic_cast<const Type*>(holder); As<ArrayType>(type) || As<ReferenceType>(type))
        if (TemplateManager* registry = type->GetTemplateManager())
            Registry::PartGone(registry, type);
}

Type::Type(const char* name, int alignment) : Type(new Impl(name, alignment)) {}

Type::Type(Impl* impl) : NamedObject(impl)
{
    // `SetName` gets a copy, not a pointer into the very field that it is about to set. Going
    // through it splits a dotted name and builds the full name at construction.
    const std::string name = impl->mName;
    Type::SetName(name.c_str());
}

Type::Type(const Type& other) : NamedObject(ImplOf(other).Copy())
{
    // The copy belongs to no registry and reports to none, whatever the source did, until
    // `SetTemplateManager` gives it one.
    ImplOf(*this).mManager = nullptr;
    ImplOf(*this).mChanges = nullptr;
}

Type::~Type()
{
    if (const auto* uses = UsesOf(*this))
        for (const TypeUse* use : *uses)
            NotePartGone(use->Holder());
    // What was worked out from it, kept by its address, must not be taken for a type made there later.
    NoteChange(*this);
}

bool Type::SetName(const char* name)
{
    const std::string_view text = ViewOf(name);
    // The last dot divides package from name: "a.b.C" gives package "a.b" and name "C". Without a
    // dot the package stays as it was, and a name whose only dot comes first is passed on whole.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
    {
        if (!NamedObject::SetName(name))
            return false;
    }
    else
    {
        if (!NamedObject::SetName(std::string(text.substr(dot + 1)).c_str()))
            return false;
        // Set only once the name was accepted, so that a refused name leaves the package
        // unchanged.
        ImplOf(*this).mPackageName = text.substr(0, dot);
    }
    UpdateFullName();
    return true;
}

bool Type::IsValidName(const char* name) const
{
    return IsValidTypeName(name);
}

const char* Type::GetKey() const
{
    return GetFullName();
}

Type* Type::GetRootType()
{
    return this;
}

const Type* Type::GetRootType() const
{
    return this;
}

Type& Type::operator=(const Type& other)
{
    if (this != &other)
    {
        NamedObject::operator=(other);
        Impl& impl = ImplOf(*this);
        TemplateManager* const registry = impl.mManager;
        // Compared before `AssignTypeFields`, which may overwrite the file name that the registry
        // filed this type by.
        const bool moved = impl.mFileName != ImplOf(other).mFileName;
        impl.AssignTypeFields(ImplOf(other));
        NoteChange(*this);
        // The registry that holds this type files it by its file name.
        if (registry && moved)
            Registry::Moved(registry, this);
    }
    return *this;
}

bool Type::IsA(const Type* other) const
{
    // The test runs one way: the root of `other` is compared with this type itself, not with this
    // type's root.
    return other && other->GetRootType() == this;
}

int Type::GetAlignment() const
{
    return ImplOf(*this).mAlignment;
}

void Type::SetSearchPath(const char* root)
{
    const Impl& impl = ImplOf(*this);
    // Used when the type has no file name yet, or when that name cannot be split; otherwise the
    // last element of the present file name is kept. With root "r", package "a.b" and name "C",
    // the elements are "r", "a", "b" and "C.template".
    std::string item = impl.mName + ".template";
    if (!impl.mFileName.empty())
    {
        Vector<String> elements;
        if (SplitFilename(impl.mFileName.c_str(), &elements))
            item = elements[elements.GetCount() - 1].View();
    }
    String file = MakeFileName(root);
    std::string_view package = impl.mPackageName;
    while (!package.empty())
    {
        // Both `std::min` calls serve the last part, which has no dot after it. For "a.b" the
        // first round takes "a" and drops two characters; the second takes "b", where `dot` is 1,
        // and drops one, which ends the loop.
        const std::size_t dot = std::min(package.find('.'), package.size());
        file = AppendElementToPath(file, std::string(package.substr(0, dot)).c_str());
        package.remove_prefix(std::min(dot + 1, package.size()));
    }
    SetFileName(AppendElementToPath(file, item.c_str()));
}

bool Type::Visit(ITypeConstVisitor* visitor) const
{
    return visitor && visitor->VisitType(this);
}

bool Type::Visit(ITypeVisitor* visitor)
{
    return visitor && visitor->VisitType(this);
}

bool Type::IsBinaryCompatible(const Type* other) const
{
    return other == this;
}

bool Type::UsesType(Type* type, const char* file) const
{
    // A type uses only itself here. When `file` is given, a type that lies in that very file does
    // not count; case is ignored in the comparison.
    return type == this && (!file || !EqualIgnoringCase(ImplOf(*this).mFileName.View(), file));
}

const char* Type::GetFullName() const
{
    return ImplOf(*this).mFullName.c_str();
}

const char* Type::GetPackageName() const
{
    return ImplOf(*this).mPackageName.c_str();
}

void Type::SetPackageName(const char* package)
{
    ImplOf(*this).mPackageName = ViewOf(package);
    UpdateFullName();
}

const char* Type::GetFileName() const
{
    return ImplOf(*this).mFileName.c_str();
}

void Type::SetFileName(const char* file)
{
    Impl& impl = ImplOf(*this);
    SharedFileName normal(impl.mManager ? Registry::NormalFileName(impl.mManager, file)
                                        : std::make_shared<const std::string>(MakeFileName(file).View()));
    // The old name is held here until the registry has been told, since `FileChanged` gets
    // pointers to both names and the field already has the new one.
    const SharedFileName previous = std::exchange(impl.mFileName, std::move(normal));
    if (impl.mManager)
        Registry::FileChanged(impl.mManager, this, previous.c_str(), impl.mFileName.c_str());
}

SharedFileName NameFileAhead(Type& type, TemplateManager& manager, const char* file)
{
    // Unlike `SetFileName`, this does not call `FileChanged`; the previous name goes back to the
    // caller. The registry is passed in, so the type need not belong to it yet.
    return std::exchange(ImplOf(type).mFileName, SharedFileName(Registry::NormalFileName(&manager, file)));
}

void Type::SetAlignment(int alignment)
{
    // Storing the alignment a type has already changes nothing worked out from the model.
    if (std::exchange(ImplOf(*this).mAlignment, alignment) != alignment)
        NoteChange(*this);
}

int Type::GetBinaryAlignmentSize(std::int64_t offset) const
{
    // The padding that brings `offset` up to the next multiple of the alignment: with alignment 8,
    // offset 13 leaves remainder 5 and needs 3, and offset 16 needs 0. An alignment of zero or
    // less asks for no padding, which also keeps zero out of the division.
    const int alignment = ImplOf(*this).mAlignment;
    if (alignment <= 0)
        return 0;
    // The remainder of the low 32 bits, as the layouts of stored images were made.
    const int remainder = static_cast<int>(static_cast<std::int32_t>(offset)) % alignment;
    return remainder == 0 ? 0 : alignment - remainder;
}

TemplateManager* Type::GetTemplateManager() const
{
    return ImplOf(*this).mManager;
}

void Type::SetTemplateManager(TemplateManager* manager)
{
    ImplOf(*this).mManager = manager;
    // Leaving a registry, the type goes on reporting to it: what it held may still lead there.
    if (manager)
        ReportTo(*this, Registry::Changes(manager));
}

bool Type::IsRecycled() const
{
    return ImplOf(*this).mRecycled;
}

void Type::SetRecycled(bool recycled)
{
    ImplOf(*this).mRecycled = recycled;
}

bool Type::IsValidTypeName(const char* name)
{
    std::string_view text = ViewOf(name);
    // The name must start with at least one word character, so "*" or "[2]" alone is refused,
    // while "Foo*[12]" passes.
    const std::size_t word =
        static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsWordCharacter) - text.begin());
    if (word == 0)
        return false;
    text.remove_prefix(word);
    // Then any mix of pointer marks and bracketed decimal indices.
    while (!text.empty())
    {
        if (text.front() == '*')
        {
            text.remove_prefix(1);
            continue;
        }
        if (text.front() != '[')
            return false;
        // The index of the first character after the bracket that is no digit. For "[12]" it is 3,
        // and four characters are dropped. A value of 1 means no digits, as in "[]"; the text's
        // size means that the bracket is never closed, and must be ruled out before `text[digits]`
        // is read.
        const std::size_t digits =
            static_cast<std::size_t>(std::find_if_not(text.begin() + 1, text.end(), IsDigit) - text.begin());
        if (digits == 1 || digits == text.size() || text[digits] != ']')
            return false;
        text.remove_prefix(digits + 1);
    }
    return true;
}

bool Type::IsValidPackageName(const char* name)
{
    const std::string_view text = ViewOf(name);
    // The test for empty text comes first because `front` and `back` need a character to read.
    return !text.empty() && text.front() != '.' && text.back() != '.' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || IsWordCharacter(c); });
}

void Type::UpdateFullName()
{
    Impl& impl = ImplOf(*this);
    // The order matters: `UpdateKey` runs on the new full name, and the registry hears of the
    // change last, when `GetKey` already gives the new key.
    impl.mFullName = Qualify(impl.mPackageName, impl.mName);
    UpdateKey();
    NoteChange(*this);
    if (impl.mManager)
        Registry::KeyChanged(impl.mManager, this);
}

// Nothing to do here: `GetKey` returns the full name itself, which is rebuilt before this call.
void Type::UpdateKey() {}

} // namespace QuorAssets2009
