#include "files/readers/DeferredValue.h"
#include "foundation/Containers.h"
#include "foundation/FreshStack.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/TemplateManagerImpl.h"
#include "model/types/PropertyImpl.h"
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
    if (auto* record = dynamic_cast<Template*>(&type))
    {
        // Every property listed, also one that a newer definition of the same name hides from the by-name
        // count.
        for (std::size_t i = 0; Property* listed = record->GetPropertyAt(i, false); ++i)
            if (auto* property = dynamic_cast<AttributeProperty*>(listed))
                use(property->GetType());
        for (std::size_t i = 0; i < record->GetParentCount(); ++i)
            use(record->GetParentAt(i));
        if (auto* function = dynamic_cast<Function*>(record))
        {
            use(function->GetInputType());
            use(function->GetOutputType());
        }
    }
    else if (auto* alias = dynamic_cast<Alias*>(&type))
        use(alias->GetBaseType());
    else if (auto* array = dynamic_cast<ArrayType*>(&type))
        use(array->GetContentType());
    else if (auto* reference = dynamic_cast<ReferenceType*>(&type))
        use(reference->GetReferencedType());
}

/// Where each placeholder is used: the types that refer to it, by link, since loading other files while
/// the placeholders are settled could delete one of them.
using PlaceholderUsers = std::unordered_map<const Type*, std::vector<Link<Type>>>;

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

/// Whether the template that `placeholder` noted is all that uses it, so that visiting that template finds
/// every use that a walk over the file's types would: the placeholder is in no parent list, and each link
/// to it is the type of a property that the template owns and no other template lists.
bool IsUsedByNotedUserOnly(const UnknownType& placeholder)
{
    const std::size_t links = Anchor::CountLinks(placeholder);
    if (placeholder.GetChildCount() > 0 || placeholder.GetParentCount() > 0)
        return false;
    if (links == 0)
        return true;
    const auto* user =
        placeholder.GetUserCount() == 1 ? dynamic_cast<const Template*>(placeholder.GetUserAt(0)) : nullptr;
    if (!user)
        return false;
    std::size_t uses = 0;
    for (std::size_t i = 0; const Property* listed = user->GetPropertyAt(i, false); ++i)
    {
        const auto* property = dynamic_cast<const AttributeProperty*>(listed);
        if (!property || property->GetType() != &placeholder)
            continue;
        const Listers& listers = ImplOf(*property).mListers;
        if (property->GetTemplate() != user || listers.size() != 1 ||
            listers.Any([user](const Template* lister) { return lister != user; }))
            return false;
        ++uses;
    }
    return uses == links;
}

