#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>
#include <QuorAssets/foundation/Vector.h>

#include <cstdint>

namespace QuorAssets2009
{

class IValue;
class SetValueVisitor;
class Type;
struct ValueBudget;

/// Reads the "value" children of an array value, one element value each, in order. Each names its own
/// type with "type" (found without using packages); a fixed array takes no more children than its
/// dimension. `SetValueVisitor` makes the reader for one array and moves the values into the array.
class QUOR_ASSETS_API ValueXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// `dimension` is the array's, 0 for a dynamic array.
    ValueXMLContextParser(TemplateManager* manager, XMLParser* parser, unsigned long long dimension);
    ValueXMLContextParser(TemplateManager* manager, XMLContextParser* parent, unsigned long long dimension);
    /// Deletes the values that no array has taken yet.
    ~ValueXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// The values read so far, still the reader's.
    virtual const Vector<IValue*>& GetValues() const;
    /// The value of the last element completed at its end tag.
    virtual IValue* GetValue() const;

private:
    friend class SetValueVisitor;
    /// Hands every value read to the caller.
    Vector<IValue*> TakeValues();
    /// The elements count in `budget`; each takes the place of a value of `slot` (null for none).
    void ShareBudget(ValueBudget* budget, const Type* slot);
    /// The type of the array's elements: an element that names its template by name reads as a record of
    /// that version, which is the one the array holds, rather than of the latest.
    QUOR_ASSETS_LOCAL void SetContentType(const Type* content);

    struct QUOR_ASSETS_LOCAL Impl;
    Impl& State() const;
};

} // namespace QuorAssets2009
