#pragma once

#include <QuorAssets/Export.h>
#include <QuorAssets/model/annotations/IBindingVisitor.h>

namespace QuorAssets2009
{

class IXMLWriter;

/// Writes binding sets, with their bindings, as the elements of a template file. A set is framed like the
/// types of `TypeXmlWriter` (comment, element, labels and descriptions); a binding is written bare, since
/// a file has no place for its texts.
///
/// The `IXMLWriter` is borrowed and must outlive the writer; copies share it. Nothing is reported.
class QUOR_ASSETS_API BindingXMLWriter : public IBindingVisitor
{
public:
    explicit BindingXMLWriter(IXMLWriter* writer);
    BindingXMLWriter(const BindingXMLWriter& other);
    BindingXMLWriter& operator=(const BindingXMLWriter& other);
    ~BindingXMLWriter() override;

    /// The property's name and the condition's text, each when there is one; not the binding's comment,
    /// labels or descriptions.
    bool VisitBinding(Binding* binding) override;
    /// The set with its template's full name, then each binding in order.
    bool VisitBindingSet(BindingSet* set) override;

private:
    IXMLWriter* mWriter;
};

} // namespace QuorAssets2009
