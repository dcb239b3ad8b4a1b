#include "foundation/Containers.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "native/headers/FileOrder.h"
#include "native/headers/HeaderDependencies.h"
#include "native/headers/HeaderText.h"
#include "native/headers/TypesCPPWriterImpl.h"

#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Relation.h>
#include <QuorAssets/model/types/ScalarTypes.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/IValueVisitor.h>
#include <QuorAssets/model/values/ValueInterfaces.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <list>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace QuorAssets2009
{

namespace
{

/// Stores the decimal text of an integer value; any other value answers false.
class IsIntegerValueVisitor : public IValueConstVisitor
{
public:
    bool VisitValue(const IValue*) override { return false; }
#define QUOR_ASSETS_VISIT_NUMERIC_VALUE(T)                                                                   \
    bool VisitNumericValue(const INumericValue<T>* value) override                                           \
    {                                                                                                        \
        if constexpr (!std::is_integral_v<T>)                                                                \
            return VisitValue(value);                                                                        \
        else                                                                                                 \
        {                                                                                                    \
            mText = Literal(value->GetValue());                                                              \
            return true;                                                                                     \
        }                                                                                                    \
    }
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_VALUE)
#undef QUOR_ASSETS_VISIT_NUMERIC_VALUE

    std::string mText;

private:
    /// The decimal text of `number`, written so that the compiler reads it without a warning: a plain
    /// decimal literal is signed, so the values that no `long long` holds need another form.
    template <class T>
    static std::string Literal(T number)
    {
        if constexpr (std::is_unsigned_v<T>)
        {
            if (static_cast<unsigned long long>(number) >
                static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
                return std::to_string(number) + "U";
        }
        else if (number == std::numeric_limits<long long>::min())
            return std::to_string(number + 1) + " - 1";
        return std::to_string(+number);
    }
};

/// Whether `name` cannot name a declaration: C++ keeps it for itself, or it starts with a digit (a
/// template file allows any word characters).
bool IsNoName(std::string_view name)
{
    if (name.empty() || IsDigit(name.front()))
        return true;
    static constexpr std::string_view kWords[] = {
        "alignas",     "alignof",   "and",       "and_eq",    "asm",      "auto",         "bitand",
        "bitor",       "bool",      "break",     "case",      "catch",    "char",         "char8_t",
        "char16_t",    "char32_t",  "class",     "compl",     "concept",  "const",        "const_cast",
        "consteval",   "constexpr", "constinit", "continue",  "co_await", "co_return",    "co_yield",
        "decltype",    "default",   "delete",    "do",        "double",   "dynamic_cast", "else",
        "enum",        "explicit",  "export",    "extern",    "false",    "float",        "for",
        "friend",      "goto",      "if",        "inline",    "int",      "long",         "mutable",
        "namespace",   "new",       "noexcept",  "not",       "not_eq",   "nullptr",      "operator",
        "or",          "or_eq",     "private",   "protected", "public",   "register",     "reinterpret_cast",
        "requires",    "return",    "short",     "signed",    "sizeof",   "static",       "static_assert",
        "static_cast", "struct",    "switch",    "template",  "this",     "thread_local", "throw",
        "true",        "try",       "typedef",   "typeid",    "typename", "union",        "unsigned",
        "using",       "virtual",   "void",      "volatile",  "wchar_t",  "while",        "xor",
        "xor_eq"};
    return std::find(std::begin(kWords), std::end(kWords), name) != std::end(kWords);
}

bool IsRecord(const Type* type)
{
    return dynamic_cast<const Template*>(type) != nullptr;
}

const char* const kBuiltInTypes[] = {"VOID",   "BOOL",  "INT8",   "UINT8", "INT16",  "UINT16", "INT32",
                                     "UINT32", "INT64", "UINT64", "FLOAT", "DOUBLE", "STRING"};

/// The registry's own built-in types, which generated code finds in the library's namespace.
bool IsBuiltIn(const Type* type)
{
    if (*type->GetFileName() != '\0' || *type->GetPackageName() != '\0')
        return false;
    const std::string_view name = type->GetName();
    return std::find(std::begin(kBuiltInTypes), std::end(kBuiltInTypes), name) != std::end(kBuiltInTypes);
}

} // namespace

ClassLayout& TypesCPPWriter::Impl::Layout() const
{
    if (!mClassLayout)
        mClassLayout = std::make_unique<ClassLayout>(mManager ? mManager->GetRoot() : nullptr);
    return *mClassLayout;
}

TypesCPPWriter::TypesCPPWriter(TemplateManager* manager) : mImpl(new Impl(manager, 1)) {}

TypesCPPWriter::TypesCPPWriter() = default;

TypesCPPWriter::TypesCPPWriter(const TypesCPPWriter& other)
    : ITypeVisitor(other), mImpl(other.mImpl->NewEmpty())
{
}

TypesCPPWriter& TypesCPPWriter::operator=(const TypesCPPWriter& other)
{
    if (this != &other)
        mImpl.reset(other.mImpl->NewEmpty());
    return *this;
}

TypesCPPWriter::~TypesCPPWriter() = default;

namespace
{

/// Whether `start`, or a type that it uses in turn, is a type of the file being written. One walk in
/// depth answers for every type it meets, so the files that a header asks about cost together no more
/// than what they use. Types that use one another (a cycle) are one strongly connected part and share an
/// answer, which is known once the walk leaves the first of them it met.
bool ReachesFile(TypesCPPWriter::Impl& s, Type* start)
{
    auto& answers = s.mReachesFile;
    if (const auto known = answers.find(start); known != answers.end())
        return known->second;
    struct Step
    {
        Type* mType;
        std::vector<Type*> mNamed;
        std::size_t mNext;
        std::size_t mLow; ///< The earliest type still open that this one reaches.
        bool mReaches;
    };
    HeaderDependencies edges(false);
    std::unordered_map<const Type*, std::size_t> met; // types met and not answered yet, by when
    std::vector<Type*> open;
    std::vector<Step> steps;
    const auto enter = [&](Type* type) {
        const std::size_t when = met.size();
        met.emplace(type, when);
        open.push_back(type);
        steps.push_back({type, edges.NamedBy(type), 0, when, s.mOfFile.contains(type)});
    };
    enter(start);
    while (!steps.empty())
    {
        Step& step = steps.back();
        if (step.mNext < step.mNamed.size())
        {
            Type* next = step.mNamed[step.mNext++];
            if (const auto known = answers.find(next); known != answers.end())
                step.mReaches = step.mReaches || known->second;
            else if (const auto seen = met.find(next); seen != met.end())
                step.mLow = std::min(step.mLow, seen->second);
            else
                enter(next);
            continue;
        }
        const Step done = std::move(step);
        steps.pop_back();
        if (done.mLow == met.at(done.mType))
        {
            // The first type met of its part: every type of the part has its answer now.
            Type* member = nullptr;
            do
            {
                member = open.back();
                open.pop_back();
                met.erase(member);
                answers.emplace(member, done.mReaches);
            } while (member != done.mType);
        }
        if (!steps.empty())
        {
            steps.back().mLow = std::min(steps.back().mLow, done.mLow);
            steps.back().mReaches = steps.back().mReaches || done.mReaches;
        }
    }
    return answers.at(start);
}

/// Whether a type of `file`, another file, uses a type of the file being written.
bool RefersBack(TypesCPPWriter::Impl& s, const char* file)
{
    const auto [known, added] = s.mRefersBack.try_emplace(file, false);
    if (!added)
        return known->second;
    Vector<Type*> types;
    s.mManager->GetTypesByFileName(file, &types, false);
    for (std::size_t i = 0; i < types.GetCount() && !known->second; ++i)
        known->second = ReachesFile(s, types[i]);
    return known->second;
}

} // namespace

bool TypesCPPWriter::Write(const char* templateFile, std::ostream* out, const char* includeDir)
{
    Impl& s = *mImpl;
    if (!s.mManager || !out)
        return false;
    if (includeDir)
        s.mIncludeDir = AppendElementToPath(includeDir, "/").View();
    s.mOut = out;
    s.mFileTypes.clear();
    s.mWritingOrder.clear();
    s.mRefersBack.clear();
    s.mReachesFile.clear();
    s.mUsed = std::make_unique<HeaderDependencies>(false);
    s.mComplete = std::make_unique<HeaderDependencies>(true);
    s.mNeeded.clear();
    s.mReferredOnly.clear();
    s.mClassLayout = std::make_unique<ClassLayout>(s.mManager->GetRoot());
    s.mRefused = false;
    s.mEnumerators.clear();

    Vector<Type*> listed;
    s.mManager->GetTypesByFileName(templateFile, &listed, true);
    if (listed.GetCount() == 0)
        return false;
    s.mFileTypes.assign(listed.begin(), listed.end());
    s.mOfFile = std::unordered_set<const Type*>(s.mFileTypes.begin(), s.mFileTypes.end());

    s.mWriter.Open(out);
    const Type* first = s.mFileTypes.front();
    const String guard = FileToGuard(first->GetPackageName(), first->GetFileName());
    s.mWriter.OpenHeaderFile(guard);
    s.mIncludedFiles.clear();
    s.mWriter.WriteInclude(AppendElementToPath(s.mIncludeDir.c_str(), "types.h"));

    s.mIncludes.str("");
    s.mWriter.Open(&s.mIncludes);
    for (Type* type : s.mFileTypes)
        WriteInclude(type);
    s.mWritingOrder = FileOrder(s.mFileTypes).DeclarationOrder();

    s.mWriter.Open(out);
    s.mWriter.Write(&s.mIncludes);
    s.mPackage = s.mFileTypes.back()->GetPackageName();
    WriteForwardDeclarations(false);
    s.mWriter.NewLine();

    const Vector<String> namespaces = PackageNameToNamespace(s.mPackage.c_str());
    for (const String& name : namespaces)
        s.mWriter.OpenNamespace(name);
    bool result = true;
    if (CanName(first, s.mPackage.c_str(), namespaces))
    {
        WriteForwardDeclarations(true);
        for (Type* type : s.mWritingOrder)
            result = type->Visit(this);
    }
    for (std::size_t i = namespaces.GetCount(); i-- > 0;)
        s.mWriter.CloseNamespace(namespaces[i]);
    s.mWriter.CloseHeaderFile(guard);
    s.mWriter.NewLine();
    s.mWriter.Close();
    return result && !s.mRefused && !out->fail();
}

namespace
{

/// Reports why `type` cannot be declared to the registry's error manager, and writes the reason in the
/// header in its place, so that code including the header does not compile without it. False.
bool Refuse(TypesCPPWriter::Impl& s, const Type* type, const Message& message, MessageArguments arguments)
{
    const String text = FormatMessageText(message, arguments);
    Report(s.mManager->GetErrorManager(), type->GetFileName(), -1, message, arguments);
    s.mWriter.Open(s.mOut);
    s.mWriter.WriteLine(("#error \"" + std::string(text.View()) + "\"").c_str());
    s.mRefused = true;
    return false;
}

} // namespace

bool TypesCPPWriter::CanDeclare(const Template* type, bool overrides)
{
    Impl& s = *mImpl;
    const auto refuse = [&](const Message& message, MessageArguments arguments) {
        return Refuse(s, type, message, arguments);
    };
    if (!CanName(type, DeclaredName(s.mManager, type)))
        return false;
    // A parent that another parent derives from too would be an inaccessible base.
    if (const Template* parent = s.Layout().ParentOfAnother(type))
        return refuse(Messages::kHeaderRepeatedParent, {type->GetFullName(), parent->GetFullName()});
    if (!CanAlign(type))
        return false;
    // A version that declares an older and a newer definition of a name holds both in its values: a
    // class cannot have two members, nor two accessors, of one name.
    std::unordered_set<std::string_view> memberNames;
    for (std::size_t i = 0; const Property* property = type->GetPropertyAt(i, false); ++i)
        if (!dynamic_cast<const PropertyOverride*>(property) &&
            dynamic_cast<const AttributeProperty*>(property) &&
            !memberNames.insert(ViewOf(property->GetName())).second)
            return refuse(Messages::kHeaderMemberTwice, {type->GetFullName(), property->GetName()});
    if (!overrides)
        return true;
    const ClassPlan& plan = s.Layout().Plan(type);
    if (const Template* parent = plan.mMisplacedParent)
        return refuse(Messages::kHeaderMisplacedParent, {type->GetFullName(), parent->GetFullName()});
    // A compiler never puts two objects of one class at the same address, not even empty ones.
    if (const Template* part = plan.mEmptyClash)
        return refuse(Messages::kHeaderEmptyPartTwice, {type->GetFullName(), part->GetFullName()});
    for (std::size_t i = 0; const Property* property = type->GetPropertyAt(i, false); ++i)
    {
        // A class keeps the members of its parents as they declare them.
        if (auto* override = dynamic_cast<const PropertyOverride*>(property))
        {
            if (s.Layout().ChangesType(override))
                return refuse(Messages::kHeaderOverrideChangesType,
                              {type->GetFullName(), override->GetName()});
            continue;
        }
        auto* member = dynamic_cast<const AttributeProperty*>(property);
        if (member && member->GetType() && s.Layout().TakesNoRoom(member->GetType()))
            return refuse(Messages::kHeaderMemberWithoutRoom, {type->GetFullName(), member->GetName()});
        // A fixed array is declared under the property's own name; a dynamic array, a string and a
        // reference under names that begin with it.
        const Type* behind = member ? s.Layout().Behind(member->GetType()) : nullptr;
        const auto* array = dynamic_cast<const ArrayType*>(behind);
        const std::string_view name = member ? ViewOf(member->GetName()) : std::string_view();
        const bool named =
            array || dynamic_cast<const StringType*>(behind) || dynamic_cast<const ReferenceType*>(behind);
        if (named && ((array && array->GetDimension() != 0) ? IsNoName(name) : IsNoName(name.substr(0, 1))))
            return refuse(Messages::kHeaderReservedName, {type->GetFullName(), member->GetName()});
    }
    return true;
}

bool TypesCPPWriter::CanName(const Type* type, std::string_view name)
{
    if (IsNoName(name))
        return Refuse(*mImpl, type, Messages::kHeaderReservedName, {type->GetFullName(), std::string(name)});
    // The header of the empty package declares its types beside the built-in ones.
    if (*type->GetPackageName() == '\0' && !IsBuiltIn(type) &&
        std::find(std::begin(kBuiltInTypes), std::end(kBuiltInTypes), name) != std::end(kBuiltInTypes))
        return Refuse(*mImpl, type, Messages::kHeaderBuiltInName, {type->GetFullName(), std::string(name)});
    return true;
}

bool TypesCPPWriter::CanName(const Type* first, const char* package, const Vector<String>& namespaces)
{
    for (const String& name : namespaces)
        if (IsNoName(name.View()))
            return Refuse(*mImpl, first, Messages::kHeaderReservedName, {package, name.View()});
    return true;
}

bool TypesCPPWriter::CanAlign(const Type* type)
{
    const int alignment = type->GetAlignment();
    if (alignment <= 0 || std::has_single_bit(static_cast<unsigned>(alignment)))
        return true;
    return Refuse(*mImpl, type, Messages::kHeaderAlignment, {type->GetFullName(), std::to_string(alignment)});
}

void TypesCPPWriter::WriteForwardDeclarations(bool local)
{
    // A record that a member only refers to need only be declared: before the namespaces when it is of
    // another file, whose header is not included for it; inside them when it is declared further down.
    Impl& s = *mImpl;
    const std::unordered_set<const Type*>& ofFile = s.mOfFile;
    std::unordered_set<const Type*> declared;
    std::vector<Template*> referenced;
    for (const Type* type : s.mWritingOrder)
    {
        declared.insert(type);
        auto* record = dynamic_cast<const Template*>(type);
        if (!record)
            continue;
        referenced.clear();
        CollectReferencedRecords(s.Layout(), record, referenced);
        for (Template* target : referenced)
        {
            if (ofFile.contains(target) != local || declared.contains(target) ||
                (!local && s.mIncludedFiles.contains(target->GetFileName())))
                continue;
            declared.insert(target);
            const std::string name = DeclaredName(s.mManager, target);
            if (local)
            {
                s.mWriter.WriteLine(("class " + name + ";").c_str());
                continue;
            }
            const Vector<String> namespaces = PackageNameToNamespace(target->GetPackageName());
            std::string line;
            for (const String& segment : namespaces)
                line += "namespace " + std::string(segment.View()) + " { ";
            line += "class " + name + ";";
            for (std::size_t i = 0; i < namespaces.GetCount(); ++i)
                line += " }";
            s.mWriter.WriteLine(line.c_str());
        }
    }
}

bool TypesCPPWriter::WriteInclude(Type* type)
{
    // One walk serves all the types of a file: what an earlier type reached has been included then, so
    // only what is new to this type is looked at, in the order of its own walk.
    Impl& s = *mImpl;
    const std::size_t usedBefore = s.mUsed->GetTypeCount();
    const std::size_t neededBefore = s.mComplete->GetTypeCount();
    type->Visit(s.mUsed.get());
    type->Visit(s.mComplete.get());
    for (std::size_t i = 0; i + neededBefore < s.mComplete->GetTypeCount(); ++i)
        s.mNeeded.insert(s.mComplete->GetTypeAt(i));

    std::vector<Type*> reached;
    for (std::size_t i = 0; i + usedBefore < s.mUsed->GetTypeCount(); ++i)
        reached.push_back(s.mUsed->GetTypeAt(i));
    // A type that an earlier type only referred to may be needed by this one.
    for (std::size_t i = 0; i + neededBefore < s.mComplete->GetTypeCount(); ++i)
        if (Type* needed = s.mComplete->GetTypeAt(i); s.mReferredOnly.erase(needed) != 0)
            reached.push_back(needed);
    for (Type* u : reached)
    {
        const std::string_view file = u->GetFileName();
        if (file.empty() || s.mOfFile.contains(u) || s.mIncludedFiles.contains(std::string(file)))
            continue;
        // A file whose records are only referred to is not included when it refers back: its classes
        // are declared ahead instead.
        if (!s.mNeeded.contains(u) && RefersBack(s, u->GetFileName()))
        {
            s.mReferredOnly.insert(u);
            continue;
        }
        s.mIncludedFiles.emplace(file);
        s.mWriter.WriteInclude(
            AppendElementToPath(s.mIncludeDir.c_str(), FileToInclude(u->GetPackageName(), u->GetFileName())));
    }
    return true;
}

String TypesCPPWriter::FileToGuard(const char* package, const char* file)
{
    std::string guard =
        Replaced(ViewOf(package), '.', "_") + "_" + std::string(BaseFileName(file).View()) + "_h";
    // A file name may hold what a macro name cannot.
    for (char& c : guard)
        if (!IsWordCharacter(c))
            c = '_';
    if (IsDigit(guard.front()))
        guard.insert(guard.begin(), '_');
    return String(std::string_view(guard));
}

String TypesCPPWriter::FileToInclude(const char* package, const char* file)
{
    const std::string_view name = ViewOf(package);
    std::string include = Replaced(name, '.', "/");
    if (name.find_first_not_of('.') != std::string_view::npos)
        include += '/';
    include += BaseFileName(file).View();
    include += ".h";
    return String(std::string_view(include));
}

Vector<String> TypesCPPWriter::PackageNameToNamespace(const char* package)
{
    Vector<String> names;
    const std::string_view text = ViewOf(package);
    if (text.empty())
    {
        names.Add("QUOR_ASSETS_NS");
        return names;
    }
    std::size_t begin = 0;
    for (std::size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', begin))
    {
        Append(names, String(text.substr(begin, dot - begin)));
        begin = dot + 1;
    }
    Append(names, String(text.substr(begin)));
    return names;
}

String TypesCPPWriter::FullQuorAssetsTypeNameToNamespacedCPPType(const Type* type)
{
    const Impl& s = *mImpl;
    const std::string name = DeclaredName(s.mManager, type);
    const std::string package = IsBuiltIn(type) ? "QUOR_ASSETS_NS" : type->GetPackageName();
    if (package == s.mPackage)
        return String(std::string_view(name));
    // The header of the empty package declares its types in the library's namespace, so another header
    // reaches them there.
    const std::string prefix = package.empty() ? "QUOR_ASSETS_NS" : Replaced(package, '.', "::");
    return String(std::string_view(prefix + "::" + name));
}

int TypesCPPWriter::GetAlignment(const Type*) const
{
    const Alias* alias = mImpl->mAlias;
    if (!alias || alias->GetAlignment() < 1)
        return 0;
    // An enumeration is declared as its storage, which no alias aligns further: an alias of it names it
    // as it stands, and the classes that hold it space it as the image does.
    if (dynamic_cast<const Enumeration*>(mImpl->Layout().Behind(alias)))
        return 0;
    // An image lays out an alias of an alias, of an array or of a record as its base, whatever alignment
    // the alias adds: its typedef declares none then, so that the compiler spaces it the same way.
    const int alignment = alias->GetAlignment();
    return mImpl->Layout().ImageAlignment(alias) < static_cast<std::size_t>(alignment) ? 0 : alignment;
}

String TypesCPPWriter::GetMemberNameForMethod(const String& name) const
{
    std::string text(name.View());
    if (!text.empty())
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return String(std::string_view(text));
}

void TypesCPPWriter::GetTemplateParents(const Template* type, Vector<String>& bases) const
{
    const Template* root = mImpl->mManager->GetTemplate("Object");
    for (std::size_t i = 0; i < type->GetParentCount(); ++i)
    {
        const Template* parent = type->GetParentAt(i);
        if (parent != root)
            Append(bases,
                   const_cast<TypesCPPWriter*>(this)->FullQuorAssetsTypeNameToNamespacedCPPType(parent));
    }
}

// The visits. At file level a type writes its declaration; inside a class (while a property's type is
// visited) it writes the accessors and members of that property.

bool TypesCPPWriter::VisitProperty(Property*)
{
    return true;
}

bool TypesCPPWriter::VisitPropertyOverride(PropertyOverride*)
{
    return true;
}

bool TypesCPPWriter::VisitAttributeProperty(AttributeProperty* property)
{
    Type* type = property->GetType();
    if (!type)
        return true;
    ScopedValue members(mImpl->mClassMembers, true);
    ScopedValue declared(mImpl->mPropertyType, static_cast<const Type*>(type));
    return type->Visit(this);
}

bool TypesCPPWriter::VisitEnumeration(Enumeration* type)
{
    Impl& s = *mImpl;
    if (s.mClassMembers)
    {
        // The values of an enumeration over a non-integer type are not enumerators.
        Type* storage = s.Layout().Storage(type);
        if (storage && !IntegerSize(storage))
            return storage->Visit(this);
        return VisitType(type);
    }
    if (s.mWritingAlias)
        return VisitType(type);
    if (!CanName(type, type->GetName()))
        return true;
    // The enumerators join the namespace of the header, where no other declaration may have their names.
    const std::string package = type->GetPackageName();
    for (std::size_t i = 0; i < type->GetItemCount(); ++i)
    {
        const std::string name(ShortNameOf(type->GetItemAt(i)->GetName()));
        if (!CanName(type, name))
            return true;
        const std::string qualified = package.empty() ? name : package + "." + name;
        if (s.mManager->ResolveLoadedType(qualified.c_str()) || !s.mEnumerators.insert(name).second)
            return Refuse(s, type, Messages::kHeaderNameTaken, {type->GetFullName(), name});
    }
    std::string items;
    for (std::size_t i = 0; i < type->GetItemCount(); ++i)
    {
        const IAsset* item = type->GetItemAt(i);
        items += i == 0 ? "\t" : ",\n\t";
        items += ShortNameOf(item->GetName());
        IsIntegerValueVisitor value;
        if (item->GetValue() && item->GetValue()->Visit(&value))
            items += " = " + value.mText;
    }
    // Only an enumeration stored in 32 bits may leave its underlying type to the compiler, which holds
    // its items in an int or an unsigned int.
    std::string underlying;
    if (const Type* storage = s.Layout().Storage(type);
        storage && IntegerSize(storage) && IntegerSize(storage) != 4)
        underlying = " : " + std::string(FullQuorAssetsTypeNameToNamespacedCPPType(storage).View());
    s.mWriter.Write(HeaderFormat("enum %1%%2% \n{\n%3%\n};\n", type->GetName(), underlying, items).c_str());
    return true;
}

bool TypesCPPWriter::VisitTemplate(Template* type)
{
    Impl& s = *mImpl;
    if (s.mClassMembers)
        return WritePlainMember(type);
    if (s.mWritingAlias)
        return VisitType(type);
    if (!CanDeclare(type, true))
        return true;
    Vector<String> bases;
    GetTemplateParents(type, bases);
    s.mWriter.Open(s.mOut);
    s.mWriter.NewLine();
    // Where the compiler would place a member elsewhere than the image, the class is packed and the
    // padding of the image is declared.
    const ClassPlan& plan = s.Layout().Plan(type);
    const int alignment = plan.mDeclaredAlignment;
    const std::string prefix =
        alignment < 1 ? "class" : HeaderFormat("QUOR_ASSETS_ALIGNED_CLASS(%1%)", alignment);
    if (plan.mPacked)
        s.mWriter.Write("#pragma pack(push, 1)\n");
    s.mWriter.OpenClass(DeclaredName(s.mManager, type).c_str(), Description(type).c_str(), bases,
                        prefix.c_str());
    for (std::stringstream* section : {&s.mConstants, s.mAccessors.front().get(), &s.mMembers})
        section->str("");
    for (std::size_t i = 0; Property* property = type->GetPropertyAt(i, false); ++i)
    {
        if (plan.mPadding[i] != 0)
            WriteDeclaration(HeaderFormat("_padding%1%[%2%]", i, plan.mPadding[i]), "QUOR_ASSETS_NS::UINT8");
        s.mProperty = property->GetName();
        ScopedValue unaligned(s.mUnaligned, plan.mPacked && plan.mUnaligned[i]);
        property->Visit(this);
    }
    s.mWriter.Open(s.mOut);
    if (type->GetPropertyAt(0, false))
    {
        s.mWriter.Write(&s.mConstants);
        s.mWriter.NewLine();
        s.mWriter.Write(s.mAccessors.front().get());
        s.mWriter.NewLine();
        s.mWriter.WriteLine("protected:");
        s.mWriter.Write(&s.mMembers);
    }
    s.mWriter.CloseClass();
    if (plan.mPacked)
        s.mWriter.Write("#pragma pack(pop)\n");
    s.mWriter.NewLine();
    return true;
}

bool TypesCPPWriter::VisitAlias(Alias* type)
{
    Impl& s = *mImpl;
    Type* base = type->GetBaseType();
    // A member is declared as what stands behind all the plain aliases, visited at once rather than
    // through a call per alias.
    if (s.mClassMembers)
    {
        Type* behind = s.Layout().Behind(base);
        return behind ? behind->Visit(this) : true;
    }
    if (s.mWritingAlias)
        return VisitType(type);
    if (!CanName(type, DeclaredName(s.mManager, type)) || !CanAlign(type))
        return true;
    ScopedValue writing(s.mWritingAlias, true);
    s.mWriter.Open(s.mOut);
    s.mAlias = type;
    const bool result = base ? base->Visit(this) : true;
    s.mWriter.NewLine();
    return result;
}

bool TypesCPPWriter::VisitFunction(Function* type)
{
    return VisitTemplate(type);
}

bool TypesCPPWriter::VisitRelation(Relation* type)
{
    return VisitTemplate(type);
}

bool TypesCPPWriter::VisitReferenceType(ReferenceType* type)
{
    Impl& s = *mImpl;
    Type* referenced = type->GetReferencedType();
    if (!s.mClassMembers || !referenced)
        return VisitType(type);
    const std::string target(FullQuorAssetsTypeNameToNamespacedCPPType(referenced).View());
    const std::string& member = s.mProperty;
    const std::string name(GetMemberNameForMethod(String(std::string_view(member))).View());
    for (bool isConst : {false, true})
    {
        Vector<String> code, params;
        WriteReferenceTypeGetAccessor(target.c_str(), member.c_str(), code, params, isConst);
        WriteAccessor(type, (isConst ? "const* Get" : "* Get") + name, target, params, code, isConst);
    }
    Vector<String> code, params;
    WriteReferenceTypeSetAccessor(target.c_str(), member.c_str(), code, params);
    WriteAccessor(type, " Set" + name, "void", params, code, false);
    WriteDeclaration(member + "Offset", kIndexType);
    return true;
}

bool TypesCPPWriter::VisitType(Type* type)
{
    Impl& s = *mImpl;
    if (s.mClassMembers)
        return WritePlainMember(type);
    if (s.mWritingAlias)
        return WriteTypedef(type, true);
    return true;
}

bool TypesCPPWriter::VisitArrayType(ArrayType* type)
{
    Impl& s = *mImpl;
    Type* content = type->GetContentType();
    const std::size_t dimension = type->GetDimension();
    if (!content || (!s.mClassMembers && !s.mWritingAlias))
        return true;
    if (!s.mClassMembers)
    {
        WriteArrayTypedef(type, true);
        return true;
    }

    const std::string element = dimension != 0 ? MemberType(ElementName(content)) : ElementName(content);
    const std::string count = dimension != 0 ? kIndexType : MemberType(kIndexType);
    const std::string& member = s.mProperty;
    const std::string name(GetMemberNameForMethod(String(std::string_view(member))).View());
    const Vector<String> none;
    const Vector<String> index = Texts({kIndexType + " pIndex"});
    if (dimension != 0)
    {
        const Vector<String> all = Texts({"return " + member + ";"});
        WriteAccessor(type, "* Get" + name, element, none, all, false);
        WriteAccessor(type, "const* Get" + name, element, none, all, true);
        const Vector<String> size = Texts({"return " + member + "_size;"});
        WriteAccessor(type, "Get" + name + "Count", kIndexType, none, size, false);
        WriteAccessor(type, "Get" + name + "Count", kIndexType, none, size, true);
        const Vector<String> at = Texts({"return " + member + "[pIndex];"});
        WriteAccessor(type, "& Get" + name + "At", element, index, at, false);
        WriteAccessor(type, "const& Get" + name + "At", element, index, at, true);
        s.mWriter.Open(&s.mConstants);
        s.mWriter.WriteMember(HeaderFormat("{ %1%_size = %2% }", member, dimension).c_str(), "enum");
        WriteDeclaration(member + "[" + member + "_size]", element);
        return true;
    }
    for (bool isConst : {false, true})
    {
        Vector<String> code, params;
        WriteArrayTypeGetAccessor(element.c_str(), member.c_str(), code, params, isConst);
        WriteAccessor(type, (isConst ? "const* Get" : "* Get") + name, element, params, code, isConst);
    }
    const Vector<String> countCode = Texts({"return " + member + "Count;"});
    WriteAccessor(type, "& Get" + name + "Count", count, none, countCode, false);
    WriteAccessor(type, "const& Get" + name + "Count", count, none, countCode, true);
    for (bool isConst : {false, true})
    {
        Vector<String> code, params;
        WriteArrayTypeElementGetAccessor(element.c_str(), member.c_str(), code, params, isConst);
        WriteAccessor(type, (isConst ? "const* Get" : "* Get") + name + "At", element, params, code, isConst);
    }
    WriteDeclaration(member + "Count", count);
    WriteDeclaration(member + "Offset", count);
    return true;
}

bool TypesCPPWriter::VisitStringType(StringType* type)
{
    Impl& s = *mImpl;
    if (!s.mClassMembers)
        return VisitType(type);
    const std::string& member = s.mProperty;
    const std::string name(GetMemberNameForMethod(String(std::string_view(member))).View());
    for (bool isConst : {false, true})
    {
        Vector<String> code, params;
        WriteStringTypeGetAccessor("char", member.c_str(), code, params, isConst);
        WriteAccessor(type, (isConst ? "const* Get" : "* Get") + name, "char", params, code, isConst);
    }
    WriteDeclaration(member + "Offset", kIndexType);
    return true;
}

bool TypesCPPWriter::VisitBoolType(BoolType* type)
{
    return VisitType(type);
}

#define QUOR_ASSETS_VISIT_NUMERIC_TYPE(T)                                                                    \
    bool TypesCPPWriter::VisitNumericType(NumericType<T>* type)                                              \
    {                                                                                                        \
        return VisitType(type);                                                                              \
    }
QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_VISIT_NUMERIC_TYPE)
#undef QUOR_ASSETS_VISIT_NUMERIC_TYPE

// The offset accessors of this style add the stored offset to the record's own address, and read an
// offset of 0 as null.

void TypesCPPWriter::WriteArrayTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                               Vector<String>&, bool isConst)
{
    AddText(code,
            HeaderFormat("return reinterpret_cast<%1% %3%*>(reinterpret_cast<char %3%*>(%4%)+%2%Offset);",
                         type, member, isConst ? "const" : "", "this"));
}

