#include <QuorAssets/files/writers/TypeXmlWriter.h>
#include <QuorAssets/files/writers/ViewXmlWriter.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/xml/IXMLWriter.h>

namespace QuorAssets2009
{

ViewXmlWriter::ViewXmlWriter(IXMLWriter* writer) : mWriter(writer) {}

ViewXmlWriter::ViewXmlWriter(const ViewXmlWriter& other) : IViewVisitor(other), mWriter(other.mWriter) {}

ViewXmlWriter& ViewXmlWriter::operator=(const ViewXmlWriter& other)
{
    mWriter = other.mWriter;
    return *this;
}

ViewXmlWriter::~ViewXmlWriter() = default;

bool ViewXmlWriter::VisitViewProperty(ViewProperty* property)
{
    TypeXmlWriter frame(mWriter);
    frame.BeginNamedObject("property", property);
    if (const Property* shown = property->GetProperty())
        mWriter->WriteAttribute("name", shown->GetName());
    return frame.EndNamedObject(property);
}

bool ViewXmlWriter::VisitGroup(Group* group)
{
    TypeXmlWriter frame(mWriter);
    frame.BeginNamedObject("group", group);
    mWriter->WriteAttribute("name", group->GetName());
    WriteItems(group);
    return frame.EndNamedObject(group);
}

bool ViewXmlWriter::VisitView(View* view)
{
    TypeXmlWriter frame(mWriter);
    frame.BeginNamedObject("view", view);
    mWriter->WriteAttribute("name", view->GetName());
    if (const Template* owner = view->GetTemplate())
    {
        // The full name: a short one could resolve to a template of that name in another package.
        mWriter->WriteAttribute("template", owner->GetFullName());
        // Without a version the template's latest is meant.
        if (owner->GetVersion() != 1 || owner->GetLatestVersion() != 1)
            mWriter->WriteAttribute("version", owner->GetVersion());
    }
    WriteItems(view);
    return frame.EndNamedObject(view);
}

void ViewXmlWriter::WriteItems(Group* group)
{
    for (std::size_t i = 0; i < group->GetViewItemCount(); ++i)
        group->GetViewItemAt(i)->Visit(this);
}

} // namespace QuorAssets2009
