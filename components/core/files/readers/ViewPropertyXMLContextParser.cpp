/*
 * Reads one entry of a view: an element that names a property of the view's template. The view's
 * reader calls `SetTemplate` before the entries come, fetches the result with `GetViewProperty`
 * when the element ends, and then calls `Reset` to say whether it took the entry. Labels and
 * descriptions inside the element go to the entry that its start made.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"

#include <QuorAssets/files/readers/ViewPropertyXMLContextParser.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String ViewPropertyXMLContextParser::sTagName = Tags::kViewProperty;

struct ViewPropertyXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    std::unique_ptr<ViewProperty> mViewProperty;
    // Borrowed from the view's reader; null while the view has no usable template.
    Template* mTemplate = nullptr;
};

ViewPropertyXMLContextParser::ViewPropertyXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    AddLabelReaders();
}

ViewPropertyXMLContextParser::ViewPropertyXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    AddLabelReaders();
}

ViewPropertyXMLContextParser::~ViewPropertyXMLContextParser() = default;

bool ViewPropertyXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (!IsTag(tag, Tags::kViewProperty))
        return XMLContextParser::OnBeginElement(tag);

    Impl& impl = GetImplAs<Impl>();
    impl.mViewProperty.reset(); // one that nobody took
    // The view's reader clears the template until the view's own attributes have passed, so the
    // entries of a failed view make nothing and add no messages of their own.
    if (!impl.mTemplate)
        return true;
    const char* name = GetParser()->FindAttribute("name");
    if (ViewOf(name).empty())
    {
        Report(Messages::kPropertyWithoutName);
        return true;
    }
    Property* property = impl.mTemplate->GetProperty(name, true);
    if (!property)
    {
        Report(Messages::kUnknownProperty, {name});
        return true;
    }
    impl.mViewProperty = std::make_unique<ViewProperty>(name, property);
    return true;
}

bool ViewPropertyXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    // The entry is null here when the start of the element was refused.
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, GetViewProperty(), LabelRefusals::kViewProperty);
    return XMLContextParser::OnEndElement(tag);
}

ViewProperty* ViewPropertyXMLContextParser::GetViewProperty() const
{
    return GetImplAs<Impl>().mViewProperty.get();
}

// With `keep`, the pointer is released first, so the reset below finds nothing to delete; without
// it, the reset deletes the entry. Pass true only after another owner has the pointer, or the
// entry leaks.
void ViewPropertyXMLContextParser::Reset(bool keep)
{
    std::unique_ptr<ViewProperty>& entry = GetImplAs<Impl>().mViewProperty;
    if (keep)
        static_cast<void>(entry.release());
    entry.reset();
}

void ViewPropertyXMLContextParser::SetTemplate(Template* owner)
{
    GetImplAs<Impl>().mTemplate = owner;
}

} // namespace QuorAssets2009