void TypesCPPWriter::WriteArrayTypeElementGetAccessor(const char* type, const char* member,
                                                      Vector<String>& code, Vector<String>& params,
                                                      bool isConst)
{
    AddText(params, HeaderFormat("%1% pIndex", kIndexType));
    AddText(code, HeaderFormat(
                      "return reinterpret_cast<%1% %3%*>(reinterpret_cast<char %3%*>(%4%)+%2%Offset)+pIndex;",
                      type, member, isConst ? "const" : "", "this"));
}

void TypesCPPWriter::WriteReferenceTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                                   Vector<String>&, bool isConst)
{
    AddText(code,
            HeaderFormat("return %2%Offset ? reinterpret_cast<%1% %3%*>(reinterpret_cast<char %3%*>(%4%)+"
                         "%2%Offset) : nullptr;",
                         type, member, isConst ? "const" : "", "this"));
}

void TypesCPPWriter::WriteReferenceTypeSetAccessor(const char* type, const char* member, Vector<String>& code,
                                                   Vector<String>& params)
{
    AddText(params, HeaderFormat("%1% * pPtr", type));
    AddText(code, HeaderFormat(
                      "%2%Offset = pPtr ? %4%(reinterpret_cast<char *>(pPtr)-reinterpret_cast<char *>(%3%))"
                      " : 0;",
                      type, member, "this", kIndexType));
}

