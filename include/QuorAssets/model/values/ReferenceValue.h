#pragma once

#include <QuorAssets/model/values/ValueInterfaces.h>

#include <memory>

namespace QuorAssets2009
{

class ReferenceType;

/// A reference to a value, held as the text of its property path and resolved through the asset manager
/// of the type's registry on every use. Paths that go through it continue inside the referenced value.
class QUOR_ASSETS_API ReferenceValue : public IReferenceValue
{
public:
    explicit ReferenceValue(const ReferenceType* type);
    explicit ReferenceValue(const Type* type);
    ReferenceValue(const ReferenceValue& other);
    ReferenceValue& operator=(const ReferenceValue& other);
    ~ReferenceValue() override;

    ReferenceValue* Clone() const override;
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Type* GetType() const override;
    /// 4, the size of the offset that stands for it in a binary image.
    std::size_t GetSize() const override;
    /// By path text; the referenced values are not looked at.
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    const char* GetName() const override;
    /// Copies `path`; null gives the empty text. Nothing is resolved here.
    void SetName(const char* path) override;
    /// Null when the type has no registry or the path names nothing; an empty path (a reference not
    /// set, or text that is no path) names nothing, and no asset file is read for it. A path that leads back
    /// through this reference, or through more than 256 references in a row, names nothing.
    IValue* GetValue() const override;

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
