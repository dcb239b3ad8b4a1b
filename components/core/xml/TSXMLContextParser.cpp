/*
 * Collects the texts of "source" and "translation" and hands the pair to the manager when their
 * "message" ends. A start tag empties the inherited text, the inherited text handler fills it, and
 * the matching end tag copies it out. Two flags tell which of the two elements is open; a tag that
 * finds the wrong one open is reported and its handler returns false, which stops the parse. The
 * base handlers are not called, so elements around the messages are passed through, not skipped.
 */
#include "xml/TSXMLContextParser.h"

#include "xml/ParserImpl.h"

#include <QuorAssets/xml/XMLParser.h>

#include <string_view>

namespace QuorAssets2009
{
namespace
{

constexpr std::string_view kSource = "source";
constexpr std::string_view kTranslation = "translation";

} // namespace

const String TSXMLContextParser::sTagName("message");

TSXMLContextParser::TSXMLContextParser(ResourceManager* manager, XMLParser* parser)
    : XMLContextParser(parser), mManager(manager)
{
    SetElementName(sTagName);
}

TSXMLContextParser::~TSXMLContextParser() = default;

bool TSXMLContextParser::OnBeginElement(const char* name)
{
    const std::string_view element = ViewOf(name);
    // Whichever element is misplaced, the message is the same.
    const auto misplaced = [this] {
        Report(*GetParser(), Messages::kTranslationInSource);
        return false;
    };
    bool result = true;
    if (element == sTagName.View())
    {
        mSource.Clear();
        mTranslation.Clear();
        if (mInTranslation)
            result = misplaced();
        if (mInSource)
            result = misplaced();
    }
    else if (element == kSource)
    {
        if (mInTranslation)
            result = misplaced();
        mInSource = true;
    }
    else if (element == kTranslation)
    {
        if (mInSource)
            result = misplaced();
        mInTranslation = true;
    }
    // Drops the indentation read before this tag. An empty "source" gets no text event of its own,
    // so its end tag would otherwise copy those blanks as the source.
    GetText().Clear();
    return result;
}

bool TSXMLContextParser::OnEndElement(const char* name)
{
    const std::string_view element = ViewOf(name);
    const auto fail = [this](const Message& message) {
        Report(*GetParser(), message);
        return false;
    };
    bool result = true;
    if (element == sTagName.View())
    {
        if (mInTranslation)
            result = fail(Messages::kTranslationOpenAtMessageEnd);
        if (mInSource)
            return fail(Messages::kSourceOpenAtMessageEnd);
        // A message with an empty half is left out without an error.
        if (mManager && !mInTranslation && !mSource.Empty() && !mTranslation.Empty())
            mManager->Add(mSource, mTranslation);
    }
    else if (element == kSource)
    {
        if (mInTranslation)
            result = fail(Messages::kTranslationOpenAtSourceEnd);
        if (mInSource)
        {
            // The text handler replaces rather than appends, so "a<b/>c" gives "c".
            mSource = GetText();
            mInSource = false;
        }
        else
            Report(*GetParser(), Messages::kSourceNotOpen);
    }
    else if (element == kTranslation)
    {
        if (mInSource)
            result = fail(Messages::kSourceOpenAtTranslationEnd);
        if (mInTranslation)
        {
            mTranslation = GetText();
            mInTranslation = false;
        }
        else
            Report(*GetParser(), Messages::kTranslationNotOpen);
    }
    return result;
}

} // namespace QuorAssets2009
