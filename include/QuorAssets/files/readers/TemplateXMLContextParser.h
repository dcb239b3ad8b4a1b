#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class Template;
class TemplateManager;

/// Reads a "template" element: creates the template and registers it at the start tag, adds the parents
/// its "extends" children name, and takes the properties that its "attribute" and "override" readers
/// build. The relation and function readers are this reader for other elements and other objects.
///
/// The registry owns every template the reader opens; the reader only remembers the open one until
/// `Reset`. The reader owns its child readers. It is a resource: neither copied nor assigned.
class QUOR_ASSETS_API TemplateXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` must outlive the reader; the parser is that of `parent`, or `parser` for a root reader.
    TemplateXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    TemplateXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~TemplateXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;
    /// Hands the per-file state down, then tells the attribute and override readers the open template.
    void DeActivate() override;
    /// Deletes what the templates of an earlier reading of the file kept and this one did not define.
    void FinishFile() override;

    /// The template of the open element, or of the last one until `Reset`; null when the element was
    /// refused. The registry owns it.
    Template* GetTemplate() const;
    /// Forgets the template. A registered template is never deleted, whatever `keep` says.
    void Reset(bool keep);

    /// The parent that an "extends" element names: version `version` of the template `name` resolves to,
    /// made from its nearest lower version when missing. A name that nothing defines yet becomes an empty
    /// template of the file's package, registered at once, which the element defining it later fills in.
    /// Null when no template of that name can be found or made.
    Template* GetTemplateVersion(const char* name, int version);

protected:
    /// A reader of the same kind for the elements called `elementName`.
    TemplateXMLContextParser(TemplateManager* manager, const char* elementName, XMLContextParser* parent);
    TemplateXMLContextParser(TemplateManager* manager, const char* elementName, XMLParser* parser);

    /// The object of the element, of the reader's kind, for a full name; the caller owns it.
    virtual Template* CreateTemplate(const char* fullName);

private:
    struct QUOR_ASSETS_LOCAL Impl;

    void AddChildReaders();
    bool BeginTemplate();
    bool BeginExtends();
};

} // namespace QuorAssets2009
