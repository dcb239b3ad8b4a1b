/*
 * Splits a text into runs of name characters, runs of other printable characters, one-character
 * tokens and line feeds, and passes them to the listener in document order. Parse gathers a run in
 * the buffer inherited from the parser state, and OnToken delivers and empties it when something
 * ends the run. For example, "a+=1.5" gives "a", "+=", "1", "." and "5".
 */
#include "xml/ParserImpl.h"

#include <QuorAssets/xml/Tokenizer.h>

namespace QuorAssets2009
{
namespace
{

constexpr bool IsSingleCharacterToken(char c)
{
    return c == '"' || c == '\'' || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']';
}

/// A printable ASCII character other than the blank.
constexpr bool IsPrintable(char c)
{
    // Where `char` is signed, bytes from 128 up are negative and fail the first test; where it is
    // unsigned, the second rejects them. Either way they separate tokens, as blanks do.
    return c > ' ' && static_cast<unsigned char>(c) < 128;
}

} // namespace

struct Tokenizer::Impl : Parser::Impl
{
    Impl() : Parser::Impl(nullptr) {}

    ITokenizerListener* mTokenListener = nullptr;
};

Tokenizer::Tokenizer() : Parser(new Impl) {}

Tokenizer::~Tokenizer() = default;

Tokenizer::Impl& Tokenizer::State() const
{
    return static_cast<Impl&>(GetImpl());
}

void Tokenizer::SetTokenizerListener(ITokenizerListener* listener)
{
    State().mTokenListener = listener;
    if (listener)
        listener->SetTokenizer(this);
}

bool Tokenizer::Parse(const char* fileName, const char* text)
{
    Impl& state = State();
    if (!state.StartDocument(fileName, text))
        return false;

    const auto deliver = [&state](const char* token, std::size_t length) {
        if (state.mTokenListener)
            state.mTokenListener->OnToken(token, static_cast<int>(length));
    };
    // The position stays on the character being read, so that a line feed counts only once delivered.
    const Platform::TextBuffer& input = state.mInput;
    for (; state.mPosition < input.Size(); ++state.mPosition)
    {
        const char c = input[state.mPosition];
        if (IsSingleCharacterToken(c))
        {
            // The gathered run stands earlier in the document, so it goes out first; with an empty
            // buffer this does nothing.
            OnToken();
            deliver(&input[state.mPosition], 1);
        }
        else if (IsPrintable(c))
        {
            const std::string_view pending = state.Collected();
            if (!pending.empty() && IsNameCharacter(c) != IsNameCharacter(pending.back()))
                OnToken();
            state.Collect(c);
        }
        else
        {
            OnToken();
            if (c == '\n')
                deliver(&input[state.mPosition], 1);
        }
    }
    // The end of the input ends a run too: without this the "b" of "a b" would be lost.
    OnToken();
    return true;
}

bool Tokenizer::OnToken()
{
    Impl& state = State();
    if (state.mBufferLength == 0)
        return false;
    if (state.mTokenListener)
        state.mTokenListener->OnToken(state.mBuffer.get(), static_cast<int>(state.mBufferLength));
    state.mBufferLength = 0;
    return true;
}

} // namespace QuorAssets2009
