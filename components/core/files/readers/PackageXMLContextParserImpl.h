#pragma once

#include "files/readers/ElementXMLContextParserImpl.h"

#include <QuorAssets/files/readers/AttributeInstanceXMLContextParser.h>
#include <QuorAssets/files/readers/PackageXMLContextParser.h>
#include <QuorAssets/model/types/UnknownType.h>

#include <memory>
#include <typeinfo>
#include <vector>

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

    /// `reader` as a package reader, or null. Of the child readers, which the state is handed down to at
    /// every element, the answer is worked out once. The child reader at `likely` is looked at first: the
    /// readers registered stand in the order of the child readers.
    PackageXMLContextParser* AsPackageReader(XMLContextParser& reader, std::size_t likely)
    {
        PackageChildren();
        if (likely < mChildReaders.size() && mChildReaders[likely].get() == &reader)
            return mPackageChildren[likely];
        for (std::size_t index = 0; index < mChildReaders.size(); ++index)
            if (mChildReaders[index].get() == &reader)
                return mPackageChildren[index];
        // The reader of a record's members is no child reader of its own; its exact type costs far less
        // to check than a search of the class hierarchy.
        if (typeid(reader) == typeid(AttributeInstanceXMLContextParser))
            return static_cast<AttributeInstanceXMLContextParser*>(&reader);
        return dynamic_cast<PackageXMLContextParser*>(&reader);
    }

    /// Of each child reader, in order, itself as a package reader or null.
    const std::vector<PackageXMLContextParser*>& PackageChildren()
    {
        if (mPackageChildren.size() != mChildReaders.size())
        {
            mPackageChildren.clear();
            for (const auto& child : mChildReaders)
                mPackageChildren.push_back(dynamic_cast<PackageXMLContextParser*>(child.get()));
        }
        return mPackageChildren;
    }

    std::vector<PackageXMLContextParser*> mPackageChildren;
};

} // namespace QuorAssets2009
