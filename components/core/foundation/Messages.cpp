#include "foundation/Messages.h"

#include "foundation/FormatToString.h"

#include <QuorAssets/foundation/ResourceManager.h>

namespace QuorAssets2009
{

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
