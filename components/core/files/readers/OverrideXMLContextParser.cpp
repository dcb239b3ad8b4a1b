/*
 * Reads override elements as the attribute reader reads attributes, but creates a PropertyOverride
 * and lets the element omit its type. An omitted type is taken from the property of the same name
 * that the owner template finds.
 */
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/OverrideXMLContextParser.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String OverrideXMLContextParser::sTagName = Tags::kOverride;

OverrideXMLContextParser::OverrideXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : AttributeXMLContextParser(manager, sTagName, parent)
{
}

OverrideXMLContextParser::OverrideXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AttributeXMLContextParser(manager, sTagName, parser)
{
}

OverrideXMLContextParser::~OverrideXMLContextParser() = default;

AttributeProperty* OverrideXMLContextParser::CreateProperty(const char* name, int version)
{
    return new PropertyOverride(name, version);
}

String OverrideXMLContextParser::GetTypeName(String name)
{
    if (const char* type = GetParser()->FindAttribute("type"); type && *type)
        return String(type);
    // For an override "speed" without a type, where the owner finds a "speed" of type T, the
    // result is T's full name. Without an owner, an attribute property of that name or a type on
    // it, the result is empty.
    const Template* owner = GetOwner();
    const auto* inherited =
        owner ? dynamic_cast<const AttributeProperty*>(owner->GetProperty(name, true)) : nullptr;
    const Type* type = inherited ? inherited->GetType() : nullptr;
    return String(type ? type->GetFullName() : "");
}

} // namespace QuorAssets2009
