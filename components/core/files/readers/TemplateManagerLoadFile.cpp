#include "files/readers/DeferredValue.h"
#include "foundation/Containers.h"
#include "foundation/FlatMap.h"
#include "foundation/FreshStack.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/Containment.h"
#include "model/types/PropertyImpl.h"
#include "model/types/TypeKinds.h"
#include "xml/ParserImpl.h"

#include <QuorAssets/files/readers/TemplatesXMLContextParser.h>
#include <QuorAssets/foundation/FileNames.h>
#include <QuorAssets/foundation/Link.h>
#include <QuorAssets/model/registry/SubstituteTypeVisitor.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/CustomType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/types/UnknownType.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuorAssets2009
{

namespace
{

/// Takes `property` out of its template and of the other versions that list it, and deletes it.
void DropProperty(TemplateManager& manager, Property* property)
{
    Template* owner = property->GetTemplate();
    if (!owner)
        return;
    // Deleted, it leaves every version that lists it.
    bool removed = owner->RemoveProperty(property);
    const std::string_view name = ViewOf(owner->GetFullName());
    for (std::size_t i = manager.GetTemplateCount(); i-- > 0;)
        if (Template* version = manager.GetTemplateAt(i); ViewOf(version->GetFullName()) == name)
            removed = version->RemoveProperty(property) || removed;
    if (removed)
        delete property;
}

/// Calls `use` with each type that `type` refers to itself: a property's type, a parent, a function's
/// input and output, the base of an alias or enumeration, the content of an array, a referenced type.
template <class Use>
void ForEachTypeUsedBy(Type& type, Use use)
{
    if (auto* record = As<Template>(&type))
    {
        // Every property listed, also one that a newer definition of the same name hides from the by-name
        // count.
        for (std::size_t i = 0; Property* listed = record->GetPropertyAt(i, false); ++i)
            if (auto* property = AsAttribute(listed))
                use(property->GetType());
        for (std::size_t i = 0; i < record->GetParentCount(); ++i)
            use(record->GetParentAt(i));
        if (auto* function = As<Function>(record))
        {
            use(function->GetInputType());
            use(function->GetOutputType());
        }
    }
    else if (auto* alias = As<Alias>(&type))
        use(alias->GetBaseType());
    else if (auto* array = As<ArrayType>(&type))
        use(array->GetContentType());
    else if (auto* reference = As<ReferenceType>(&type))
        use(reference->GetReferencedType());
}

/// Where each placeholder is used: the types that refer to it, by link, since loading other files while
/// the placeholders are settled could delete one of them. Every placeholder has its entry from the start.
using PlaceholderUsers = FlatMap<const Type*, std::vector<Link<Type>>>;

/// Adds each of `types` that uses one of the placeholders listed in `users` to that placeholder's list.
template <class Types>
void FindUsers(const Types& types, PlaceholderUsers& users)
{
    for (Type* type : types)
        ForEachTypeUsedBy(*type, [&](const Type* used) {
            if (const auto found = users.find(used); found != users.end())
                if (found->second.empty() || found->second.back() != type)
                    found->second.push_back(type);
        });
}

/// Every type of the registry, each version of each template included.
std::vector<Type*> AllTypes(const TemplateManager& manager)
{
    std::vector<Type*> types;
    types.reserve(manager.GetTemplateCount() + manager.GetTypeCount() + manager.GetEnumerationCount());
    for (std::size_t i = 0; i < manager.GetTemplateCount(); ++i)
        types.push_back(manager.GetTemplateAt(i));
    for (std::size_t i = 0; i < manager.GetTypeCount(); ++i)
        types.push_back(manager.GetTypeAt(i));
    for (std::size_t i = 0; i < manager.GetEnumerationCount(); ++i)
        types.push_back(manager.GetEnumerationAt(i));
    return types;
}

/// A property of the template that a placeholder noted whose type is the placeholder, and where it is
/// listed: found while the template is looked at once, so that settling the placeholder reaches the uses
/// without walking every property of the template again.
struct NotedUse
{
    Template* mUser;
    std::size_t mIndex;
    AttributeProperty* mProperty;
};

/// The template that `placeholder` noted as its only user, or null when it noted none or several.
Template* SoleNotedUser(const UnknownType& placeholder)
{
    return placeholder.GetUserCount() == 1 ? As<Template>(placeholder.GetUserAt(0)) : nullptr;
}

/// For each placeholder that one template alone noted, the properties of that template whose type it is,
/// in the order listed. Each such template is looked at once, however many of the placeholders it uses, so
/// that a template naming many types ahead costs in proportion to its properties.
using CandidateUses = FlatMap<const Type*, std::vector<NotedUse>>;

CandidateUses FindCandidateUses(const Vector<UnknownType*>& placeholders)
{
    CandidateUses candidates;
    std::vector<Template*> users;
    for (const UnknownType* placeholder : placeholders)
        if (Template* user = SoleNotedUser(*placeholder))
        {
            candidates.try_emplace(placeholder, std::vector<NotedUse>());
            users.push_back(user);
        }
    std::sort(users.begin(), users.end());
    users.erase(std::unique(users.begin(), users.end()), users.end());
    for (Template* user : users)
        for (std::size_t i = 0; Property* listed = user->GetPropertyAt(i, false); ++i)
        {
            auto* property = AsAttribute(listed);
            if (!property)
                continue;
            const auto found = candidates.find(property->GetType());
            if (found != candidates.end() &&
                SoleNotedUser(*static_cast<const UnknownType*>(found->first)) == user)
                found->second.push_back({user, i, property});
        }
    return candidates;
}

/// Whether the template that `placeholder` noted is all that uses it, so that visiting that template finds
/// every use that a walk over the file's types would: the placeholder is in no parent list, and each link
/// to it is the type of a property that the template owns and no other template lists. When it is, those
/// properties (its entry in `candidates`) are added to `uses`, in the order listed; when not, `uses` is as
/// it was.
bool IsUsedByNotedUserOnly(const UnknownType& placeholder, const CandidateUses& candidates,
                           std::vector<NotedUse>& uses)
{
    const std::size_t links = Anchor::CountLinks(placeholder);
    if (placeholder.GetChildCount() > 0 || placeholder.GetParentCount() > 0)
        return false;
    if (links == 0)
        return true;
    const auto found = candidates.find(&placeholder);
    if (found == candidates.end())
        return false;
    const std::vector<NotedUse>& candidateUses = found->second;
    for (const NotedUse& use : candidateUses)
    {
        const Listers& listers = ImplOf(*use.mProperty).mListers;
        if (use.mProperty->GetTemplate() != use.mUser || listers.size() != 1 ||
            listers.Any([user = use.mUser](const Template* lister) { return lister != user; }))
            return false;
    }
    if (candidateUses.size() != links)
        return false;
    uses.insert(uses.end(), candidateUses.begin(), candidateUses.end());
    return true;
}

/// One placeholder on its way out: what replaces it, and the substitution that puts the replacement in.
struct Settlement
{
    UnknownType* mPlaceholder;
    Type* mReplacement;
    std::unique_ptr<Type> mMade; ///< the replacement when the name stands for nothing
    std::unique_ptr<SubstituteTypeVisitor> mSubstitution;
    /// The uses noted for the placeholder, as a range of the file's noted uses; empty once visited.
    std::size_t mFirstUse;
    std::size_t mEndOfUses;
};

/// What replaces a name that nothing defines: a custom type of that name; for `T*`, a reference to a
/// custom type `T`, as a defined `T` would give. Such a reference belongs to no registry, so that a `T`
/// defined later is not hidden behind it.
std::unique_ptr<Type> MakeUndefined(TemplateManager& manager, const XMLParser& parser, std::string_view name)
{
    std::size_t stem = name.find_last_not_of('*') + 1;
    if (stem == 0 || name.size() - stem > kMaxDerivationSteps)
        stem = name.size();
    std::unique_ptr<Type> made = std::make_unique<CustomType>(std::string(name.substr(0, stem)).c_str(), 1);
    made->SetTemplateManager(&manager);
    Report(parser, Messages::kCreatingCustomType, {name.substr(0, stem)});
    while (stem < name.size())
    {
        auto reference =
            std::make_unique<ReferenceType>(std::string(name.substr(0, ++stem)).c_str(), made.get());
        reference->SetTemplateManager(&manager);
        // Linked by the reference now, the referenced type goes with its last link.
        if (!Anchor::IsShared(*made))
            Anchor::Share(*made);
        static_cast<void>(made.release());
        made = std::move(reference);
    }
    return made;
}

/// What a name of `type` names for a file: the type that an array or a reference is made of, or `type`
/// itself. Null for one of no package.
const Type* NamedPackagedType(const Type& type)
{
    const Type* named = &type;
    for (int depth = 0; named && depth < 1024; ++depth)
        if (const auto* array = As<ArrayType>(named))
            named = array->GetContentType();
        else if (const auto* reference = As<ReferenceType>(named))
            named = reference->GetReferencedType();
        else
            break;
    return named && *named->GetPackageName() ? named : nullptr;
}

/// Notes what `found`, the type of a name that the file with the index key `fileKey` found without a
/// "using" of its package (or before anything defined it), is made of (see
/// `TemplateManager::Impl::mTypesFoundWithoutUsing`).
void NoteFound(TemplateManager& manager, const std::string& fileKey, const Type& found)
{
    if (const Type* named = NamedPackagedType(found))
        TemplateManagerAccess::Of(manager).mTypesFoundWithoutUsing[fileKey].emplace(
            ViewOf(named->GetFullName()));
}

void NoteFound(TemplateManager& manager, const XMLParser& parser, const Type& found)
{
    NoteFound(manager, FileIndex::KeyOf(ViewOf(parser.GetSourceName())), found);
}

/// Puts the type that each placeholder's name stands for, or a custom type of that name, wherever the
/// placeholder is used, and unlinks the placeholder from the template tree, so that nothing refers to it
/// when it goes with the reader.
///
/// With `mayWait`, a name that stands for nothing yet makes no custom type: nothing changes, and the
/// result is false, for the file to try again once more has been read.
///
/// A placeholder that only properties of the template it noted use is settled by visiting that template.
/// Unless all are, the other uses are found in one walk over the file's own types. Only when something
/// else still refers to a placeholder after that (a template of another file that this file added to, or
/// an object that no registry holds) is the whole registry walked, once for all such placeholders.
bool ResolvePlaceholders(TemplateManager& manager, const TemplatesXMLContextParser& reader, bool mayWait)
{
    const Vector<UnknownType*>* placeholders = reader.GetUnknownTypes();
    if (!placeholders || placeholders->GetCount() == 0)
        return true;
    const XMLParser& parser = *reader.GetParser();

    PlaceholderUsers users;
    for (const UnknownType* placeholder : *placeholders)
        users.try_emplace(placeholder, std::vector<Link<Type>>());
    const auto usesOf = [&users](const Type* placeholder) -> std::vector<Link<Type>>& {
        return users.find(placeholder)->second;
    };
    // The uses of each placeholder that only its noted template uses, as `notedRanges[i]` of
    // `notedUses` for the i-th placeholder.
    std::vector<NotedUse> notedUses;
    std::vector<std::pair<std::size_t, std::size_t>> notedRanges;
    notedRanges.reserve(placeholders->GetCount());
    bool allNoted = true;
    const CandidateUses candidates = FindCandidateUses(*placeholders);
    for (const UnknownType* placeholder : *placeholders)
    {
        const std::size_t first = notedUses.size();
        allNoted = IsUsedByNotedUserOnly(*placeholder, candidates, notedUses) && allNoted;
        notedRanges.emplace_back(first, notedUses.size());
    }
    if (!allNoted)
    {
        Vector<Type*> fileTypes;
        manager.GetTypesByFileName(parser.GetSourceName(), &fileTypes, false);
        FindUsers(fileTypes, users);
    }
    // One that no type uses stands for the type of a value element only: the value is settled by itself,
    // among the types loaded, and reported at its element.
    const auto standsForValueOnly = [&usesOf](UnknownType* placeholder) {
        return usesOf(placeholder).empty() && placeholder->GetUserCount() == 0 &&
               placeholder->GetChildCount() == 0;
    };
    if (mayWait && std::any_of(placeholders->begin(), placeholders->end(), [&](UnknownType* placeholder) {
            return !standsForValueOnly(placeholder) &&
                   !manager.ResolveType(WrittenNameOf(*placeholder), reader.GetUsingPackages());
        }))
        return false;

    // The uses noted with the placeholder, then those in the file's own types, then in the other templates
    // that the placeholder noted.
    const auto substitute = [&usesOf, &notedUses](Settlement& settlement) {
        UnknownType& placeholder = *settlement.mPlaceholder;
        // Each noted use that is still where it was found: its template the only user, the property listed
        // at the same place, still owned by it. Anything else is left to the visits below.
        for (std::size_t i = std::exchange(settlement.mFirstUse, settlement.mEndOfUses);
             i < settlement.mEndOfUses && Anchor::CountLinks(placeholder) > 0; ++i)
        {
            const NotedUse& use = notedUses[i];
            if (placeholder.GetUserCount() == 1 && placeholder.GetUserAt(0) == use.mUser &&
                use.mUser->GetPropertyAt(use.mIndex, false) == use.mProperty &&
                use.mProperty->GetTemplate() == use.mUser)
                use.mProperty->Visit(settlement.mSubstitution.get());
        }
        for (Type* user : usesOf(&placeholder))
            if (user)
                user->Visit(settlement.mSubstitution.get());
        usesOf(&placeholder).clear();
        for (std::size_t i = 0; i < placeholder.GetUserCount() && Anchor::CountLinks(placeholder) > 0; ++i)
            if (Type* user = placeholder.GetUserAt(i))
                user->Visit(settlement.mSubstitution.get());
    };

    // Where each placeholder was made; the entries go with the placeholders.
    auto& lines = TemplateManagerAccess::Of(manager).mPlaceholderLines;
    struct ForgetLines
    {
        decltype(lines)& mLines;
        const Vector<UnknownType*>& mPlaceholders;
        ~ForgetLines()
        {
            for (const UnknownType* placeholder : mPlaceholders)
                mLines.erase(placeholder);
        }
    } forget{lines, *placeholders};

    std::vector<Settlement> settlements;
    settlements.reserve(placeholders->GetCount());
    const std::string fileKey = FileIndex::KeyOf(ViewOf(parser.GetSourceName()));
    for (std::size_t index = 0; index < placeholders->GetCount(); ++index)
    {
        UnknownType* placeholder = (*placeholders)[index];
        if (standsForValueOnly(placeholder))
            continue;
        const char* name = WrittenNameOf(*placeholder);
        const auto [firstUse, endOfUses] = notedRanges[index];
        Settlement& settlement =
            settlements.emplace_back(Settlement{placeholder, nullptr, nullptr, nullptr, firstUse, endOfUses});
        Type* replacement = manager.ResolveType(name, reader.GetUsingPackages());
        if (!replacement)
        {
            settlement.mMade = MakeUndefined(manager, parser, ViewOf(name));
            replacement = settlement.mMade.get();
        }
        else
            NoteFound(manager, fileKey, *replacement);
        settlement.mReplacement = replacement;
        settlement.mSubstitution = std::make_unique<SubstituteTypeVisitor>(placeholder, replacement);
    }

    // Every replacement is known before any use is linked to one, so that the links' checks can go by an
    // order of the types below them all rather than search below each again.
    {
        HoldingOrder::Replacements replacements;
        for (const Settlement& settlement : settlements)
            replacements.emplace(settlement.mPlaceholder, settlement.mReplacement);
        HoldingOrder order(std::move(replacements));
        for (Settlement& settlement : settlements)
        {
            // The placeholder itself first: that hands its parents and children to a template replacing it.
            settlement.mPlaceholder->Visit(settlement.mSubstitution.get());
            substitute(settlement);
        }
        if (std::any_of(settlements.begin(), settlements.end(), [](const Settlement& settlement) {
                return Anchor::CountLinks(*settlement.mPlaceholder) > 0;
            }))
        {
            FindUsers(AllTypes(manager), users);
            for (Settlement& settlement : settlements)
                substitute(settlement);
        }
    }

    for (Settlement& settlement : settlements)
    {
        UnknownType* placeholder = settlement.mPlaceholder;
        const char* name = WrittenNameOf(*placeholder);
        const SubstituteTypeVisitor& substitution = *settlement.mSubstitution;
        // At the element that used the name.
        const auto reportAtUse = [&](const Message& message, MessageArguments arguments) {
            const auto line = lines.find(placeholder);
            QuorAssets2009::Report(parser.GetErrorListener(), parser.GetSourceName(),
                                   line != lines.end() ? line->second : parser.GetLineCount(), message,
                                   arguments);
        };
        for (std::size_t i = 0; i < substitution.GetRefusalCount(); ++i)
        {
            NamedObject* user = substitution.GetRefusalAt(i);
            if (auto* property = dynamic_cast<AttributeProperty*>(user))
            {
                reportAtUse(Messages::kCircularAttribute, {ViewOf(name), ViewOf(property->GetFullName())});
                DropProperty(manager, property);
            }
            else
                reportAtUse(Messages::kTypeNotResolved, {ViewOf(name)});
        }

        // A placeholder that stood for a parent and was replaced by no template is no parent any more.
        while (placeholder->GetChildCount() > 0)
            placeholder->GetChildAt(0)->RemoveParent(placeholder);
        while (placeholder->GetParentCount() > 0)
            placeholder->RemoveParent(placeholder->GetParentAt(0));

        // A type made that nothing took up is the loader's to delete; one that was taken is shared.
        if (Type* made = settlement.mMade.get(); made && Anchor::CountLinks(*made) > 0)
        {
            if (!Anchor::IsShared(*made))
                Anchor::Share(*made);
            static_cast<void>(settlement.mMade.release());
        }
    }
    return true;
}

/// The messages of one template file and of the files read inside it, passed on in the order of their
/// lines. What a file says after it is read (about the names it used before their definitions and the
/// values that waited for them) is said of the lines of its elements, which come no earlier than the
/// first placeholder the file made. So a file's messages pass at once until it makes a placeholder; from
/// then on they are held, and passed on sorted when the file is done. A file read in the middle of one
/// that holds keeps its messages among that one's, at the line at which it was read, and they pass on
/// with that one's; so every message is held once, however deep the files lie one inside another.
class FileMessages : public IErrorListener
{
public:
    /// `enclosing` holds the messages of the file being read when this one is read, if any.
    FileMessages(IErrorListener* next, const FileMessages* enclosing, const XMLParser& parser,
                 const PackageXMLContextParser& root)
        : mNext(next), mPlace(enclosing ? enclosing->mParser->GetLineCount() : 0), mParser(&parser),
          mRoot(&root)
    {
    }
    FileMessages(const FileMessages&) = delete;
    FileMessages& operator=(const FileMessages&) = delete;

    /// Takes the files kept inside apart one by one: a chain of files inside one another goes without
    /// one call per file on the stack.
    ~FileMessages() override
    {
        std::vector<std::unique_ptr<FileMessages>> inner;
        const auto takeInner = [&inner](FileMessages& messages) {
            for (Entry& entry : messages.mEntries)
                if (entry.mFile)
                    inner.push_back(std::move(entry.mFile));
        };
        takeInner(*this);
        while (!inner.empty())
        {
            std::unique_ptr<FileMessages> last = std::move(inner.back());
            inner.pop_back();
            takeInner(*last);
        }
    }

    /// Whether this file's messages wait, here or in an enclosing file's.
    bool Holds() const { return mHeld || mWithin; }
    void Hold() { mHeld = true; }
    /// Whether they are kept, through the files around this one, for the outermost file being read.
    bool IsKeptForLoad() const { return mKeptForLoad; }
    void KeepForLoad() { mKeptForLoad = true; }

    /// Keeps the messages of a file read in this one among this file's, at the line where it was read.
    void Adopt(std::unique_ptr<FileMessages> inner)
    {
        inner->mWithin = true;
        inner->mKeptForLoad = mKeptForLoad;
        const int place = inner->mPlace;
        mEntries.push_back({place, 0, {}, 0, {}, std::move(inner)});
    }

    /// The file's reader reports here while it lives; its own messages are placed at their lines, any
    /// other at the line being read.
    void OnError(int level, const char* source, int line, const char* message) override
    {
        if (!Holds())
        {
            const Vector<UnknownType*>* placeholders = mRoot->GetUnknownTypes();
            if (!placeholders || placeholders->GetCount() == 0)
            {
                if (mNext)
                    mNext->OnError(level, source, line, message);
                return;
            }
            mHeld = true;
        }
        const bool own = ViewOf(source) == ViewOf(mParser->GetSourceName());
        mEntries.push_back({own ? line : mParser->GetLineCount(), level, std::string(ViewOf(source)), line,
                            std::string(ViewOf(message)), nullptr});
    }

    /// Passes on what this file and the files kept in it hold, each file's sorted by line.
    void PassOn()
    {
        std::vector<std::pair<FileMessages*, std::size_t>> open{{this, 0}};
        Sort();
        while (!open.empty())
        {
            FileMessages& messages = *open.back().first;
            const std::size_t next = open.back().second++;
            if (next == messages.mEntries.size())
            {
                open.pop_back();
                continue;
            }
            const Entry& entry = messages.mEntries[next];
            if (FileMessages* inner = entry.mFile.get())
            {
                inner->Sort();
                open.emplace_back(inner, 0);
            }
            else if (mNext)
                mNext->OnError(entry.mLevel, entry.mSource.c_str(), entry.mLine, entry.mMessage.c_str());
        }
        FileMessages emptied(nullptr, nullptr, *mParser, *mRoot);
        std::swap(emptied.mEntries, mEntries);
    }

private:
    /// A message held, or the messages of a file read at that place.
    struct Entry
    {
        int mPlace;
        int mLevel;
        std::string mSource;
        int mLine;
        std::string mMessage;
        std::unique_ptr<FileMessages> mFile;
    };

    void Sort()
    {
        std::stable_sort(mEntries.begin(), mEntries.end(),
                         [](const Entry& a, const Entry& b) { return a.mPlace < b.mPlace; });
    }

    IErrorListener* mNext;
    /// The line of the enclosing file at which this one was read.
    int mPlace;
    /// The file's parser and reader, which are asked about the file only while it is read or settled.
    const XMLParser* mParser;
    const PackageXMLContextParser* mRoot;
    bool mHeld = false;
    /// Kept among an enclosing file's messages.
    bool mWithin = false;
    bool mKeptForLoad = false;
    std::vector<Entry> mEntries;
};

} // namespace

/// A template file, from its reading to the settling of the names it used. A file read in the middle of
/// another may use names that the other defines further down, as files whose packages use each other do.
/// So a file that cannot settle every name at its end waits, whole, for the outermost file still being
/// read around it, and tries again once that one has been read: a name that nothing defines then gets a
/// custom type. The values that waited for a file's names wait with it, and those of the files that
/// hold values of its types, since such a value's type may hold types of every file that waits. What the
/// names and values stand for then does not depend on which file was read first.
struct TemplateFileReading
{
    TemplateFileReading(TemplateManager& manager, IErrorListener* errors, TemplateFileReading* enclosing)
        : mManager(manager),
          mReader(std::make_unique<TemplatesXMLContextParser>(&manager, static_cast<XMLParser*>(nullptr)))
    {
        mReader->Activate();
        XMLParser& parser = *mReader->GetParser();
        FileMessages* outer = enclosing ? enclosing->mMessages : nullptr;
        auto messages = std::make_unique<FileMessages>(errors ? errors : parser.GetErrorListener(), outer,
                                                       parser, *mReader);
        mMessages = messages.get();
        parser.SetErrorListener(mMessages);
        if (outer && outer->Holds())
            outer->Adopt(std::move(messages));
        else
            mOwnMessages = std::move(messages);
    }
    TemplateFileReading(const TemplateFileReading&) = delete;
    TemplateFileReading& operator=(const TemplateFileReading&) = delete;
    ~TemplateFileReading()
    {
        CountAsWaiting(false);
        TemplateManagerAccess::Of(mManager).mPutOffAnnotations.erase(mReader->GetParser());
    }

    /// Counts the file among those of the registry that wait for their names, or no longer.
    void CountAsWaiting(bool waiting)
    {
        if (waiting != mCounted)
            TemplateManagerAccess::Of(mManager).mFilesWaitingForNames += waiting ? 1 : -1;
        mCounted = waiting;
    }

    TemplateManager& mManager;
    std::unique_ptr<TemplatesXMLContextParser> mReader;
    FileMessages* mMessages = nullptr;
    /// The file's messages while no enclosing file's keep them.
    std::unique_ptr<FileMessages> mOwnMessages;
    /// Whether the file's text has been read: the files inside it wait for the files still being read.
    bool mRead = false;
    bool mNamesSettled = false;
    bool mCounted = false;
    /// The files read inside this one that wait for it to be read.
    std::vector<std::unique_ptr<TemplateFileReading>> mWaiting;
};

namespace
{

/// Settles the names of `file`. With `mayWait`, a name that stands for nothing yet leaves them all for
/// later.
void SettleNames(TemplateManager& manager, TemplateFileReading& file, bool mayWait)
{
    if (file.mNamesSettled)
        return;
    file.mNamesSettled = ResolvePlaceholders(manager, *file.mReader, mayWait);
    file.CountAsWaiting(!file.mNamesSettled);
}

/// The outermost of the files around the innermost one that is still being read, or null.
TemplateFileReading* OutermostBeingRead(const std::vector<TemplateFileReading*>& reading)
{
    const auto outermost = std::find_if(reading.begin(), std::prev(reading.end()),
                                        [](const TemplateFileReading* outer) { return !outer->mRead; });
    return outermost != std::prev(reading.end()) ? *outermost : nullptr;
}

/// Ends `file`, the innermost of the files being read or settled, whose names have had their try: once
/// they are settled, and its values need not wait, the values are built and the file's readers check what
/// they check at its end; otherwise the file waits for the outermost file around it that is still being
/// read. Its messages pass on unless an enclosing file's keep them.
void End(TemplateManager& manager, std::unique_ptr<TemplateFileReading> file)
{
    auto& registry = TemplateManagerAccess::Of(manager);
    auto& reading = registry.mReadingFiles;
    if (TemplateFileReading* outermost = OutermostBeingRead(reading);
        outermost &&
        (!file->mNamesSettled ||
         ValuesMustWait(manager, *file->mReader, registry.mFilesWaitingForNames > 0) ||
         AnnotationsMustWait(manager, *file->mReader->GetParser(), file->mReader->GetUsingPackages())))
    {
        // Its messages, and those of the files between, stay until that file's. A file kept on the way
        // to it once is kept all the way, so each file's are taken up once.
        std::size_t kept = reading.size() - 1;
        while (reading[kept] != outermost && !reading[kept]->mMessages->IsKeptForLoad())
            --kept;
        for (++kept; kept < reading.size(); ++kept)
        {
            FileMessages& outer = *reading[kept - 1]->mMessages;
            outer.Hold();
            if (reading[kept]->mOwnMessages)
                outer.Adopt(std::move(reading[kept]->mOwnMessages));
            reading[kept]->mMessages->KeepForLoad();
        }
        reading.pop_back();
        outermost->mWaiting.push_back(std::move(file));
        return;
    }
    SettleDeferredValues(manager, *file->mReader);
    // A view or binding set read late that stops the reading fails the file, as it would have at once.
    if (const XMLParser& parser = *file->mReader->GetParser(); !ReadPutOffAnnotations(manager, parser))
        registry.mFailedReads.insert_or_assign(LowerCase(ViewOf(parser.GetSourceName())),
                                               registry.mFilesRead);
    file->mReader->FinishFile();
    reading.pop_back();
    if (file->mOwnMessages)
        file->mOwnMessages->PassOn();
}

/// Ends `file`, the innermost of the files being read, once read: the names of the files that waited
/// for it and its own have their try first, then each of them ends.
void Finish(TemplateManager& manager, std::unique_ptr<TemplateFileReading> file)
{
    auto& reading = TemplateManagerAccess::Of(manager).mReadingFiles;
    file->mRead = true;
    const bool mayWait = OutermostBeingRead(reading) != nullptr;
    std::vector<std::unique_ptr<TemplateFileReading>> waiting = std::exchange(file->mWaiting, {});
    for (const std::unique_ptr<TemplateFileReading>& inner : waiting)
    {
        reading.push_back(inner.get());
        SettleNames(manager, *inner, mayWait);
        reading.pop_back();
    }
    SettleNames(manager, *file, mayWait);
    for (std::unique_ptr<TemplateFileReading>& inner : waiting)
    {
        reading.push_back(inner.get());
        End(manager, std::move(inner));
    }
    End(manager, std::move(file));
}

/// Reads one template file into `manager` and settles its placeholders, now or once the files around it
/// have been read. False when the read failed. The messages go to `errors`, or to the reader's own error
/// manager when it is null.
bool ReadTemplateFile(TemplateManager& manager, IErrorListener* errors, const char* fileName)
{
    auto& reading = TemplateManagerAccess::Of(manager).mReadingFiles;
    auto file =
        std::make_unique<TemplateFileReading>(manager, errors, reading.empty() ? nullptr : reading.back());
    reading.push_back(file.get());
    bool read = false;
    try
    {
        read = file->mReader->GetParser()->Parse(fileName, nullptr);
    }
    catch (...)
    {
        // What the file and the files waiting for it registered must not keep a placeholder.
        try
        {
            Finish(manager, std::move(file));
        }
        catch (...)
        {
        }
        throw;
    }
    // Also after a failed read: what the file registered must not keep a placeholder.
    Finish(manager, std::move(file));
    return read;
}

/// Files that use one another are read one inside another, each while the one before waits in the middle
/// of its text. Every so many of them, the next is read on a fresh stack of the loader's own, on the same
/// thread: no chain of files can exhaust the caller's stack, and every call stays on the caller's thread.
constexpr int kReadsPerStack = 64;

} // namespace

bool ReadsTemplateFile(TemplateManager& manager, const XMLParser* parser)
{
    const auto& reading = TemplateManagerAccess::Of(manager).mReadingFiles;
    return parser && !reading.empty() && reading.back()->mReader->GetParser() == parser;
}

void NoteFoundWithoutUsing(TemplateManager& manager, const PackageXMLContextParser& reader, const Type* found,
                           const Vector<String>* usings)
{
    const XMLParser* parser = reader.GetParser();
    const Type* named = found ? NamedPackagedType(*found) : nullptr;
    if (!named || !ReadsTemplateFile(manager, parser))
        return;
    const std::string_view package = ViewOf(named->GetPackageName());
    const auto isPackage = [package](const String& used) { return EqualIgnoringCase(used.View(), package); };
    if (isPackage(reader.GetPackage()) || (usings && std::any_of(usings->begin(), usings->end(), isPackage)))
        return;
    NoteFound(manager, *parser, *named);
}

bool TemplateManager::LoadFile(const char* file)
{
    const Impl::LoadScope scope(*mImpl);
    // On disk the name keeps its letter case; the set of loaded files compares without it.
    const String fileName(std::string_view(*mImpl->NormalFileName(file)));
    if (!FileExists(fileName))
        return false;
    std::string key = LowerCase(fileName.View());
    if (!mImpl->mLoadedFiles.insert(key).second)
        return true;
    mImpl->mUsingsRead.erase(key);
    mImpl->mPackagesRead.erase(key);
    mImpl->mTypesFoundWithoutUsing.erase(key);
    const std::uint64_t ordinal = ++mImpl->mFilesRead;
    bool read = false;
    {
        const ScopedValue<int> reading(mImpl->mFilesReading, mImpl->mFilesReading + 1);
        const auto readFile = [&] { return ReadTemplateFile(*this, mImpl->mErrorManager, fileName); };
        read = mImpl->mFilesReading % kReadsPerStack == 0 ? RunOnFreshStack(readFile) : readFile();
    }
    // The views and binding sets that the file put off may have failed it at its end.
    if (read && mImpl->FailedSince(fileName.Data(), ordinal - 1))
        read = false;
    if (read)
        mImpl->mFailedReads.erase(key);
    else
        mImpl->mFailedReads.insert_or_assign(std::move(key), ordinal);
    return read;
}

} // namespace QuorAssets2009
