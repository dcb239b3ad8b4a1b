#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class AttributeProperty;
class LOD;
class Template;
class TemplateManager;
class Type;

/// Reads an "attribute" element inside a template: builds the property with its type and its default,
/// maximum and minimum values, given inline or as child elements. A type name that nothing defines yet
/// gets a placeholder, which is settled once the file has been read.
///
/// The property is the reader's until the template reader takes it (`Reset(true)`). A level of detail
/// that the element names is registered with the registry at once and is never the reader's. The reader
/// owns its child readers. It is a resource: neither copied nor assigned.
class QUOR_ASSETS_API AttributeXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` must outlive the reader; the parser is that of `parent`, or `parser` for a root reader.
    AttributeXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    AttributeXMLContextParser(TemplateManager* manager, XMLParser* parser);
    /// Deletes the pending property, if any.
    ~AttributeXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;
    /// Most attribute elements hold no element: the readers of the elements inside are registered when
    /// the first one begins.
    void Activate() override;
    void DeActivate() override;

    /// The template the next element's property belongs to; null makes the reader build nothing.
    void SetTemplate(Template* owner);
    /// The pending property; null between elements and after a refusal.
    AttributeProperty* GetAttribute() const;
    /// The level of detail named by the last element that named one; the registry owns it.
    LOD* GetLOD() const;
    /// Forgets the property and the level of detail; without `keep`, deletes the property first.
    void Reset(bool keep);

protected:
    /// A reader of the same kind for the elements called `elementName`.
    AttributeXMLContextParser(TemplateManager* manager, const char* elementName, XMLContextParser* parent);
    AttributeXMLContextParser(TemplateManager* manager, const char* elementName, XMLParser* parser);

    /// A new property of the reader's kind, owned by the caller.
    virtual AttributeProperty* CreateProperty(const char* name, int version);
    /// The name of the type of the property `name`: the "type" attribute; empty when absent.
    virtual String GetTypeName(String name);

    /// The template set last.
    Template* GetOwner() const;

private:
    struct QUOR_ASSETS_LOCAL Impl;

    void AddChildReaders();
    bool BeginProperty();
    /// The "defaultvalue", "maxvalue" and "minvalue" attributes of the open element, in this order.
    void ReadInlineValues(Type& type);
    /// The end of a value element: the pending property takes the value when its type fits.
    /// `slot` 0 is the default, 1 the maximum, 2 the minimum value. A property whose type is defined
    /// further down the file takes it until the file is read, when `FinishFile` tells whether it fits.
    void EndValue(std::size_t slot);
    void FinishFile() override;
};

} // namespace QuorAssets2009
