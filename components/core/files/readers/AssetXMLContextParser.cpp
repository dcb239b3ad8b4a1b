#include "files/readers/ElementNames.h"
#include "files/readers/PackageXMLContextParserImpl.h"
#include "files/readers/ValueText.h"
#include "foundation/ExactClass.h"
#include "model/values/ValueSize.h"

#include <QuorAssets/files/readers/AssetXMLContextParser.h>
#include <QuorAssets/files/readers/AssetsXMLContextParser.h>
#include <QuorAssets/files/readers/SetValueVisitor.h>
#include <QuorAssets/foundation/NamedObject.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Type.h>
#include <QuorAssets/xml/XMLParser.h>

#include <memory>
#include <string>

namespace QuorAssets2009
{

const String AssetXMLContextParser::sTagName = Tags::kAsset;

struct AssetXMLContextParser::Impl : PackageXMLContextParser::Impl
{
    using PackageXMLContextParser::Impl::Impl;
    ~Impl() override
    {
        // A parse that stopped inside the element leaves a value that nobody took.
        if (mOpen && !mAsset)
            delete mValue;
    }

    IAsset* mAsset = nullptr;
    IValue* mValue = nullptr;
    /// Carried from one element to the next.
    Type* mType = nullptr;
    /// Held between the two phases of an array or record value.
    std::unique_ptr<SetValueVisitor> mVisitor;
    /// Kept from one element to the next while it holds nothing, so that an asset allocates no visitor.
    std::unique_ptr<SetValueVisitor> mSpare;
    /// Between the element's begin and end tags.
    bool mOpen = false;
    bool mMakesAssets = true;
};

namespace
{

/// The name of the asset that the element's "name" gives in `package`: the package, a dot and the name.
/// A name written with the package's prefix already is taken as the name after it. Empty when the name
/// breaks the name rule.
std::string AssetName(const char* name, std::string_view package)
{
    const std::string_view text = name;
    if (!package.empty() && text.size() > package.size() + 1 && text.starts_with(package) &&
        text[package.size()] == '.')
        name += package.size() + 1;
    if (!NamedObject::IsValidGenericName(name))
        return {};
    return Qualify(package, name);
}

/// The asset manager that takes the assets `reader` makes. Those of an asset file are the manager's that
/// reads the file, which need not be the registry's own; those of a template file (named defaults,
/// enumeration items) are the registry's.
AssetManager* TakerOfAssets(const AssetXMLContextParser& reader)
{
    for (const XMLContextParser* above = reader.GetParent(); above; above = above->GetParent())
    {
        // The reader of asset files, as it mostly is, costs less to recognise by its exact class.
        const auto* file = IsExactly<AssetsXMLContextParser>(*above)
                               ? static_cast<const AssetsXMLContextParser*>(above)
                               : dynamic_cast<const AssetsXMLContextParser*>(above);
        if (file)
            return file->GetAssetManager();
    }
    TemplateManager* manager = reader.GetTemplateManager();
    return manager ? manager->GetAssetManager() : nullptr;
}

} // namespace

AssetXMLContextParser::AssetXMLContextParser(TemplateManager* manager, XMLParser* parser)
    : AssetXMLContextParser(manager, Tags::kAsset, parser)
{
}

AssetXMLContextParser::AssetXMLContextParser(TemplateManager* manager, XMLContextParser* parent)
    : AssetXMLContextParser(manager, Tags::kAsset, parent)
{
}

AssetXMLContextParser::AssetXMLContextParser(TemplateManager* manager, const char* elementName,
                                             XMLParser* parser, bool makesAssets)
    : PackageXMLContextParser(new Impl(manager), elementName, parser)
{
    State().mMakesAssets = makesAssets;
}

AssetXMLContextParser::AssetXMLContextParser(TemplateManager* manager, const char* elementName,
                                             XMLContextParser* parent, bool makesAssets)
    : PackageXMLContextParser(new Impl(manager), elementName, parent)
{
    State().mMakesAssets = makesAssets;
}

AssetXMLContextParser::~AssetXMLContextParser() = default;

AssetXMLContextParser::Impl& AssetXMLContextParser::State() const
{
    return GetImplAs<Impl>();
}

bool AssetXMLContextParser::OnBeginElement(const char* tag)
{
    if (XMLContextParserAccess::IsSkipping(*this))
        return true;
    if (!IsTag(tag, XMLContextParserAccess::ElementName(*this)))
        return XMLContextParser::OnBeginElement(tag);

    Impl& state = State();
    if (state.mOpen)
    {
        Report(Messages::kNestedAsset, {ViewOf(state.mAsset ? state.mAsset->GetName() : "")});
        return false;
    }
    state.mOpen = true;
    state.mAsset = nullptr;
    state.mValue = nullptr;
    XMLParser* parser = GetParser();
    TemplateManager* manager = GetTemplateManager();

    if (const char* name = parser->FindAttribute("name"); state.mMakesAssets && name && *name)
    {
        const std::string fullName =
            AssetName(name, state.mPackage ? state.mPackage->View() : std::string_view());
        if (fullName.empty())
        {
            Report(Messages::kInvalidAssetName, {name});
            parser->SkipCurrentElementContent();
            return true;
        }
        auto asset = std::make_unique<Asset>(fullName.c_str());
        AssetManager* assets = TakerOfAssets(*this);
        if (!assets || !assets->AddAsset(asset.get()))
        {
            Report(Messages::kAssetAlreadyDefined, {fullName});
            parser->SkipCurrentElementContent();
            return true;
        }
        state.mAsset = asset.release();
    }

    if (const char* typeName = parser->FindAttribute("type"); typeName && *typeName)
    {
        state.mType = ResolveType(typeName, GetUsingPackages());
        if (!state.mType)
        {
            if (!HasOversizedDimension(typeName))
                Report(Messages::kTypeNotResolved, {typeName});
            else
            {
                Report(Messages::kValueTooLarge, {typeName});
                parser->SkipCurrentElementContent();
            }
            return true;
        }
    }
    else if (!state.mType)
    {
        Report(Messages::kAssetWithoutType);
        Report(Messages::kTypeNotResolved, {""});
        return true;
    }

    if (state.mSpare)
        state.mSpare->Restart();
    else
        state.mSpare = std::make_unique<SetValueVisitor>(this, manager, kValueAttribute, false);
    const bool expectsChildren = state.mType->Visit(state.mSpare.get());
    state.mValue = state.mSpare->GetResult();
    if (expectsChildren)
        state.mVisitor = std::move(state.mSpare);
    if (state.mAsset)
        state.mAsset->SetValue(state.mValue);
    return true;
}

bool AssetXMLContextParser::OnEndElement(const char* tag)
{
    if (IsUnknownElementRegistered(tag))
        return true;
    Impl& state = State();
    if (IsTag(tag, XMLContextParserAccess::ElementName(*this)))
    {
        if (state.mVisitor && state.mType)
            state.mType->Visit(state.mVisitor.get());
        if (state.mVisitor)
        {
            state.mVisitor->Restart();
            state.mSpare = std::move(state.mVisitor);
        }
        state.mOpen = false;
    }
    return XMLContextParser::OnEndElement(tag);
}

Type* AssetXMLContextParser::ResolveType(const char* name, Vector<String>* usings)
{
    TemplateManager* manager = GetTemplateManager();
    return manager ? manager->ResolveType(name, usings) : nullptr;
}

IAsset* AssetXMLContextParser::GetAsset() const
{
    return State().mAsset;
}

IValue* AssetXMLContextParser::GetValue() const
{
    return State().mValue;
}

void AssetXMLContextParser::SetType(Type* type)
{
    State().mType = type;
}

void AssetXMLContextParser::Reset(bool keep)
{
    Impl& state = State();
    if (!keep)
    {
        if (state.mAsset)
        {
            // The asset manager holds every asset made here; it lets go of the refused one first.
            if (AssetManager* assets = TakerOfAssets(*this))
                assets->RemoveAsset(state.mAsset);
            delete state.mAsset;
        }
        else
            delete state.mValue;
    }
    state.mAsset = nullptr;
    state.mValue = nullptr;
}

} // namespace QuorAssets2009
