#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class BindingSet;

/// Reads a top-level "bindingset" element: a `BindingSet` called "name" for the loaded template that
/// "template" names (with the file's package in front first, then as written; no file is loaded for it),
/// and one `Binding` for each "binding" child that names a property of that template, own or inherited,
/// with its "condition".
///
/// The set is the reader's from its begin tag until the root reader registers it at its end tag (see
/// `Reset`); a parse that stops inside it deletes it with the reader. A refused "bindingset" element stops
/// the parse; a refused "binding" is left out.
class QUOR_ASSETS_API BindingSetXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    BindingSetXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    BindingSetXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~BindingSetXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// The set of the open or last element; null when the element made none.
    BindingSet* GetBindingSet() const;
    /// Forgets the set, which somebody else owns now; unless `keep`, deletes it first.
    void Reset(bool keep);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
