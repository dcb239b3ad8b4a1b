#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class IAsset;
class IValue;
class Type;

/// Reads an "asset" element: a named value. A named element makes an `Asset` called package.name (name
/// alone without a package), which joins the asset manager; the value is built from the element's
/// "value" text or its value children (see `SetValueVisitor`), with the type that "type" names or, when
/// it is absent, the type of the element before. A nameless element builds its value all the same.
///
/// The reader serves one element after another; its owner takes the asset or the value when an element
/// ends and then calls `Reset`. Subclasses read the other elements that hold one value.
class QUOR_ASSETS_API AssetXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    AssetXMLContextParser(TemplateManager* manager, XMLParser* parser);
    AssetXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    /// Deletes what the element being read still holds when the parse stopped inside it; after the
    /// element's end tag, the asset and the value are the owner's business (see `Reset`).
    ~AssetXMLContextParser() override;

    /// A nested element of its own kind reports "Unexpected <asset> element inside the '%1%' Asset
    /// definition" and stops the parse.
    bool OnBeginElement(const char* tag) override;
    /// Completes an array or record value at the element's end tag.
    bool OnEndElement(const char* tag) override;

    /// The type named by "type", found under the file's using packages; null when there is none. Here
    /// it may load the template files that define the name.
    virtual Type* ResolveType(const char* name, Vector<String>* usings);

    /// The asset of the open or last element: the asset manager's. Null for a nameless or refused one.
    IAsset* GetAsset() const;
    /// The value of the open or last element; the asset's when there is an asset.
    IValue* GetValue() const;
    /// The type that an element without "type" uses.
    void SetType(Type* type);
    /// Forgets the asset and the value. Unless `keep`, deletes them first: the asset (taken out of the
    /// asset manager) with its value, or the value alone.
    void Reset(bool keep);

protected:
    /// For subclasses, which read the elements called `elementName`. Unless `makesAssets`, a "name"
    /// makes no asset: the element only gives a value.
    AssetXMLContextParser(TemplateManager* manager, const char* elementName, XMLParser* parser,
                          bool makesAssets = true);
    AssetXMLContextParser(TemplateManager* manager, const char* elementName, XMLContextParser* parent,
                          bool makesAssets = true);

private:
    struct QUOR_ASSETS_LOCAL Impl;
    Impl& State() const;
};

} // namespace QuorAssets2009
