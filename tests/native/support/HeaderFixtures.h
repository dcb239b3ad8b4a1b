#pragma once

#include "native/support/HeaderModel.h"

#include <string>
#include <vector>

namespace QuorAssets2009::Testing
{

/// The model that the compiled headers are generated from: three template files whose types hold every
/// kind of member, in the packages `prefix`.base, `prefix`.fx and `prefix`.peer. Each header style is
/// generated under its own prefix, so that the classes of the styles never share a name.
///
/// - fx/Base.template: Vec {x, y: FLOAT}; Thing {one member of each scalar kind}; Mode, an enumeration over
///   UINT8; Level, an enumeration over FLOAT; Small, one over INT16; Meters, an alias of FLOAT aligned to 16.
/// - fx/Kinds.template: Kinds, derived from Thing, with a BOOL followed by a dynamic array, a string, a
///   reference, fixed and dynamic arrays of numbers, records, arrays, references and strings, an enumeration
///   member, an over-aligned alias member, a record of another file, an alias of an array, a reference to
///   another file, the older of two versions of Old, an array of BOOL and members of both enumerations of
///   Base; Node, which Kinds refers to and which refers back; Both, with two parents; Old in two versions;
///   the function Jump and the relation Owns; Plan (only under the prefix "wrapper", since the layout
///   styles refuse it), which holds them, an alias of a record and an
///   enumeration over FLOAT; aliases of arrays, of an enumeration, of a record, of the function, of the
///   relation, of a string, of a reference and of an alias; Spread, whose fixed array of fixed arrays of
///   over-aligned dynamic arrays ends each inner array in padding, followed by an INT64; Ranks, with an
///   array of Rank, an enumeration over an INT16 aligned to 8, and RankAlias, an alias of Rank aligned to 8.
/// - fx/Peer.template: Peer, which refers to Kinds, which refers to it.
class HeaderFixtures : public HeaderModel
{
public:
    explicit HeaderFixtures(const std::string& prefix);

    /// The template files, each with the include path of its header.
    std::vector<std::pair<std::string, std::string>> mFiles;
    Template* mKinds = nullptr;
    Template* mNode = nullptr;
    Template* mBoth = nullptr;
    Template* mOwns = nullptr;
    Template* mSpread = nullptr;
    Template* mRanks = nullptr;
};

} // namespace QuorAssets2009::Testing
