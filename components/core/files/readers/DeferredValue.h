#pragma once

#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/foundation/String.h>
#include <QuorAssets/foundation/Vector.h>
#include <QuorAssets/model/values/IValue.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// \file
/// A value whose type is a placeholder cannot be built while its template file is read: the placeholder
/// says nothing of what the name will turn out to be. Its text is kept instead, in a `DeferredValue` that
/// stands where the value goes, and built once the file's placeholders are resolved.

namespace QuorAssets2009
{

class PackageXMLContextParser;
class Template;
class TemplateManager;
class Type;
class UnknownType;
class XMLContextParser;
class XMLParser;

/// One begin or end tag of a value's element or of an element inside it, with the attributes that value
/// elements read.
struct CapturedTag
{
    bool mBegin;
    std::string mName;
    std::vector<std::pair<std::string, std::string>> mAttributes;
    int mLine;
};

/// Stands for a value that is built when its template file has been read. It holds the text of the
/// value's element and of the elements inside it, and the settings of the reading.
class DeferredValue : public IValue
{
public:
    /// `type` is the type the value was read as, which the final value's slot has then; it is linked.
    /// `count`, when given, counts the stand-ins of one registry while they live.
    DeferredValue(const Type* type, std::string attributeName, bool optional,
                  std::shared_ptr<std::size_t> count);
    DeferredValue(const DeferredValue& other);
    DeferredValue& operator=(const DeferredValue&) = delete;
    ~DeferredValue() override;

    DeferredValue* Clone() const override;
    /// Nothing is inside: null, or the value itself for the empty path.
    const IValue* Resolve(const PropertyPath& path) const override;
    IValue* Resolve(const PropertyPath& path) override;
    const Type* GetType() const override;
    std::size_t GetSize() const override;
    /// Equal only to another stand-in.
    int Compare(const IValue* other) const override;
    bool Visit(IValueConstVisitor* visitor) const override;
    bool Visit(IValueVisitor* visitor) override;

    /// The value's element: what it reads, from `parser`'s current element.
    void CaptureElement(const XMLParser& parser, const char* elementName);
    /// The tags inside the element, in order, and its end. A copy shares them with its original.
    std::vector<CapturedTag>& GetTags() { return *mTags; }
    const std::vector<CapturedTag>& GetTags() const { return *mTags; }
    /// The same for a stand-in and its copies, which stand for one element.
    const void* GetOrigin() const { return mTags.get(); }
    const std::string& GetAttributeName() const { return mAttributeName; }
    bool IsOptional() const { return mOptional; }
    /// The value's element named a type other than its slot's: the value is built with its own type, and
    /// must then fit the slot's.
    void SetOwnType() { mOwnType = true; }
    bool HasOwnType() const { return mOwnType; }
    /// The value is an element of an array, whose reader reports an element that gives no value.
    void SetArrayElement() { mArrayElement = true; }
    bool IsArrayElement() const { return mArrayElement; }

private:
    Link<const Type> mType;
    std::string mAttributeName;
    bool mOptional;
    bool mOwnType = false;
    bool mArrayElement = false;
    std::shared_ptr<std::vector<CapturedTag>> mTags = std::make_shared<std::vector<CapturedTag>>();
    std::shared_ptr<std::size_t> mCount;
};

/// The count of the stand-ins that the readers of `manager` made and that still stand: while it is 0, no
/// file has anything to settle. Each registry has its own, so registries on separate threads never meet.
const std::shared_ptr<std::size_t>& DeferredValuesOf(TemplateManager& manager);

/// Records the elements of a deferred value that its element holds, from the child element it is
/// registered for to that child's end, and hands control back to the element's reader.
std::unique_ptr<XMLContextParser> NewTagRecorder(PackageXMLContextParser* reader, DeferredValue& value);

/// A new placeholder for the type `name` that a value element names before the file defines it, in the
/// file's list: the value waits in a stand-in, and the placeholder is resolved with the file's others.
/// Null for a reader that reads a value on its own, outside a file.
UnknownType* AddValuePlaceholder(PackageXMLContextParser& reader, const char* name);

/// The type that `name` stands for in a default, minimum or maximum element that `reader` reads: the one
/// that the registry resolves (among those loaded only, with `loadedOnly`), noted as found without a
/// "using" where it is (`NoteFoundWithoutUsing`), or else a new placeholder for it.
Type* ResolveValueElementType(PackageXMLContextParser& reader, const char* name, Vector<String>* usings,
                              bool loadedOnly);

/// The type that a value element's own type name, which named nothing loaded at the element, stands for
/// once its file is read: only a type that the file itself defines further down (or an array of or a
/// reference to one) counts, since nothing else was there to be found at the element. Null otherwise.
Type* ResolveOwnTypeLater(TemplateManager& manager, const PackageXMLContextParser& root, const char* name);

/// The name, as written, of the type that `placeholder` stands for: never only its last part, so that
/// other.Point cannot be found as geo.Point.
const char* WrittenNameOf(const UnknownType& placeholder);

/// Whether `type` is a template that an "extends" element named before anything defined it, and that
/// is still empty: a value of it waits, as one of a placeholder's type does, while its file is read.
bool IsUndefinedAhead(const Type* type);

/// Whether `type` or one of its ancestors is such a template: it lacks what that one will give it.
bool IsUnfinished(const Template& type);

/// Whether a value of `type` would be built of records that lack members still to come: the type is,
/// below its aliases and arrays, an unfinished template. Such a value waits as well.
bool HoldsUnfinished(const Type* type);

/// The count of the templates named ahead that nothing has defined yet in `manager`.
const std::shared_ptr<std::size_t>& UndefinedAheadOf(TemplateManager& manager);

/// Whether the values that `root`'s file put off must wait for the files around it: while other files
/// wait for their names (`namesWait`), since a value's type may hold their types, and while one is of a
/// template named ahead that nothing has defined yet.
bool ValuesMustWait(TemplateManager& manager, const PackageXMLContextParser& root, bool namesWait);

/// Whether `parser` reads the innermost of the template files that `manager` is reading, whose values
/// are settled when it ends.
bool ReadsTemplateFile(TemplateManager& manager, const XMLParser* parser);

/// Notes `found`, the type that a name of the template file that `reader` reads stands for, when it is of
/// another package than the file's and than `usings` (see `TemplateManager::Impl::mTypesFoundWithoutUsing`).
/// Nothing for null, or outside the innermost template file being read.
void NoteFoundWithoutUsing(TemplateManager& manager, const PackageXMLContextParser& reader, const Type* found,
                           const Vector<String>* usings);

/// Whether a view or binding set that the file of `parser` put off names a template that is still to be
/// completed: it waits, as the file's values do.
bool AnnotationsMustWait(TemplateManager& manager, const XMLParser& parser, const Vector<String>* usings);

/// Reads the views and binding sets that the file of `parser` put off, in a second reading of the file;
/// their messages go where the file's go. False when one of them stopped the reading, as it would have
/// stopped the first: the file's read failed.
bool ReadPutOffAnnotations(TemplateManager& manager, const XMLParser& parser);

/// Builds every value that the readers of `root`'s file deferred, now that its placeholders are resolved,
/// and puts it in the place of its stand-in. Messages go through `root`'s parser with the lines of the
/// file. A stand-in whose slot's type makes no value leaves the slot empty.
void SettleDeferredValues(TemplateManager& manager, const PackageXMLContextParser& root);

} // namespace QuorAssets2009
