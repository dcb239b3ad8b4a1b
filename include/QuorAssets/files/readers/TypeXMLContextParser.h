#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class Alias;

/// Reads a top-level "type" element: an `Alias` called "name" of the type that "type" names (array and
/// reference forms included), with the file's package and name. A base that nothing loaded defines gets a
/// placeholder until the whole file has been read. "align", when not 0, is the alias's stored alignment;
/// the deprecated "dim" makes the base an array of that many elements.
///
/// The alias joins the registry when its element begins; a refused element, or an alias whose full name
/// is taken, leaves no alias, and a "label" or "description" inside it then stops the parse.
class QUOR_ASSETS_API TypeXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    TypeXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    TypeXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~TypeXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;
    /// Gives each alias without an alignment of its own the one it would have had with every definition of
    /// the file before it: a base defined further down has made it with its placeholder's.
    void FinishFile() override;

    /// The alias of the open or last element, the registry's; null when the element made none.
    Alias* GetType() const;
    /// Forgets the alias, which the registry owns whatever `keep` says.
    void Reset(bool keep);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
