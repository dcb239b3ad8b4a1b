#pragma once

#include "xml/XMLContextParserImpl.h"

#include <QuorAssets/files/readers/ElementXMLContextParser.h>

#include <memory>
#include <vector>

namespace QuorAssets2009
{

class LabelXMLContextParser;

struct ElementXMLContextParser::Impl
{
    explicit Impl(TemplateManager* manager) : mManager(manager) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    virtual ~Impl() = default;

    TemplateManager* mManager;
    /// In the order they were added, which is the order of registration.
    std::vector<std::unique_ptr<XMLContextParser>> mChildReaders;
    /// Where the child readers stand in this reader's registry.
    ChildPlaces mChildPlaces;
    /// Among the child readers, when the element has labels and descriptions.
    LabelXMLContextParser* mLabelReader = nullptr;
    LabelXMLContextParser* mDescriptionReader = nullptr;
};

} // namespace QuorAssets2009
