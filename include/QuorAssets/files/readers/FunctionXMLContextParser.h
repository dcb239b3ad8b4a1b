#pragma once

#include <QuorAssets/files/readers/TemplateXMLContextParser.h>

namespace QuorAssets2009
{

class Function;

/// Reads a "function" element as the template reader reads a "template", into a `Function`, and also
/// its "input" and "output" elements, which name the function's input and output types. Those names are
/// resolved at once: a name that nothing defines yet is reported and leaves the type unset.
class QUOR_ASSETS_API FunctionXMLContextParser : public TemplateXMLContextParser
{
public:
    static const String sTagName;

    FunctionXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    FunctionXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~FunctionXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// The open template as a function; null when there is none or it is no function.
    Function* GetFunction() const;

protected:
    Template* CreateTemplate(const char* fullName) override;
};

} // namespace QuorAssets2009
