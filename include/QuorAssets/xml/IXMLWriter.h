#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

/// Writes an XML document element by element. Attributes belong to the element opened last and can be
/// written only until anything else is written. Texts, comments and attribute values are escaped.
class QUOR_ASSETS_API IXMLWriter
{
public:
    virtual ~IXMLWriter() = default;

    virtual void WriteOpeningElement(const char* name) = 0;
    /// Closes the innermost open element.
    virtual void WriteClosingElement() = 0;
    virtual void WriteAttribute(const char* name, double value) = 0;
    virtual void WriteAttribute(const char* name, int value) = 0;
    /// A null `value` writes nothing.
    virtual void WriteAttribute(const char* name, const char* value) = 0;
    virtual void WriteText(const char* text) = 0;
    virtual void WriteComment(const char* text) = 0;
    /// Starts a new line, indented by one tab per open element.
    virtual void NewLine() = 0;
};

} // namespace QuorAssets2009
