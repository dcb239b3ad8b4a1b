#include "files/readers/ForwardTemplate.h"
#include "files/writers/BlockPackage.h"
#include "files/writers/TypeReadAs.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "platform/Platform.h"
#include "xml/ElementDepth.h"

#include <QuorAssets/files/writers/BindingXMLWriter.h>
#include <QuorAssets/files/writers/TypeXmlWriter.h>
#include <QuorAssets/files/writers/ViewXmlWriter.h>
#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/model/annotations/BindingSet.h>
#include <QuorAssets/model/annotations/View.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/IValue.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// Writes as `XMLWriter` does, but no element deeper than the reader takes: a template file whose values
/// nest deeper could not be read back, so it is not written at all, and nothing is kept of what lies past
/// that depth.
class ReadableXMLWriter final : public XMLWriter
{
public:
    /// Whether something was left out for lying too deep.
    bool TooDeep() const { return mTooDeep; }

    void NewLine() override
    {
        if (Fits())
            XMLWriter::NewLine();
    }
    void WriteOpeningElement(const char* name) override
    {
        ++mDepth;
        if (Fits())
            XMLWriter::WriteOpeningElement(name);
        else
            mTooDeep = true;
    }
    void WriteAttribute(const char* name, const char* value) override
    {
        if (Fits())
            XMLWriter::WriteAttribute(name, value);
    }
    void WriteAttribute(const char* name, int value) override
    {
        if (Fits())
            XMLWriter::WriteAttribute(name, value);
    }
    void WriteAttribute(const char* name, double value) override
    {
        if (Fits())
            XMLWriter::WriteAttribute(name, value);
    }
    void WriteText(const char* text) override
    {
        if (Fits())
            XMLWriter::WriteText(text);
    }
    void WriteComment(const char* text) override
    {
        if (Fits())
            XMLWriter::WriteComment(text);
    }
    void WriteClosingElement() override
    {
        const bool fits = Fits();
        if (mDepth > 0)
            --mDepth;
        if (fits)
            XMLWriter::WriteClosingElement();
    }

private:
    bool Fits() const { return mDepth <= kMaxElementDepth; }

    std::size_t mDepth = 0; ///< The elements open, those left out included.
    bool mTooDeep = false;
};

/// Whether `type` is a version of a template that only "extends" elements named: no file defines it,
/// and the file it is filed under makes it again when it is read.
bool IsNamedOnly(const Type& type)
{
    const auto* record = dynamic_cast<const Template*>(&type);
    if (!record)
        return false;
    const TemplateManager* manager = record->GetTemplateManager();
    const Template* first = manager ? manager->GetTemplateVersion(record->GetFullName(), 1) : record;
    const auto* ahead = dynamic_cast<const ForwardTemplate*>(first ? first : record);
    return ahead && !ahead->IsDefined();
}

/// What a template file holds, each kind in key order. Recycled items are left out: they are shells that
/// wait for their file to be read again, not definitions of it. So are templates that the file only
/// names as parents, and custom types: a custom type stands for a name that nothing defines, and no
/// element of a file defines one, so the names of it that the file writes read back as such again.
struct FileContents
{
    FileContents(FileIndex& files, const char* file)
    {
        for (Type* type : files.TypesOfFile(ViewOf(file)))
        {
            if (const std::string* key = files.FiledKey(type);
                key && std::find(mKeys.begin(), mKeys.end(), key) == mKeys.end())
                mKeys.push_back(key);
            if (type->IsRecycled() || IsNamedOnly(*type) || dynamic_cast<const CustomType*>(type))
                continue;
            if (auto* record = dynamic_cast<Template*>(type))
                mTemplates.push_back(record);
            else if (auto* enumeration = dynamic_cast<Enumeration*>(type))
                mEnumerations.push_back(enumeration);
            else
                mTypes.push_back(type);
        }
        std::sort(mTypes.begin(), mTypes.end(), TypeKeyLess());
        std::sort(mEnumerations.begin(), mEnumerations.end(), TypeKeyLess());
        std::sort(mTemplates.begin(), mTemplates.end(), TypeKeyLess());
        for (const Template* type : mTemplates)
            mTemplateNames.insert(ViewOf(type->GetFullName()));
    }