void TypesCPPWriter::WriteStringTypeGetAccessor(const char* type, const char* member, Vector<String>& code,
                                                Vector<String>&, bool isConst)
{
    AddText(code, HeaderFormat("return reinterpret_cast<char %3%*>(%4%)+%2%Offset;", type, member,
                               isConst ? "const" : "", "this"));
}

void TypesCPPWriter::WriteAccessor(const Type* visited, const std::string& name,
                                   const std::string& returnType, const Vector<String>& params,
                                   const Vector<String>& code, bool isConst)
{
    Impl& s = *mImpl;
    s.mWriter.Open(s.mAccessors.front().get());
    s.mWriter.WriteMethod(name.c_str(), Description(visited).c_str(), returnType.c_str(), params, code,
                          nullptr, isConst);
}

void TypesCPPWriter::WriteDeclaration(const std::string& name, const std::string& type)
{
    Impl& s = *mImpl;
    s.mWriter.Open(&s.mMembers);
    s.mWriter.WriteMember(name.c_str(), type.c_str());
}

bool TypesCPPWriter::WritePlainMember(Type* type)
{
    const std::string& member = mImpl->mProperty;
    const std::string name(GetMemberNameForMethod(String(std::string_view(member))).View());
    const std::string cppType =
        MemberType(std::string(FullQuorAssetsTypeNameToNamespacedCPPType(type).View()));
    const Vector<String> none;
    const Vector<String> code = Texts({"return m" + member + ";"});
    WriteAccessor(type, "& Get" + name, cppType, none, code, false);
    WriteAccessor(type, "const& Get" + name, cppType, none, code, true);
    WriteDeclaration("m" + member, cppType);
    return true;
}

