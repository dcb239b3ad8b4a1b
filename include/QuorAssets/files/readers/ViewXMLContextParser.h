#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class View;

/// Reads a top-level "view" element: a `View` called "name" of the template that "template" names, found
/// under the file's using packages (which may load its file). Its "property" and "group" children are
/// appended in document order. "version" is checked and has no other effect.
///
/// The view joins the registry when its element begins. A view the registry refuses (its template has
/// one of that name) is read to its end and then deleted. A refused element leaves no view: its groups
/// are skipped and its properties make nothing. No problem here stops the parse.
class QUOR_ASSETS_API ViewXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    ViewXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    ViewXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~ViewXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// The view of the open or last element; null when the element made none.
    View* GetView() const;
    /// Forgets the view; one that the registry refused is deleted, whatever `keep` says.
    void Reset(bool keep);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