    /// That of the first template that is its latest version; without one, that of the first type or
    /// enumeration, so that they keep their package when they are read back.
    const char* Package() const
    {
        for (const Template* type : mTemplates)
            if (IsLatest(*type))
                return type->GetPackageName();
        if (!mTypes.empty())
            return mTypes.front()->GetPackageName();
        return mEnumerations.empty() ? "" : mEnumerations.front()->GetPackageName();
    }

    static bool IsLatest(const Template& type) { return type.GetVersion() == type.GetLatestVersion(); }

    /// Any item of the file; null when it holds none.
    const Type* Any() const
    {
        if (!mTemplates.empty())
            return mTemplates.front();
        if (!mTypes.empty())
            return mTypes.front();
        return mEnumerations.empty() ? nullptr : mEnumerations.front();
    }

    /// Whether a template of the file has the full name of `type`. Such a type goes after the templates of
    /// its block: a base of that name, read ahead of the template, would stand for the type itself.
    bool SharesATemplateName(const Type& type) const
    {
        return mTemplateNames.contains(ViewOf(type.GetFullName()));
    }

    /// The keys that the file's types are filed under: one, or several for a file named in several ways.
    std::vector<const std::string*> mKeys;
    std::vector<Type*> mTypes;
    std::vector<Enumeration*> mEnumerations;
    /// Every version.
    std::vector<Template*> mTemplates;
    std::unordered_set<std::string_view> mTemplateNames;
};

/// Whether a walk up the parents from a template outside a file may come back to the file: to one of its
/// templates, or to one named as one of them. Only then does the walk have anything to find.
class WayBack
{
public:
    WayBack(TemplateManagerAccess::Data& registry, const FileContents& contents)
        : mRegistry(registry), mOwnKeys(contents.mKeys)
    {
    }

    bool MayLeadBack(const Template* type) const
    {
        // Answered without the rings: a template without parents, such as the root of every template,
        // whose walk ends at once, and one that no file holds or that is the file's own, which may lead
        // anywhere. Working the rings out walks the whole registry, again after every change of the model.
        if (type->GetParentCount() == 0)
            return true;
        const std::string* key = mRegistry.mFiles.FiledKey(type);
        if (!key || std::find(mOwnKeys.begin(), mOwnKeys.end(), key) != mOwnKeys.end())
            return true;
        // The rings are worked out at the first question: a file whose templates extend none of another
        // file asks none.
        if (!mAsked)
        {
            mAsked = true;
            mRegistry.mFileRings.Update(mRegistry.mFiles, mRegistry.mChanges->Current(),
                                        mRegistry.mFiles.Revision());
            for (const std::string* key : mOwnKeys)
                if (const auto ring = mRegistry.mFileRings.RingOf(*key))
                    mOwnRings.push_back(*ring);
        }
        const FileRings& rings = mRegistry.mFileRings;
        if (!rings.Complete())
            return true;
        const auto ring = rings.RingOf(*key);
        return ring && std::find(mOwnRings.begin(), mOwnRings.end(), *ring) != mOwnRings.end();
    }

private:
    TemplateManagerAccess::Data& mRegistry;
    std::vector<const std::string*> mOwnKeys;
    mutable bool mAsked = false;
    mutable std::vector<std::size_t> mOwnRings;
};

/// The types that a file's definitions name and that the file does not define: parents, the types of
/// properties and of their values, bases, and the inputs and outputs of functions. A name made of others
/// (an array or a reference) names what it is made of.
class NamedTypes
{
public:
    explicit NamedTypes(const FileContents& contents)
    {
        mOwn.insert(contents.mTypes.begin(), contents.mTypes.end());
        mOwn.insert(contents.mTemplates.begin(), contents.mTemplates.end());
        mOwn.insert(contents.mEnumerations.begin(), contents.mEnumerations.end());
        for (Type* type : contents.mTypes)
            NameParts(type);
        for (Enumeration* type : contents.mEnumerations)
            Name(type->GetBaseType());
        for (Template* type : contents.mTemplates)
            NameFrom(*type);
    }

