#include "foundation/Messages.h"

#include "foundation/FormatToString.h"

#include <QuorAssets/foundation/ResourceManager.h>

#include <locale>

namespace QuorAssets2009
{

namespace
{

/// The character tables of the default locale's `ctype` facet, which formatting reads, fill themselves
/// on first use; two threads formatting their first messages at once would both write them. Filled
/// while the library loads, they are only read afterwards.
[[maybe_unused]] const bool kCharacterTablesFilled = [] {
    const auto& characters = std::use_facet<std::ctype<char>>(std::locale());
    for (int c = 0; c < 256; ++c)
    {
        static_cast<void>(characters.narrow(static_cast<char>(c), '\0'));
        static_cast<void>(characters.widen(static_cast<char>(c)));
    }
    return true;
}();

} // namespace

String FormatToString(const boost::format& format)
{
    try
    {
        return String(format.str());
    }
    catch (const boost::io::format_error&)
    {
        return String();
    }
}

String FormatMessageText(const Message& message, MessageArguments arguments)
{
    const char* translation = ResourceManager::GetString(message.mText);
    if (auto text = TryFormat(translation, arguments))
        return String(*text);
    // A translation with other placeholders than its English text must not lose the message.
    if (auto text = TryFormat(message.mText, arguments))
        return String(*text);
    return String();
}

void Report(IErrorListener* listener, const char* source, int line, const Message& message,
            MessageArguments arguments)
{
    if (listener)
        listener->OnError(message.mLevel, source, line, FormatMessageText(message, arguments));
}

} // namespace QuorAssets2009
