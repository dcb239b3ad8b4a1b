#pragma once

#include <QuorAssets/Export.h>

namespace QuorAssets2009
{

class Tokenizer;

/// Receives the tokens of a `Tokenizer`. Clients implement it.
class QUOR_ASSETS_API ITokenizerListener
{
public:
    virtual ~ITokenizerListener() = default;

    /// One token: `length` bytes at `text`, not NUL-terminated and valid during the call only.
    virtual void OnToken(const char* text, int length) = 0;

    /// The tokenizer that delivers the tokens; it is not owned. `Tokenizer::SetTokenizerListener` sets it.
    Tokenizer* GetTokenizer() const { return mTokenizer; }
    void SetTokenizer(Tokenizer* tokenizer) { mTokenizer = tokenizer; }

private:
    Tokenizer* mTokenizer = nullptr;
};

} // namespace QuorAssets2009
