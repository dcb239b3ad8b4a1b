/*
 * Builds a Group from a group element, filling it with view properties, labels and nested groups
 * as their end tags arrive. One reader holds one open group; a group inside it gets a further
 * reader of this class, made at its begin tag and registered under the group tag. SetTemplate has
 * to come first, because without a template the element is skipped. Whoever uses the reader
 * fetches the result with GetGroup, then calls Reset to say whether it took the group over.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"

#include <QuorAssets/files/readers/GroupXMLContextParser.h>
#include <QuorAssets/files/readers/ViewPropertyXMLContextParser.h>
#include <QuorAssets/model/annotations/Group.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String GroupXMLContextParser::sTagName = Tags::kGroup;

struct GroupXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    // Set from an accepted begin tag until Reset. Whether it is set also decides if another group
    // tag opens a nested group.
    std::unique_ptr<Group> mGroup;
    // Not owned. Nested readers get the same pointer when they are made.
    Template* mTemplate = nullptr;
    ViewPropertyXMLContextParser* mPropertyReader = nullptr;
    /// The reader of the group that is open inside this reader's group, from its begin tag until this
    /// reader is the listener again.
    std::unique_ptr<GroupXMLContextParser> mNested;
};

GroupXMLContextParser::GroupXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    GetImplAs<Impl>().mPropertyReader = AddChildReader<ViewPropertyXMLContextParser>();
    AddLabelReaders();
}

GroupXMLContextParser::GroupXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    GetImplAs<Impl>().mPropertyReader = AddChildReader<ViewPropertyXMLContextParser>();
    AddLabelReaders();
}

GroupXMLContextParser::~GroupXMLContextParser() = default;

void GroupXMLContextParser::Activate()
{
    PackageXMLContextParser::Activate();
    // This runs while the nested reader hands its end tag back: it touches nothing of itself afterwards.
    // A document that broke off inside the nested group left it registered; the next document must not
    // meet it there once it is gone.
    Impl& impl = GetImplAs<Impl>();
    if (impl.mNested && Select(Tags::kGroup) == impl.mNested.get())
        UnRegister(Tags::kGroup);
    impl.mNested.reset();
}

bool GroupXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (!IsTag(tag, Tags::kGroup))
        return XMLContextParser::OnBeginElement(tag);

    Impl& impl = GetImplAs<Impl>();
    XMLParser& parser = *GetParser();
    if (!impl.mTemplate)
    {
        parser.SkipCurrentElementContent();
        return true;
    }
    // With A open, the tag of B makes a reader for B; B's own mGroup is still null, so that reader
    // creates B itself. A group C inside B repeats this one level down, so each open level has its
    // own reader.
    if (impl.mGroup)
    {
        impl.mNested = std::make_unique<GroupXMLContextParser>(GetTemplateManager(), this);
        impl.mNested->SetTemplate(impl.mTemplate);
        Register(Tags::kGroup, impl.mNested.get());
        return XMLContextParser::OnBeginElement(tag);
    }
    const char* name = parser.FindAttribute("name");
    // A refused name leaves mGroup null, which is how an enclosing reader learns at the end tag
    // that there is nothing to add.
    if (ViewOf(name).empty())
    {
        Report(Messages::kGroupWithoutName);
        parser.SkipCurrentElementContent();
        return true;
    }
    if (!CheckName(name, Messages::kInvalidGroupName))
    {
        parser.SkipCurrentElementContent();
        return true;
    }
    impl.mGroup = std::make_unique<Group>(name);
    return true;
}

bool GroupXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    Impl& impl = GetImplAs<Impl>();
    if (IsTag(tag, Tags::kViewProperty))
    {
        ViewProperty* entry = impl.mPropertyReader->GetViewProperty();
        // The entry changes hands only if there is a group to hold it; Reset then tells the
        // property reader which of the two happened.
        const bool taken = impl.mGroup && entry;
        if (taken)
        {
            PassCommentTo(entry);
            impl.mGroup->AddViewItemAt(entry, -1);
        }
        impl.mPropertyReader->Reset(taken);
        return true;
    }
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, impl.mGroup.get(), LabelRefusals::kGroup);
    if (IsTag(tag, Tags::kGroup) && impl.mNested)
    {
        // A nested group takes no comment: the one before it waits for the next property.
        Group* nested = impl.mNested->GetGroup();
        if (nested)
            impl.mGroup->AddViewItemAt(nested, -1);
        impl.mNested->Reset(nested != nullptr);
        // Only the registration ends here. The nested reader is still handing its end tag back, so
        // the object itself stays until Activate destroys it.
        UnRegister(Tags::kGroup);
        return true;
    }
    return XMLContextParser::OnEndElement(tag);
}

Group* GroupXMLContextParser::GetGroup() const
{
    return GetImplAs<Impl>().mGroup.get();
}

// With `keep` the group is let go undestroyed, because a new owner has it; otherwise it is
// destroyed. Both ways mGroup ends null, without which the next sibling group would be read as a
// nested one.
void GroupXMLContextParser::Reset(bool keep)
{
    std::unique_ptr<Group>& group = GetImplAs<Impl>().mGroup;
    if (keep)
        static_cast<void>(group.release());
    group.reset();
}

void GroupXMLContextParser::SetTemplate(Template* owner)
{
    Impl& impl = GetImplAs<Impl>();
    impl.mTemplate = owner;
    impl.mPropertyReader->SetTemplate(owner);
}

} // namespace QuorAssets2009
