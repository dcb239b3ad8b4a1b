#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace QuorAssets2009
{

class Type;

/// The order in which a header declares the types of its file.
///
/// Each type goes just before the first type already placed that uses it, directly or through other types
/// of the file; where that would put a type before one whose definition it needs (what it holds by value,
/// not what it only refers to), the types are instead sorted so that each follows what it needs. Types
/// that use one another in a circle are worked on as one, so the order takes time in proportion to the
/// types and their uses, however long the chains of uses are.
class FileOrder
{
public:
    explicit FileOrder(const std::vector<Type*>& types);

    std::vector<Type*> DeclarationOrder() const;

private:
    /// The types of the file that `type` reaches without passing another type of a file.
    std::vector<std::size_t> DirectUses(Type* type, bool complete) const;
    std::vector<Type*> PlacedOrder() const;
    bool DefinesBeforeUse(const std::vector<Type*>& order) const;

    std::vector<Type*> mTypes;
    std::unordered_map<const Type*, std::size_t> mIndex;
    std::vector<std::vector<std::size_t>> mNeeds;
    /// The circles of uses (strongly connected components), with the uses between them both ways.
    std::vector<std::size_t> mCircleOf;
    std::vector<std::vector<std::size_t>> mCircleUses;
    std::vector<std::vector<std::size_t>> mCircleUsers;
};

} // namespace QuorAssets2009
