#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

/// The severity of a message. Each is a bit, so that they combine into masks.
enum ErrorLevel : int
{
    kError = 1,
    kWarning = 2,
    kInfo = 4,
    kDebug = 8,
    kAllLevels = 0xFFFF
};

/// Receives the library's messages.
class QUOR_ASSETS_API IErrorListener
{
public:
    virtual ~IErrorListener() = default;

    /// `message` is already translated; `line` is -1 when there is none. The texts are valid during the call.
    virtual void OnError(int level, const char* source, int line, const char* message) = 0;
};

} // namespace QuorAssets2009
