#pragma once

#include <QuorAssets/files/readers/ElementXMLContextParser.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

namespace QuorAssets2009
{

class UnknownType;

/// The base of the readers that need the context of the file being read: the file's package, the using
/// packages under which type names are resolved, and the placeholders made for type names that nothing
/// loaded defines.
///
/// The root reader of a file creates this state and owns it; each time it hands an element on, the
/// package-aware readers registered in it share its state, so the whole tree of readers below one root
/// shares one package, one using list and one placeholder list. The placeholders live until the root
/// reader is destroyed.
class QUOR_ASSETS_API PackageXMLContextParser : public ElementXMLContextParser
{
public:
    /// The private data, which the reader classes extend.
    struct QUOR_ASSETS_LOCAL Impl;

    /// The reader of a document's root element, with state of its own: an empty package, no using list
    /// and an empty placeholder list. A null `parser` makes the reader create its own.
    explicit PackageXMLContextParser(XMLParser* parser);
    /// A reader of child elements of `parent`; it has no state until its parent hands it down.
    explicit PackageXMLContextParser(XMLContextParser* parent);
    /// Deletes the state this reader created, every placeholder in its list included.
    ~PackageXMLContextParser() override;

    /// Makes `package` the file's package (null is the empty package) and adds it to the using packages.
    void SetPackage(const char* package);
    /// Appends `package` to the using list unless the list holds it already (compared exactly). The
    /// first package starts the list with the empty package name, so unqualified names are tried first.
    /// Null discards the list.
    void AddUsingPackage(const char* package);
    /// A new placeholder of that name, appended to the list, which owns it; also for a name already in
    /// the list. The caller gives it the registry.
    UnknownType* AddUnknownType(const char* name);

    String GetPackage() const;
    /// Null until the first package is added.
    Vector<String>* GetUsingPackages() const;
    /// In the order they were made.
    Vector<UnknownType*>* GetUnknownTypes() const;

    /// Each makes this reader use one object of another reader's state, which stays that reader's.
    void SetCurrentPackage(String* package);
    void SetUsingPackages(Vector<String>* packages);
    void SetUnknownTypes(Vector<UnknownType*>* placeholders);

    /// Shares this reader's state with every package-aware reader registered in it, then unregisters the
    /// owned child readers.
    void DeActivate() override;

protected:
    /// As the public forms, with the private data of a subclass, for the elements called `elementName`.
    PackageXMLContextParser(Impl* impl, const char* elementName, XMLParser* parser);
    PackageXMLContextParser(Impl* impl, const char* elementName, XMLContextParser* parent);
};

} // namespace QuorAssets2009
