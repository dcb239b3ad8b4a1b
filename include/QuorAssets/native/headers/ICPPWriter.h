#pragma once

#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>

#include <ostream>
#include <sstream>

namespace QuorAssets2009
{

/// Writes the pieces of a C++ header (includes, guards, namespaces, documented classes and methods,
/// members) to a stream that the writer points at but does not own. The header generators build every
/// header through this interface, so its text is the layout of all generated code.
class QUOR_ASSETS_API ICPPWriter
{
public:
    ICPPWriter() = default;
    ICPPWriter(const ICPPWriter&) = default;
    ICPPWriter& operator=(const ICPPWriter&) = default;
    virtual ~ICPPWriter();

    /// An include line for `path`, whose backslashes are written as forward slashes.
    virtual void WriteInclude(const char* path) = 0;
    virtual void OpenHeaderFile(const char* guard) = 0;
    virtual void CloseHeaderFile(const char* guard) = 0;
    virtual void OpenNamespace(const char* name) = 0;
    virtual void CloseNamespace(const char* name) = 0;
    /// A banner, a brief comment and the class head up to "public:"; `prefix` is the class key, such as
    /// "class", and `bases` are listed as public bases in their order.
    virtual void OpenClass(const char* name, const char* brief, const Vector<String>& bases,
                           const char* prefix) = 0;
    virtual void CloseClass() = 0;
    /// `WriteMethodBegin`, `WriteMethodCode` and `WriteMethodEnd` in turn.
    virtual void WriteMethod(const char* name, const char* brief, const char* returnType,
                             const Vector<String>& params, const Vector<String>& code,
                             const char* initialiser, bool isConst) = 0;
    /// Writes nothing.
    virtual void WriteComment(const char* text) = 0;
    virtual void NewLine() = 0;
    /// Closes the current stream, then writes to `out` until the next `Open` or `Close`.
    virtual void Open(std::ostream* out) = 0;
    /// Flushes the current stream, if any, and forgets it; the stream stays open and the caller's.
    virtual void Close() = 0;
    virtual void Write(const char* text) = 0;
    /// The whole text of `section`, which keeps it.
    virtual void Write(std::stringstream* section) = 0;
    virtual void WriteLine(const char* text) = 0;
    /// A banner, a brief comment and the head of a method up to its opening brace. `returnType` must not
    /// be null; the empty text leaves the method without one (a constructor). A null or empty
    /// `initialiser` writes none.
    virtual void WriteMethodBegin(const char* name, const char* brief, const char* returnType,
                                  const Vector<String>& params, const char* initialiser, bool isConst) = 0;
    /// One indented line per element of `lines`.
    virtual void WriteMethodCode(const Vector<String>& lines) = 0;
    virtual void WriteMethodEnd() = 0;
    virtual void WriteMember(const char* name, const char* type) = 0;
};

} // namespace QuorAssets2009
