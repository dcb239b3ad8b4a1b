#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/EnumerationItemXMLContextParser.h>
#include <QuorAssets/files/readers/EnumerationXMLContextParser.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/UnknownType.h>

namespace QuorAssets2009
{

const String EnumerationItemXMLContextParser::sTagName = Tags::kEnumerationItem;

EnumerationItemXMLContextParser::EnumerationItemXMLContextParser(TemplateManager* manager,
                                                                 XMLContextParser* parent)
    : AssetXMLContextParser(manager, sTagName, parent)
{
}

EnumerationItemXMLContextParser::EnumerationItemXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AssetXMLContextParser(manager, sTagName, parser)
{
}

EnumerationItemXMLContextParser::~EnumerationItemXMLContextParser() = default;

Type* EnumerationItemXMLContextParser::ResolveType(const char* name, Vector<String>* usings)
{
    if (Type* type = AssetXMLContextParser::ResolveType(name, usings))
        return type;
    return AddValuePlaceholder(*this, name);
}

bool EnumerationItemXMLContextParser::OnBeginElement(const char* tag)
{
    // Has to come first, since GetValue is asked below for what this call made.
    const bool read = AssetXMLContextParser::OnBeginElement(tag);
    // An item of its own type, or of that of an item before it, which is its own type too.
    const auto* owner = dynamic_cast<const EnumerationXMLContextParser*>(GetParent());
    const Enumeration* enumeration = owner ? owner->GetEnumeration() : nullptr;
    if (auto* standIn = dynamic_cast<DeferredValue*>(GetValue());
        standIn && IsTag(tag, sTagName) && (!enumeration || standIn->GetType() != enumeration->GetBaseType()))
        standIn->SetOwnType();
    return read;
}

} // namespace QuorAssets2009
