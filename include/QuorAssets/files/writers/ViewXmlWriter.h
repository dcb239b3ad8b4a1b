#pragma once

#include <QuorAssets/Export.h>
#include <QuorAssets/model/annotations/IViewVisitor.h>

namespace QuorAssets2009
{

class IXMLWriter;

/// Writes views, with their groups and property entries, as the elements of a template file, each framed
/// like the types of `TypeXmlWriter` (comment, element, labels and descriptions).
///
/// The `IXMLWriter` is borrowed and must outlive the writer; copies share it. Nothing is reported.
class QUOR_ASSETS_API ViewXmlWriter : public IViewVisitor
{
public:
    explicit ViewXmlWriter(IXMLWriter* writer);
    ViewXmlWriter(const ViewXmlWriter& other);
    ViewXmlWriter& operator=(const ViewXmlWriter& other);
    ~ViewXmlWriter() override;

    /// The property's name; an entry whose property is gone has no name written.
    bool VisitViewProperty(ViewProperty* property) override;
    /// The group, then each of its items in order. A group inside another group is written without its
    /// comment: a reader gives a comment there to the next property of the enclosing group.
    bool VisitGroup(Group* group) override;
    /// The view with its template's full name and, where the template has versions, its version; then its
    /// items in order.
    bool VisitView(View* view) override;

private:
    /// Visits each item of `group` with this writer.
    void WriteItems(Group* group);

    IXMLWriter* mWriter;
};

} // namespace QuorAssets2009