namespace
{

/// The fixed arrays that an element of an array of `content` is made of, outermost first; `inner` becomes
/// what the innermost holds.
std::vector<Type*> FixedArraysIn(ClassLayout& layout, Type* content, Type*& inner)
{
    std::vector<Type*> arrays;
    inner = content;
    for (auto* array = dynamic_cast<ArrayType*>(layout.Behind(inner));
         array && array->GetDimension() != 0 && array->GetContentType();
         array = dynamic_cast<ArrayType*>(layout.Behind(inner)))
    {
        arrays.push_back(inner);
        inner = array->GetContentType();
    }
    return arrays;
}

/// The bounds "[a][b]..." of the dimensions in `dimensions` read from the back, followed by `rest`.
std::string BoundsOf(const std::vector<std::size_t>& dimensions, const std::string& rest)
{
    std::string bounds;
    for (auto dimension = dimensions.rbegin(); dimension != dimensions.rend(); ++dimension)
        bounds.append("[").append(std::to_string(*dimension)).append("]");
    return bounds.append(rest);
}

/// Adds the bounds of `arrays` (outermost first) to `element` and `bounds`, from the innermost outward. A
/// fixed array whose type is aligned beyond the spacing of its elements ends in padding in an image: a
/// struct named `prefix`_valueN around its elements, which `declare` writes, declares those bytes.
void AddBounds(ClassLayout& layout, const std::vector<Type*>& arrays, const std::string& prefix,
               std::string& element, std::string& bounds,
               const std::function<void(const std::string& name, const std::string& body)>& declare)
{
    // The bounds added since the last struct, the innermost first, written out only when needed: a
    // long run of them is written once.
    std::vector<std::size_t> added;
    for (std::size_t level = arrays.size(); level-- > 0;)
    {
        const auto* array = static_cast<ArrayType*>(layout.Behind(arrays[level]));
        added.push_back(array->GetDimension());
        if (const std::size_t tail = layout.ArrayTail(arrays[level]))
        {
            const std::string value = prefix + "_value" + std::to_string(arrays.size() - level);
            declare(value, HeaderFormat("{ %1% mValue%2%; QUOR_ASSETS_NS::UINT8 _padding[%3%]; }", element,
                                        BoundsOf(added, bounds), tail));
            element = value;
            bounds.clear();
            added.clear();
        }
    }
    bounds = BoundsOf(added, bounds);
}

} // namespace

