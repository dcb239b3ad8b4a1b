#pragma once

#include <QuorAssets/native/headers/TypesCPPWriter.h>

namespace QuorAssets2009
{

/// Writes the same header as `TypesCPPWriter`, except that the accessors of strings, references and
/// dynamic arrays take an evaluation context as their first parameter and turn stored offsets into
/// addresses through it (`kelvo::shared::GetOffset`, `SetOffset`). The context stands for the start of the
/// image block that holds the record, so these accessors also serve records inside other records or
/// arrays. The runtime that defines the context is not part of this library.
class QUOR_ASSETS_API BasePointerTypesCPPWriter : public TypesCPPWriter
{
public:
    explicit BasePointerTypesCPPWriter(TemplateManager* manager);
    BasePointerTypesCPPWriter(const BasePointerTypesCPPWriter& other);
    BasePointerTypesCPPWriter& operator=(const BasePointerTypesCPPWriter& other);
    ~BasePointerTypesCPPWriter() override;

protected:
    void WriteReferenceTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                       Vector<String>& params, bool isConst) override;
    void WriteReferenceTypeSetAccessor(const char* type, const char* member, Vector<String>& code,
                                       Vector<String>& params) override;
    void WriteArrayTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                   Vector<String>& params, bool isConst) override;
    void WriteArrayTypeElementGetAccessor(const char* type, const char* member, Vector<String>& code,
                                          Vector<String>& params, bool isConst) override;
    void WriteStringTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                    Vector<String>& params, bool isConst) override;
};

} // namespace QuorAssets2009
