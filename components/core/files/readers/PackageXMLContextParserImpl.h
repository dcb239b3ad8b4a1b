#pragma once

#include "files/readers/ElementXMLContextParserImpl.h"

#include <QuorAssets/files/readers/PackageXMLContextParser.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <memory>
#include <typeinfo>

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

    /// `child` as a package reader, or null. A reader hands its state to the same few classes of child
    /// for each element, so the answer for the class met last is kept: a `dynamic_cast` compares class
    /// names.
    PackageXMLContextParser* AsPackageReader(XMLContextParser& child)
    {
        if (const std::type_info* type = &typeid(child); type != mLastChildClass)
        {
            mLastChildClass = type;
            mLastChildIsPackageReader = dynamic_cast<PackageXMLContextParser*>(&child) != nullptr;
        }
        return mLastChildIsPackageReader ? static_cast<PackageXMLContextParser*>(&child) : nullptr;
    }

    /// What this reader created. An object stays here until the reader goes, also when the reader has
    /// taken up another one since, because readers that were handed it may still use it.
    std::unique_ptr<String> mOwnedPackage;
    std::unique_ptr<Vector<String>> mOwnedUsingPackages;
    std::unique_ptr<Vector<UnknownType*>> mOwnedPlaceholders;

    const std::type_info* mLastChildClass = nullptr;
    bool mLastChildIsPackageReader = false;
};

} // namespace QuorAssets2009
