/*
 * Builds the parameter lists and body lines of generated C++ accessors for members that are stored
 * as an offset and turned into an address at run time. The getters share one expression, which
 * passes the evaluation context and the member's offset field to a lookup call and casts the
 * result. The setter goes the other way and assigns a new offset from a pointer. Text is added to
 * the `params` and `code` lists of the caller, which has to print them as one method.
 */
#include "native/headers/HeaderText.h"
#include "native/headers/TypesCPPWriterImpl.h"

#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>

namespace QuorAssets2009
{

namespace
{

// The non-const form leaves a space before the `&`, which gives the same text that the set
// accessor spells out by hand.
std::string ContextParameter(bool isConst)
{
    return HeaderFormat("kelvo::shared::EvaluationContext %1%& pContext", isConst ? "const" : "");
}

// For `float`, `mKeys` and const this gives `reinterpret_cast<float const*>(
// kelvo::shared::GetOffset(pContext, mKeysOffset) )`, so the generated class must declare a field
// named `mKeysOffset`.
std::string OffsetAddress(const char* type, const char* member, bool isConst)
{
    return HeaderFormat("reinterpret_cast<%1% %2%*>( kelvo::shared::GetOffset(pContext, %3%Offset) )", type,
                        isConst ? "const" : "", member);
}

} // namespace

BasePointerTypesCPPWriter::BasePointerTypesCPPWriter(TemplateManager* manager) : TypesCPPWriter()
{
    mImpl.reset(new Impl(manager, 1));
}

BasePointerTypesCPPWriter::BasePointerTypesCPPWriter(const BasePointerTypesCPPWriter& other) = default;

BasePointerTypesCPPWriter& BasePointerTypesCPPWriter::operator=(const BasePointerTypesCPPWriter& other) =
    default;

BasePointerTypesCPPWriter::~BasePointerTypesCPPWriter() = default;

void BasePointerTypesCPPWriter::WriteArrayTypeGetAccessor(const char* type, const char* member,
                                                          Vector<String>& code, Vector<String>& params,
                                                          bool isConst)
{
    AddText(params, ContextParameter(isConst));
    AddText(code, "return " + OffsetAddress(type, member, isConst) + ";");
}

void BasePointerTypesCPPWriter::WriteArrayTypeElementGetAccessor(const char* type, const char* member,
                                                                 Vector<String>& code, Vector<String>& params,
                                                                 bool isConst)
{
    AddText(params, ContextParameter(isConst));
    AddText(params, kIndexType + " pIndex");
    // The cast binds tighter than the `+`, so in the generated code `pIndex` counts elements of
    // `type`, not bytes.
    AddText(code, "return " + OffsetAddress(type, member, isConst) + "+pIndex;");
}

void BasePointerTypesCPPWriter::WriteReferenceTypeGetAccessor(const char* type, const char* member,
                                                              Vector<String>& code, Vector<String>& params,
                                                              bool isConst)
{
    // The qualified call stays with this class's array getter even where a derived class overrides
    // that one.
    BasePointerTypesCPPWriter::WriteArrayTypeGetAccessor(type, member, code, params, isConst);
}

void BasePointerTypesCPPWriter::WriteReferenceTypeSetAccessor(const char* type, const char* member,
                                                              Vector<String>& code, Vector<String>& params)
{
    AddText(params, "kelvo::shared::EvaluationContext & pContext");
    AddText(params, HeaderFormat("%1% * pPtr", type));
    AddText(code, HeaderFormat("%1%Offset = SetOffset(pContext, pPtr);", member));
}

void BasePointerTypesCPPWriter::WriteStringTypeGetAccessor(const char*, const char* member,
                                                           Vector<String>& code, Vector<String>& params,
                                                           bool isConst)
{
    // The type name passed in is ignored: the generated getter yields a `char` pointer.
    BasePointerTypesCPPWriter::WriteArrayTypeGetAccessor("char", member, code, params, isConst);
}

} // namespace QuorAssets2009
