#pragma once

#include <QuorAssets/foundation/Object.h>

#include <memory>

namespace QuorAssets2009
{

/// Something with a name, a key that orders it, labels and descriptions per language, and a comment.
/// The object owns all of these; the texts that it returns are valid until they are changed.
class QUOR_ASSETS_API NamedObject : public Object
{
public:
    /// The private data, which subclasses inside the library extend.
    struct QUOR_ASSETS_LOCAL Impl;

    /// Stores `name` without checking it.
    explicit NamedObject(const char* name);
    ~NamedObject() override;

    /// Copies the name (unchecked), the labels, the descriptions and the comment; nothing is shared.
    NamedObject& operator=(const NamedObject& other);

    /// Compare `GetKey()` with `key` byte by byte, each byte taken as unsigned. Sorted containers order
    /// named objects through these two.
    virtual bool operator<(const char* key) const;
    virtual bool operator>(const char* key) const;

    virtual const char* GetName() const;
    /// False, and nothing changes, when `IsValidName` refuses the name.
    virtual bool SetName(const char* name);
    virtual bool IsValidName(const char* name) const;
    /// What sorted containers order the object by: its name, unless a subclass says otherwise.
    virtual const char* GetKey() const;

    /// True for one or more ASCII letters, digits and underscores, and nothing else. Bytes from 0x80 up
    /// are refused whatever the locale, so a UTF-8 name is never valid. Null is refused.
    static bool IsValidGenericName(const char* name);

    const char* GetComment() const;
    void SetComment(const char* text);

    /// Labels and descriptions are each a `LocalizedString`, and follow its rules.
    const char* GetLabel(const char* language) const;
    void SetLabel(const char* language, const char* text);
    int GetLabelCount() const;
    const char* GetLabelLanguageAt(int index) const;
    const char* GetLabelTextAt(int index) const;

    const char* GetDescription(const char* language) const;
    void SetDescription(const char* language, const char* text);
    int GetDescriptionCount() const;
    const char* GetDescriptionLanguageAt(int index) const;
    const char* GetDescriptionTextAt(int index) const;

protected:
    /// Takes ownership of `impl`, which a subclass may have extended.
    explicit NamedObject(Impl* impl);
    NamedObject(const NamedObject& other);

private:
    std::unique_ptr<Impl> mImpl;
};

} // namespace QuorAssets2009
