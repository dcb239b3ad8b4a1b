#pragma once

#include <QuorAssets/model/types/Relation.h>

#include <memory>

namespace QuorAssets2009
{

/// The value of a directed relation: attribute instances as in an `Instance`, and an owned source and
/// target. Copies keep both.
class QUOR_ASSETS_API RelationValue : public IRelationValue
{
public:
    struct QUOR_ASSETS_LOCAL Impl;

    /// No source and no target.
    explicit RelationValue(const Type* type);
    RelationValue& operator=(const RelationValue& other);
    ~RelationValue() override;

    RelationValue* Clone() const override;
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    /// Null when the type is not a relation.
    const Relation* GetType() const override;
    /// The record's size; source and target add nothing.
    std::size_t GetSize() const override;
    /// By source, then by target; a missing end orders before a present one.
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    std::size_t GetAttributeInstanceCount() const override;
    IAttributeInstance* GetAttributeInstanceAt(std::size_t index) const override;
    IAttributeInstance* GetAttributeInstance(const char* name) const override;
    IReferenceValue* GetSource() override;
    const IReferenceValue* GetSource() const override;
    IReferenceValue* GetTarget() override;
    const IReferenceValue* GetTarget() const override;
    /// Take `value`, which may be null, and delete the one held before unless it is the same.
    void SetSource(IReferenceValue* value) override;
    void SetTarget(IReferenceValue* value) override;

protected:
    RelationValue(const RelationValue& other);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
