#pragma once

#include <QuorAssets/foundation/Object.h>
#include <QuorAssets/model/types/ITypeVisitor.h>

#include <optional>
#include <string>

namespace QuorAssets2009
{

class AttributeProperty;
class IXMLWriter;
class NamedObject;
class Template;

/// Writes types, enumerations, templates, functions and relations, with their properties, as the elements
/// of a template file. Each element carries the object's comment before it and its labels and
/// descriptions as its last children.
///
/// Names are written short (the reader of a file puts the file's package in front; a save that holds
/// several packages in one block names the templates of inner packages from the block's), the types that
/// they refer to by full name. A template is written with the parents and properties of all its versions
/// up to its own, each once, and with the comment, labels and descriptions of its version 1, which is the
/// one that a reader of the element fills. Levels of detail are not written.
///
/// The `IXMLWriter` is borrowed and must outlive the writer; copies share it. Nothing is reported: errors
/// of the output are the `IXMLWriter`'s.
class QUOR_ASSETS_API TypeXmlWriter : public Object, public ITypeVisitor
{
public:
    explicit TypeXmlWriter(IXMLWriter* writer);
    TypeXmlWriter(const TypeXmlWriter& other);
    TypeXmlWriter& operator=(const TypeXmlWriter& other);
    ~TypeXmlWriter() override;

    /// A copy that the caller owns.
    virtual TypeXmlWriter* Clone() const;

    /// The object's comment, when it has one, then the opening of `element`. True.
    bool BeginNamedObject(const char* element, NamedObject* object);
    /// The object's labels and descriptions in index order, then the closing of the element. True.
    bool EndNamedObject(NamedObject* object);

    bool VisitPropertyOverride(PropertyOverride* property) override;
    bool VisitAttributeProperty(AttributeProperty* property) override;
    bool VisitEnumeration(Enumeration* type) override;
    bool VisitTemplate(Template* type) override;
    /// "align" only when the alias's own alignment differs from its base's.
    bool VisitAlias(Alias* type) override;
    /// "input" and "output" for the types that the function has.
    bool VisitFunction(Function* type) override;
    /// As an alias of the reference, so that it reads back as one.
    bool VisitReferenceType(ReferenceType* type) override;
    bool VisitRelation(Relation* type) override;
    /// Every other kind: the name only.
    bool VisitType(Type* type) override;
    bool VisitArrayType(ArrayType* type) override;

protected:
    /// The element of one property: its name, type, version and values. A default, minimum or maximum
    /// value that is a scalar becomes an attribute ("defaultvalue", "minvalue", "maxvalue"); any other
    /// becomes a child element of that name.
    bool WriteAttributeProperty(AttributeProperty* property, const char* element);
    /// The "extends" and property elements of every version of `type` up to its own. False when a
    /// property's visit answered false, which ends the writing.
    bool WriteTemplate(Template* type);

private:
    friend void SetBlockPackage(TypeXmlWriter& writer, const char* package);

    /// The name that the element of `type` carries.
    std::string ElementName(const Template& type) const;

    IXMLWriter* mWriter;
    std::optional<std::string> mPackage;
};

} // namespace QuorAssets2009