bool TypesCPPWriter::WriteTypedef(Type* base, bool aligned)
{
    Impl& s = *mImpl;
    std::string baseName;
    if (IsBuiltIn(base))
        baseName = base->GetName();
    else if (auto* reference = dynamic_cast<ReferenceType*>(base);
             reference && reference->GetReferencedType())
        baseName =
            std::string(FullQuorAssetsTypeNameToNamespacedCPPType(reference->GetReferencedType()).View()) +
            "*";
    else if (IsRecord(base) || dynamic_cast<Alias*>(base))
        baseName =
            FullQuorAssetsTypeNameToNamespacedCPPType(base).View(); // qualified when of another package
    else
        baseName = base->GetName();
    const std::string alias(FullQuorAssetsTypeNameToNamespacedCPPType(s.mAlias).View());
    const int alignment = aligned ? GetAlignment(base) : 0;
    s.mWriter.Write((alignment < 1 ? HeaderFormat("typedef %1% %2%;", baseName, alias)
                                   : HeaderFormat("typedef %1% QUOR_ASSETS_ALIGNED(%3%) %2%;", baseName,
                                                  alias, alignment))
                        .c_str());
    return true;
}

void TypesCPPWriter::WriteArrayTypedef(ArrayType* array, bool aligned)
{
    // Elements that are arrays add their bounds; elements held as offsets are offsets.
    Impl& s = *mImpl;
    Type* content = array->GetContentType();
    const std::size_t dimension = array->GetDimension();
    Type* inner = nullptr;
    const std::vector<Type*> arrays = FixedArraysIn(s.Layout(), content, inner);
    auto [element, bounds] = Declarator(inner);
    const std::string alias(FullQuorAssetsTypeNameToNamespacedCPPType(s.mAlias).View());
    s.mWriter.Open(s.mOut);
    const auto declare = [&s](const std::string& name, const std::string& body) {
        s.mWriter.Write(("struct " + name + " " + body + ";\n").c_str());
    };
    if (const std::size_t padding = s.Layout().ElementPadding(content))
    {
        // Elements spaced by their alignment, as in an image.
        const std::string value(std::string(s.mAlias->GetName()) + "_value");
        declare(value,
                HeaderFormat("{ %1% mValue; QUOR_ASSETS_NS::UINT8 _padding[%2%]; }", element, padding));
        element = value;
    }
    AddBounds(s.Layout(), arrays, s.mAlias->GetName(), element, bounds, declare);
    const int alignment = aligned ? GetAlignment(content) : 0;
    std::string line;
    if (dimension == 0)
        line = bounds.empty() ? HeaderFormat("typedef %1%* %2%;", element, alias)
                              : HeaderFormat("typedef %1% (*%2%)%3%;", element, alias, bounds);
    else if (alignment < 1)
        line = HeaderFormat("typedef %1% %2%[%3%]%4%;", element, alias, dimension, bounds);
    else if (static_cast<std::size_t>(alignment) <= s.Layout().ImageAlignment(content))
        line = HeaderFormat("typedef %1% QUOR_ASSETS_ALIGNED(%4%) %2%[%3%]%5%;", element, alias, dimension,
                            alignment, bounds);
    else // aligning the elements beyond their size would not compile: the array is aligned instead
        line = HeaderFormat("typedef %1% %2%[%3%]%5% QUOR_ASSETS_ALIGNED(%4%);", element, alias, dimension,
                            alignment, bounds);
    s.mWriter.Write(line.c_str());
}

