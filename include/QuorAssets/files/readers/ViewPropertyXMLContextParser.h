#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class Template;
class ViewProperty;

/// Reads a "property" element of a view or group: a `ViewProperty` that shows the property "name" of the
/// reader's template, its own or inherited. Without a template the element makes nothing and reports
/// nothing. The entry is the reader's until the enclosing reader takes it (see `Reset`); a parse that
/// stops inside it deletes it with the reader. No problem here stops the parse.
class QUOR_ASSETS_API ViewPropertyXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    ViewPropertyXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    ViewPropertyXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~ViewPropertyXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// The entry of the open or last element; null when the element made none.
    ViewProperty* GetViewProperty() const;
    /// Forgets the entry, which somebody else owns now; unless `keep`, deletes it first.
    void Reset(bool keep);
    /// The template whose properties may be named; not owned.
    void SetTemplate(Template* owner);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