    /// The packages to name in "using" elements, in byte order: those that load the files of the named
    /// types (the package that a file's root element names, which an inner element may switch from),
    /// and the file's own package (in any letter case) only for a type that another file of it defines
    /// (`UsedPackages` leaves it out again for a file that was read without it).
    /// A type that nothing defines, a custom type or a parent only named, has no package to load; nor
    /// has one of a file of the root package, nor one of `foundWithoutUsing`, which the file found when
    /// it was read without a "using" of its package.
    std::set<std::string> Packages(std::string_view own, const StringMap<std::string>& packagesRead,
                                   const StringSet* foundWithoutUsing) const
    {
        std::set<std::string> packages;
        for (const Type* type : mNamed)
        {
            if (foundWithoutUsing && foundWithoutUsing->contains(ViewOf(type->GetFullName())))
                continue;
            std::string_view package = ViewOf(type->GetPackageName());
            if (const auto read = *type->GetFileName()
                                      ? packagesRead.find(FileIndex::KeyOf(ViewOf(type->GetFileName())))
                                      : packagesRead.end();
                read != packagesRead.end())
                package = read->second;
            if (package.empty() || dynamic_cast<const CustomType*>(type) || IsNamedOnly(*type) ||
                (EqualIgnoringCase(package, own) && !*type->GetFileName()))
                continue;
            packages.emplace(package);
        }
        return packages;
    }

private:
    /// A registered array or reference is defined here, but named by what it is made of.
    void NameParts(const Type* type)
    {
        if (const auto* alias = dynamic_cast<const Alias*>(type))
            Name(alias->GetBaseType());
        else if (const auto* array = dynamic_cast<const ArrayType*>(type))
            Name(array->GetContentType());
        else if (const auto* reference = dynamic_cast<const ReferenceType*>(type))
            Name(reference->GetReferencedType());
    }

    void Name(const Type* type)
    {
        if (!type || mOwn.contains(type) || !mSeen.insert(type).second)
            return;
        if (dynamic_cast<const ArrayType*>(type) || dynamic_cast<const ReferenceType*>(type))
            NameParts(type);
        else
            mNamed.push_back(type);
    }

    void NameFrom(const Template& type)
    {
        TemplateManager* manager = type.GetTemplateManager();
        for (std::size_t i = 0; i < type.GetParentCount(); ++i)
            if (const Template* parent = type.GetParentAt(i); !manager || parent != manager->GetRoot())
                Name(parent);
        if (const auto* function = dynamic_cast<const Function*>(&type))
        {
            Name(function->GetInputType());
            Name(function->GetOutputType());
        }
        // Every property listed, also one that a newer definition of the same name hides from the by-name
        // count.
        for (std::size_t i = 0; const Property* listed = type.GetPropertyAt(i, false); ++i)
            if (const auto* property = dynamic_cast<const AttributeProperty*>(listed))
            {
                Name(property->GetType());
                // A value's type counts where its element names it; one that the property's type gives
                // is reached through that type.
                for (const IValue* value :
                     {property->GetDefaultValue(), property->GetMaxValue(), property->GetMinValue()})
                    if (value && property->GetType() && WritesTypeOfValue(*value, *property->GetType()))
                        Name(value->GetType());
            }
    }

    std::unordered_set<const Type*> mOwn;
    std::unordered_set<const Type*> mSeen;
    std::vector<const Type*> mNamed;
};

/// The packages that `contents` names in "using" elements: first every one that the file named when it
/// was read, in that order, whether or not what it defines still needs it, since packages that use one
/// another load in the order named, and what loads first decides what a file finds defined and where a
/// name that nothing defines is filed; then the others that it uses, in byte order.
std::vector<std::string> UsedPackages(const FileContents& contents, const std::string& key,
                                      std::string_view package, const TemplateManagerAccess::Data& registry)
{
    const StringMap<std::vector<std::string>>& usingsRead = registry.mUsingsRead;
    const StringMap<std::string>& packagesRead = registry.mPackagesRead;
    // Types that the file found when it was read without a "using" of their package (among them those
    // that it named before they were loaded, found after it): a "using" for them would read their
    // package's files first.
    const auto after = registry.mTypesFoundWithoutUsing.find(key);
    std::set<std::string> used = NamedTypes(contents).Packages(
        package, packagesRead, after != registry.mTypesFoundWithoutUsing.end() ? &after->second : nullptr);
    std::vector<std::string> ordered;
    {
        // A file that was read without a "using" of its own package found what the package's other
        // files define all the same, once its names were settled after it; the element would read
        // those files in the middle of it instead.
        if (packagesRead.contains(key))
            for (auto own = used.begin(); own != used.end();)
                own = EqualIgnoringCase(*own, package) ? used.erase(own) : std::next(own);
        if (const auto read = usingsRead.find(key); read != usingsRead.end())
            for (const std::string& name : read->second)
                if (std::find(ordered.begin(), ordered.end(), name) == ordered.end())
                {
                    used.erase(name);
                    ordered.push_back(name);
                }
    }
    ordered.insert(ordered.end(), used.begin(), used.end());
    return ordered;
}

