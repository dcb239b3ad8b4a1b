#pragma once

#include <QuorAssets/native/images/IBinaryStrategy.h>

#include <memory>

namespace QuorAssets2009
{

/// A store in one growing buffer that starts at a multiple of 16. Bytes that no window fills hold 0xFF;
/// padding is 0x00. With `bigEndian`, each item written is reversed.
///
/// The strategy owns its windows. A copy has a buffer and windows of its own.
class QUOR_ASSETS_API BasicBinaryStrategy : public IBinaryStrategy
{
public:
    explicit BasicBinaryStrategy(bool bigEndian = false);
    BasicBinaryStrategy(const BasicBinaryStrategy& other);
    BasicBinaryStrategy& operator=(const BasicBinaryStrategy& other);
    ~BasicBinaryStrategy() override;

    unsigned long long Alloc(unsigned long long size) override;
    /// Throws `BinaryWriterException` when the padding does not fit the top window.
    void Pad(unsigned long long alignment) override;
    void Write(const void* data, unsigned long long size) override;
    unsigned long long GetPos() const override;
    void Push() override;
    /// Deletes the top window.
    void Pop() override;

    /// The buffer; valid until the next `Alloc`.
    const char* GetStream() const;
    /// The bytes reserved so far.
    unsigned long long GetStreamLength() const;

private:
    struct QUOR_ASSETS_LOCAL Impl;
    std::unique_ptr<Impl> mImpl;
    bool mBigEndian;
};

} // namespace QuorAssets2009
