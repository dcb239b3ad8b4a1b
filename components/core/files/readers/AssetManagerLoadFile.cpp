/*
 * Reads an asset file inside a scope that counts nested loads on the manager. While files are
 * read, parser messages and deferred relation ends gather in state shared by the nested loads.
 * When the outermost scope closes, the ends are resolved against the assets registered by then,
 * and after that the held messages, including those from settling, are sorted and passed to the
 * error manager.
 */
#include "files/readers/RelationEnds.h"
#include "foundation/Messages.h"
#include "foundation/Text.h"
#include "model/registry/AssetManagerImpl.h"
#include "model/registry/TemplateManagerImpl.h"

#include <QuorAssets/files/readers/AssetsXMLContextParser.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ReferenceType.h>
#include <QuorAssets/model/values/IAsset.h>
#include <QuorAssets/model/values/ReferenceValue.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLParser.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

// Loading the assets of a file: `LoadFile` starts the reader of asset files, and the end of a load
// settles the relation ends that the readers deferred to it.

namespace QuorAssets2009
{

namespace
{

using Relations = std::unordered_set<const IRelationValue*>;

/// Every relation value inside `value`, `value` included.
void CollectRelations(const IValue* value, Relations& relations)
{
    if (!value)
        return;
    if (const auto* relation = dynamic_cast<const IRelationValue*>(value))
        relations.insert(relation);
    // Tested apart from the relation check above, so a relation value that is itself an array or
    // instance still has its contents searched.
    if (const auto* array = dynamic_cast<const IArrayValue*>(value))
        for (std::size_t index = 0; index < array->GetDimension(); ++index)
            CollectRelations(array->GetContentValue(index), relations);
    else if (const auto* record = dynamic_cast<const IInstance*>(value))
        for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
            CollectRelations(record->GetAttributeInstanceAt(index)->GetValue(), relations);
}

} // namespace

// The caller takes over the returned object. It stores the path as its name, and takes only its
// type from `target`; without a manager that type is null.
IReferenceValue* NewReferenceTo(TemplateManager* manager, const IValue& target, const char* path)
{
    auto reference =
        std::make_unique<ReferenceValue>(manager ? manager->GetRefenceTypeof(target.GetType()) : nullptr);
    reference->SetName(path);
    return reference.release();
}

void SetRelationEnd(IRelationValue& relation, bool source, IReferenceValue* reference)
{
    if (source)
        relation.SetSource(reference);
    else
        relation.SetTarget(reference);
}

bool AssetManager::LoadFile(const char* fileName)
{
    // Declared before the reader so that it is destroyed after it: settling starts once this
    // load's parser is gone.
    const Impl::LoadScope scope(*this);
    AssetsXMLContextParser reader(this, static_cast<XMLParser*>(nullptr));
    DeferRelationEnds(reader, &mImpl->mPendingEnds);
    reader.Activate();
    mImpl->ErrorManagerForLoading();
    reader.GetParser()->SetErrorListener(&mImpl->mLoadMessages);
    // The result is fixed before the scope closes, so a relation end that fails to settle is
    // reported but does not turn it into false.
    return reader.GetParser()->Parse(fileName);
}

void LoadMessages::OnError(int level, const char* source, int line, const char* message)
{
    const std::string_view file = ViewOf(source);
    auto known = std::find(mFiles.begin(), mFiles.end(), file);
    // A file's index is its order of first appearance, which `PassOn` sorts by.
    if (known == mFiles.end())
        known = mFiles.insert(mFiles.end(), std::string(file));
    mHeld.push_back(
        {std::size_t(known - mFiles.begin()), level, std::string(file), line, std::string(ViewOf(message))});
}

void LoadMessages::PassOn(IErrorListener& next)
{
    // Messages held as a:9, b:2, a:4 go out as a:4, a:9, b:2. Being stable, the sort keeps
    // messages of the same line in the order they came.
    std::stable_sort(mHeld.begin(), mHeld.end(), [](const Held& a, const Held& b) {
        return a.mFile != b.mFile ? a.mFile < b.mFile : a.mLine < b.mLine;
    });
    // The list is emptied before anything is passed on, so a message arriving meanwhile joins a
    // new list instead of changing the one being walked.
    const std::vector<Held> held = std::exchange(mHeld, {});
    mFiles.clear();
    for (const Held& message : held)
        next.OnError(message.mLevel, message.mSource.c_str(), message.mLine, message.mMessage.c_str());
}

AssetManager::Impl::LoadScope::LoadScope(AssetManager& manager) : mManager(manager)
{
    ++mManager.mImpl->mLoadDepth;
    if (TemplateManager* templates = mManager.mImpl->mTemplateManager)
        TemplateManagerAccess::Of(*templates).BeginBudgetedLoad();
}

AssetManager::Impl::LoadScope::~LoadScope()
{
    Impl& impl = *mManager.mImpl;
    // The depth drops only after this block, so a package loaded while settling runs at depth 2
    // and leaves its ends and messages to this scope.
    if (impl.mLoadDepth == 1)
    {
        impl.SettlePendingEnds(mManager);
        impl.mPackagesLoaded.clear();
        impl.mAbsentPackage.reset();
        if (!impl.mLoadMessages.IsEmpty())
            impl.mLoadMessages.PassOn(impl.ErrorManagerForLoading());
    }
    --impl.mLoadDepth;
    if (TemplateManager* templates = impl.mTemplateManager)
        TemplateManagerAccess::Of(*templates).EndBudgetedLoad();
}

void AssetManager::Impl::SettlePendingEnds(AssetManager& manager)
{
    // The relation values of each asset, gathered when its first end is settled. An end whose asset is
    // gone, or whose relation value its asset no longer holds, is dropped.
    std::map<const IAsset*, Relations> relationsOf;
    // Settling may load packages, whose readers defer ends of their own: the list grows meanwhile.
    for (std::size_t index = 0; index < mPendingEnds.size(); ++index)
    {
        // A copy, since a load started by `ResolveValue` can grow the list and move its elements.
        const PendingRelationEnd end = mPendingEnds[index];
        const Table::Held* held = mAssets.Find(end.mAssetName);
        // The stored pointer is only compared, not followed, until the registry confirms that this
        // name still holds the same asset.
        if (!held || held->mEntry.mAsset != end.mAsset)
            continue;
        auto [relations, isNew] = relationsOf.try_emplace(end.mAsset);
        if (isNew)
            CollectRelations(end.mAsset->GetValue(), relations->second);
        // Membership is likewise tested by address alone, before the relation is written to.
        if (!relations->second.contains(end.mRelation))
            continue;

        const IValue* target = manager.ResolveValue(PropertyPath(end.mPath.c_str()));
        if (!target)
        {
            Report(&mLoadMessages, end.mFileName.c_str(), end.mLine, Messages::kUnknownRelationEnd,
                   {end.mPath});
            continue;
        }
        SetRelationEnd(*end.mRelation, end.mSource,
                       NewReferenceTo(mTemplateManager, *target, end.mPath.c_str()));
    }
    mPendingEnds.clear();
}

} // namespace QuorAssets2009
