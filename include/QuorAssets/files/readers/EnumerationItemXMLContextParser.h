#pragma once

#include <QuorAssets/files/readers/AssetXMLContextParser.h>

namespace QuorAssets2009
{

/// Reads an "item" element of an enumeration exactly as an "asset" element: a named item is an asset
/// called package.name (a name written with the file's package in front is taken as the name after it),
/// added to the asset manager, with a value of the type preset by the enumeration reader or of the item's
/// own "type". The enumeration lists the assets; the asset manager owns them.
class QUOR_ASSETS_API EnumerationItemXMLContextParser : public AssetXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    EnumerationItemXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    EnumerationItemXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~EnumerationItemXMLContextParser() override;

    /// As the base's; a name that nothing loaded defines may still be defined further down the file, so
    /// it gets a placeholder, and the value waits for the file's types (see `SetValueVisitor`).
    Type* ResolveType(const char* name, Vector<String>* usings) override;
    /// As the base's; a value that waits for a type of the item's own (named by it or by an item before
    /// it) is told so, since one that waits for the enumeration's base is of the base once that is known,
    /// wherever it is defined.
    bool OnBeginElement(const char* tag) override;
};

} // namespace QuorAssets2009
