#include "files/readers/DeferredValue.h"
#include "files/readers/ElementNames.h"

#include <QuorAssets/files/readers/FunctionXMLContextParser.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String FunctionXMLContextParser::sTagName = Tags::kFunction;

FunctionXMLContextParser::FunctionXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : TemplateXMLContextParser(manager, sTagName, parent)
{
}

FunctionXMLContextParser::FunctionXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : TemplateXMLContextParser(manager, sTagName, parser)
{
}

FunctionXMLContextParser::~FunctionXMLContextParser() = default;

Function* FunctionXMLContextParser::GetFunction() const
{
    return dynamic_cast<Function*>(GetTemplate());
}

Template* FunctionXMLContextParser::CreateTemplate(const char* fullName)
{
    return new Function(fullName);
}

bool FunctionXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    const bool isInput = IsTag(tag, Tags::kInput);
    if (!isInput && !IsTag(tag, Tags::kOutput))
        return TemplateXMLContextParser::OnBeginElement(tag);

    // Inside a refused element there is no function to give the type to, and nothing is looked up.
    Function* function = GetFunction();
    if (!function)
        return true;
    const char* name = GetParser()->FindAttribute("type");
    name = name ? name : "";
    Type* type = GetTemplateManager()->ResolveType(name, GetUsingPackages());
    NoteFoundWithoutUsing(*GetTemplateManager(), *this, type, GetUsingPackages());
    // A name that nothing loaded defines yet is settled after the file, as the type of an attribute is:
    // it may come further down, or from a file that is read later.
    if (!type && *name)
    {
        type = AddUnknownType(name);
        type->SetTemplateManager(GetTemplateManager());
    }
    if (!type)
        Report(Messages::kFunctionTypeNotFound, {ViewOf(name)});
    else if (isInput)
        function->SetInputType(type);
    else
        function->SetOutputType(type);
    return true;
}

bool FunctionXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    if (IsTag(tag, Tags::kInput) || IsTag(tag, Tags::kOutput))
        return true;
    return TemplateXMLContextParser::OnEndElement(tag);
}

} // namespace QuorAssets2009
