#include <QuorAssets/files/writers/BindingXMLWriter.h>
#include <QuorAssets/files/writers/TypeXmlWriter.h>
#include <QuorAssets/model/annotations/Binding.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/xml/IXMLWriter.h>

namespace QuorAssets2009
{

BindingXMLWriter::BindingXMLWriter(IXMLWriter* writer) : mWriter(writer) {}

BindingXMLWriter::BindingXMLWriter(const BindingXMLWriter& other)
    : IBindingVisitor(other), mWriter(other.mWriter)
{
}

BindingXMLWriter& BindingXMLWriter::operator=(const BindingXMLWriter& other)
{
    mWriter = other.mWriter;
    return *this;
}

BindingXMLWriter::~BindingXMLWriter() = default;

bool BindingXMLWriter::VisitBinding(Binding* binding)
{
    // A binding's comment, labels and descriptions have no place in a file: the reader of a binding set
    // would give the labels and descriptions inside "binding" to the set. So a binding is written bare.
    mWriter->WriteOpeningElement("binding");
    if (const Property* property = binding->GetProperty())
        mWriter->WriteAttribute("property", property->GetName());
    mWriter->WriteAttribute("condition", binding->GetCondition());
    mWriter->WriteClosingElement();
    return true;
}

bool BindingXMLWriter::VisitBindingSet(BindingSet* set)
{
    TypeXmlWriter frame(mWriter);
    frame.BeginNamedObject("bindingset", set);
    mWriter->WriteAttribute("name", set->GetName());
    if (const Template* owner = set->GetTemplate())
    {
        mWriter->WriteAttribute("template", owner->GetFullName());
        // Without a version the template's latest is meant.
        if (owner->GetVersion() != 1 || owner->GetLatestVersion() != 1)
            mWriter->WriteAttribute("version", owner->GetVersion());
    }
    for (std::size_t i = 0; i < set->GetBindingCount(); ++i)
        set->GetBindingAt(i)->Visit(this);
    return frame.EndNamedObject(set);
}

} // namespace QuorAssets2009
