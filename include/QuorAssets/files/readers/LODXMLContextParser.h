#pragma once

#include <QuorAssets/files/readers/ElementXMLContextParser.h>
#include <QuorAssets/foundation/String.h>

namespace QuorAssets2009
{

class LOD;

/// Reads a top-level "lod" element: the level of detail called "name", either the registered one of that
/// name (which an attribute may have made) or a new one, and its "threshold". A threshold is taken only
/// while the level's threshold is 0: a level defined twice keeps the first, with a warning. Labels and
/// descriptions apply in every case.
///
/// A new level is the reader's until the root reader registers it at its end tag (see `Reset`); a parse
/// that stops inside it deletes it with the reader. A registered level is never deleted here.
class QUOR_ASSETS_API LODXMLContextParser : public ElementXMLContextParser
{
public:
    static const String sTagName;

    /// `manager` is not owned and must outlive the reader.
    LODXMLContextParser(TemplateManager* manager, XMLContextParser* parent);
    LODXMLContextParser(TemplateManager* manager, XMLParser* parser);
    ~LODXMLContextParser() override;

    bool OnBeginElement(const char* tag) override;
    bool OnEndElement(const char* tag) override;

    /// The level of the open or last element; null when the element named none.
    LOD* GetLOD() const;
    /// Forgets the level. Unless `keep`, a level that the registry does not hold is deleted first.
    void Reset(bool keep);

private:
    struct QUOR_ASSETS_LOCAL Impl;
};

} // namespace QuorAssets2009
