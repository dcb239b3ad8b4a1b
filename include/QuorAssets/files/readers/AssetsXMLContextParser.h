#pragma once

#include <QuorAssets/files/readers/PackageXMLContextParser.h>

namespace QuorAssets2009
{

class AssetManager;
class AssetXMLContextParser;

/// Reads an asset file: the "assets" root element, whose "package" is the package of every asset of the
/// file, the "using" elements, whose packages are searched for type names, and each "asset" element,
/// which its `AssetXMLContextParser` turns into an asset of the asset manager. That reader is registered
/// under "asset" while this one is active.
///
/// The tags are recognised wherever they occur, so a file whose root is a single "asset" element is read
/// as if an "assets" element without a package held it.
class QUOR_ASSETS_API AssetsXMLContextParser : public PackageXMLContextParser
{
public:
    static const String sTagName;

    /// The reader of a file's root element; a null `parser` makes it create its own. `manager` is
    /// borrowed and must outlive the reader.
    AssetsXMLContextParser(AssetManager* manager, XMLParser* parser);
    AssetsXMLContextParser(AssetManager* manager, XMLContextParser* parent);
    ~AssetsXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    AssetManager* GetAssetManager() const;
    /// Makes the package empty.
    void Init();

private:
    /// Gives the loading code of the asset manager the reader's private state.
    friend struct AssetsReaderAccess;

    struct QUOR_ASSETS_LOCAL Impl;
    Impl& State() const;
};

} // namespace QuorAssets2009
