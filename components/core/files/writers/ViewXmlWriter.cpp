#include "model/annotations/ViewItemImpl.h"

#include <QuorAssets/files/writers/TypeXmlWriter.h>
#include <QuorAssets/files/writers/ViewXmlWriter.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/xml/IXMLWriter.h>

#include <typeinfo>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// The comment, opening and name of a group's element. A group inside another group is opened without its
/// comment: a reader gives a comment in front of such a group to the next property of the enclosing group,
/// so writing it would move it there.
void OpenGroup(TypeXmlWriter& frame, IXMLWriter& writer, Group& group)
{
    const Group* owner = ViewItems::OwnerOf(group);
    if (owner && !dynamic_cast<const View*>(owner))
        writer.WriteOpeningElement("group");
    else
        frame.BeginNamedObject("group", &group);
    writer.WriteAttribute("name", group.GetName());
}

} // namespace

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
    OpenGroup(frame, *mWriter, *group);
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
    // A writer of a class of its own is visited for each item, as its overrides expect.
    if (typeid(*this) != typeid(ViewXmlWriter))
    {
        for (std::size_t i = 0; i < group->GetViewItemCount(); ++i)
            group->GetViewItemAt(i)->Visit(this);
        return;
    }
    // This writer writes the plain groups inside as `VisitGroup` does, with a list of the groups open
    // instead of a call per level, so that a tree of any depth is written.
    struct Open
    {
        Group* mGroup;
        std::size_t mNext;
    };
    std::vector<Open> open{{group, 0}};
    TypeXmlWriter frame(mWriter);
    while (!open.empty())
    {
        Open& innermost = open.back();
        if (innermost.mNext == innermost.mGroup->GetViewItemCount())
        {
            Group* done = innermost.mGroup;
            open.pop_back();
            if (!open.empty()) // the outermost is closed by its own visit
                frame.EndNamedObject(done);
            continue;
        }
        ViewItem* item = innermost.mGroup->GetViewItemAt(innermost.mNext++);
        if (typeid(*item) != typeid(Group))
        {
            item->Visit(this);
            continue;
        }
        auto* inner = static_cast<Group*>(item);
        OpenGroup(frame, *mWriter, *inner);
        open.push_back({inner, 0});
    }
}

} // namespace QuorAssets2009
