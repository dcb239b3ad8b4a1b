/*
 * Prints the pieces of a C++ header, in a fixed layout, to an output stream that it borrows and
 * does not own. `Open` has to come before the first write, because the writing methods use the
 * stream pointer unchecked. The caller pairs the opening and closing calls and repeats the guard
 * or namespace name, since no nesting is tracked here. A method is printed as its beginning, its
 * code lines and its end, either in one call or through the three separate steps.
 */
#include "foundation/Text.h"

#include <QuorAssets/native/headers/CPPWriter.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace QuorAssets2009
{

namespace
{

const std::string_view kBanner =
    "///////////////////////////////////////////////////////////////////////////////";

/// The text of a brief comment, which must not close the comment it stands in.
std::string CommentText(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        safe += text[i];
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')
            safe += ' ';
    }
    return safe;
}

} // namespace

ICPPWriter::~ICPPWriter() = default;

CPPWriter::~CPPWriter()
{
    // Without a `Close` before it, this still reaches the stream, which must then outlive the
    // writer.
    if (mOut)
        mOut->flush();
}

void CPPWriter::WriteInclude(const char* path)
{
    // Works on a copy, as the path is const: `a\b.h` is written as `a/b.h`.
    std::string forward(ViewOf(path));
    std::replace(forward.begin(), forward.end(), '\\', '/');
    *mOut << "#include    <" << forward << ">\n";
}

void CPPWriter::OpenHeaderFile(const char* guard)
{
    *mOut << "#ifndef    " << ViewOf(guard) << "\n#define    " << ViewOf(guard) << "\n\n";
}

void CPPWriter::CloseHeaderFile(const char* guard)
{
    *mOut << "#endif    //    " << ViewOf(guard) << "\n";
}

void CPPWriter::OpenNamespace(const char* name)
{
    *mOut << "namespace    " << ViewOf(name) << " \n{\n";
}

void CPPWriter::CloseNamespace(const char* name)
{
    *mOut << "}    //    " << ViewOf(name) << "\n";
}

// `prefix` stands directly before the name, so it has to bring the `class` or `struct` keyword.
// Only the brief text is made fit for a comment; the other strings go out as given.
void CPPWriter::OpenClass(const char* name, const char* brief, const Vector<String>& bases,
                          const char* prefix)
{
    *mOut << kBanner << "\n/*!    \\brief  " << CommentText(ViewOf(brief)) << "\n*/\n"
          << ViewOf(prefix) << "    " << ViewOf(name);
    if (bases.GetCount() != 0)
        *mOut << " :";
    *mOut << "\n";
    for (std::size_t i = 0; i < bases.GetCount(); ++i)
        *mOut << "    public  " << bases[i].View() << (i + 1 < bases.GetCount() ? ",\n" : "\n");
    *mOut << "{\npublic:\n\n";
}

void CPPWriter::CloseClass()
{
    *mOut << "\n};\n\n";
}

void CPPWriter::WriteMethod(const char* name, const char* brief, const char* returnType,
                            const Vector<String>& params, const Vector<String>& code, const char* initialiser,
                            bool isConst)
{
    WriteMethodBegin(name, brief, returnType, params, initialiser, isConst);
    WriteMethodCode(code);
    WriteMethodEnd();
}

void CPPWriter::WriteComment(const char*) {}

void CPPWriter::NewLine()
{
    *mOut << "\n";
}

void CPPWriter::Open(std::ostream* out)
{
    // Flushes the stream used so far before switching. Opening with null leaves the writer closed.
    Close();
    mOut = out;
}

void CPPWriter::Close()
{
    if (mOut)
        mOut->flush();
    // The stream itself stays open for its owner, and a second `Close` does nothing.
    mOut = nullptr;
}

void CPPWriter::Write(const char* text)
{
    *mOut << ViewOf(text);
}

// `view` reads the whole buffer without moving the section's read position, so the section can be
// written again.
void CPPWriter::Write(std::stringstream* section)
{
    *mOut << section->view();
}

void CPPWriter::WriteLine(const char* text)
{
    *mOut << ViewOf(text) << "\n";
}

void CPPWriter::WriteMethodBegin(const char* name, const char* brief, const char* returnType,
                                 const Vector<String>& params, const char* initialiser, bool isConst)
{
    *mOut << "    " << kBanner << "\n    /*!    \\brief  " << CommentText(ViewOf(brief)) << "\n    */\n    ";
    // An empty return type, as a constructor needs, leaves out the separating space too. It is
    // dereferenced here, so unlike `initialiser` it must not be null.
    if (*returnType != '\0')
        *mOut << returnType << " ";
    *mOut << ViewOf(name) << " (";
    if (params.GetCount() == 0)
        *mOut << ")";
    else
    {
        *mOut << "\n";
        for (std::size_t i = 0; i < params.GetCount(); ++i)
            *mOut << "                " << params[i].View() << (i + 1 < params.GetCount() ? ",\n" : "\n");
        *mOut << "        )";
    }
    // The colon is added here, so the initialiser text comes without one.
    if (initialiser && *initialiser != '\0')
        *mOut << "\n        : " << initialiser;
    if (isConst)
        *mOut << " const ";
    *mOut << "\n    {\n";
}

void CPPWriter::WriteMethodCode(const Vector<String>& lines)
{
    // The indent is added once per entry: a line break inside an entry leaves the rest of it
    // unindented.
    for (const String& line : lines)
        *mOut << "        " << line.View() << "\n";
}

void CPPWriter::WriteMethodEnd()
{
    *mOut << "    }\n";
}

void CPPWriter::WriteMember(const char* name, const char* type)
{
    *mOut << "    " << ViewOf(type) << " " << ViewOf(name) << ";\n";
}

} // namespace QuorAssets2009
