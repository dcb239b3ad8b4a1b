#pragma once

#include <QuorAssets/files/readers/AttributeXMLContextParser.h>

namespace QuorAssets2009
{

/// Reads an "override" element: a `PropertyOverride` that takes the place of an inherited property of
/// the same name. Without a "type" attribute it takes the type of that inherited property.
class QUOR_ASSETS_API OverrideXMLContextParser : public AttributeXMLContextParser
{
public:
    static const String sTagName;

    OverrideXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    OverrideXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~OverrideXMLContextParser() override;

protected:
    AttributeProperty* CreateProperty(const char* name, int version) override;
    /// The "type" attribute when it is not empty; otherwise the full name of the type of the property
    /// `name` that the template has or inherits, when that is an attribute property; otherwise empty.
    String GetTypeName(String name) override;
};

} // namespace QuorAssets2009
