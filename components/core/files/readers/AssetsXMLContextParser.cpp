/*
 * Reads the outer element of an asset file: it takes the file's package and the packages that
 * `using` elements add, and leaves the assets to a child reader made in the constructor. When an
 * asset's end tag arrives here, that child is emptied for the next one. The free functions serve
 * readers further down: they climb to the root reader to find the list that collects relation
 * ends, together with the asset being read.
 */
#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/RelationEnds.h"

#include <QuorAssets/files/readers/AssetXMLContextParser.h>
#include <QuorAssets/files/readers/AssetsXMLContextParser.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/xml/XMLParser.h>

namespace QuorAssets2009
{

const String AssetsXMLContextParser::sTagName = Tags::kAssets;

struct AssetsXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    // With a null manager the template manager is null too, and the asset reader then refuses
    // named assets, having nowhere to add them.
    explicit Impl(AssetManager* manager)
        : PackageXMLContextParser::Impl(manager ? manager->GetTemplateManager() : nullptr),
          mAssetManager(manager)
    {
    }

    AssetManager* mAssetManager;
    AssetXMLContextParser* mAssetReader = nullptr; ///< One of the child readers, which the base owns.
    // Null until DeferRelationEnds sets it; the list belongs to the caller and has to outlive its
    // use here.
    std::vector<PendingRelationEnd>* mDeferredEnds = nullptr;
};

struct AssetsReaderAccess
{
    static AssetsXMLContextParser::Impl& StateOf(const AssetsXMLContextParser& reader)
    {
        return reader.State();
    }
};

void DeferRelationEnds(AssetsXMLContextParser& root, std::vector<PendingRelationEnd>* ends)
{
    AssetsReaderAccess::StateOf(root).mDeferredEnds = ends;
}

// Climbs the parents once, from `reader` itself to the root. The innermost asset reader that holds
// an asset decides; one reading a nameless asset holds none and is passed over. The returned list
// can be null even when the asset is not.
RelationEndDeferral DeferralOf(const XMLContextParser& reader)
{
    const IAsset* asset = nullptr;
    const XMLContextParser* root = &reader;
    for (const XMLContextParser* up = &reader; up; up = up->GetParent())
    {
        if (const auto* assetReader = dynamic_cast<const AssetXMLContextParser*>(up); assetReader && !asset)
            asset = assetReader->GetAsset();
        root = up;
    }
    // Only the outermost reader is asked for the list, so under any other kind of root both
    // results are null.
    const auto* assets = dynamic_cast<const AssetsXMLContextParser*>(root);
    if (!assets || !asset)
        return {nullptr, nullptr};
    return {AssetsReaderAccess::StateOf(*assets).mDeferredEnds, asset};
}

AssetsXMLContextParser::AssetsXMLContextParser(AssetManager* manager, XMLParser* parser)
    : PackageXMLContextParser(new Impl(manager), Tags::kAssets, parser)
{
    State().mAssetReader = AddChildReader<AssetXMLContextParser>();
}

AssetsXMLContextParser::AssetsXMLContextParser(AssetManager* manager, XMLContextParser* parent)
    : PackageXMLContextParser(new Impl(manager), Tags::kAssets, parent)
{
    State().mAssetReader = AddChildReader<AssetXMLContextParser>();
}

AssetsXMLContextParser::~AssetsXMLContextParser() = default;

AssetsXMLContextParser::Impl& AssetsXMLContextParser::State() const
{
    return GetImplAs<Impl>();
}

bool AssetsXMLContextParser::OnBeginElement(const char* tag)
{
    if (XMLContextParserAccess::IsSkipping(*this))
        return true;
    const bool isRoot = IsTag(tag, Tags::kAssets);
    if (isRoot || IsTag(tag, Tags::kUsing))
    {
        // A missing or empty `package` changes nothing, on the root as on a `using` element.
        if (const char* package = GetParser()->FindAttribute("package"); package && *package)
            isRoot ? SetPackage(package) : AddUsingPackage(package);
        return true;
    }
    return XMLContextParser::OnBeginElement(tag);
}

bool AssetsXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    if (IsTag(tag, Tags::kAsset))
    {
        // A named asset belongs to the asset manager; a nameless one's value goes.
        AssetXMLContextParser& reader = *State().mAssetReader;
        // Either way the reader forgets its asset and value but keeps its type, which a following
        // asset without a `type` attribute takes over.
        reader.Reset(reader.GetAsset() != nullptr);
        return true;
    }
    if (IsTag(tag, Tags::kUsing))
        return true;
    return XMLContextParser::OnEndElement(tag);
}

AssetManager* AssetsXMLContextParser::GetAssetManager() const
{
    return State().mAssetManager;
}

void AssetsXMLContextParser::Init()
{
    SetPackage(nullptr);
}

} // namespace QuorAssets2009
