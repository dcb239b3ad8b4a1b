#pragma once

#include <QuorAssets/xml/ITokenizerListener.h>
#include <QuorAssets/xml/Parser.h>

namespace QuorAssets2009
{

/// Splits a text into the tokens of a programming language and hands them to an `ITokenizerListener`.
///
/// A token is a run of name characters (`Parser::IsName`), a run of other printable ASCII characters,
/// or one of the characters '"', '\'', '(', ')', '<', '>', '[' and ']' alone; every line feed is a token
/// of its own. Blanks, other control characters and the bytes from 128 up separate tokens and are
/// dropped.
class QUOR_ASSETS_API Tokenizer : public Parser
{
public:
    /// Messages go to an error manager of the tokenizer's own.
    Tokenizer();
    ~Tokenizer() override;

    /// Sends later tokens to `listener`, which stays the caller's, and makes this tokenizer the
    /// listener's tokenizer. Without a listener, tokens are dropped.
    void SetTokenizerListener(ITokenizerListener* listener);

    /// Tokenizes `text`, or the file `fileName` when `text` is null. False only when the file cannot be
    /// read.
    bool Parse(const char* fileName, const char* text = nullptr) override;

    /// Delivers the token collected so far, if there is one, and starts the next: true when there was one.
    bool OnToken();

private:
    struct QUOR_ASSETS_LOCAL Impl;
    Impl& State() const;
};

} // namespace QuorAssets2009
