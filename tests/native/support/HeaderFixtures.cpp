/*
 * Builds a registry of types spread over three template files, as input for the generators that
 * write C++ headers. The constructor does all the work: it first defines the base types, then
 * records that use them, and then closes the cycles that need both ends to exist. The prefix
 * starts each type name and header path, so the same model can be written once per style without
 * clashes. mFiles pairs each template file with its header, and some types are kept in members for
 * later use.
 */
#include "native/support/HeaderFixtures.h"

#include <QuorAssets/model/types/Function.h>
#include <QuorAssets/model/types/Relation.h>

namespace QuorAssets2009::Testing
{

namespace
{

// Extends a record that already exists, which is what a cycle of references needs. The property
// takes the record's version, so a member added to the second version of a template belongs to
// version 2. Functions and relations can be passed too, as they are templates as well.
void AddMember(Template* record, const char* name, Type* type)
{
    auto* property = new AttributeProperty(name, record->GetVersion());
    property->SetType(type);
    record->AddProperty(property, -1);
}

} // namespace

HeaderFixtures::HeaderFixtures(const std::string& prefix)
{
    const std::string base = prefix + ".base.";
    const std::string fx = prefix + ".fx.";
    const std::string peerPackage = prefix + ".peer.";
    const auto name = [](const std::string& package, const char* shortName) { return package + shortName; };
    const char* baseFile = "fx/Base.template";
    const char* kindsFile = "fx/Kinds.template";
    const char* peerFile = "fx/Peer.template";
    // The first name is the one the types are registered under and a generator is asked for; the
    // second is a path relative to the output folder.
    mFiles = {{baseFile, prefix + "/base/Base.h"},
              {kindsFile, prefix + "/fx/Kinds.h"},
              {peerFile, prefix + "/peer/Peer.h"}};

    Template* vec = Record(name(base, "Vec").c_str(), baseFile, {{"x", Get("FLOAT")}, {"y", Get("FLOAT")}});
    // Goes through the number types in both signs and all widths, so that neighbouring members
    // differ in size. It later serves as a parent as well.
    Template* thing = Record(name(base, "Thing").c_str(), baseFile,
                             {{"alive", Get("BOOL")},
                              {"i8", Get("INT8")},
                              {"u8", Get("UINT8")},
                              {"i16", Get("INT16")},
                              {"u16", Get("UINT16")},
                              {"i32", Get("INT32")},
                              {"u32", Get("UINT32")},
                              {"i64", Get("INT64")},
                              {"u64", Get("UINT64")},
                              {"f", Get("FLOAT")},
                              {"d", Get("DOUBLE")}});
    Enumeration* mode = Enum(name(base, "Mode").c_str(), baseFile, Get("UINT8"), {"Off", "On"});
    // The alignment of 16 is larger than the FLOAT it covers, so a plain float in a header would
    // not lie where the image has it.
    Alias* meters = Add(new Alias(name(base, "Meters").c_str(), Get("FLOAT"), 16), baseFile);
    // C++ allows only integral types beneath an enum, so an enumeration over FLOAT cannot be
    // declared directly on its base; Mode and Small can.
    Enumeration* level = Enum(name(base, "Level").c_str(), baseFile, Get("FLOAT"), {"Low", "High"});
    Enumeration* small = Enum(name(base, "Small").c_str(), baseFile, Get("INT16"), {"S", "M", "L"});

    // Old in two versions; Kinds keeps using the first.
    Template* old = Record(name(fx, "Old").c_str(), kindsFile, {{"a", Get("INT32")}});
    // The pointer old still names the first version after this call, and the member of Kinds is
    // declared with that pointer.
    Template* newer = registry.CreateTemplateVersion(name(fx, "Old").c_str(), 2);
    AddMember(newer, "b", Get("DOUBLE"));

    Template* node = mNode = Record(name(fx, "Node").c_str(), kindsFile, {{"id", Get("INT32")}});
    Template* peer = Record(name(peerPackage, "Peer").c_str(), peerFile, {{"v", Get("INT32")}});
    // The number given to Array is its dimension, and 0 makes the array dynamic: Triple lies in
    // place, while Floats is a count and an offset.
    auto* triple = Add(new Alias(name(fx, "Triple").c_str(), Array(Get("FLOAT"), 3), 1), kindsFile);
    Add(new Alias(name(fx, "Floats").c_str(), Array(Get("FLOAT"), 0), 1), kindsFile);
    // Read from the inside out: three arrays of two INT32 each, so C++ would write it as [3][2].
    Add(new Alias(name(fx, "Grid").c_str(), Array(Array(Get("INT32"), 2), 3), 1), kindsFile);
    Add(new Alias(name(fx, "ModeAlias").c_str(), mode, 1), kindsFile);

    // Puts the shapes a member can have side by side: plain, aliased, enumerated, nested and
    // referenced, in fixed and in dynamic arrays. Thing is its parent, so Thing's members precede
    // flag in an image.
    mKinds = Record(name(fx, "Kinds").c_str(), kindsFile,
                    {{"flag", Get("BOOL")},
                     {"values", Array(Get("INT16"), 0)},
                     {"name", Get("STRING")},
                     {"next", Reference(node)},
                     {"pos", Array(Get("FLOAT"), 3)},
                     {"at", vec},
                     {"mode", mode},
                     {"dist", meters},
                     {"corners", Array(vec, 2)},
                     {"path", Array(vec, 0)},
                     {"grid", Array(Array(Get("INT32"), 2), 3)},
                     {"links", Array(Reference(node), 2)},
                     {"tags", Array(Get("STRING"), 0)},
                     {"triple", triple},
                     {"peer", Reference(peer)},
                     {"old", old},
                     {"bits", Array(Get("BOOL"), 2)},
                     {"level", level},
                     {"small", small}},
                    {thing});
    // Could not be given when Node was made, because Kinds did not exist yet. Node and Kinds now
    // refer to each other within one file, and the next line does the same across two, so neither
    // header can rely on the other being complete first.
    AddMember(node, "back", Reference(mKinds));
    AddMember(peer, "owner", Reference(mKinds));
    // Two parents, so the members of both have to come before extra.
    mBoth = Record(name(fx, "Both").c_str(), kindsFile, {{"extra", Get("INT32")}}, {vec, thing});

    // Made by hand, as it has an input and an output type besides its members, and registered once
    // these are set.
    auto* jump = new Function(name(fx, "Jump").c_str());
    jump->SetInputType(vec);
    jump->SetOutputType(Get("FLOAT"));
    AddMember(jump, "height", Get("FLOAT"));
    Register(jump, kindsFile);
    auto* owns = mOwns = new Relation(name(fx, "Owns").c_str());
    AddMember(owns, "weight", Get("INT32"));
    Register(owns, kindsFile);
    Add(new Alias(name(fx, "JumpAlias").c_str(), jump, 1), kindsFile);
    Add(new Alias(name(fx, "OwnsAlias").c_str(), owns, 1), kindsFile);
    // Kept in a variable because the wrapper-only record at the end uses it too.
    Alias* spot = Add(new Alias(name(fx, "Spot").c_str(), vec, 1), kindsFile);
    Add(new Alias(name(fx, "Label").c_str(), Get("STRING"), 1), kindsFile);
    Add(new Alias(name(fx, "NodeRef").c_str(), Reference(node), 1), kindsFile);
    // An alias of an alias: the alignment of 16 comes from Meters, not from the 1 given here.
    Add(new Alias(name(fx, "Length").c_str(), meters, 1), kindsFile);
    // Three dynamic arrays aligned to 16 lie 8 bytes apart, in 32 bytes: the image ends each inner array
    // of `cells` in 8 bytes of padding, and `after` follows at 64.
    auto* counted = Add(new Alias(name(fx, "Counted").c_str(), Array(Get("INT16"), 0), 16), kindsFile);
    // Each Counted is a count and an offset, 8 bytes. Three make 24, rounded up to 32 for the
    // alignment of 16, and two such arrays make 64.
    mSpread = Record(name(fx, "Spread").c_str(), kindsFile,
                     {{"cells", Array(Array(counted, 3), 2)}, {"after", Get("INT64")}});
    // An enumeration over an INT16 aligned to 8: an image spaces the elements of an array of it 8 apart.
    auto* spaced = Add(new Alias(name(fx, "Spaced").c_str(), Get("INT16"), 8), kindsFile);
    Enumeration* rank = Enum(name(fx, "Rank").c_str(), kindsFile, spaced, {"Low", "High"});
    // Aligned as the image aligns Rank, which the enumeration itself cannot be.
    Add(new Alias(name(fx, "RankAlias").c_str(), rank, 8), kindsFile);
    // first takes one byte, so ranks starts at 8 and its elements stand at 8, 16 and 24. The
    // one-byte member behind the array shows whether a header ends it where the image does.
    mRanks = Record(name(fx, "Ranks").c_str(), kindsFile,
                    {{"first", Get("INT8")}, {"ranks", Array(rank, 3)}, {"last", Get("INT8")}});
    // Functions and relations take no room in an image, so the layout styles refuse a record that holds
    // them: only the wrappers have one.
    if (prefix == "wrapper")
        Record(name(fx, "Plan").c_str(), kindsFile,
               {{"jump", jump}, {"owns", owns}, {"spot", spot}, {"level", level}, {"jumps", Array(jump, 2)}});
}

} // namespace QuorAssets2009::Testing
