#pragma once

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <memory>

namespace QuorAssets2009
{

/// A boolean; false orders before true. No path goes below it.
class QUOR_ASSETS_API BoolValue : public IBoolValue
{
public:
    /// False, of `type`, which is not checked.
    explicit BoolValue(const Type* type);
    BoolValue(const BoolValue& other);
    BoolValue& operator=(const BoolValue& other);
    ~BoolValue() override;

    BoolValue* Clone() const override;
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Type* GetType() const override;
    /// 1.
    std::size_t GetSize() const override;
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    bool GetValue() const override;
    void SetValue(bool value) override;

private:
    Link<const Type> mType;
    bool mValue = false;
};

/// A text, ordered byte by byte. No path goes below it.
class QUOR_ASSETS_API StringValue : public IStringValue
{
public:
    /// The empty text, of `type`, which is not checked.
    explicit StringValue(const Type* type);
    StringValue(const StringValue& other);
    StringValue& operator=(const StringValue& other);
    ~StringValue() override;

    StringValue* Clone() const override;
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Type* GetType() const override;
    /// The length of the text.
    std::size_t GetSize() const override;
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    std::size_t GetLength() const override;
    const char* GetValue() const override;
    /// Copies `text`; null gives the empty text.
    void SetValue(const char* text) override;

private:
    Link<const Type> mType;
    /// The text and its NUL, in a block of its own; null for the empty text. So the value itself is no
    /// larger than a number, and a record's slot holds it.
    std::unique_ptr<char[]> mText;
};

/// A number of element type T, compared exactly. A path that goes below it throws
/// `InvalidPathException`; a comparison with a NaN throws `BadValueException`.
template <class T>
class QUOR_ASSETS_API NumericValue : public INumericValue<T>
{
public:
    /// 0, of `type`, which is not checked.
    explicit NumericValue(const Type* type);
    NumericValue(const NumericValue& other);
    NumericValue& operator=(const NumericValue& other);
    ~NumericValue() override;

    NumericValue* Clone() const override;
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Type* GetType() const override;
    /// sizeof(T).
    std::size_t GetSize() const override;
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;
    void SetValue(T value) override;
    T GetValue() const override;

private:
    Link<const Type> mType;
    T mValue = 0;
};

#define QUOR_ASSETS_DECLARE_NUMERIC_VALUE(T) extern template class QUOR_ASSETS_API NumericValue<T>;
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_DECLARE_NUMERIC_VALUE)
#undef QUOR_ASSETS_DECLARE_NUMERIC_VALUE

} // namespace QuorAssets2009
