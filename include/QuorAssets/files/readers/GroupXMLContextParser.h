#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class Group;
class Template;

/// Reads a "group" element of a view: a `Group` called "name", holding its "property" and "group"
/// children in document order. Each level of nesting is read by a further group reader, which this one
/// makes when a group begins inside its open group and deletes when it is the listener again.
///
/// Without a template, and for a group without a valid name, the element's content is skipped. The group
/// is the reader's until the enclosing reader takes it at its end tag (see `Reset`); a parse that stops
/// inside it deletes it with the reader. No problem here stops the parse.
class QUOR_ASSETS_API GroupXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    GroupXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    GroupXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~GroupXMLContextParser() override;

    /// Registers the property, label and description readers, then deletes a nested group reader that
    /// has done its work.
    void Activate() override;
    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// The group of the open or last element; null when the element made none.
    Group* GetGroup() const;
    /// Forgets the group, which somebody else owns now; unless `keep`, deletes it first.
    void Reset(bool keep);
    /// The template whose properties the groups may show, also for the property reader; null skips groups.
    /// Not owned.
    void SetTemplate(Template* owner);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
