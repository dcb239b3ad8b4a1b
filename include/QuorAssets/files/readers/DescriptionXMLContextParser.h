#pragma once

#include <QuorAssets/files/readers/LabelXMLContextParser.h>

namespace QuorAssets2009
{

/// Reads a "description" element as `LabelXMLContextParser` reads a label.
class QUOR_ASSETS_API DescriptionXMLContextParser : public LabelXMLContextParser
{
public:
    static const String sTagName;

    DescriptionXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    DescriptionXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~DescriptionXMLContextParser() override;

    /// Sets the description of `object` for the element's language to the element's text.
    void Reset(NamedObject* object) override;
};

} // namespace QuorAssets2009