std::pair<std::string, std::string> TypesCPPWriter::Declarator(Type* type)
{
    // Through the storage of enumerations and the contents of fixed arrays, each adding its bound, in a
    // loop: arrays may nest more deeply than calls could.
    ClassLayout& layout = mImpl->Layout();
    std::string bounds;
    for (;;)
    {
        Type* behind = layout.Behind(type);
        if (auto* enumeration = dynamic_cast<Enumeration*>(behind))
            if (Type* storage = layout.Storage(enumeration); storage && !IntegerSize(storage))
            {
                type = storage;
                continue;
            }
        if (dynamic_cast<ReferenceType*>(behind))
            return {kIndexType, bounds};
        auto* array = dynamic_cast<ArrayType*>(behind);
        if (!array || !array->GetContentType())
            return {std::string(FullQuorAssetsTypeNameToNamespacedCPPType(type).View()), bounds};
        if (array->GetDimension() == 0)
            return {kIndexType, bounds + "[2]"};
        bounds.append("[").append(std::to_string(array->GetDimension())).append("]");
        type = array->GetContentType();
    }
}

std::string TypesCPPWriter::MemberType(const std::string& type)
{
    // A reference to a member that packing has moved off its alignment must say so.
    Impl& s = *mImpl;
    if (!s.mUnaligned)
        return type;
    const std::string name = s.mProperty + "_unaligned";
    s.mWriter.Open(&s.mConstants);
    s.mWriter.WriteMember(name.c_str(), ("typedef " + type + " QUOR_ASSETS_ALIGNED(1)").c_str());
    return name;
}