void WriteUsings(IXMLWriter& xml, const std::vector<std::string>& packages)
{
    for (const std::string& used : packages)
    {
        xml.WriteOpeningElement("using");
        xml.WriteAttribute("package", used.c_str());
        xml.WriteClosingElement();
    }
}

/// The annotations filed under `type`, in key order.
template <class T, class Writer>
void WriteFiled(const FiledLists<T>& lists, const Template* type, Writer& writer)
{
    if (const auto filed = lists.find(type); filed != lists.end())
        for (T* annotation : filed->second)
            annotation->Visit(&writer);
}

/// The template that `type` is, or holds or refers to through aliases, arrays and references; null for
/// none.
const Type* TemplateBelow(const Type* type)
{
    for (int depth = 0; type && depth < 1024; ++depth)
        if (const auto* alias = dynamic_cast<const Alias*>(type))
            type = alias->GetBaseType();
        else if (const auto* array = dynamic_cast<const ArrayType*>(type))
            type = array->GetContentType();
        else if (const auto* reference = dynamic_cast<const ReferenceType*>(type))
            type = reference->GetReferencedType();
        else
            return dynamic_cast<const Template*>(type) ? type : nullptr;
    return nullptr;
}

/// Leaves in `ahead` only the templates of `ordered` that are written before an ancestor of theirs that
/// the file holds (a parent, or one further up, also through templates of other files): their views and
/// binding sets show what they inherit, and go after every template. One that was read ahead of what it
/// only holds or refers to keeps them at its element, as the file saved again from the reloaded model,
/// which reads it with its types defined, does.
void KeepWrittenAheadOfAnAncestor(const std::vector<std::vector<Template*>>& ordered,
                                  std::unordered_set<const Template*>& ahead, const WayBack& wayBack)
{
    if (ahead.empty())
        return;
    std::unordered_map<std::string_view, std::size_t> writtenAt;
    for (std::size_t at = 0; at < ordered.size(); ++at)
        writtenAt.emplace(ViewOf(ordered[at].front()->GetFullName()), at + 1);
    // One past the last place at which an ancestor of a template is written, 0 for none; each template
    // is settled once, after its parents, by a walk with its own stack. A parent that the file does not
    // write, and that leads nowhere back to it, has no such ancestor.
    std::unordered_map<const Template*, std::size_t> lastAncestor;
    const auto settle = [&](const Template* start) {
        std::vector<std::pair<const Template*, std::size_t>> path;
        if (lastAncestor.emplace(start, 0).second)
            path.emplace_back(start, 0);
        while (!path.empty())
        {
            auto& [type, next] = path.back();
            if (next == type->GetParentCount())
            {
                std::size_t last = 0;
                for (std::size_t i = 0; i < type->GetParentCount(); ++i)
                    if (const Template* parent = type->GetParentAt(i))
                    {
                        const auto written = writtenAt.find(ViewOf(parent->GetFullName()));
                        last = std::max(
                            {last, lastAncestor[parent], written != writtenAt.end() ? written->second : 0});
                    }
                lastAncestor[type] = last;
                path.pop_back();
                continue;
            }
            if (const Template* parent = type->GetParentAt(next++);
                parent &&
                (writtenAt.contains(ViewOf(parent->GetFullName())) || wayBack.MayLeadBack(parent)) &&
                lastAncestor.emplace(parent, 0).second)
                path.emplace_back(parent, 0);
        }
        return lastAncestor[start];
    };
    for (std::size_t at = 0; at < ordered.size(); ++at)
    {
        const std::vector<Template*>& versions = ordered[at];
        if (!ahead.contains(versions.front()))
            continue;
        const bool beforeAnAncestor =
            std::any_of(versions.begin(), versions.end(),
                        [&](const Template* version) { return settle(version) > at + 1; });
        if (!beforeAnAncestor)
            for (const Template* version : versions)
                ahead.erase(version);
    }
}

