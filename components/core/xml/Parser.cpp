#include "platform/Platform.h"
#include "xml/ParserImpl.h"

namespace QuorAssets2009
{

bool Parser::Impl::LoadFile()
{
    mPosition = 0;
    mLinesCountedTo = 0;
    mLineCount = 1;
    mFileRead = Platform::ReadTextFile(mSourceName.c_str(), mInput);
    return mFileRead;
}

Parser::Parser(IErrorListener* listener) : Parser(new Impl(listener)) {}

Parser::Parser(Impl* state) : mImpl(state) {}

Parser::~Parser() = default;

void Parser::OnError(int level, const char* message) const
{
    if (mImpl->mListener)
        mImpl->mListener->OnError(level, mImpl->mSourceName.c_str(), mImpl->LineCount(), message);
}

IErrorListener* Parser::GetErrorListener() const
{
    return mImpl->mListener;
}

void Parser::SetErrorListener(IErrorListener* listener)
{
    mImpl->SetListener(listener);
}

int Parser::GetLineCount() const
{
    return mImpl->LineCount();
}

const char* Parser::GetSourceName() const
{
    return mImpl->mSourceName.c_str();
}

void Parser::SetSourceName(const char* name)
{
    mImpl->mSourceName = ViewOf(name);
}

void Parser::Clear()
{
    mImpl->mBufferLength = 0;
}

bool Parser::IsValueTrue(const char* text)
{
    return text && *text != '\0' && *text != '0' && *text != 'f';
}

bool Parser::SetInput()
{
    // A second call would rewind a document that is being read.
    return !mImpl->mFileRead && mImpl->LoadFile();
}

bool Parser::ReadUntil(char stop, bool allowNewline)
{
    Impl& state = *mImpl;
    state.LineCount(); // From here on this function counts the lines itself.
    const Platform::TextBuffer& input = state.mInput;
    while (state.mPosition < input.Size())
    {
        const char c = input[state.mPosition];
        state.Collect(c);
        if (c == '\n')
        {
            ++state.mLineCount;
            if (!allowNewline)
            {
                state.mLinesCountedTo = state.mPosition + 1;
                return false;
            }
        }
        state.mLinesCountedTo = ++state.mPosition;
        if (c == stop)
            return true;
    }
    return false;
}

bool Parser::IsName(char c)
{
    return IsNameCharacter(c);
}

bool Parser::IsWhiteSpace(char c)
{
    return c == ' ';
}

void Report(const Parser& parser, const Message& message, MessageArguments arguments)
{
    parser.OnError(message.mLevel, FormatMessageText(message, arguments));
}

} // namespace QuorAssets2009
