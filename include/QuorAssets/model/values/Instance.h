#pragma once

#include <QuorAssets/model/types/Template.h>

#include <memory>

namespace QuorAssets2009
{

/// The value of a template: one attribute instance per distinct inherited property, in the byte order of
/// the properties' full names, made once at construction and owned.
class QUOR_ASSETS_API Instance : public IInstance
{
public:
    /// The private data that function and relation values extend.
    struct QUOR_ASSETS_LOCAL Impl;

    /// No attribute instances when the root of `type` is not a template.
    explicit Instance(const Type* type);
    /// An independent copy: the attribute instances hold clones of the source's values.
    Instance(const Instance& other);
    ~Instance() override;

    Instance* Clone() const override;
    /// A first step that names a property, then the rest inside its value.
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Template* GetType() const override;
    /// The attribute values in the order of the inherited properties, each padded to its type's stored
    /// alignment.
    std::size_t GetSize() const override;
    /// By the number of attribute instances, then one by one.
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    std::size_t GetAttributeInstanceCount() const override;
    IAttributeInstance* GetAttributeInstanceAt(std::size_t index) const override;
    IAttributeInstance* GetAttributeInstance(const char* name) const override;

    virtual Instance& operator=(const Instance& other);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
