#pragma once

#include "native/headers/ClassLayout.h"
#include "native/headers/HeaderDependencies.h"

#include <QuorAssets/native/headers/CPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace QuorAssets2009
{

class Alias;

/// The state of one generator, shared by its three styles.
struct TypesCPPWriter::Impl
{
    Impl(TemplateManager* manager, std::size_t accessorSections) : mManager(manager)
    {
        for (std::size_t i = 0; i < accessorSections; ++i)
            mAccessors.push_back(std::make_unique<std::stringstream>());
    }
    virtual ~Impl() = default;

    /// An empty state for the same manager, with as many accessor sections.
    Impl* NewEmpty() const { return new Impl(mManager, mAccessors.size()); }

    std::ostream* mOut = nullptr;
    std::stringstream mIncludes;
    std::stringstream mConstants;
    std::vector<std::unique_ptr<std::stringstream>> mAccessors;
    std::stringstream mMembers;
    CPPWriter mWriter;
    TemplateManager* mManager;
    std::vector<Type*> mFileTypes;
    std::unordered_set<const Type*> mOfFile;
    std::vector<Type*> mWritingOrder;
    std::set<std::string> mIncludedFiles;
    /// Per other file: whether its types use the types of the file being written, so that including its
    /// header, which would include this one, must give way to declaring its classes.
    std::unordered_map<std::string, bool> mRefersBack;
    /// Per type of another file that was asked about: whether it uses, in turn, a type of the file being
    /// written. Each type is worked out once per header, however many files reach it.
    std::unordered_map<const Type*, bool> mReachesFile;
    /// The walks of what the file's types use, and of what they need defined (all but records that are
    /// only referred to), shared by the types of one file.
    std::unique_ptr<HeaderDependencies> mUsed;
    std::unique_ptr<HeaderDependencies> mComplete;
    std::unordered_set<const Type*> mNeeded;
    /// Types of other files that were only referred to, whose headers were not included.
    std::unordered_set<Type*> mReferredOnly;
    std::string mIncludeDir;
    std::string mPackage;
    std::string mProperty;
    /// The declared type of that property.
    const Type* mPropertyType = nullptr;
    bool mClassMembers = false;
    Alias* mAlias = nullptr;
    bool mWritingAlias = false;
    /// How the classes compare with the image, worked out afresh for each header (and made on first use
    /// for a type visited outside one).
    mutable std::unique_ptr<ClassLayout> mClassLayout;
    ClassLayout& Layout() const;
    /// The member of the current property lies unaligned in a packed class.
    bool mUnaligned = false;
    /// A type of the file could not be declared.
    bool mRefused = false;
    /// The enumerators declared so far, which share the namespace of the header's types.
    std::unordered_set<std::string> mEnumerators;
};

} // namespace QuorAssets2009
