/*
 * Gives an element reader its child readers and the small services that concrete readers share.
 * The private data owns the children; activation enters them in the reader's registry and
 * deactivation takes them out, with flags beside the registry recording which of two ways was
 * used, so the two calls have to pair up. The label and description children are also kept by
 * pointer, so that their text can be handed to the object the reader holds when their element
 * ends. FinishFile runs down the same tree of children.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/ElementXMLContextParserImpl.h"
#include "foundation/OutOfLine.h"
#include "xml/ParserImpl.h"
#include "xml/XMLContextParserImpl.h"

#include <QuorAssets/files/readers/DescriptionXMLContextParser.h>
#include <QuorAssets/files/readers/LabelXMLContextParser.h>
#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

ElementXMLContextParser::ElementXMLContextParser(Impl* impl, const char* elementName, XMLParser* parser)
    : XMLContextParser(parser), mImpl(impl)
{
    SetElementName(elementName);
}

ElementXMLContextParser::ElementXMLContextParser(Impl* impl, const char* elementName,
                                                 XMLContextParser* parent)
    : XMLContextParser(parent), mImpl(impl)
{
    SetElementName(elementName);
}

ElementXMLContextParser::~ElementXMLContextParser() = default;

namespace
{

/// Registers the child readers of `reader`, whose private data is `impl`, under their element names.
QUOR_ASSETS_OUT_OF_LINE void RegisterChildReaders(XMLContextParser& reader,
                                                  ElementXMLContextParser::Impl& impl)
{
    XMLContextParserAccess::Data& registry = XMLContextParserAccess::Of(reader);
    // Runs parallel to the child list: places[i] is the registry entry of child i.
    const std::size_t* places = impl.mChildPlaces.Of(registry, impl.mChildReaders);
    // One flag can stand for all the children only while none of their entries holds a reader and
    // no two share a name; otherwise each entry is written, and a reader already there is
    // replaced.
    if (registry.mChildEntriesClear && registry.mChildNamesDistinct)
    {
        registry.mChildrenIn = true; // each entry of a child now reads as registered to it
        return;
    }
    for (std::size_t index = 0; index < impl.mChildReaders.size(); ++index)
        registry.mRegistry[places[index]].mReader = impl.mChildReaders[index].get();
    registry.mChildEntriesClear = false;
}

QUOR_ASSETS_OUT_OF_LINE void UnregisterChildReaders(XMLContextParser& reader,
                                                    ElementXMLContextParser::Impl& impl)
{
    XMLContextParserAccess::Data& registry = XMLContextParserAccess::Of(reader);
    const std::size_t* places = impl.mChildPlaces.Of(registry, impl.mChildReaders);
    // Undoes the flag way of registering; the entries were never written, so the loop below would
    // find them empty and report each child.
    if (registry.mChildrenIn)
    {
        registry.mChildrenIn = false; // their entries hold no reader of their own
        return;
    }
    for (std::size_t index = 0; index < impl.mChildReaders.size(); ++index)
    {
        XMLContextParserAccess::Entry& entry = registry.mRegistry[places[index]];
        if (entry.mReader)
            entry.mReader = nullptr;
        else
            reader.UnRegister(
                impl.mChildReaders[index]->GetElementName()); // reports that nothing was registered
    }
    // Lets the next activation take the short way again.
    registry.mChildEntriesClear = true;
}

} // namespace

// Both are called at every element; most readers of values have no child readers of their own.
void ElementXMLContextParser::Activate()
{
    XMLContextParserAccess::Activate(*this); // the base's work, without a call
    if (!mImpl->mChildReaders.empty())
        RegisterChildReaders(*this, *mImpl);
}

void ElementXMLContextParser::DeActivate()
{
    XMLContextParserAccess::DeActivate(*this); // the base's work, without a call
    if (!mImpl->mChildReaders.empty())
        UnregisterChildReaders(*this, *mImpl);
}

void ElementXMLContextParser::FinishFile()
{
    // Reaches the whole tree, since each element reader calls its own children in turn; an
    // override has to call this version, or the readers below it are left out.
    for (const auto& reader : mImpl->mChildReaders)
        if (auto* element = dynamic_cast<ElementXMLContextParser*>(reader.get()))
            element->FinishFile();
}

TemplateManager* ElementXMLContextParser::GetTemplateManager() const
{
    return mImpl->mManager;
}

void ElementXMLContextParser::SetComment(NamedObject* object, XMLContextParser* reader)
{
    // The comment is cleared even when there is no object, so that the comment of a refused
    // element does not pass to the next one.
    if (!reader)
        return;
    String& comment = reader->GetComment();
    if (object && !comment.Empty())
        object->SetComment(comment);
    comment.Clear();
}

void ElementXMLContextParser::AdoptChildReader(std::unique_ptr<XMLContextParser> reader)
{
    mImpl->mChildReaders.push_back(std::move(reader));
}

void ElementXMLContextParser::AddLabelReaders()
{
    // Both pointers are borrowed from the child list, which owns the readers.
    mImpl->mLabelReader = AddChildReader<LabelXMLContextParser>();
    mImpl->mDescriptionReader = AddChildReader<DescriptionXMLContextParser>();
}

bool ElementXMLContextParser::IsLabelOrDescription(const char* tag)
{
    return IsTag(tag, Tags::kLabel) || IsTag(tag, Tags::kDescription);
}

// Returns whether the parse goes on. Without an object the refusal decides: for an enumeration a
// label is reported and gives false, for a view it is reported and gives true, for a property it
// gives true silently. Any tag other than "label" is taken as a description.
bool ElementXMLContextParser::EndLabelOrDescription(const char* tag, NamedObject* object,
                                                    const LabelRefusal& refusal)
{
    const bool isLabel = IsTag(tag, Tags::kLabel);
    if (object)
    {
        if (LabelXMLContextParser* reader = isLabel ? mImpl->mLabelReader : mImpl->mDescriptionReader)
            reader->Reset(object);
        return true;
    }
    if (const Message* message = isLabel ? refusal.mLabel : refusal.mDescription)
        Report(*message);
    return !refusal.mStops;
}

void ElementXMLContextParser::PassCommentTo(NamedObject* object)
{
    SetComment(object, this);
}

bool ElementXMLContextParser::CheckName(const char* name, const Message& invalid) const
{
    if (NamedObject::IsValidGenericName(name))
        return true;
    Report(invalid, {ViewOf(name)});
    return false;
}

// A missing attribute is no error: the result is true and `value` keeps what the caller put there.
// For "-3" the conversion succeeds, the sign is reported with the original text, and `value` is
// again untouched.
bool ElementXMLContextParser::ReadWholeNumber(const char* name, int& value) const
{
    const XMLParser& parser = *GetParser();
    const char* text = parser.FindAttribute(name);
    if (!text)
        return true;
    int number = 0;
    if (!parser.FindAttribute(name, number)) // reported there
        return false;
    if (number < 0)
    {
        Report(Messages::kCannotConvert, {text, "unsigned int"});
        return false;
    }
    value = number;
    return true;
}

void ElementXMLContextParser::Report(const Message& message,
                                     std::initializer_list<std::string_view> arguments) const
{
    // Needs the qualified name, because the member of the same name hides the free function.
    QuorAssets2009::Report(*GetParser(), message, arguments);
}

} // namespace QuorAssets2009
