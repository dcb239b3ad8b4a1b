#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class IInstance;
struct ValueBudget;

/// Reads the "attribute" children of a record value: each names a property with "property" and sets the
/// value of that attribute instance, which has the property's type. Members that no child names keep
/// the values the record was made with. `SetValueVisitor` makes the reader for one record.
class QUOR_ASSETS_API AttributeInstanceXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `instance` is the record being filled; it is borrowed and must outlive the reader.
    AttributeInstanceXMLContextParser(TemplateManager* manager, XMLParser* parser, IInstance* instance);
    AttributeInstanceXMLContextParser(TemplateManager* manager, XMLContextParser* parent,
                                      IInstance* instance);
    /// Deletes a member value still being built when the parse stopped inside it.
    ~AttributeInstanceXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    IInstance* GetInstance() const;

private:
    friend class SetValueVisitor;
    /// The members count in `budget`.
    void ShareBudget(ValueBudget* budget);
    /// Makes the reader, idle between two records, the reader of `instance`'s members, as if it were
    /// made for it: one reader then serves every record that its parent reads, one after the other.
    void Restart(IInstance* instance);

    struct QUOR_ASSETS_LOCAL Impl;
    Impl& State() const;
};

} // namespace QuorAssets2009
