#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/TemplateVersions.h"
#include "foundation/Text.h"
#include "model/annotations/Holder.h"
#include "model/registry/FileIndex.h"

#include <QuorAssets/files/readers/BindingSetXMLContextParser.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/xml/XMLParser.h>

#include <string>

namespace QuorAssets2009
{

const String BindingSetXMLContextParser::sTagName = Tags::kBindingSet;

struct BindingSetXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    std::unique_ptr<BindingSet> mBindingSet;
};

BindingSetXMLContextParser::BindingSetXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    AddLabelReaders();
}

BindingSetXMLContextParser::BindingSetXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    AddLabelReaders();
}

BindingSetXMLContextParser::~BindingSetXMLContextParser() = default;

namespace
{

/// The latest version of the loaded template `name`, tried first in `package`.
Template* FindLoadedTemplate(const TemplateManager& manager, std::string_view package, const char* name)
{
    if (!package.empty())
        if (Template* found = manager.GetTemplate(Qualify(package, name).c_str()))
            return found;
    return manager.GetTemplate(name);
}

} // namespace

bool BindingSetXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    Impl& impl = GetImplAs<Impl>();
    const XMLParser& parser = *GetParser();
    if (IsTag(tag, Tags::kBinding))
    {
        if (!impl.mBindingSet)
        {
            Report(Messages::kBindingOutsideSet);
            return true;
        }
        const char* propertyName = parser.FindAttribute("property");
        if (!propertyName)
        {
            Report(Messages::kBindingWithoutProperty);
            return true;
        }
        const Template* owner = impl.mBindingSet->GetTemplate();
        Property* property = owner ? owner->GetProperty(propertyName, true) : nullptr;
        if (!property)
        {
            Report(Messages::kBindingOfUnknownProperty, {propertyName});
            return true;
        }
        auto* binding = new Binding(property);
        impl.mBindingSet->AddBinding(binding);
        const char* condition = parser.FindAttribute("condition");
        if (ViewOf(condition).empty())
            Report(Messages::kEmptyCondition);
        else if (!binding->SetCondition(condition))
            Report(Messages::kInvalidCondition);
        return true;
    }
    if (!IsTag(tag, Tags::kBindingSet))
        return XMLContextParser::OnBeginElement(tag);

    if (impl.mBindingSet)
    {
        Report(Messages::kNestedBindingSet);
        impl.mBindingSet.reset();
        return false;
    }
    const char* name = parser.FindAttribute("name");
    if (!name)
    {
        Report(Messages::kBindingSetWithoutName);
        return false;
    }
    if (!CheckName(name, Messages::kInvalidBindingSetName))
        return false;
    const char* templateName = parser.FindAttribute("template");
    if (!templateName)
    {
        Report(Messages::kBindingSetWithoutTemplate);
        return false;
    }
    int version = 0; // none named
    if (!ReadWholeNumber("version", version))
        return false;
    Template* owner = FindLoadedTemplate(*GetTemplateManager(), GetPackage().View(), templateName);
    if (!owner)
    {
        Report(Messages::kBindingSetOfUnknownTemplate, {templateName});
        return false;
    }
    // The version named, when the template has it; otherwise the latest, which names resolve to.
    if (version > 0)
        owner = RegisteredVersion(*GetTemplateManager(), owner, version);
    impl.mBindingSet = std::make_unique<BindingSet>(name, owner);
    HolderOf(*impl.mBindingSet).mFile = FileIndex::KeyOf(ViewOf(GetParser()->GetSourceName()));
    return true;
}

bool BindingSetXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    if (IsTag(tag, Tags::kBinding))
        return true;
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, GetBindingSet(), LabelRefusals::kBindingSet);
    return XMLContextParser::OnEndElement(tag);
}

BindingSet* BindingSetXMLContextParser::GetBindingSet() const
{
    return GetImplAs<Impl>().mBindingSet.get();
}

void BindingSetXMLContextParser::Reset(bool keep)
{
    std::unique_ptr<BindingSet>& set = GetImplAs<Impl>().mBindingSet;
    if (keep)
        static_cast<void>(set.release());
    set.reset();
}

} // namespace QuorAssets2009
