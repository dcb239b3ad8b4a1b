#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class Enumeration;

/// Reads a top-level "enum" element: an `Enumeration` called "name" over the type that "type" names, with
/// the file's package and name, and its "item" children, each an asset of the asset manager that the
/// enumeration lists (see `EnumerationItemXMLContextParser`). A base that nothing loaded defines gets a
/// placeholder until the whole file has been read.
///
/// The enumeration joins the registry when its element begins. One that the registry refuses (the full
/// name is taken) takes the labels and descriptions of its element and is deleted at its end; its items
/// are passed over. A refused element leaves no enumeration, and an "item", "label" or "description"
/// inside it stops the parse; nothing inside it reaches a registry.
///
/// An item whose type the file defines further down, as the base or as the item's own "type", gets its
/// value once the file has been read (see `SetValueVisitor`), as it would with the definition first.
class QUOR_ASSETS_API EnumerationXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    EnumerationXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    EnumerationXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~EnumerationXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;
    /// Gives each enumeration the alignment it would have had with every definition of the file before it
    /// (see `TypeXMLContextParser::FinishFile`).
    void FinishFile() override;

    /// The enumeration of the open or last element, also one that the registry refused; null when the
    /// element made none.
    Enumeration* GetEnumeration() const;
    /// Forgets the enumeration; one that the registry refused is deleted, whatever `keep` says.
    void Reset(bool keep);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
