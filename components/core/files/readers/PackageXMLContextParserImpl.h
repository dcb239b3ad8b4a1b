#pragma once

#include "files/readers/ElementXMLContextParserImpl.h"

#include <QuorAssets/files/readers/PackageXMLContextParser.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <memory>

namespace QuorAssets2009
{

struct PackageXMLContextParser::Impl : ElementXMLContextParser::Impl
{
    using ElementXMLContextParser::Impl::Impl;
    ~Impl() override
    {
        // The child readers may hold objects that use the placeholders; they go first.
        mChildReaders.clear();
        if (mOwnedPlaceholders)
            for (UnknownType* placeholder : *mOwnedPlaceholders)
                delete placeholder;
    }

    /// The state in use: this reader's own or that of the reader it was handed down from.
    String* mPackage = nullptr;
    Vector<String>* mUsingPackages = nullptr;
    Vector<UnknownType*>* mPlaceholders = nullptr;

    /// What this reader created. An object stays here until the reader goes, also when the reader has
    /// taken up another one since, because readers that were handed it may still use it.
    std::unique_ptr<String> mOwnedPackage;
    std::unique_ptr<Vector<String>> mOwnedUsingPackages;
    std::unique_ptr<Vector<UnknownType*>> mOwnedPlaceholders;
};

} // namespace QuorAssets2009
