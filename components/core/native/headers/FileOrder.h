#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace QuorAssets2009
{

class Type;

/// The order in which a header declares the types of its file.
///
/// Each type goes just before the first type already placed that uses it, directly or through other types
/// of the file; where that would put a type before one whose definition it needs (what it holds by value,
/// not what it only refers to), the types are instead sorted so that each follows what it needs. The uses
/// within the file are kept as bit sets, so that a file of many types that use each other in long chains
/// is still ordered quickly.
class FileOrder
{
public:
    explicit FileOrder(const std::vector<Type*>& types);

    std::vector<Type*> DeclarationOrder() const;

private:
    using Bits = std::vector<std::uint64_t>;

    /// The types of the file that `type` reaches without passing another type of a file.
    std::vector<std::size_t> DirectUses(Type* type, bool complete) const;
    /// Each type's uses, direct or not, as a bit set over the types of the file.
    std::vector<Bits> Closures(const std::vector<std::vector<std::size_t>>& direct) const;
    std::vector<Type*> PlacedOrder() const;
    bool DefinesBeforeUse(const std::vector<Type*>& order) const;

    std::vector<Type*> mTypes;
    std::unordered_map<const Type*, std::size_t> mIndex;
    std::vector<std::vector<std::size_t>> mNeeds;
    std::vector<Bits> mUsers;
    std::vector<Bits> mNeedClosures;
};

} // namespace QuorAssets2009
