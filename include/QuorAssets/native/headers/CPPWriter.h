#pragma once

#include <QuorAssets/native/headers/ICPPWriter.h>

namespace QuorAssets2009
{

/// The C++ text writer. It writes to one stream at a time, which it never owns or closes; no operation
/// checks that a stream is open or reports a failure of the stream, so open the writer before writing.
///
/// A copy writes to the same stream as its source.
class QUOR_ASSETS_API CPPWriter : public ICPPWriter
{
public:
    CPPWriter() = default;
    CPPWriter(const CPPWriter&) = default;
    CPPWriter& operator=(const CPPWriter&) = default;
    /// Flushes the current stream.
    ~CPPWriter() override;

    void WriteInclude(const char* path) override;
    void OpenHeaderFile(const char* guard) override;
    void CloseHeaderFile(const char* guard) override;
    void OpenNamespace(const char* name) override;
    void CloseNamespace(const char* name) override;
    /// A "*/" in `brief` is written as "* /", so that the comment ends where it should.
    void OpenClass(const char* name, const char* brief, const Vector<String>& bases,
                   const char* prefix) override;
    void CloseClass() override;
    void WriteMethod(const char* name, const char* brief, const char* returnType,
                     const Vector<String>& params, const Vector<String>& code, const char* initialiser,
                     bool isConst) override;
    void WriteComment(const char* text) override;
    void NewLine() override;
    void Open(std::ostream* out) override;
    void Close() override;
    void Write(const char* text) override;
    void Write(std::stringstream* section) override;
    void WriteLine(const char* text) override;
    /// A "*/" in `brief` is written as "* /".
    void WriteMethodBegin(const char* name, const char* brief, const char* returnType,
                          const Vector<String>& params, const char* initialiser, bool isConst) override;
    void WriteMethodCode(const Vector<String>& lines) override;
    void WriteMethodEnd() override;
    void WriteMember(const char* name, const char* type) override;

private:
    std::ostream* mOut = nullptr;
};

} // namespace QuorAssets2009