/// The versions of each template, grouped, in the order in which they are written: for a file whose
/// templates were all read, the order read; else key order, except that a template of the file comes
/// after the parents that the file holds. A template read before its parent would meet an empty stand-in
/// for it, and its views and binding sets could not name what it inherits. A template that was read so,
/// ahead of a parent or another ancestor that nothing had defined yet, goes ahead of it again: what its
/// versions list, and the versions that its type names find, depend on it. Those of them that are
/// written before an ancestor are marked in `ahead`.
std::vector<std::vector<Template*>> GroupVersions(const std::vector<Template*>& templates,
                                                  const StringMap<ReadAhead>& readAhead,
                                                  const ReadOrder& readOrder,
                                                  std::unordered_set<const Template*>& ahead,
                                                  const WayBack& wayBack)
{
    std::vector<std::vector<Template*>> groups;
    std::unordered_map<std::string_view, std::size_t> groupOf;
    // The full name of each group, which stays when the group is moved to the order.
    std::vector<std::string_view> nameOf;
    for (Template* type : templates)
    {
        const auto [at, added] = groupOf.emplace(ViewOf(type->GetFullName()), groups.size());
        if (added)
        {
            groups.emplace_back();
            nameOf.push_back(at->first);
        }
        groups[at->second].push_back(type);
    }

    // The groups that were read ahead of each group, in the order read (the first may be the one that
    // named it, which the others then found), and the templates that each was read ahead of (of this
    // file or another).
    std::vector<std::vector<std::size_t>> readBefore(groups.size());
    std::vector<std::unordered_set<std::string_view>> aheadOf(groups.size());
    std::vector<std::vector<std::size_t>> targets(groups.size());
    std::vector<std::uint64_t> readAt(groups.size(), 0);
    // The groups that named a template that nothing had defined yet, of this file or another.
    std::vector<std::size_t> namedAhead;
    for (std::size_t group = 0; group < groups.size(); ++group)
        if (const auto read = readAhead.find(ViewOf(groups[group].front()->GetFullName()));
            read != readAhead.end())
        {
            readAt[group] = read->second.mOrder;
            namedAhead.push_back(group);
            for (const std::string& named : read->second.mNames)
                if (const auto filed = groupOf.find(named); filed == groupOf.end())
                    aheadOf[group].insert(named);
                else if (filed->second != group)
                {
                    readBefore[filed->second].push_back(group);
                    aheadOf[group].insert(named);
                    targets[group].push_back(filed->second);
                    ahead.insert(groups[group].begin(), groups[group].end());
                }
        }
    const auto byReading = [&readAt](std::size_t left, std::size_t right) {
        return readAt[left] < readAt[right];
    };
    // Those keep the order in which they were read: the first to name a template made the stand-in that
    // the later ones found by name, with only the versions that it had then, and no member yet.
    std::sort(namedAhead.begin(), namedAhead.end(), byReading);
    for (std::size_t i = 1; i < namedAhead.size(); ++i)
        readBefore[namedAhead[i]].push_back(namedAhead[i - 1]);
    for (std::vector<std::size_t>& before : readBefore)
        std::sort(before.begin(), before.end(), byReading);

    // A group comes after the groups read before it and those of its parents, depth first. The walk keeps
    // its own stack, so that a line of parents of any length is placed without recursion.
    std::vector<std::vector<Template*>> ordered;
    std::vector<bool> placed(groups.size(), false);
    struct Open
    {
        std::size_t mGroup;
        std::vector<std::size_t> mFirst;
        std::size_t mNext;
    };
    std::vector<Open> open;
    // The nearest ancestors that the file holds of a parent of another file: a template read before them
    // would find that parent without what they give it. Each template of another file is walked once,
    // with the walk's own stack, and only where it may lead back to the file.
    std::unordered_map<const Template*, std::vector<std::size_t>> heldAbove;
    const auto ancestorsHeld = [&](const Template* outside) -> const std::vector<std::size_t>& {
        std::vector<std::pair<const Template*, std::size_t>> path;
        if (heldAbove.try_emplace(outside).second && wayBack.MayLeadBack(outside))
            path.emplace_back(outside, 0);
        while (!path.empty())
        {
            const Template* type = path.back().first;
            if (const std::size_t next = path.back().second++; next < type->GetParentCount())
            {
                const Template* parent = type->GetParentAt(next);
                if (parent && !groupOf.contains(ViewOf(parent->GetFullName())) &&
                    heldAbove.try_emplace(parent).second && wayBack.MayLeadBack(parent))
                    path.emplace_back(parent, 0);
                continue;
            }
            std::vector<std::size_t> held;
            for (std::size_t i = 0; i < type->GetParentCount(); ++i)
                if (const Template* parent = type->GetParentAt(i))
                {
                    if (const auto filed = groupOf.find(ViewOf(parent->GetFullName()));
                        filed != groupOf.end())
                        held.push_back(filed->second);
                    else
                        held.insert(held.end(), heldAbove[parent].begin(), heldAbove[parent].end());
                }
            std::sort(held.begin(), held.end());
            held.erase(std::unique(held.begin(), held.end()), held.end());
            heldAbove[type] = std::move(held);
            path.pop_back();
        }
        return heldAbove[outside];
    };
    // When the element of each group was last read, 0 for a group that was not read.
    std::vector<std::uint64_t> readFirst(groups.size(), 0);
    for (std::size_t group = 0; group < groups.size(); ++group)
        if (const auto read = readOrder.find(ViewOf(groups[group].front()->GetFullName()));
            read != readOrder.end())
            readFirst[group] = read->second;
    const auto enter = [&](std::size_t group) {
        if (placed[group])
            return;
        placed[group] = true;
        Open opened{group, readBefore[group], 0};
        const auto after = [&](std::size_t held) {
            if (held != group && !aheadOf[group].contains(nameOf[held]))
                opened.mFirst.push_back(held);
        };
        for (const Template* version : groups[group])
            for (std::size_t i = 0; i < version->GetParentCount(); ++i)
                if (const Template* parent = version->GetParentAt(i))
                {
                    if (const auto filed = groupOf.find(ViewOf(parent->GetFullName()));
                        filed != groupOf.end())
                        after(filed->second);
                    else if (!aheadOf[group].contains(ViewOf(parent->GetFullName())))
                        for (const std::size_t held : ancestorsHeld(parent))
                            // One that the file read after it was only a stand-in, which a name in
                            // another file had made, when the template was read. Written first, it would
                            // find the template not read yet: a reference to it, say, would find only the
                            // versions that a stand-in has.
                            if (readFirst[held] == 0 || readFirst[group] == 0 ||
                                readFirst[held] < readFirst[group])
                                after(held);
                }
        // A template that named nothing ahead found the templates of its record values defined, or not
        // named at all; read before one of the file, a record would meet a stand-in that another file
        // made for it, and lack its members. (One read after it was not defined yet: its records were
        // settled after the file.) The input and output of a function find the versions that there are
        // when it is read, also of a template that named a parent ahead.
        const auto readFirst = readOrder.find(ViewOf(groups[group].front()->GetFullName()));
        const auto afterDefined = [&](const Type* named, bool evenReadAhead) {
            if (const auto* record = dynamic_cast<const Template*>(named))
                if (const auto filed = groupOf.find(ViewOf(record->GetFullName()));
                    filed != groupOf.end() && filed->second != group &&
                    (evenReadAhead || readAt[filed->second] == 0))
                    if (const auto read = readOrder.find(ViewOf(record->GetFullName()));
                        readFirst == readOrder.end() || read == readOrder.end() ||
                        read->second < readFirst->second)
                        opened.mFirst.push_back(filed->second);
        };
        if (readAt[group] == 0)
        {
            for (const Template* version : groups[group])
            {
                for (std::size_t i = 0; const Property* listed = version->GetPropertyAt(i, false); ++i)
                    if (const auto* property = dynamic_cast<const AttributeProperty*>(listed))
                        for (const IValue* value :
                             {property->GetDefaultValue(), property->GetMaxValue(), property->GetMinValue()})
                            afterDefined(value ? value->GetType() : nullptr, false);
                if (const auto* function = dynamic_cast<const Function*>(version))
                    for (const Type* end : {function->GetInputType(), function->GetOutputType()})
                        afterDefined(TemplateBelow(end), true);
            }
        }
        open.push_back(std::move(opened));
    };
    const auto place = [&](std::size_t group) {
        enter(group);
        while (!open.empty())
        {
            if (Open& top = open.back(); top.mNext < top.mFirst.size())
            {
                enter(top.mFirst[top.mNext++]);
                continue;
            }
            ordered.push_back(std::move(groups[open.back().mGroup]));
            open.pop_back();
        }
    };
    // A file whose templates were all read is written in the order read: what each template found
    // defined, named ahead or not named at all is then what it finds again. Every rule above agrees with
    // that order; they still hold where the model was changed since.
    if (std::find(readFirst.begin(), readFirst.end(), 0) == readFirst.end())
    {
        std::vector<std::size_t> byOrder(groups.size());
        for (std::size_t group = 0; group < groups.size(); ++group)
            byOrder[group] = group;
        std::sort(byOrder.begin(), byOrder.end(), [&readFirst](std::size_t left, std::size_t right) {
            return readFirst[left] < readFirst[right];
        });
        for (const std::size_t group : byOrder)
            place(group);
        KeepWrittenAheadOfAnAncestor(ordered, ahead, wayBack);
        return ordered;
    }
    // Otherwise in key order, where a template read ahead comes where the first template it was read
    // ahead of is placed, among the others read ahead of it in the order read: the first of them may be
    // what made it known to the rest.
    for (std::size_t group = 0; group < groups.size(); ++group)
    {
        for (const std::size_t target : targets[group])
            place(target);
        place(group);
    }
    KeepWrittenAheadOfAnAncestor(ordered, ahead, wayBack);
    return ordered;
}

} // namespace

