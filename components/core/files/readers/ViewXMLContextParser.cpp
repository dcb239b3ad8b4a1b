/*
 * Reads a view element, makes the view for the template that it names and offers it to the
 * template manager. Two child readers build the view's property entries and groups; they get the
 * template once the view exists, and each finished item is moved into the view at the end of its
 * element. A view that the manager refuses is still read to its end, but belongs to this reader.
 * `Reset` has to follow each view, since it clears the pointer that the child items and labels go
 * to.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/TemplateVersions.h"
#include "foundation/Text.h"
#include "model/annotations/Holder.h"
#include "model/registry/FileIndex.h"

#include <QuorAssets/files/readers/GroupXMLContextParser.h>
#include <QuorAssets/files/readers/ViewPropertyXMLContextParser.h>
#include <QuorAssets/files/readers/ViewXMLContextParser.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/annotations/ViewProperty.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String ViewXMLContextParser::sTagName = Tags::kView;

struct ViewXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;

    // The view being read, not owned through this pointer: it belongs to the manager, or to
    // `mRefused`.
    View* mView = nullptr;
    /// The view when the registry refused it: read to its end, then deleted.
    std::unique_ptr<View> mRefused;
    ViewPropertyXMLContextParser* mPropertyReader = nullptr;
    GroupXMLContextParser* mGroupReader = nullptr;
};

namespace
{

/// The template that `name` stands for under the using packages; null when it is none. A placeholder,
/// which goes with the file's reader, is none.
Template* ResolveTemplate(TemplateManager& manager, const char* name, const Vector<String>* usings)
{
    Type* type = manager.ResolveType(name, usings);
    return dynamic_cast<UnknownType*>(type) ? nullptr : dynamic_cast<Template*>(type);
}

} // namespace

ViewXMLContextParser::ViewXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), sTagName, parent)
{
    Impl& impl = GetImplAs<Impl>();
    impl.mPropertyReader = AddChildReader<ViewPropertyXMLContextParser>();
    impl.mGroupReader = AddChildReader<GroupXMLContextParser>();
    AddLabelReaders();
}

ViewXMLContextParser::ViewXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), sTagName, parser)
{
    Impl& impl = GetImplAs<Impl>();
    impl.mPropertyReader = AddChildReader<ViewPropertyXMLContextParser>();
    impl.mGroupReader = AddChildReader<GroupXMLContextParser>();
    AddLabelReaders();
}

ViewXMLContextParser::~ViewXMLContextParser() = default;

bool ViewXMLContextParser::OnBeginElement(const char* tag)
{
    if (IsUnknownElementRegistered())
        return true;
    if (!IsTag(tag, Tags::kView))
        return XMLContextParser::OnBeginElement(tag);

    Impl& impl = GetImplAs<Impl>();
    // Cleared before the checks, each of which may return early: the children of a view that fails
    // one must not be read against the template of the view before it.
    impl.mPropertyReader->SetTemplate(nullptr);
    impl.mGroupReader->SetTemplate(nullptr);
    const XMLParser& parser = *GetParser();
    const char* name = parser.FindAttribute("name");
    if (ViewOf(name).empty())
    {
        Report(Messages::kViewWithoutName);
        return true;
    }
    if (!CheckName(name, Messages::kInvalidViewName))
        return true;
    int version = 0; // none named
    // A number that cannot be read drops the view. A version that is still 0 afterwards leaves the
    // template as its name resolved.
    if (!ReadWholeNumber("version", version))
        return true;
    const char* templateName = parser.FindAttribute("template");
    if (ViewOf(templateName).empty())
    {
        Report(Messages::kViewWithoutTemplate);
        return true;
    }
    Template* owner = ResolveTemplate(*GetTemplateManager(), templateName, GetUsingPackages());
    if (!owner)
    {
        Report(Messages::kViewOfUnknownTemplate, {name, templateName});
        return true;
    }
    // The version named, when the template has it; otherwise the latest, which names resolve to.
    if (version > 0)
        owner = RegisteredVersion(*GetTemplateManager(), owner, version);
    // The view stays owned here while the manager decides, and is released only on success. On
    // refusal it moves to `mRefused` while `mView` keeps pointing at it, so its items and labels
    // still have a place to go. The file key is set first, so the view already carries it when the
    // manager receives it.
    auto view = std::make_unique<View>(name, owner);
    HolderOf(*view).mFile = FileIndex::KeyOf(ViewOf(GetParser()->GetSourceName()));
    impl.mView = view.get();
    if (GetTemplateManager()->AddView(impl.mView))
        static_cast<void>(view.release());
    else
        impl.mRefused = std::move(view);
    // The children get the version chosen above, so for a view that names version 2, when the
    // template has it, property names are looked up in version 2 and not in the latest.
    impl.mPropertyReader->SetTemplate(owner);
    impl.mGroupReader->SetTemplate(owner);
    return true;
}

bool ViewXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    Impl& impl = GetImplAs<Impl>();
    // Moves a finished child item into the view. The child reader's `Reset` must come after the
    // item is added and must be told the outcome: true makes it give up ownership, false makes it
    // delete an item that no view took.
    const auto takeItem = [&impl, this](ViewItem* item, auto& reader) {
        const bool taken = impl.mView && item;
        if (taken)
            impl.mView->AddViewItemAt(item, -1);
        // The comment in front of an item that made nothing goes nowhere.
        PassCommentTo(taken ? item : nullptr);
        reader.Reset(taken);
        return true;
    };
    if (IsTag(tag, Tags::kViewProperty))
        return takeItem(impl.mPropertyReader->GetViewProperty(), *impl.mPropertyReader);
    if (IsTag(tag, Tags::kGroup))
        return takeItem(impl.mGroupReader->GetGroup(), *impl.mGroupReader);
    // The view is null here when the start of the element failed and no earlier view is left.
    if (IsLabelOrDescription(tag))
        return EndLabelOrDescription(tag, impl.mView, LabelRefusals::kView);
    return XMLContextParser::OnEndElement(tag);
}

View* ViewXMLContextParser::GetView() const
{
    return GetImplAs<Impl>().mView;
}

// Ignores its argument, because ownership was settled when the view was offered: an accepted view
// stays with the manager, a refused one is deleted here. The pointer is cleared in both cases, so
// it never outlasts a deleted view.
void ViewXMLContextParser::Reset(bool)
{
    Impl& impl = GetImplAs<Impl>();
    impl.mView = nullptr;
    impl.mRefused.reset();
}

} // namespace QuorAssets2009
