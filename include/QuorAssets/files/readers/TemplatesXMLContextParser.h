#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

/// The reader of a template file's root element "templates". It takes the file's package from it, loads
/// the package of each "using" element at once, and owns one reader for each kind of top-level element:
/// when such an element ends, it passes the pending comment to the element's object, registers binding
/// sets and levels of detail with the registry and makes the child reader forget (or delete) its object.
///
/// The per-file state it owns (package, using list, placeholders) is what `TemplateManager::LoadFile`
/// reads after the file to resolve the placeholders; it goes with the reader.
class QUOR_ASSETS_API TemplatesXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// The root reader of a document, read into `manager`, which must outlive it. A null `parser` makes
    /// the reader create its own.
    TemplatesXMLContextParser(TemplateManager* manager, XMLParser* parser);
    /// A reader of a template document that stands inside a larger one.
    TemplatesXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    ~TemplatesXMLContextParser() override;

    /// Forgets the package and the using list.
    void Init();

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

private:
    struct QUOR_ASSETS_LOCAL Impl;

    /// Adds the reader of one kind of top-level element. At the element's end, `object` gives what the
    /// reader built; `keep`, when given, registers it and says whether the reader may forget it rather
    /// than delete it; otherwise it is kept when there is one.
    template <class Reader, class Owner, class Object>
    void AddTopLevelReader(Object* (Owner::*object)() const,
                           bool (*keep)(TemplateManager&, Object*) = nullptr);
    void AddTopLevelReaders();
};

} // namespace QuorAssets2009