bool TemplateManager::SaveTemplateFile(const char* file, const char* target) const
{
    const char* output = target ? target : file;
    const FileContents contents(mImpl->mFiles, file);
    const std::string package(ViewOf(contents.Package()));

    // The packages of the file's definitions, in the order in which they are begun: the first is the root
    // element's. The root package, which no element can name, goes first when the file defines anything
    // of it; else the package that the file's root element named when it was read; then the packages in
    // the order in which their templates are written; then those of types and enumerations only.
    std::unordered_set<const Template*> ahead;
    const std::vector<std::vector<Template*>> groups = GroupVersions(
        contents.mTemplates, mImpl->mReadAhead, mImpl->mReadOrder, ahead, WayBack(*mImpl, contents));
    std::set<std::string> packages;
    for (const Type* type : contents.mTypes)
        packages.emplace(ViewOf(type->GetPackageName()));
    for (const Type* type : contents.mEnumerations)
        packages.emplace(ViewOf(type->GetPackageName()));
    std::vector<std::string> blocks;
    const auto addBlock = [&blocks](std::string_view name) {
        if (std::find(blocks.begin(), blocks.end(), name) == blocks.end())
            blocks.emplace_back(name);
    };
    for (const std::vector<Template*>& versions : groups)
        if (!*versions.front()->GetPackageName())
            packages.emplace();
    // A file that was read keeps the package of its root element, which a "using" of it loads it by.
    // The file's key as it was read: that of its items, or, for a file that defines nothing (one that
    // only loads packages, say), that of its name.
    const Type* any = contents.Any();
    const std::string key =
        FileIndex::KeyOf(any ? ViewOf(any->GetFileName()) : std::string_view(*mImpl->NormalFileName(file)));
    const auto read = mImpl->mPackagesRead.find(key);
    if (packages.contains(""))
        addBlock("");
    else if (read != mImpl->mPackagesRead.end())
        addBlock(read->second);
    else if (!groups.empty())
        addBlock(ViewOf(groups.front().front()->GetPackageName()));
    addBlock(package);
    for (const std::vector<Template*>& versions : groups)
        addBlock(ViewOf(versions.front()->GetPackageName()));
    for (const std::string& other : packages)
        addBlock(other);

    std::ostringstream text;
    ReadableXMLWriter xml;
    xml.Open(&text, true);
    xml.WriteOpeningElement("templates");
    if (!blocks.front().empty())
        xml.WriteAttribute("package", blocks.front().c_str());
    WriteUsings(xml, UsedPackages(contents, key, blocks.front(), *mImpl));

    TypeXmlWriter types(&xml);
    ViewXmlWriter views(&xml);
    BindingXMLWriter bindings(&xml);
    const auto inBlock = [](const Type* type, std::string_view block) {
        return ViewOf(type->GetPackageName()) == block;
    };
    const auto writeTypes = [&](std::string_view block, bool sharingAName) {
        for (Type* type : contents.mTypes)
            if (inBlock(type, block) && contents.SharesATemplateName(*type) == sharingAName)
                type->Visit(&types);
        for (Enumeration* type : contents.mEnumerations)
            if (inBlock(type, block) && contents.SharesATemplateName(*type) == sharingAName)
                type->Visit(&types);
    };
    // The views and binding sets of every version come after the element of the latest, which is where
    // the reader can take them; those of a template written ahead of another, after every template of
    // the file, where what it inherits is known. They name their template in full, so any block can
    // hold them.
    const auto writeAnnotations = [&](const std::vector<Template*>& versions) {
        for (Template* version : versions)
        {
            WriteFiled(mImpl->mViews, version, views);
            WriteFiled(mImpl->mBindingSets, version, bindings);
        }
    };
    const auto hasTypes = [&contents, &inBlock](std::string_view block, bool sharingAName) {
        const auto matches = [&](const Type* type) {
            return inBlock(type, block) && contents.SharesATemplateName(*type) == sharingAName;
        };
        return std::any_of(contents.mTypes.begin(), contents.mTypes.end(), matches) ||
               std::any_of(contents.mEnumerations.begin(), contents.mEnumerations.end(), matches);
    };

    // The templates go in the order of `groups`, which the order of reading may have decided. A template
    // of a package inside the open block's is named there with the rest of its package in front (a block
    // of the root package holds every package); for any other, a nested element switches to its package,
    // so that templates of several packages keep that order. Types and enumerations have no dotted names:
    // they are written in a block of their own package, at its first template where the order allows,
    // else after every template. The root package cannot be switched back to.
    const auto holds = [](std::string_view block, std::string_view inner) {
        return block.empty() || inner == block ||
               (inner.size() > block.size() && inner.starts_with(block) && inner[block.size()] == '.');
    };
    std::string_view current = blocks.front();
    SetBlockPackage(types, std::string(current).c_str());
    bool nested = false;
    std::unordered_set<std::string_view> begun, finished;
    const auto begin = [&](std::string_view block) {
        if (block == current && begun.insert(block).second)
            writeTypes(block, false);
    };
    const auto finish = [&](std::string_view block) {
        if (block == current && finished.insert(block).second)
            writeTypes(block, true);
    };
    const auto switchTo = [&](std::string_view block) {
        if (block == current)
            return;
        if (current.empty())
            finish(current);
        if (nested)
            xml.WriteClosingElement();
        xml.WriteOpeningElement("templates");
        xml.WriteAttribute("package", std::string(block).c_str());
        nested = true;
        current = block;
        SetBlockPackage(types, std::string(current).c_str());
    };
    begin(current);
    std::size_t rootedLeft =
        std::count_if(groups.begin(), groups.end(), [](const std::vector<Template*>& versions) {
            return !*versions.front()->GetPackageName();
        });
    for (const std::vector<Template*>& versions : groups)
    {
        const std::string_view package = ViewOf(versions.front()->GetPackageName());
        if (package.empty())
            --rootedLeft;
        const bool typesFirst = !begun.contains(package) && hasTypes(package, false);
        if (package != current &&
            (!holds(current, package) || (typesFirst && (!current.empty() || !rootedLeft))))
            switchTo(package);
        begin(package);
        for (Template* version : versions)
            if (FileContents::IsLatest(*version))
                version->Visit(&types);
        if (!ahead.contains(versions.front()))
            writeAnnotations(versions);
    }
    // Then what is left, in the order of the blocks: the annotations of templates written ahead, the
    // types of packages that no template began, and the types that share a template's name.
    for (const std::vector<Template*>& versions : groups)
        if (ahead.contains(versions.front()))
            writeAnnotations(versions);
    for (const std::string& block : blocks)
    {
        if (!begun.contains(block) && hasTypes(block, false))
        {
            switchTo(block);
            begin(block);
        }
        if (!finished.contains(block) && hasTypes(block, true))
        {
            switchTo(block);
            finish(block);
        }
    }
    if (nested)
        xml.WriteClosingElement();
    xml.Close();
    if (xml.TooDeep())
    {
        Report(mImpl->mErrorManager, output, -1, Messages::kNestedTooDeep,
               {std::to_string(kMaxElementDepth)});
        return false;
    }

    const String path = MakeFileName(output);
    ValidatePath(path);
    if (!Platform::ReplaceTextFile(path, text.view()))
    {
        Report(mImpl->mErrorManager, output, -1, Messages::kCannotWriteFile);
        return false;
    }
    // The registry now holds what the file holds.
    mImpl->mLoadedFiles.insert(std::string(MakeFileNameToLower(file).View()));
    return true;
}

} // namespace QuorAssets2009
