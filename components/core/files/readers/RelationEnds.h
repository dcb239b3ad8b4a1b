#pragma once

#include "model/registry/AssetManagerImpl.h"

#include <vector>

namespace QuorAssets2009
{

class AssetsXMLContextParser;
class IAsset;
class IReferenceValue;
class IValue;
class TemplateManager;
class XMLContextParser;

/// Where the relation ends read in one asset file wait for the end of the load. Named assets defer
/// their relation ends there; other values resolve theirs at once.
struct RelationEndDeferral
{
    std::vector<PendingRelationEnd>* mEnds;
    const IAsset* mAsset;
};

/// Makes the readers below `root` defer relation ends to `ends`.
void DeferRelationEnds(AssetsXMLContextParser& root, std::vector<PendingRelationEnd>* ends);

/// Where a relation end read by `reader` waits; a null list when it is resolved at once.
RelationEndDeferral DeferralOf(const XMLContextParser& reader);

/// A new reference to `target`, named `path`, typed by the registry's reference type to the target's
/// type; the caller owns it.
IReferenceValue* NewReferenceTo(TemplateManager* manager, const IValue& target, const char* path);
/// Gives `reference` to `relation` as its source, or else its target.
void SetRelationEnd(IRelationValue& relation, bool source, IReferenceValue* reference);

} // namespace QuorAssets2009