/// One placeholder on its way out: what replaces it, and the substitution that puts the replacement in.
struct Settlement
{
    UnknownType* mPlaceholder;
    std::unique_ptr<Type> mMade; ///< the replacement when the name stands for nothing
    std::unique_ptr<SubstituteTypeVisitor> mSubstitution;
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

/// Puts the type that each placeholder's name stands for, or a custom type of that name, wherever the
/// placeholder is used, and unlinks the placeholder from the template tree, so that nothing refers to it
/// when it goes with the reader.
///
/// A placeholder that only properties of the template it noted use is settled by visiting that template.
/// Unless all are, the other uses are found in one walk over the file's own types. Only when something
/// else still refers to a placeholder after that (a template of another file that this file added to, or
/// an object that no registry holds) is the whole registry walked, once for all such placeholders.
void ResolvePlaceholders(TemplateManager& manager, const TemplatesXMLContextParser& reader)
{
    const Vector<UnknownType*>* placeholders = reader.GetUnknownTypes();
    if (!placeholders || placeholders->GetCount() == 0)
        return;
    const XMLParser& parser = *reader.GetParser();

    PlaceholderUsers users;
    for (const UnknownType* placeholder : *placeholders)
        users.try_emplace(placeholder);
    if (!std::all_of(placeholders->begin(), placeholders->end(),
                     [](const UnknownType* placeholder) { return IsUsedByNotedUserOnly(*placeholder); }))
    {
        Vector<Type*> fileTypes;
        manager.GetTypesByFileName(parser.GetSourceName(), &fileTypes, false);
        FindUsers(fileTypes, users);
    }

    // The uses in the file's own types, then in the other templates that the placeholder noted.
    const auto substitute = [&users](Settlement& settlement) {
        UnknownType& placeholder = *settlement.mPlaceholder;
        for (Type* user : users[&placeholder])
            if (user)
                user->Visit(settlement.mSubstitution.get());
        users[&placeholder].clear();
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
    for (UnknownType* placeholder : *placeholders)
    {
        // One that no type uses stands for the type of a value element only: the value is settled by
        // itself, among the types loaded, and reported at its element.
        if (users[placeholder].empty() && placeholder->GetUserCount() == 0 &&
            placeholder->GetChildCount() == 0)
            continue;
        const char* name = WrittenNameOf(*placeholder);
        Settlement& settlement = settlements.emplace_back(Settlement{placeholder, nullptr, nullptr});
        Type* replacement = manager.ResolveType(name, reader.GetUsingPackages());
        if (!replacement)
        {
            settlement.mMade = MakeUndefined(manager, parser, ViewOf(name));
            replacement = settlement.mMade.get();
        }
        settlement.mSubstitution = std::make_unique<SubstituteTypeVisitor>(placeholder, replacement);
        // The placeholder itself first: that hands its parents and children to a template replacing it.
        placeholder->Visit(settlement.mSubstitution.get());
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
}

/// Passes the messages of one file on in the order of their lines. What the file says after it is read
/// (about the names it used before their definitions and the values that waited for them) is said of the
/// lines of its elements, which come no earlier than the first placeholder the file made. So the messages
/// pass at once until the file makes a placeholder; from then on they are held and passed on sorted when
/// the file is done. A message of a file read in the middle of this one takes the place of the line at
/// which it was read.
class FileMessages : public IErrorListener
{
public:
    FileMessages(IErrorListener* next, const XMLParser& parser, const PackageXMLContextParser& root)
        : mNext(next), mParser(parser), mRoot(root)
    {
    }

    void OnError(int level, const char* source, int line, const char* message) override
    {
        const Vector<UnknownType*>* placeholders = mRoot.GetUnknownTypes();
        if (mHeld.empty() && (!placeholders || placeholders->GetCount() == 0))
        {
            if (mNext)
                mNext->OnError(level, source, line, message);
            return;
        }
        const bool own = ViewOf(source) == ViewOf(mParser.GetSourceName());
        mHeld.push_back({own ? line : mParser.GetLineCount(), level, std::string(ViewOf(source)), line,
                         std::string(ViewOf(message))});
    }

    void PassOn()
    {
        std::stable_sort(mHeld.begin(), mHeld.end(),
                         [](const Held& a, const Held& b) { return a.mPlace < b.mPlace; });
        for (const Held& held : std::exchange(mHeld, {}))
            if (mNext)
                mNext->OnError(held.mLevel, held.mSource.c_str(), held.mLine, held.mMessage.c_str());
    }

private:
    struct Held
    {
        int mPlace;
        int mLevel;
        std::string mSource;
        int mLine;
        std::string mMessage;
    };

    IErrorListener* mNext;
    const XMLParser& mParser;
    const PackageXMLContextParser& mRoot;
    std::vector<Held> mHeld;
};

/// Reads one template file into `manager` and settles its placeholders. False when the read failed. The
/// messages go to `listener`, or to the reader's own error manager when it is null.
bool ReadTemplateFile(TemplateManager& manager, IErrorListener* listener, const char* fileName)
{
    TemplatesXMLContextParser reader(&manager, static_cast<XMLParser*>(nullptr));
    reader.Activate();
    XMLParser& parser = *reader.GetParser();
    FileMessages messages(listener ? listener : parser.GetErrorListener(), parser, reader);
    parser.SetErrorListener(&messages);
    auto& running = TemplateManagerAccess::Of(manager).mFileMessages;
    running.push_back(&messages);
    bool read = false;
    try
    {
        read = parser.Parse(fileName, nullptr);
        // Also after a failed read: what the file registered must not keep a placeholder.
        ResolvePlaceholders(manager, reader);
        SettleDeferredValues(manager, reader);
        reader.FinishFile();
    }
    catch (...)
    {
        running.pop_back();
        messages.PassOn();
        throw;
    }
    running.pop_back();
    messages.PassOn();
    return read;
}

/// Files that use one another are read one inside another, each while the one before waits in the middle
/// of its text. Every so many of them, the next is read on a fresh stack of the loader's own, on the same
/// thread: no chain of files can exhaust the caller's stack, and every call stays on the caller's thread.
constexpr int kReadsPerStack = 64;

} // namespace

bool TemplateManager::LoadFile(const char* file)
{
    const Impl::LoadScope scope(*mImpl);
    // On disk the name keeps its letter case; the set of loaded files compares without it.
    const String fileName(std::string_view(mImpl->NormalFileName(file)));
    if (!FileExists(fileName))
        return false;
    std::string key = LowerCase(fileName.View());
    if (!mImpl->mLoadedFiles.insert(key).second)
        return true;
    mImpl->mUsingsRead.erase(key);
    const std::uint64_t ordinal = ++mImpl->mFilesRead;
    bool read = false;
    {
        const ScopedValue<int> reading(mImpl->mFilesReading, mImpl->mFilesReading + 1);
        // A file read in the middle of another reports among that one's messages.
        IErrorListener* listener =
            mImpl->mFileMessages.empty() ? mImpl->mErrorManager : mImpl->mFileMessages.back();
        const auto readFile = [&] { return ReadTemplateFile(*this, listener, fileName); };
        read = mImpl->mFilesReading % kReadsPerStack == 0 ? RunOnFreshStack(readFile) : readFile();
    }
    if (read)
        mImpl->mFailedReads.erase(key);
    else
        mImpl->mFailedReads.insert_or_assign(std::move(key), ordinal);
    return read;
}

} // namespace QuorAssets2009
