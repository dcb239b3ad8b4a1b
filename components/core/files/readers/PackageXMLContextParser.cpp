/*
 * Keeps the package, the list of using packages and the list of placeholder types that readers
 * share while a file is read. A root reader, built on a parser, starts with its own package and
 * placeholder list; one built on a parent starts with none and is handed pointers. DeActivate
 * passes the pointers in use to the registered package readers before the base class lets go, so a
 * child works on the same objects as its parent. Each Impl owns what its reader created, and must
 * outlive the readers that borrowed it.
 */
#include "files/readers/PackageXMLContextParserImpl.h"
#include "foundation/Containers.h"
#include "foundation/OutOfLine.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/TemplateImpl.h"

#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <span>

namespace QuorAssets2009
{

namespace
{

/// A root reader's state: an empty package, no using list, an empty placeholder list.
PackageXMLContextParser::Impl* WithState(PackageXMLContextParser::Impl* impl)
{
    // The using list stays null until AddUsingPackage needs one. This runs while the base's
    // constructor arguments are evaluated, so the base receives a filled state.
    impl->mOwnedPackage = std::make_unique<String>();
    impl->mPackage = impl->mOwnedPackage.get();
    impl->mOwnedPlaceholders = std::make_unique<Vector<UnknownType*>>();
    impl->mPlaceholders = impl->mOwnedPlaceholders.get();
    return impl;
}

// Pointers are passed, not copies: a package name changed later through one reader is seen by the
// others. A null pointer is passed on too and replaces what the taker had in use.
void GiveState(PackageXMLContextParser& taker, const PackageXMLContextParser::Impl& state)
{
    taker.SetCurrentPackage(state.mPackage);
    taker.SetUsingPackages(state.mUsingPackages);
    taker.SetUnknownTypes(state.mPlaceholders);
}

/// Gives the state in use by `reader` to every package-aware reader registered in it.
QUOR_ASSETS_OUT_OF_LINE void HandDownState(const PackageXMLContextParser& reader,
                                           PackageXMLContextParser::Impl& state)
{
    const XMLContextParserAccess::Data& data = XMLContextParserAccess::Of(reader);
    const auto& registry = data.mRegistry;
    if (data.mChildrenIn && data.mOtherEntries == 0)
    {
        // What is registered is the child readers, as at every element, but for those added since.
        const auto& children = state.PackageChildren();
        // Children beyond the counted places are left out: with 4 children and 3 places, the first
        // 3 get the state. The count must not exceed the number of children, as first() requires.
        for (PackageXMLContextParser* taker : std::span(children).first(state.mChildPlaces.Count()))
            if (taker)
                GiveState(*taker, state);
        return;
    }
    // With other entries registered, each reader has to be looked up. Its index serves as a first
    // guess at its place among the children.
    for (std::size_t index = 0; index < registry.size(); ++index)
        if (XMLContextParser* child = data.ReaderOf(registry[index]))
            if (PackageXMLContextParser* taker = state.AsPackageReader(*child, index))
                GiveState(*taker, state);
}

} // namespace

PackageXMLContextParser::PackageXMLContextParser(XMLParser* parser)
    : PackageXMLContextParser(new Impl(nullptr), "", parser)
{
}

PackageXMLContextParser::PackageXMLContextParser(XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(nullptr), "", parent)
{
}

PackageXMLContextParser::PackageXMLContextParser(Impl* impl, const char* elementName, XMLParser* parser)
    : ElementXMLContextParser(WithState(impl), elementName, parser)
{
}

// No state is made here. The pointers stay null until the parent hands its own down or a method of
// this reader creates an object.
PackageXMLContextParser::PackageXMLContextParser(Impl* impl, const char* elementName,
                                                 XMLContextParser* parent)
    : ElementXMLContextParser(impl, elementName, parent)
{
}

PackageXMLContextParser::~PackageXMLContextParser() = default;

// Writes into the string in use, which may belong to another reader, so all that share it see the
// new package. The package also joins the using list.
void PackageXMLContextParser::SetPackage(const char* package)
{
    Impl& impl = GetImplAs<Impl>();
    if (!impl.mPackage)
    {
        impl.mOwnedPackage = std::make_unique<String>();
        impl.mPackage = impl.mOwnedPackage.get();
    }
    *impl.mPackage = package;
    AddUsingPackage(package);
}

void PackageXMLContextParser::AddUsingPackage(const char* package)
{
    Impl& impl = GetImplAs<Impl>();
    // Null ends the current list. One borrowed from another reader is only let go, so its owner
    // keeps the entries.
    if (!package)
    {
        // The list this reader made is kept for the next package, empty: readers that were handed it
        // may still point at it.
        if (impl.mUsingPackages == impl.mOwnedUsingPackages.get() && impl.mUsingPackages)
            impl.mUsingPackages->Clear();
        impl.mUsingPackages = nullptr;
        return;
    }
    if (!impl.mUsingPackages)
    {
        if (!impl.mOwnedUsingPackages)
            impl.mOwnedUsingPackages = std::make_unique<Vector<String>>();
        impl.mUsingPackages = impl.mOwnedUsingPackages.get();
        // The owned list may still hold names from before SetUsingPackages put another in its
        // place.
        impl.mUsingPackages->Clear();
        impl.mUsingPackages->Add(String());
    }
    Vector<String>& packages = *impl.mUsingPackages;
    const std::string_view name = package;
    // A known name is not added again and the order of first use is kept: "a", "b", "a" on a new
    // list gives an empty name, "a", "b".
    if (std::none_of(packages.begin(), packages.end(),
                     [name](const String& known) { return known.View() == name; }))
        Append(packages, String(name));
}

UnknownType* PackageXMLContextParser::AddUnknownType(const char* name)
{
    Impl& impl = GetImplAs<Impl>();
    if (!impl.mPlaceholders)
    {
        if (!impl.mOwnedPlaceholders)
            impl.mOwnedPlaceholders = std::make_unique<Vector<UnknownType*>>();
        impl.mPlaceholders = impl.mOwnedPlaceholders.get();
    }
    // Each call makes a new placeholder, also for a name seen before. The list in use takes it
    // over, and the Impl that owns that list deletes what is still in it, so the caller must not
    // delete the result.
    std::unique_ptr<UnknownType> placeholder(MakeUnknownType(name));
    Append(*impl.mPlaceholders, placeholder.get());
    // What the name leads to once the file is read is reported at the element that used it.
    if (TemplateManager* manager = GetTemplateManager(); manager && GetParser())
        TemplateManagerAccess::Of(*manager).mPlaceholderLines.insert_or_assign(placeholder.get(),
                                                                               GetParser()->GetLineCount());
    return placeholder.release();
}

String PackageXMLContextParser::GetPackage() const
{
    const Impl& impl = GetImplAs<Impl>();
    return impl.mPackage ? *impl.mPackage : String();
}

Vector<String>* PackageXMLContextParser::GetUsingPackages() const
{
    return GetImplAs<Impl>().mUsingPackages;
}

Vector<UnknownType*>* PackageXMLContextParser::GetUnknownTypes() const
{
    return GetImplAs<Impl>().mPlaceholders;
}

// Only changes which string is in use, without taking ownership. A string this reader made itself
// stays alive in mOwnedPackage, since others may still point at it.
void PackageXMLContextParser::SetCurrentPackage(String* package)
{
    GetImplAs<Impl>().mPackage = package;
}

void PackageXMLContextParser::SetUsingPackages(Vector<String>* packages)
{
    GetImplAs<Impl>().mUsingPackages = packages;
}

void PackageXMLContextParser::SetUnknownTypes(Vector<UnknownType*>* placeholders)
{
    GetImplAs<Impl>().mPlaceholders = placeholders;
}

void PackageXMLContextParser::DeActivate()
{
    // A reader that never registered a child reader, as the reader of a record's members, has nothing
    // to hand down.
    if (!XMLContextParserAccess::Of(*this).mRegistry.empty())
        HandDownState(*this, GetImplAs<Impl>());
    // Comes last, so that the registered readers have the current pointers before this reader
    // stops listening.
    ElementXMLContextParser::DeActivate();
}

} // namespace QuorAssets2009