std::string TypesCPPWriter::ElementName(Type* content)
{
    Impl& s = *mImpl;
    ClassLayout& layout = s.Layout();
    Type* inner = nullptr;
    const std::vector<Type*> arrays = FixedArraysIn(s.Layout(), content, inner);
    auto [element, bounds] = Declarator(inner);
    const auto declare = [&s](const std::string& name, const std::string& body) {
        s.mWriter.Open(&s.mConstants);
        s.mWriter.WriteMember(body.c_str(), ("struct " + name).c_str());
    };
    if (const std::size_t padding = layout.ElementPadding(inner))
    {
        // An image spaces such elements by their alignment; a struct around the value declares the bytes
        // that follow it, which also holds inside a packed class.
        declare(s.mProperty + "_value",
                HeaderFormat("{ %1% mValue; QUOR_ASSETS_NS::UINT8 _padding[%2%]; }", element, padding));
        element = s.mProperty + "_value";
    }
    else if (layout.UnderAlignedCounts(content))
    {
        // The count and offset of a dynamic array lie where the image aligns the array, which may be
        // less than what they are declared as.
        const std::string base = s.mProperty + "_count";
        s.mWriter.Open(&s.mConstants);
        s.mWriter.WriteMember(base.c_str(), ("typedef " + element + " QUOR_ASSETS_ALIGNED(1)").c_str());
        element = base;
    }
    AddBounds(layout, arrays, s.mProperty, element, bounds, declare);
    if (bounds.empty())
        return element;
    const std::string name = s.mProperty + "_element";
    s.mWriter.Open(&s.mConstants);
    s.mWriter.WriteMember((name + bounds).c_str(), ("typedef " + element).c_str());
    return name;
}

} // namespace QuorAssets2009
