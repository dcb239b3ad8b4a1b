#pragma once

#include <QuorAssets/xml/XMLContextParser.h>

#include <initializer_list>
#include <memory>
#include <string_view>

namespace QuorAssets2009
{

class NamedObject;
class TemplateManager;
struct Message;
struct LabelRefusal;

/// What every reader of template and asset files shares: it owns its child readers and registers them
/// while it is the listener, gives the text of its "label" and "description" children to its object,
/// hands pending comments on, checks names and reports messages through its parser. A reader's own file
/// then holds only what is special about its element. Its private data extends the base's (the library
/// defines `PackageXMLContextParser::Impl` in "files/readers/PackageXMLContextParserImpl.h", the element
/// names and the label refusals in "files/readers/ElementNames.h"):
///
/// ```cpp
/// struct TypeXMLContextParser::Impl : PackageXMLContextParser::Impl
/// {
///     using PackageXMLContextParser::Impl::Impl;
///     Alias* mType = nullptr;
/// };
///
/// TypeXMLContextParser::TypeXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
///     : PackageXMLContextParser(new Impl(manager), sTagName, parent)
/// {
///     AddLabelReaders(); // registered while this reader is active, in the order added
/// }
///
/// bool TypeXMLContextParser::OnEndElement(const char* tag)
/// {
///     if (IsUnknownElementRegistered(tag))
///         return true;
///     if (IsLabelOrDescription(tag)) // the type takes the text, or the refusal is reported
///         return EndLabelOrDescription(tag, GetImplAs<Impl>().mType, LabelRefusals::kType);
///     return XMLContextParser::OnEndElement(tag);
/// }
/// ```
///
/// The reader owns its child readers and deletes them with itself. Readers are not copied.
class QUOR_ASSETS_API ElementXMLContextParser : public XMLContextParser
{
public:
    /// The private data, which the reader classes extend.
    struct QUOR_ASSETS_LOCAL Impl;

    ~ElementXMLContextParser() override;

    /// Becomes the listener, then registers each owned child reader under its element name, in the order
    /// they were added.
    void Activate() override;
    /// Unregisters the owned child readers.
    void DeActivate() override;

    /// Called on the root reader once its document has been read (also when the parse stopped) and each
    /// placeholder has been replaced by the type its name stands for: a reader completes here what had to
    /// wait for types defined further down the file. The base passes the call on to each owned child
    /// reader.
    virtual void FinishFile();

    /// The registry the file is read into; not owned, and null for a reader made without one.
    TemplateManager* GetTemplateManager() const;

    /// The comment rule of template files: when `object` is not null and `reader` holds a comment, the
    /// comment becomes the object's; the reader's comment is cleared in every case. A null reader holds no
    /// comment.
    static void SetComment(NamedObject* object, XMLContextParser* reader);

protected:
    /// Takes ownership of `impl`. The first form reads a document's root element with `parser` (or a
    /// parser of its own when it is null), the second reads child elements of `parent`. Both read the
    /// elements called `elementName`.
    ElementXMLContextParser(Impl* impl, const char* elementName, XMLParser* parser);
    ElementXMLContextParser(Impl* impl, const char* elementName, XMLContextParser* parent);

    Impl& GetImpl() const { return *mImpl; }
    /// The private data as the reader class's own extension of it.
    template <class ReaderImpl>
    ReaderImpl& GetImplAs() const
    {
        return static_cast<ReaderImpl&>(*mImpl);
    }

    /// Makes a child reader of class `Reader` over the same registry, owned by this reader and registered
    /// under its element name while this reader is active.
    template <class Reader>
    Reader* AddChildReader()
    {
        auto reader = std::make_unique<Reader>(GetTemplateManager(), this);
        Reader* added = reader.get();
        AdoptChildReader(std::move(reader));
        return added;
    }
    /// Adds the "label" and "description" readers, in this order.
    void AddLabelReaders();

    static bool IsLabelOrDescription(const char* tag);
    /// The end of a "label" or "description" child: `object` takes its text for its language, and the
    /// result is true. Without an object, `refusal` says what is reported and whether the parse stops,
    /// which a false result does.
    bool EndLabelOrDescription(const char* tag, NamedObject* object, const LabelRefusal& refusal);

    /// Passes this reader's pending comment to `object` (see `SetComment`).
    void PassCommentTo(NamedObject* object);

    /// True when `name` follows the generic name rule (`NamedObject::IsValidGenericName`); otherwise
    /// reports `invalid` with the name as its argument.
    bool CheckName(const char* name, const Message& invalid) const;

    /// Reads the whole-number attribute `name` of the current element into `value`; an absent one leaves
    /// `value` as it is. False, with "Cannot convert '%1%' to type '%2%'" reported, for a text that is no
    /// number or a negative one: the reader then refuses its element.
    bool ReadWholeNumber(const char* name, int& value) const;

    /// Translates, formats and reports `message` through this reader's parser, with the document's name
    /// and the current line.
    void Report(const Message& message, std::initializer_list<std::string_view> arguments = {}) const;

private:
    void AdoptChildReader(std::unique_ptr<XMLContextParser> reader);

    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
