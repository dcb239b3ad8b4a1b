// The headers of every style against the images of `ValueBinaryWriter`, over random models.
//
// Each seed makes a model of two template files (scalars of every width, aliases with alignments of
// scalars, strings, enumerations, other aliases, arrays, records and references, enumerations over every
// integer width (some through aligned aliases) with items up to the extremes of that width, defaults of
// scalar and string members, strings, fixed and dynamic arrays of everything, references within and across
// the files, parents with diamonds, overrides that change a type, several versions) and a random record
// value, which is written as an image. The image is read back by `ValueBinaryReader`, and the headers of the
// three styles are generated. All seeds of a batch are compiled into one program per compiler, which reads
// each image through the layout accessors, the context accessors and the wrappers, compares every field with
// the value that was written, and checks that the typedefs of the aliases are spaced as the image spaces
// them. A failing seed prints its model.
//
// Usage: native_header_sweep WORK_FOLDER FIRST_SEED COUNT COMPILER...

#include "native/headers/HeaderDependencies.h"
#include "native/images/Layout.h"

#include <QuorAssets/QuorAssets.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#ifndef QUOR_ASSETS_SWEEP_INCLUDES
#error "the build passes the include folders and the library to link"
#endif

using namespace QuorAssets2009;
namespace fs = std::filesystem;

namespace
{

// ---------------------------------------------------------------------------------------------------
// Random models, as template files.

/// `text` followed by the decimal digits of `number`.
template <class Number>
std::string Numbered(const char* text, Number number)
{
    // Takes integers of different widths, such as member counts and seeds: Numbered("m", 3) gives
    // "m3".
    return std::string(text).append(std::to_string(number));
}

// Indexed with Below(11), a literal count, so a change in the length of this table needs a change
// at those calls too.
const char* const kScalars[] = {"BOOL",   "INT8",  "UINT8",  "INT16", "UINT16", "INT32",
                                "UINT32", "INT64", "UINT64", "FLOAT", "DOUBLE"};
// Indexed with Below(8). Extreme reads the sign and the width out of these names, so an entry must
// be INT or UINT followed by its number of bits.
const char* const kIntegers[] = {"INT8", "UINT8", "INT16", "UINT16", "INT32", "UINT32", "INT64", "UINT64"};

/// What the models may hold beyond scalars, strings, arrays, records and references.
struct Features
{
    // When false, a record draws at most one parent, and a version 2 parent is given just to a
    // record that has none.
    bool mSecondParents = true;
    bool mOverrides = true;
    // Covers both members and parents that exist from version 2 on.
    bool mVersions = true;
    // When false, MakeAlias takes alignment 0, which leaves the align attribute out.
    bool mAlignedAliases = true;
    // When false, the draws that would give VOID give STRING.
    bool mVoid = true;
    /// References from the first file to the second as well, so that the two files refer to each other
    /// and reading the first reads the second in the middle of it.
    bool mBackReferences = true;
};
// A switch that is off also skips some of the random draws behind it, so the same seed then gives
// a different model and not the same one with a feature removed.
Features gFeatures;

// A template while the model is being made. The pointers to parents lead to records owned by
// ModelMaker, each held by its own unique_ptr, so they stay valid while the list grows.
struct ModelRecord
{
    std::string mName;
    // 0 or 1. A record of file 0 never takes a parent or a held record from file 1, which keeps
    // those relations from forming a cycle.
    int mFile = 0;
    std::vector<const ModelRecord*> mParents;
    /// A parent given to version 2 only; the name then stands for version 2.
    const ModelRecord* mLaterParent = nullptr;
    // Finished attribute and override elements, which Text writes in this order.
    std::vector<std::string> mLines;
    /// The members that every version has, which a derived record may override.
    std::set<std::string> mOwn;
    // The description that goes with it contains comment openers and closers, so a header that
    // copied it unchanged into a comment would end that comment too early.
    bool mDescribed = false;
};

/// One model: its template files as text, built from a seed.
class ModelMaker
{
public:
    // The prefix goes into names but never into a random draw. The same seed therefore gives the
    // same model under each prefix, which WriteModel relies on to write one model for three
    // styles.
    ModelMaker(std::uint64_t seed, std::string prefix) : mRandom(seed), mPrefix(std::move(prefix)) {}

    /// The text of file 0 (package `prefix`.a) and file 1 (package `prefix`.b); the record whose value is
    /// written is the last of file 1.
    std::pair<std::string, std::string> Make()
    {
        // File 0 comes first, since the aliases and records of file 1 choose among the records
        // that exist by then.
        for (int file = 0; file < 2; ++file)
        {
            if (file == 0)
                MakeAliasesAndEnums();
            else
                MakeRecordAliases();
            // Gives 2 to 4 records per file. The back references below count on at least two in
            // file 1.
            const int records = 2 + Below(3);
            for (int i = 0; i < records; ++i)
                MakeRecord(file);
        }
        // References back from the first file to the second, so that the two files refer to each other.
        for (auto& record : mRecords)
            if (gFeatures.mBackReferences && record->mFile == 0 && Chance(20))
            {
                // Takes the last record or the one before it. Both belong to file 1, because that
                // file is made last and has at least two records.
                const ModelRecord& target =
                    *mRecords[mRecords.size() - 1 - static_cast<std::size_t>(Below(2))];
                // The counter runs through both files, so no two new members share a name, even
                // across parents.
                const std::string name = Numbered("m", mMemberCount++);
                record->mLines.push_back("<attribute name=\"" + name + "\" type=\"" + RecordName(target, 0) +
                                         (Chance(50) ? "*\"/>" : "*[0]\"/>"));
                record->mOwn.insert(name);
            }
        return {Text(0), Text(1)};
    }

    std::string Package(int file) const { return mPrefix + (file == 0 ? ".a" : ".b"); }
    // Valid after Make, since before it there is no last record to name.
    std::string TopName() const { return Package(1) + "." + mRecords.back()->mName; }

private:
    // Gives 0 to n - 1 for n above 0. The plain remainder keeps a seed's model the same across
    // standard libraries, whose distributions may differ.
    int Below(int n) { return static_cast<int>(mRandom() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    void MakeAliasesAndEnums()
    {
        // Gives 0 to 2 enumerations, and they are made before the aliases because an alias may
        // stand for one of them.
        const int enums = Below(3);
        for (int i = 0; i < enums; ++i)
        {
            const std::string name = Numbered("En", i);
            const char* base = kIntegers[Below(8)];
            std::string stored = base;
            // Now and then stored in an alias that aligns it beyond its size.
            if (Chance(20))
            {
                // The alias goes into the text ahead of the enumeration that is stored in it. The
                // shift gives alignments of 2, 4, 8 or 16.
                stored = Package(0) + Numbered(".Eb", i);
                mTop[0] += Numbered("    <type name=\"Eb", i) + "\" type=\"" + base +
                           Numbered("\" align=\"", 2 << Below(4)) + "\"/>\n";
            }
            mTop[0] += "    <enum name=\"" + name + "\" type=\"" + stored + "\">\n";
            // Gives 1 to 3 items. Item k has the value k * 3 + 1, so 1, 4 and 7, or one time in
            // five the least or the greatest value of the storage type.
            const int items = 1 + Below(3);
            for (int k = 0; k < items; ++k)
                mTop[0] += "        <item name=\"" + name + Numbered("_", k) + "\" value=\"" +
                           (Chance(20) ? Extreme(base, Chance(50)) : std::to_string(k * 3 + 1)) + "\"/>\n";
            mTop[0] += "    </enum>\n";
            mEnums.push_back(Package(0) + "." + name);
        }
        // Aliases of scalars, strings, enumerations, other aliases and arrays of them, whose alignments
        // raise or keep what they stand for.
        const int aliases = Below(5);
        for (int i = 0; i < aliases; ++i)
        {
            // The first choice is a scalar or a string. It is replaced when one of the next two
            // draws picks an earlier alias or an enumeration.
            std::string base = Chance(10) ? "STRING" : kScalars[Below(11)];
            if (Chance(30) && !mAliases.empty())
                base = mAliases[static_cast<std::size_t>(Below(static_cast<int>(mAliases.size())))];
            else if (Chance(10) && !mEnums.empty())
                base = mEnums[static_cast<std::size_t>(Below(static_cast<int>(mEnums.size())))];
            // One in five becomes an array of that base, either dynamic, written [0], or fixed
            // with 1 to 4 elements.
            if (Chance(20))
                base += Chance(50) ? "[0]" : Numbered("[", 1 + Below(4)) + "]";
            MakeAlias(0, Numbered("Al", i), base);
        }
    }

    /// A `defaultvalue` attribute for a member of a scalar or string type; nothing for other types.
    std::string DefaultText(const std::string& type)
    {
        // The type is compared by its plain name, so an alias, an array, a record or a reference
        // falls through and gets no default. The integers run from 1 to 100, which fits even INT8.
        std::string text;
        if (type == "BOOL")
            text = "1";
        else if (type == "FLOAT" || type == "DOUBLE")
            text = "2.5";
        else if (type == "STRING" || type == "VOID")
            text = "dflt";
        else if (std::find(std::begin(kIntegers), std::end(kIntegers), type) != std::end(kIntegers))
            text = std::to_string(1 + Below(100));
        return text.empty() ? text : " defaultvalue=\"" + text + "\"";
    }

    /// The least or the greatest value of an integer type, as value text.
    static std::string Extreme(const std::string& integer, bool greatest)
    {
        // "INT8" starts with I, so the digits start at position 3: 8 bits give a magnitude of 128
        // and the values -128 and 127. "UINT16" starts its digits at position 4 and gives 0 and
        // 65535.
        const bool isSigned = integer[0] == 'I';
        const int bits = std::stoi(integer.substr(isSigned ? 3 : 4));
        if (!isSigned)
            return greatest ? std::to_string(~0ULL >> (64 - bits)) : "0";
        // Computed unsigned, because for 64 bits the magnitude is 2^63, which a signed 64-bit
        // number cannot hold. The minus sign is added as text.
        const unsigned long long magnitude = 1ULL << (bits - 1);
        return greatest ? std::to_string(magnitude - 1) : "-" + std::to_string(magnitude);
    }

    /// Aliases in file 1 of records of file 0 and of references to them, and aliases of those.
    void MakeRecordAliases()
    {
        // Runs before file 1 has records of its own, so mRecords holds those of file 0 and is not
        // empty.
        const int aliases = Below(3);
        for (int i = 0; i < aliases; ++i)
        {
            std::string base =
                RecordName(*mRecords[static_cast<std::size_t>(Below(static_cast<int>(mRecords.size())))], 1);
            if (Chance(30) && !mRecordAliases.empty())
                base =
                    mRecordAliases[static_cast<std::size_t>(Below(static_cast<int>(mRecordAliases.size())))];
            else if (Chance(25)) // a reference
                base += "*";
            // Added after its base was chosen, so an alias can stand for an earlier one but never
            // for itself.
            mRecordAliases.push_back(MakeAlias(1, Numbered("Ar", i), base));
        }
    }

    /// Declares an alias of `base` in `file`, now and then with an alignment; its full name.
    std::string MakeAlias(int file, const std::string& name, const std::string& base)
    {
        // Alignment 0 means that none is written. The others range from 1 to 16 and may lie below
        // what the base needs.
        static const int kAlignments[] = {0, 1, 2, 4, 8, 16};
        const int align = gFeatures.mAlignedAliases ? kAlignments[Below(6)] : 0;
        std::string line = "<type name=\"" + name + "\" type=\"" + base + "\"";
        if (align != 0)
            line += Numbered(" align=\"", align) + "\"";
        mTop[file] += "    " + line + "/>\n";
        // Members and aliases choose from this list. The aliases of file 1 are kept by the caller
        // in mRecordAliases instead, because file 0 must not name them.
        if (file == 0)
            mAliases.push_back(Package(0) + "." + name);
        return Package(file) + "." + name;
    }

    /// A type name for a member; `depth` bounds the nesting of arrays and records.
    std::string MemberType(int file, int depth, bool inArray)
    {
        // One roll picks the kind by rising limits. A kind that has nothing to offer passes the
        // roll on: 45 means an enumeration, but without one it meets the limit 56 and gives a
        // string.
        const int roll = Below(100);
        // From depth 3 on the result is a scalar, which ends the recursion and limits arrays to
        // three levels.
        if (roll < 30 || depth > 2)
            return kScalars[Below(11)];
        if (roll < 36 && file == 1 && !mRecordAliases.empty())
            return mRecordAliases[static_cast<std::size_t>(Below(static_cast<int>(mRecordAliases.size())))];
        if (roll < 40 && !mAliases.empty())
            return mAliases[static_cast<std::size_t>(Below(static_cast<int>(mAliases.size())))];
        if (roll < 48 && !mEnums.empty())
            return mEnums[static_cast<std::size_t>(Below(static_cast<int>(mEnums.size())))];
        if (roll < 56)
            return Chance(85) || !gFeatures.mVoid ? "STRING" : "VOID";
        // A reference may lead to any record made so far. The record being made is not in the list
        // yet; references from file 0 to file 1 are added at the end of Make.
        if (roll < 66 && !mRecords.empty())
            return RecordName(*mRecords[static_cast<std::size_t>(Below(static_cast<int>(mRecords.size())))],
                              file) +
                   "*";
        if (roll < 76 && !mRecords.empty())
        {
            // A record held by value: one of the same file or of file 0, declared before.
            std::vector<const ModelRecord*> held;
            for (const auto& record : mRecords)
                if (record->mFile <= file)
                    held.push_back(record.get());
            if (!held.empty())
                return RecordName(*held[static_cast<std::size_t>(Below(static_cast<int>(held.size())))],
                                  file);
        }
        (void)inArray;
        // The content is made in a statement of its own before the brackets are drawn, so the
        // order of the random draws is fixed.
        const std::string content = MemberType(file, depth + 1, true);
        return content + Numbered("[", Chance(50) ? 0 : 1 + Below(3)) + "]";
    }

    std::string RecordName(const ModelRecord& record, int) const
    {
        return Package(record.mFile) + "." + record.mName;
    }

    // Draws the parents, then the members, then perhaps an override and a version 2 parent. The
    // record joins mRecords at the very end, so it can neither derive from itself nor hold itself.
    void MakeRecord(int file)
    {
        auto record = std::make_unique<ModelRecord>();
        record->mName = std::string("R").append(std::to_string(mRecords.size()));
        record->mFile = file;
        record->mDescribed = Chance(30);
        // A record of file 0 sees just file 0 here; one of file 1 sees both files.
        std::vector<const ModelRecord*> candidates;
        for (const auto& other : mRecords)
            if (other->mFile <= file)
                candidates.push_back(other.get());
        const int parents = candidates.empty() ? 0 : Below(gFeatures.mSecondParents ? 3 : 2);
        for (int i = 0; i < parents; ++i)
        {
            const ModelRecord* parent =
                candidates[static_cast<std::size_t>(Below(static_cast<int>(candidates.size())))];
            // Mostly parents that do not derive from one another, which a class cannot have; diamonds,
            // two parents with a parent in common, are welcome.
            bool known = false;
            // The same parent twice is always dropped. A parent related to one already taken is
            // dropped nine times in ten; the rest stay in, and give models that a generator may
            // refuse.
            for (const ModelRecord* p : record->mParents)
                known =
                    known || p == parent || ((Derives(*p, *parent) || Derives(*parent, *p)) && Chance(90));
            if (!known)
                record->mParents.push_back(parent);
        }
        // Now and then an empty record, which takes no room in an image.
        const int members = Chance(4) ? 0 : 1 + Below(4);
        for (int i = 0; i < members; ++i)
        {
            const std::string name = Numbered("m", mMemberCount++);
            const std::string type = MemberType(file, 0, false);
            std::string line = "<attribute name=\"" + name + "\" type=\"" + type + "\"";
            // A default, which the writer writes for a member without a value.
            if (Chance(25))
                line += DefaultText(type);
            // A member of version 2 is left out of mOwn, so no derived record picks it for an
            // override.
            if (gFeatures.mVersions && Chance(20))
                line += " version=\"2\"";
            else
                record->mOwn.insert(name);
            record->mLines.push_back(line + "/>");
        }
        // An override with a new type, of a member of a parent.
        if (gFeatures.mOverrides && !record->mParents.empty() && Chance(15))
        {
            const ModelRecord* parent = record->mParents.front();
            std::vector<std::string> inherited;
            // Gathers names from the first parent and its ancestors. A name reached along two
            // paths appears twice, which just makes it a likelier pick.
            CollectMembers(*parent, inherited);
            if (!inherited.empty())
            {
                const std::string& name =
                    inherited[static_cast<std::size_t>(Below(static_cast<int>(inherited.size())))];
                // Half of them keep the type and only name the member again.
                const std::string type =
                    Chance(50) ? "" : " type=\"" + std::string(kScalars[Below(11)]) + "\"";
                // A new type is a scalar, whatever the member was before: <override name="m3"
                // type="INT8"/> may replace an array or a record.
                record->mLines.push_back("<override name=\"" + name + "\"" + type + "/>");
            }
        }
        if (gFeatures.mVersions && !candidates.empty() &&
            (record->mParents.empty() || gFeatures.mSecondParents) && Chance(15))
        {
            const ModelRecord* later =
                candidates[static_cast<std::size_t>(Below(static_cast<int>(candidates.size())))];
            // Applies the rule for ordinary parents again, against the parents taken above. A
            // related record still gets through one time in ten.
            bool related = false;
            for (const ModelRecord* p : record->mParents)
                related = related || p == later || Derives(*p, *later) || Derives(*later, *p);
            if (!related || Chance(10))
                record->mLaterParent = later;
        }
        // Must stay last: the choices above read mRecords and must not find this record there.
        mRecords.push_back(std::move(record));
    }

    // Follows the parents of both versions. The recursion ends because a parent is made before the
    // record that names it.
    static bool Derives(const ModelRecord& record, const ModelRecord& ancestor)
    {
        for (const ModelRecord* parent : record.mParents)
            if (parent == &ancestor || Derives(*parent, ancestor))
                return true;
        return record.mLaterParent &&
               (record.mLaterParent == &ancestor || Derives(*record.mLaterParent, ancestor));
    }

    void CollectMembers(const ModelRecord& record, std::vector<std::string>& names) const
    {
        // Parents come first, then the record's own names. A version 2 parent is not followed,
        // since its members are missing from version 1.
        for (const ModelRecord* parent : record.mParents)
            CollectMembers(*parent, names);
        names.insert(names.end(), record.mOwn.begin(), record.mOwn.end());
    }

    std::string Text(int file) const
    {
        // Aliases and enumerations go in front of the templates, which refer to them.
        std::string text =
            "<?xml version=\"1.0\"?>\n<templates package=\"" + Package(file) + "\">\n" + mTop[file];
        for (const auto& record : mRecords)
        {
            if (record->mFile != file)
                continue;
            text += "    <template name=\"" + record->mName + "\">\n";
            // Descriptions become comments in the headers.
            if (record->mDescribed)
                text += "        <description>Holds a/*b, c*/d and e//f*/</description>\n";
            for (const ModelRecord* parent : record->mParents)
                text += "        <extends template=\"" + RecordName(*parent, file) + "\"/>\n";
            if (record->mLaterParent)
                text += "        <extends template=\"" + RecordName(*record->mLaterParent, file) +
                        "\" version=\"2\"/>\n";
            for (const std::string& line : record->mLines)
                text += "        " + line + "\n";
            text += "    </template>\n";
        }
        // The first file names the package of the second, which it refers back to, after its own
        // definitions: reading it reads the second file, which then finds every name of the first.
        if (gFeatures.mBackReferences && file == 0)
            text += "    <using package=\"" + Package(1) + "\"/>\n";
        return text + "</templates>\n";
    }

    // Drives each choice in the model, so an added or removed draw changes the model of nearly
    // every seed from that point on.
    std::mt19937_64 mRandom;
    std::string mPrefix;
    // The alias and enumeration elements of each file, indexed by file number.
    std::string mTop[2];
    std::vector<std::string> mAliases;
    std::vector<std::string> mRecordAliases;
    std::vector<std::string> mEnums;
    // Owns the records of both files in the order they were made. A record's name carries its
    // position here, so R4 is the fifth.
    std::vector<std::unique_ptr<ModelRecord>> mRecords;
    // Never reset, which keeps member names unique in the whole model.
    int mMemberCount = 0;
};

// ---------------------------------------------------------------------------------------------------
// Random values.

Type* Behind(const Type* type)
{
    // The cast is there because BehindAliases takes a pointer to a non-const type; the callers
    // here only read the result.
    return BehindAliases(const_cast<Type*>(type));
}

/// Fills values of a loaded model with random content; reference targets become assets.
class ValueMaker
{
public:
    // The seed is spread so that the values do not repeat the random numbers of the model: seed 1
    // starts this generator with 7936.
    ValueMaker(std::uint64_t seed, TemplateManager& registry, std::string package)
        : mRandom(seed * 7919 + 17), mRegistry(registry), mPackage(std::move(package))
    {
    }

    // Goes by the type behind any aliases and calls itself for members, elements and reference
    // targets. The order of the cases matters: enumerations are taken out first, and what is left
    // at the end is filled as a number.
    void Fill(const Type* declared, IValue* value, int depth)
    {
        const Type* type = Behind(declared);
        if (auto* enumeration = dynamic_cast<const Enumeration*>(type))
        {
            // The number of one of its items, or, where the header names the storage, another number.
            const bool named = IntegerSize(StorageOf(enumeration)) != 4;
            // An enumeration stored in 4 bytes always gets the number of an item. Other widths get
            // an arbitrary number one time in four, and so does an enumeration without items.
            if (enumeration->GetItemCount() != 0 && (!named || mRandom() % 4 != 0))
            {
                const IValue* item =
                    enumeration->GetItemAt(mRandom() % enumeration->GetItemCount())->GetValue();
                FillNumber(value, item);
                return;
            }
            FillNumber(value, nullptr);
            return;
        }
        if (auto* record = dynamic_cast<const Template*>(type))
        {
            // Cast by reference, so a value that does not fit its declared type throws instead of
            // being skipped.
            auto& instance = dynamic_cast<IInstance&>(*value);
            Vector<Property*> properties;
            record->GetInheritedProperties(properties);
            for (Property* property : properties)
            {
                IAttributeInstance* attribute = instance.GetAttributeInstance(property->GetFullName());
                auto* attributeProperty = dynamic_cast<AttributeProperty*>(property);
                if (!attribute || !attributeProperty || !attributeProperty->GetType())
                    continue;
                // Some members keep no value: the writer then writes the property's default.
                if (mRandom() % 10 == 0)
                {
                    // Written later puts the default, or a new value of the type, in place of the
                    // missing value, both for the checks and for the comparison after reading
                    // back.
                    attribute->SetValue(nullptr);
                    continue;
                }
                // An attribute without a value first gets an empty one of its declared type, which
                // the recursion then fills.
                if (!attribute->GetValue())
                    attribute->SetValue(attributeProperty->GetType()->NewValue());
                if (attribute->GetValue())
                    Fill(attributeProperty->GetType(), attribute->GetValue(), depth + 1);
            }
            return;
        }
        if (auto* array = dynamic_cast<const ArrayType*>(type))
        {
            auto& elements = dynamic_cast<IArrayValue&>(*value);
            // A fixed array gets exactly its dimension. A dynamic one gets 0 to 3 elements, and 0
            // or 1 deeper than depth 3, so that nested arrays stay small.
            const std::size_t count =
                array->GetDimension() != 0 ? array->GetDimension() : mRandom() % (depth > 3 ? 2 : 4);
            for (std::size_t i = 0; i < count; ++i)
            {
                IValue* element = array->GetContentType()->NewValue();
                Fill(array->GetContentType(), element, depth + 1);
                // Handed over after it was filled, in rising order from index 0, so a dynamic
                // array grows by one element at a time.
                elements.SetContentValue(i, element);
            }
            return;
        }
        if (auto* reference = dynamic_cast<IReferenceValue*>(value))
        {
            auto* target = dynamic_cast<const Template*>(
                Behind(dynamic_cast<const ReferenceType&>(*type).GetReferencedType()));
            // The depth limit is needed because records can refer to each other in a circle. A
            // target costs two levels, so such a chain ends soon with a reference to nothing.
            if (!target || mRandom() % 4 == 0 || depth > 4)
            {
                // No asset made here has this name, so the reference finds no target and the
                // checks expect a null pointer.
                reference->SetName("nowhere.nothing");
                return;
            }
            IInstance* held = target->NewValue();
            Fill(target, held, depth + 2);
            // The number is taken after the target was filled, so targets inside it already have
            // lower ones. Each name is used once.
            const std::string name = mPackage + Numbered(".t", mAssets++);
            // The asset is registered before the reference names it, so that the name can be
            // resolved when the value is written.
            mRegistry.GetAssetManager()->AddAsset(new Asset(name.c_str(), held));
            reference->SetName(name.c_str());
            return;
        }
        if (auto* text = dynamic_cast<IStringValue*>(value))
        {
            std::string chars;
            // Gives 0 to 8 letters, so empty strings occur. Lower-case letters need no escaping in
            // the generated program.
            const std::size_t length = mRandom() % 9;
            for (std::size_t i = 0; i < length; ++i)
                chars += static_cast<char>('a' + mRandom() % 26);
            text->SetValue(chars.c_str());
            return;
        }
        if (auto* flag = dynamic_cast<IBoolValue*>(value))
        {
            flag->SetValue(mRandom() % 2 == 0);
            return;
        }
        FillNumber(value, nullptr);
    }

private:
    void FillNumber(IValue* value, const IValue* from)
    {
        // Both numbers are drawn whatever the type turns out to be, so each call takes two draws
        // and the later values do not depend on the type.
        const std::uint64_t bits = mRandom();
        // Lies between -100 and 99 and is divided by 8 for the floating types. Such a quotient is
        // exact in binary, 37 / 8 = 4.625, so the checks can compare for equality.
        const int small = static_cast<int>(mRandom() % 200) - 100;
// Tries one number type and returns when it fits. With a source of the same type it copies that
// number; integers otherwise take the low bits of the draw, which reaches their whole range.
#define QUOR_ASSETS_FILL(T)                                                                                  \
    if (auto* number = dynamic_cast<INumericValue<T>*>(value))                                               \
    {                                                                                                        \
        if (auto* source = dynamic_cast<const INumericValue<T>*>(from))                                      \
            number->SetValue(source->GetValue());                                                            \
        else if constexpr (std::is_floating_point_v<T>)                                                      \
            number->SetValue(static_cast<T>(small) / static_cast<T>(8));                                     \
        else                                                                                                 \
            number->SetValue(static_cast<T>(bits));                                                          \
        return;                                                                                              \
    }
        QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_FILL)
#undef QUOR_ASSETS_FILL
    }

    std::mt19937_64 mRandom;
    TemplateManager& mRegistry;
    std::string mPackage;
    // Numbers the reference targets, which makes their names unique within one seed.
    int mAssets = 0;
};

// ---------------------------------------------------------------------------------------------------
// What a value holds, as text, and what the checks compare with.

/// The value that the writer writes for a member: its own, or else the property's default, or else a
/// new value of its type. The second member owns a substitute.
std::pair<const IValue*, std::unique_ptr<IValue>> Written(const IInstance& record, const LayoutMember& member)
{
    // Looked up by the name in the layout member, so a caller can ask for another attribute by
    // changing a copy of that member.
    IAttributeInstance* attribute = record.GetAttributeInstance(member.mName.c_str());
    if (attribute && attribute->GetValue())
        return {attribute->GetValue(), nullptr};
    std::unique_ptr<IValue> substitute;
    // Cloned, because the caller will own the substitute while the property keeps its default.
    if (member.mProperty && member.mProperty->GetDefaultValue())
        substitute.reset(member.mProperty->GetDefaultValue()->Clone());
    else if (member.mType)
        substitute.reset(member.mType->NewValue());
    // Taken before the move below, which leaves substitute empty. The pointer stays valid as long
    // as the caller keeps the second member, and is null where neither a default nor a type
    // exists.
    const IValue* value = substitute.get();
    return {value, std::move(substitute)};
}

/// A literal of a signed number that the compiler reads without a warning: 2^63 is no `long long`.
std::string SignedText(long long number)
{
    // The minus sign is no part of a C++ literal, so the least value is written as
    // (-9223372036854775807LL - 1).
    if (number == std::numeric_limits<long long>::min())
        return "(" + std::to_string(number + 1) + "LL - 1)";
    return std::to_string(number) + "LL";
}

std::string NumberText(const IValue* value)
{
    // Stays "?" for a value that is no number. The longest text, that of the least 64-bit number,
    // has 28 characters and fits.
    char text[64] = "?";
// Floating numbers are written in hexadecimal form, which loses no bits: 2.5 becomes 0x1.4p+1. A
// float widens to double without change.
#define QUOR_ASSETS_TEXT(T)                                                                                  \
    if (auto* number = dynamic_cast<const INumericValue<T>*>(value))                                         \
    {                                                                                                        \
        if constexpr (std::is_floating_point_v<T>)                                                           \
            std::snprintf(text, sizeof text, "%a", static_cast<double>(number->GetValue()));                 \
        else if constexpr (std::is_signed_v<T>)                                                              \
            std::snprintf(text, sizeof text, "%s", SignedText(number->GetValue()).c_str());                  \
        else                                                                                                 \
            std::snprintf(text, sizeof text, "%lluULL",                                                      \
                          static_cast<unsigned long long>(number->GetValue()));                              \
    }
    QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_TEXT)
#undef QUOR_ASSETS_TEXT
    return text;
}

/// The check function for a number: CheckI, CheckU or CheckF.
const char* NumberCheck(const IValue* value)
{
    // Signed integers are what remains after the floating and unsigned types, so they end at
    // CheckI.
    if (dynamic_cast<const INumericValue<float>*>(value) || dynamic_cast<const INumericValue<double>*>(value))
        return "CheckF";
    if (dynamic_cast<const INumericValue<std::uint64_t>*>(value) ||
        dynamic_cast<const INumericValue<unsigned int>*>(value) ||
        dynamic_cast<const INumericValue<unsigned short>*>(value) ||
        dynamic_cast<const INumericValue<unsigned char>*>(value))
        return "CheckU";
    return "CheckI";
}

std::string Quoted(const char* text)
{
    // Adds no escapes. The strings that pass through here are lower-case letters, from the random
    // values or the default text.
    return std::string(1, '"').append(text).append(1, '"');
}

/// A text of everything a value holds, but the targets of references: to compare a value read back
/// with the one written.
void Dump(const Type* declared, const IValue* value, std::string& out, LayoutCache& layouts)
{
    // A missing value gets a mark of its own, so it differs from an empty string, which is dumped
    // as two quotes.
    if (!value)
    {
        out += "-";
        return;
    }
    const Type* type = Behind(declared);
    if (auto* record = dynamic_cast<const Template*>(type))
    {
        out += "{";
        // Walks the members of the layout, which the image follows, and not the attributes of the
        // instance.
        for (const LayoutMember& member : layouts.Of(record).mMembers)
        {
            if (!member.mProperty)
                continue;
            out += member.mName + "=";
            // Applied to both values, so a member left without a value equals the default that
            // comes back from the image. The substitute lives in this pair, which must therefore
            // last through the call below.
            auto written = Written(dynamic_cast<const IInstance&>(*value), member);
            Dump(member.mType, written.first, out, layouts);
            out += ";";
        }
        out += "}";
        return;
    }
    if (auto* array = dynamic_cast<const IArrayValue*>(value))
    {
        const Type* content = dynamic_cast<const ArrayType&>(*type).GetContentType();
        out += "[";
        for (std::size_t i = 0; i < array->GetDimension(); ++i)
        {
            // Elements are dumped with the declared content type, since the value alone does not
            // tell how its parts are laid out.
            Dump(content, array->GetContentValue(i), out, layouts);
            out += ",";
        }
        out += "]";
        return;
    }
    if (dynamic_cast<const IReferenceValue*>(value))
        out += "ref";
    else if (auto* text = dynamic_cast<const IStringValue*>(value))
        out += Quoted(text->GetValue());
    else if (auto* flag = dynamic_cast<const IBoolValue*>(value))
        out += flag->GetValue() ? "true" : "false";
    else
        out += NumberText(value);
}

// ---------------------------------------------------------------------------------------------------
// The checks, as C++ text of the reader program.

enum class Style
{
    // The accessor adds the stored offset to the address of the record.
    Layout,
    // The accessor resolves the stored offset through a context argument.
    Context,
    // The accessor goes through the value interfaces of a loaded instance and not through the
    // bytes of the image.
    Wrapper
};

// Indexed by the number of a Style, as are the arrays of three in MakeSeed and SeedResult, so the
// order here and in the enumeration must agree.
const char* const kStyleNames[] = {"layout", "context", "wrapper"};

// Writes C++ statements that the reader program runs later; nothing is compared here. Record,
// Members, Member, Target and Element call each other along the value for the two image styles,
// and Wrapper and WrapperSlot do so for the third. The strings they pass along are C++
// expressions, except for the path, which names the place in a failure message.
class CheckWriter
{
public:
    CheckWriter(std::ostream& out, TemplateManager& registry, std::string stylePackage, Style style)
        : mOut(out), mRegistry(registry), mStylePackage(std::move(stylePackage)), mStyle(style)
    {
    }

    /// The C++ name of a record or an enumeration of the model in this style's namespace.
    std::string Name(const Type* type) const
    {
        // In the context style of seed 5 the package "layout_s5.a" keeps ".a" from the first dot
        // on and becomes context_s5::a. This relies on a prefix that contains no dot itself.
        std::string package = type->GetPackageName();
        // The model was loaded under the layout prefix; each style has its own.
        const std::size_t dot = package.find('.');
        package = mStylePackage + package.substr(dot);
        std::string name;
        for (char c : package)
            name += c == '.' ? std::string("::") : std::string(1, c);
        return name + "::" + DeclaredName(&mRegistry, type);
    }

    /// The typedefs of the aliases of `files`: spaced as the image spaces what they stand for.
    void Aliases(const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
        {
            Vector<Type*> types;
            // The files must be those loaded into mRegistry, so these are the paths of the layout
            // model whichever style is checked.
            mRegistry.GetTypesByFileName(file.c_str(), &types, false);
            for (const Type* type : types)
            {
                // Compares the exact class, so a type derived from Alias is passed over.
                if (typeid(*type) != typeid(Alias))
                    continue;
                // The size and the alignment that the image uses. For a fixed array the typedef
                // must have the size of its elements alone: three elements of 4 bytes make 12,
                // whatever padding follows them in the image.
                const Layout& layout = mLayouts.Of(type);
                const std::string name = Name(type);
                // The tail shared by the checks below, with the closing parenthesis included, as
                // in: , "Al0 typedef");
                const std::string what = ", \"" + std::string(type->GetName()) + " typedef\");";
                // An enumeration is declared as its storage, which its alias names as it stands.
                if (auto* enumeration = dynamic_cast<const Enumeration*>(Behind(type)))
                    Line("Check(alignof(" + name + ") == alignof(" + Name(enumeration) + ")" + what);
                else if (layout.mKind == LayoutKind::Number || layout.mKind == LayoutKind::Bool ||
                         layout.mKind == LayoutKind::String)
                    Line("Check(alignof(" + name + Numbered(") == ", layout.mAlignment) + what);
                else if (auto* record = dynamic_cast<const Template*>(Behind(type)))
                    Line("Check(sizeof(" + name + ") == sizeof(" + Name(record) + ") && alignof(" + name +
                         ") == alignof(" + Name(record) + ")" + what);
                else if (layout.mKind == LayoutKind::FixedArray)
                    Line("Check(sizeof(" + name +
                         Numbered(") == ", layout.mElement->mSize * layout.mDimension) + what);
            }
        }
    }

    void Record(const Template* record, const IInstance& value, const std::string& pointer,
                const std::string& base, const std::string& path)
    {
        // An empty record, which a reference may name, takes no room in an image but a byte in C++.
        const Layout& layout = mLayouts.Of(record);
        // The size in C++ must equal that of the image, as the records of an array or a parent
        // would otherwise be read from the wrong place.
        if (layout.mSize != 0)
            Line("Check(sizeof(" + Name(record) + Numbered(") == ", layout.mSize) + ", \"" + path +
                 " sizeof\");");
        // Starts at 0 for the whole record. At this point the record is its own part, so the same
        // pointer serves as top and as part.
        std::size_t index = 0;
        Members(record, layout, value, pointer, pointer, base, path, index);
    }

    /// The members of `type`, a part of the record at `top` of `layout`: those of its parents, each
    /// reached as its base class, then its own, the next ones of the layout from `index` on.
    void Members(const Template* type, const Layout& layout, const IInstance& value, const std::string& top,
                 const std::string& part, const std::string& base, const std::string& path,
                 std::size_t& index)
    {
        // The walk must visit members in the order of layout.mMembers, because the shared index is
        // what pairs them. A parent with two members takes 0 and 1, and the first own member then
        // gets 2.
        for (std::size_t i = 0; i < type->GetParentCount(); ++i)
        {
            const Template* parent = type->GetParentAt(i);
            if (parent == mRegistry.GetRoot())
            {
                std::size_t skipped = 0;
                Members(parent, layout, value, top, part, base, path, skipped);
                index += skipped;
                continue;
            }
            // The static_cast makes the compiler move the address to the base class, which matters
            // for a second parent that does not start where the record starts. The braces limit
            // the variable to this parent.
            const std::string inner = Variable();
            Line("{ const auto* " + inner + " = static_cast<const " + Name(parent) + "*>(" + part +
                 "); (void)" + inner + ";");
            Members(parent, layout, value, top, inner, base, path, index);
            Line("}");
        }
        for (std::size_t i = 0; i < type->GetPropertyCount(); ++i)
        {
            if (dynamic_cast<const PropertyOverride*>(type->GetPropertyAt(i, false)) ||
                index >= layout.mMembers.size())
                continue; // in the place of what it overrides
            // Counted before the test below, so a member that is not checked still uses up its
            // place.
            const LayoutMember& member = layout.mMembers[index++];
            if (!member.mProperty || !member.mType)
                continue;
            // Kept in a variable until the member is written, since it may own the substitute that
            // the reference points to.
            auto written = Written(value, member);
            if (written.first)
                Member(member, *written.first, part, top, base, path + "." + member.mProperty->GetName());
        }
    }

    void Wrapper(const Template* record, const IInstance& value, const std::string& wrapper,
                 const std::string& path)
    {
        // A wrapper has one accessor per name, which reads the attribute instance of that name.
        const Layout& layout = mLayouts.Of(record);
        // The layout can list one name several times, while the class has a single accessor for
        // it; the first one found is checked.
        std::set<std::string> names;
        for (const LayoutMember& member : layout.mMembers)
        {
            if (!member.mProperty || !member.mType || !names.insert(member.mProperty->GetName()).second)
                continue;
            // The attribute found by name may belong to another property than the layout member.
            // Where its type differs, or is a custom type, the member is left out.
            IAttributeInstance* attribute = value.GetAttributeInstance(member.mProperty->GetName());
            if (!attribute || !attribute->GetProperty() || !attribute->GetProperty()->GetType() ||
                Behind(attribute->GetProperty()->GetType()) != Behind(member.mType) ||
                dynamic_cast<const CustomType*>(Behind(member.mType)))
                continue;
            // A copy directed at the attribute that the accessor reads, so that Written takes the
            // value and the default from that one.
            LayoutMember named = member;
            named.mName = attribute->GetName();
            named.mProperty = attribute->GetProperty();
            auto written = Written(value, named);
            if (!written.first)
                continue;
            // The path keeps the name as the model has it: m3 is read through wrapper.GetM3() and
            // reported as .m3.
            const std::string get = wrapper + ".Get" + Cap(member.mProperty->GetName());
            WrapperSlot(member.mType, *written.first, get + "()", get,
                        path + "." + member.mProperty->GetName());
        }
    }

private:
    static std::string Cap(std::string name)
    {
        // The cast to unsigned char is required, because std::toupper is undefined for negative
        // values other than EOF.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    }

    void Line(const std::string& text) { mOut << "    " << text << "\n"; }
    // Counts on for the life of the CheckWriter, which serves one generated function, so nested
    // blocks never hide each other's variables.
    std::string Variable() { return std::string("v").append(std::to_string(mVariables++)); }

    // Enumerations count as scalars, strings and references do not. A remaining type counts when
    // it has a size as an integer, a float or a double.
    static bool IsScalar(const Type* type)
    {
        const Type* behind = Behind(type);
        return dynamic_cast<const BoolType*>(behind) || dynamic_cast<const Enumeration*>(behind) ||
               (!dynamic_cast<const StringType*>(behind) && !dynamic_cast<const ReferenceType*>(behind) &&
                !dynamic_cast<const ArrayType*>(behind) && !dynamic_cast<const Template*>(behind) &&
                IntegerSize(behind) + (dynamic_cast<const NumericType<float>*>(behind) ? 4 : 0) +
                        (dynamic_cast<const NumericType<double>*>(behind) ? 8 : 0) !=
                    0);
    }

    /// Compares a scalar, given as an expression of its C++ type.
    void Scalar(const IValue& value, const std::string& expression, const std::string& path)
    {
        // Booleans have a check of their own. A number gives a line such as CheckI(expression,
        // 5LL, ".m1"), where the caller has already put the cast into the expression.
        if (auto* flag = dynamic_cast<const IBoolValue*>(&value))
            Line(std::string("CheckB(") + expression + ", " + (flag->GetValue() ? "true" : "false") + ", \"" +
                 path + "\");");
        else
            Line(std::string(NumberCheck(&value)) + "(" + expression + ", " + NumberText(&value) + ", \"" +
                 path + "\");");
    }

    /// A scalar read from `address` as the C++ type of `type`.
    std::string ReadAs(const Type* type, const IValue& value, const std::string& address)
    {
        // Used where the header offers no typed expression, as for the elements of a dynamic array
        // inside another array. An enumeration goes by its generated name, another scalar by the
        // built-in one.
        const Type* behind = Behind(type);
        std::string cpp;
        if (auto* enumeration = dynamic_cast<const Enumeration*>(behind))
            cpp = Name(enumeration);
        else
            cpp = "QUOR_ASSETS_NS::" + std::string(behind->GetName());
        (void)value;
        return "*reinterpret_cast<const " + cpp + "*>(" + address + ")";
    }

    /// The inline stride of elements of `content` in an image.
    std::size_t Stride(const Type* content)
    {
        // A size of 6 with an alignment of 4 gives a stride of 8.
        const Layout& layout = mLayouts.Of(content);
        return RoundUp(layout.mSize, layout.mAlignment);
    }

    /// A member of the record at `top`, reached through its part `record`, the class that declares it.
    void Member(const LayoutMember& member, const IValue& value, const std::string& record,
                const std::string& top, const std::string& base, const std::string& path)
    {
        // Each branch checks the place of the member as well as its content where the accessor
        // shows it. Strings and references are followed to the data they lead to.
        const Type* type = Behind(member.mType);
        const std::string get = record + "->Get" + Cap(member.mProperty->GetName());
        // Counted from the start of the whole record, not from the base class that declares the
        // member.
        const std::string at = std::to_string(member.mOffset);
        const std::string context = "Context(" + base + ")";
        // Stored offsets count from the start of the block, but a layout accessor adds them to the
        // address of its record. For a record at 16 and an offset of 40 it gives 56, and Rebase
        // turns this into 40. A context accessor is given the base and needs no such step.
        const bool layoutStyle = mStyle == Style::Layout;
        // The place of an out-of-line accessor's result in the block.
        auto outOfLine = [&](const std::string& accessor, const std::string& extra) {
            return layoutStyle
                       ? "Safe(Rebase(" + base + ", " + record + ", " + accessor + "(" + extra + ")))"
                       : "Safe(" + accessor + "(" + context + (extra.empty() ? "" : ", " + extra) + "))";
        };
        if (IsScalar(type))
        {
            // Proves that the accessor returns the slot at the right offset; the value is compared
            // separately by the next line.
            Line("CheckAt(" + get + "(), " + top + ", " + at + ", \"" + path + "\");");
            Scalar(value,
                   "static_cast<" +
                       std::string(dynamic_cast<const IBoolValue*>(&value) ? "bool" : "long double") + ">(" +
                       get + "())",
                   path);
            return;
        }
        if (dynamic_cast<const StringType*>(type))
        {
            Line("CheckS(" + outOfLine(get, "") + ", " +
                 Quoted(dynamic_cast<const IStringValue&>(value).GetValue()) + ", \"" + path + "\");");
            return;
        }
        if (auto* reference = dynamic_cast<const ReferenceType*>(type))
        {
            // Null for a reference whose name leads to no asset; Target then checks for a null
            // pointer.
            const IValue* target = dynamic_cast<const IReferenceValue&>(value).GetValue();
            const std::string pointer = Variable();
            Line("{ const auto* " + pointer + " = " + outOfLine(get, "") + ";");
            Target(reference, target, pointer, path);
            Line("}");
            return;
        }
        if (auto* held = dynamic_cast<const Template*>(type))
        {
            const std::string pointer = Variable();
            Line("{ const auto* " + pointer + " = &" + get + "(); (void)" + pointer + ";");
            Line("CheckAt(*" + pointer + ", " + top + ", " + at + ", \"" + path + "\");");
            // The held record lies inside the same block, so base is passed on unchanged while the
            // pointer becomes the new top.
            Record(held, dynamic_cast<const IInstance&>(value), pointer, base, path);
            Line("}");
            return;
        }
        auto* array = dynamic_cast<const ArrayType*>(type);
        if (!array)
            return;
        const auto& elements = dynamic_cast<const IArrayValue&>(value);
        const Type* content = array->GetContentType();
        const std::size_t stride = Stride(content);
        if (array->GetDimension() != 0)
        {
            // Elements are checked relative to the first one, whose own place is checked against
            // the record.
            const std::string first = Variable();
            Line("{ const char* " + first + " = Address(" + get + "At(0));");
            Line("CheckAt(" + get + "At(0), " + top + ", " + at + ", \"" + path + "\");");
            for (std::size_t i = 0; i < array->GetDimension(); ++i)
            {
                const std::string index = std::to_string(i);
                const std::string element = Variable();
                Line("{ const char* " + element + " = Address(" + get + "At(" + index + "));");
                Line("Check(" + element + " == " + first + Numbered(" + ", i * stride) + ", \"" + path + "[" +
                     index + "] place\");");
                // A fixed array lies inline, so offsets stored in its elements still count from
                // the block of the record.
                Element(content, elements.GetContentValue(i), element, base, path + "[" + index + "]",
                        get + "At(" + index + ")");
                Line("}");
            }
            Line("}");
            return;
        }
        // The count is checked in any case. An empty array has no data to look at, so nothing
        // follows for it.
        Line("CheckU(" + get + Numbered("Count(), ", elements.GetDimension()) + "ULL, \"" + path +
             " count\");");
        if (elements.GetDimension() == 0)
            return;
        // The data of a dynamic array starts a block of its own, so it becomes the base for the
        // offsets in its elements.
        const std::string data = Variable();
        Line("{ const char* " + data + " = reinterpret_cast<const char*>(" + outOfLine(get, "") + ");");
        for (std::size_t i = 0; i < elements.GetDimension(); ++i)
        {
            const std::string index = std::to_string(i);
            const std::string element = Variable();
            // Reads the element through the indexed accessor; the check that follows compares this
            // address with the one worked out from the stride.
            Line("{ const auto* " + element + "p = " + outOfLine(get + "At", index) + ";");
            Line("const char* " + element + " = reinterpret_cast<const char*>(" + element + "p);");
            Line("Check(" + element + " == " + data + Numbered(" + ", i * stride) + ", \"" + path + "[" +
                 index + "] place\");");
            Element(content, elements.GetContentValue(i), element, data, path + "[" + index + "]",
                    "(*" + element + "p)");
            Line("}");
        }
        Line("}");
    }

    void Target(const ReferenceType* reference, const IValue* target, const std::string& pointer,
                const std::string& path)
    {
        if (!target)
        {
            Line("Check(" + pointer + " == nullptr, \"" + path + " null\");");
            return;
        }
        auto* record = dynamic_cast<const Template*>(Behind(reference->GetReferencedType()));
        // The test that follows keeps the reader program from going through a null pointer, so a
        // lost target is reported and the remaining checks still run.
        Line("Check(" + pointer + " != nullptr, \"" + path + " target\");");
        Line("if (" + pointer + ") {");
        const std::string typed = Variable();
        Line("const auto* " + typed + " = reinterpret_cast<const " + Name(record) + "*>(" + pointer +
             "); (void)" + typed + ";");
        // A target is a block of its own, so its address serves as record and as base. The path
        // then reads like .m2->.m1, with the dot added for each member.
        Record(record, dynamic_cast<const IInstance&>(*target), typed,
               "reinterpret_cast<const char*>(" + typed + ")", path + "->");
        Line("}");
    }

    /// An element at `address` in a block that starts at `base`; `typed` is an expression of the
    /// header's element type, or empty where the header declares offsets.
    void Element(const Type* declared, const IValue* value, const std::string& address,
                 const std::string& base, const std::string& path, const std::string& typed)
    {
        // An element without a value gives nothing to compare.
        if (!value)
            return;
        const Type* type = Behind(declared);
        if (IsScalar(type))
        {
            // An element that the image spaces wider than its size is held in a struct.
            const std::size_t size = ScalarSize(type);
            // An alias can align an element beyond its size: a 2-byte number spaced 8 bytes apart
            // is reached through .mValue of the struct that holds it.
            const bool padded = size != 0 && mLayouts.Of(declared).mSize > size;
            const std::string slot = typed.empty() || !padded ? typed : typed + ".mValue";
            // The typed expression is preferred, because it tests the header's own element type;
            // the raw address is the fallback where there is none.
            Scalar(*value,
                   "static_cast<" +
                       std::string(dynamic_cast<const IBoolValue*>(value) ? "bool" : "long double") + ">(" +
                       (slot.empty() ? ReadAs(type, *value, address) : slot) + ")",
                   path);
            return;
        }
        if (dynamic_cast<const StringType*>(type))
        {
            // The slot holds a 4-byte offset from the start of the block, and the characters lie
            // there.
            Line("CheckS(Safe(" + base + " + Stored(" + address + ")), " +
                 Quoted(dynamic_cast<const IStringValue*>(value)->GetValue()) + ", \"" + path + "\");");
            return;
        }
        if (auto* reference = dynamic_cast<const ReferenceType*>(type))
        {
            const std::string pointer = Variable();
            // A stored offset of 0 means no target, so it must become a null pointer and not the
            // address of the block itself.
            Line("{ const char* " + pointer + " = Stored(" + address + ") ? Safe(" + base + " + Stored(" +
                 address + ")) : nullptr;");
            Target(reference, dynamic_cast<const IReferenceValue*>(value)->GetValue(), pointer, path);
            Line("}");
            return;
        }
        if (auto* record = dynamic_cast<const Template*>(type))
        {
            const std::string typedRecord = Variable();
            Line("{ const auto* " + typedRecord + " = reinterpret_cast<const " + Name(record) + "*>(" +
                 address + "); (void)" + typedRecord + ";");
            // Passes the block's base on, since a record inside an array does not start a block.
            Record(record, dynamic_cast<const IInstance&>(*value), typedRecord, base, path);
            Line("}");
            return;
        }
        auto* array = dynamic_cast<const ArrayType*>(type);
        if (!array)
            return;
        const auto& elements = dynamic_cast<const IArrayValue&>(*value);
        const Type* content = array->GetContentType();
        const std::size_t stride = Stride(content);
        if (array->GetDimension() != 0)
        {
            // An array that the image ends with padding is held in a struct.
            const Layout& layout = mLayouts.Of(declared);
            // Three elements of 2 bytes take 6, but with an alignment of 4 the array takes 8 in
            // the image; the comparison finds that difference.
            const bool tail = layout.mSize > layout.mElement->mSize * layout.mDimension;
            const std::string held = tail ? typed + ".mValue" : typed;
            for (std::size_t i = 0; i < array->GetDimension(); ++i)
            {
                const std::string index = std::to_string(i);
                const std::string element = Variable();
                Line("{ const char* " + element + " = " + address + Numbered(" + ", i * stride) + ";");
                // With a typed expression the header's own indexing must arrive at the address
                // worked out here.
                if (!typed.empty())
                    Line("Check(Address(" + held + "[" + index + "]) == " + element + ", \"" + path + "[" +
                         index + "] place\");");
                Element(content, elements.GetContentValue(i), element, base, path + "[" + index + "]",
                        typed.empty() ? "" : held + "[" + index + "]");
                Line("}");
            }
            return;
        }
        // An array inside another one appears as two numbers of 4 bytes, first the count and then
        // the offset of the data, which is why the data is read at address + 4.
        Line("CheckU(Stored(" + address + Numbered("), ", elements.GetDimension()) + "ULL, \"" + path +
             " count\");");
        if (elements.GetDimension() == 0)
            return;
        const std::string data = Variable();
        // The offset counts from the block that holds the slot, but the data it leads to becomes
        // the base for the elements.
        Line("{ const char* " + data + " = Safe(" + base + " + Stored(" + address + " + 4));");
        for (std::size_t i = 0; i < elements.GetDimension(); ++i)
        {
            const std::string index = std::to_string(i);
            const std::string element = Variable();
            Line("{ const char* " + element + " = " + data + Numbered(" + ", i * stride) + ";");
            // The typed expression is empty, since the header declares offsets here and no element
            // type.
            Element(content, elements.GetContentValue(i), element, data, path + "[" + index + "]", "");
            Line("}");
        }
        Line("}");
    }

    /// A member of a wrapper: `get` reads it, `accessor` is its name without parentheses.
    void WrapperSlot(const Type* declared, const IValue& value, const std::string& get,
                     const std::string& accessor, const std::string& path)
    {
        // Goes by the type behind aliases, like Element, but reads through the accessors, so it
        // needs neither an address nor a base.
        const Type* type = Behind(declared);
        if (dynamic_cast<const Enumeration*>(type) || dynamic_cast<const StringType*>(type) ||
            dynamic_cast<const ReferenceType*>(type))
            return; // no accessors in this style
        if (IsScalar(type))
        {
            Scalar(value,
                   "static_cast<" +
                       std::string(dynamic_cast<const IBoolValue*>(&value) ? "bool" : "long double") + ">(" +
                       get + ")",
                   path);
            return;
        }
        if (auto* record = dynamic_cast<const Template*>(type))
        {
            const std::string wrapper = Variable();
            Line("{ auto " + wrapper + " = " + get + ";");
            Line("(void)" + wrapper + ";");
            // The accessor returns a wrapper of the inner record by value; the generated block
            // keeps it in a variable while its members are read.
            Wrapper(record, dynamic_cast<const IInstance&>(value), wrapper, path);
            Line("}");
            return;
        }
        auto* array = dynamic_cast<const ArrayType*>(type);
        if (!array)
            return;
        const auto& elements = dynamic_cast<const IArrayValue&>(value);
        Line("CheckU(" + accessor + Numbered("Count(), ", elements.GetDimension()) + "ULL, \"" + path +
             " count\");");
        const Type* content = Behind(array->GetContentType());
        // Elements of these other kinds are not compared; the count above is what is checked for
        // them.
        if (!IsScalar(content) && !dynamic_cast<const Template*>(content))
            return;
        // Needed separately, because IsScalar accepts enumerations, for which this style has no
        // accessor.
        if (dynamic_cast<const Enumeration*>(content))
            return;
        // Only where the count is right: an element past the end is no value.
        Line("if (" + accessor + Numbered("Count() == ", elements.GetDimension()) + ") {");
        for (std::size_t i = 0; i < elements.GetDimension(); ++i)
            if (const IValue* element = elements.GetContentValue(i))
            {
                const std::string index = std::to_string(i);
                // The accessor name can stay empty: the content here is a scalar or a record, and
                // just the array branch uses it.
                WrapperSlot(content, *element, accessor + "At(" + index + ")", "", path + "[" + index + "]");
            }
        Line("}");
    }

    std::ostream& mOut;
    TemplateManager& mRegistry;
    std::string mStylePackage;
    Style mStyle;
    // The same format that MakeSeed uses to compare the value read back, so places and content are
    // judged by one layout.
    LayoutCache mLayouts{ImageFormat::Blocks};
    int mVariables = 0;
};

// ---------------------------------------------------------------------------------------------------
// One seed: the model, the value, the image, the headers and the checks.

const char* const kPrelude = R"cpp(// Reads the images of the seeds through the headers generated for them.
#include <QuorAssets/QuorAssets.h>

#include <cstdio>
#include <cstring>

int gFailures = 0;
const char* gSeed = "";


inline void Check(bool good, const char* what)
{
    if (!good && ++gFailures < 50)
        std::printf("FAIL %s %s\n", gSeed, what);
    else if (!good)
        ++gFailures;
}
inline void CheckI(long double got, long long want, const char* what)
{
    if (got != static_cast<long double>(want))
        std::printf("FAIL %s %s: %.0Lf, not %lld\n", gSeed, what, got, want), ++gFailures;
}
inline void CheckU(long double got, unsigned long long want, const char* what)
{
    if (got != static_cast<long double>(want))
        std::printf("FAIL %s %s: %.0Lf, not %llu\n", gSeed, what, got, want), ++gFailures;
}
inline void CheckF(long double got, double want, const char* what)
{
    if (got != static_cast<long double>(want))
        std::printf("FAIL %s %s: %Lg, not %g\n", gSeed, what, got, want), ++gFailures;
}
inline void CheckB(bool got, bool want, const char* what)
{
    Check(got == want, what);
}
inline void CheckS(const char* got, const char* want, const char* what)
{
    if (!got || std::strcmp(got, want) != 0)
        std::printf("FAIL %s %s: \"%s\", not \"%s\"\n", gSeed, what, got ? got : "(null)", want), ++gFailures;
}
// The address of a slot; a macro, since a member of a packed class may lie off its alignment.
#define Address(slot) reinterpret_cast<const char*>(&(slot))
#define CheckAt(slot, record, offset, what)                                                               \
    Check(Address(slot) == reinterpret_cast<const char*>(record) + (offset), what)
inline QUOR_ASSETS_NS::UINT32 Stored(const char* at)
{
    QUOR_ASSETS_NS::UINT32 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
/// Where an offset accessor of the layout style points, for a record that does not start its block.
inline const char* RebaseBytes(const char* base, const void* record, const char* pointer)
{
    return pointer ? base + (pointer - reinterpret_cast<const char*>(record)) : nullptr;
}
/// The image being read; a pointer that leads outside is reported and read as zeros instead.
const char* gImageBegin = nullptr;
const char* gImageEnd = nullptr;
alignas(64) const char kZeros[1 << 16] = {};
inline const char* SafeBytes(const char* at)
{
    if (!at || (at >= gImageBegin && at < gImageEnd))
        return at;
    Check(false, "a pointer outside the image");
    return kZeros;
}
// Macros, which keep the type of the pointer, also where packing lets it point off its alignment.
#define Rebase(base, record, pointer)                                                                     \
    reinterpret_cast<decltype(pointer)>(RebaseBytes(base, record, reinterpret_cast<const char*>(pointer)))
#define Safe(pointer) reinterpret_cast<decltype(pointer)>(SafeBytes(reinterpret_cast<const char*>(pointer)))
inline kelvo::shared::EvaluationContext Context(const char* base)
{
    return kelvo::shared::EvaluationContext{const_cast<char*>(base)};
}
)cpp";

// What one seed leaves for the report at the end. MakeSeed fills it, and main adds the failures
// that the reader program prints.
struct SeedResult
{
    std::uint64_t mSeed = 0;
    // The text of both template files under the layout prefix, printed when the seed fails.
    std::string mModel;
    // Set when at least one style has checks in the reader program.
    bool mInProgram = false;
    /// The styles whose headers were written; a style that refused a type is not compiled.
    bool mStyles[3] = {false, false, false};
    // Counts styles that refused the model. This alone is no failure, as long as a message came
    // with it.
    int mRefusals = 0;
    // Failures found while making the seed. If there are any before the checks are written, the
    // seed stays out of the program.
    std::vector<std::string> mFailures;
};

/// Writes the template files of one seed for one style below `root`; returns the paths of the files.
std::vector<std::string> WriteModel(const fs::path& root, std::uint64_t seed, const std::string& prefix,
                                    std::string* text)
{
    // A new maker with the same seed repeats the model, so the styles differ in nothing but their
    // package names.
    ModelMaker maker(seed, prefix);
    const auto [first, second] = maker.Make();
    std::vector<std::string> files;
    for (int file = 0; file < 2; ++file)
    {
        // The folders follow the package: layout_s5.a lies in layout_s5/a. The headers keep this
        // path, and the include lines in main depend on it.
        const fs::path folder = root / prefix / (file == 0 ? "a" : "b");
        fs::create_directories(folder);
        const fs::path path = folder / (file == 0 ? "A.template" : "B.template");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a registry reads it.
        std::ofstream(path, std::ios::binary) << (file == 0 ? first : second);
        files.push_back(path.string());
    }
    if (text)
        *text = first + second;
    return files;
}

std::string StylePrefix(Style style, std::uint64_t seed)
{
    // Gives names such as layout_s5, which hold no dot, as CheckWriter::Name requires.
    return std::string(kStyleNames[static_cast<int>(style)]) + Numbered("_s", seed);
}

// Makes the model, the value and the image, reads the image back, writes the headers and then
// appends the checks. It returns early when a stage fails, and nothing goes into program or calls
// before the failures are known to be none, so one bad seed does not spoil the shared source.
void MakeSeed(const fs::path& work, std::uint64_t seed, SeedResult& result, std::ostream& program,
              std::ostream& calls)
{
    result.mSeed = seed;
    const fs::path models = work / "models";
    const fs::path headers = work / "headers";
    const std::string tag = Numbered("s", seed);

    // The model once per style, each in packages of its own.
    ErrorManager errors;
    errors.SetVerbose(false);
    TemplateManager registry;
    registry.SetErrorManager(&errors);
    // Lets a file find the other file of its model by package when it refers to it.
    registry.AddSearchPath(models.string().c_str(), false);
    std::vector<std::string> files[3];
    for (Style style : {Style::Layout, Style::Context, Style::Wrapper})
        files[static_cast<int>(style)] = WriteModel(models, seed, StylePrefix(style, seed),
                                                    style == Style::Layout ? &result.mModel : nullptr);

    const std::string layoutPrefix = StylePrefix(Style::Layout, seed);
    for (const std::string& file : files[0])
        if (!registry.LoadTemplateFile(file.c_str()))
            result.mFailures.push_back("the model does not load: " + file);
    for (std::size_t i = 0; i < errors.GetErrorItemCount(1); ++i)
        result.mFailures.push_back(std::string("load message: ") +
                                   errors.GetErrorItemAt(i)->GetErrorMessage());
    // Makes the model once more, without writing it, to learn the name of its last record, which
    // is the one to be filled.
    const std::string top = layoutPrefix + ".b." + [&] {
        ModelMaker names(seed, layoutPrefix);
        names.Make();
        const std::string full = names.TopName();
        return full.substr(full.rfind('.') + 1);
    }();
    Template* record = registry.GetTemplate(top.c_str());
    if (!record)
    {
        result.mFailures.push_back("no template " + top);
        return;
    }
    // A model that loaded with a message is not used further, as later differences would only
    // follow from that.
    if (!result.mFailures.empty())
        return;

    // The value and its image.
    std::unique_ptr<IInstance> value(record->NewValue());
    // The targets of references get names below the prefix of this seed, apart from the packages
    // of the templates.
    ValueMaker values(seed, registry, layoutPrefix + ".assets");
    values.Fill(record, value.get(), 0);
    ValueBinaryWriter writer(false);
    try
    {
        writer.Write(value.get(), 0);
    }
    catch (const BinaryWriterException&)
    {
        result.mFailures.push_back("the writer refused the value");
        return;
    }
    // Copied with its length, because the image contains zero bytes that would end a plain C
    // string.
    const std::string image(writer.GetBinaryStream(), writer.GetBytesWritten());

    // Read back into a new value, it holds what was written.
    {
        // A new instance, so that whatever it holds afterwards comes from the image or from
        // defaults.
        std::unique_ptr<IInstance> read(record->NewValue());
        ValueBinaryReader reader(false);
        const bool good = reader.Read(read.get(), writer.GetBinaryStream(), nullptr);
        LayoutCache layouts(ImageFormat::Blocks);
        std::string want, got;
        Dump(record, value.get(), want, layouts);
        Dump(record, read.get(), got, layouts);
        // The result and the content are looked at in turn; a reader that reports failure is not
        // compared any further.
        if (!good)
            result.mFailures.push_back("the reader returned false");
        else if (want != got)
            result.mFailures.push_back("the reader read\n  " + got + "\nnot\n  " + want);
    }

    // The headers, and the checks of each style.
    for (Style style : {Style::Layout, Style::Context, Style::Wrapper})
    {
        const int index = static_cast<int>(style);
        // Each style has its own registry and error manager, so a refusal and its message belong
        // to one style.
        TemplateManager styled;
        ErrorManager styledErrors;
        styledErrors.SetVerbose(false);
        styled.SetErrorManager(&styledErrors);
        styled.AddSearchPath(models.string().c_str(), false);
        // Loaded as the image's model was: a file that the generator loads itself is read outside a
        // `LoadTemplateFile`, which looks for the names of files that refer to each other elsewhere.
        for (const std::string& file : files[index])
            styled.LoadTemplateFile(file.c_str());
        const fs::path folder = headers / kStyleNames[index];
        bool written = true;
        for (const std::string& file : files[index])
        {
            // The file models/layout_s5/a/A.template gives layout_s5/a/A.h below the folder of the
            // style.
            const fs::path name = fs::path(file).lexically_relative(models).replace_extension(".h");
            fs::create_directories((folder / name).parent_path());
            std::ofstream out(folder / name, std::ios::binary);
            std::unique_ptr<TypesCPPWriter> generator;
            if (style == Style::Layout)
                generator = std::make_unique<TypesCPPWriter>(&styled);
            else if (style == Style::Context)
                generator = std::make_unique<BasePointerTypesCPPWriter>(&styled);
            else
                generator = std::make_unique<IValueTypesCPPWriter>(&styled);
            // The call stands to the left of &&, so the second file is still generated after the
            // first was refused, and one refusal is enough to make the result false.
            written = generator->Write(file.c_str(), &out, nullptr) && written;
        }
        // One refused file takes the whole style out of the program, because the headers of the
        // two files may include each other.
        result.mStyles[index] = written;
        if (!written)
        {
            // A refusal must say why.
            ++result.mRefusals;
            if (std::getenv("QUOR_ASSETS_SWEEP_VERBOSE"))
                for (std::size_t i = 0; i < styledErrors.GetErrorItemCount(1); ++i)
                    std::cout << "seed " << seed << " " << kStyleNames[index] << ": "
                              << styledErrors.GetErrorItemAt(i)->GetErrorMessage() << "\n";
            if (styledErrors.GetErrorItemCount(1) == 0)
                result.mFailures.push_back(std::string(kStyleNames[index]) + ": refused without a message");
        }
    }
    if (!result.mFailures.empty())
        return;

    // A seed whose three styles were all refused still counts as passed, but contributes no image
    // and no checks.
    result.mInProgram = result.mStyles[0] || result.mStyles[1] || result.mStyles[2];
    if (!result.mInProgram)
        return;
    // The image, at an address aligned for everything in it.
    program << "alignas(64) const unsigned char kImage" << tag << "[] = {";
    // The two casts print each byte as a number from 0 to 255; a char would go out as a character.
    // A line holds 24 bytes.
    for (std::size_t i = 0; i < image.size(); ++i)
        program << (i % 24 == 0 ? "\n    " : "") << unsigned(static_cast<unsigned char>(image[i])) << ",";
    // The extra 0 ends the list and keeps the array from being empty when the image has no bytes.
    program << "0};\n";
    for (Style style : {Style::Layout, Style::Context, Style::Wrapper})
    {
        const int index = static_cast<int>(style);
        if (!result.mStyles[index])
            continue;
        const std::string function = std::string("Check_") + kStyleNames[index] + "_" + tag;
        // Uses the registry of the layout model for types and layouts, and puts the names of the
        // other style's packages in their place.
        CheckWriter checks(program, registry, StylePrefix(style, seed), style);
        const std::string cls = checks.Name(record);
        // Failure lines start with this text, such as "s5 layout". Main takes the part before the
        // space to find the seed.
        program << "void " << function << "()\n{\n    gSeed = \"" << tag << " " << kStyleNames[index]
                << "\";\n";
        if (style == Style::Wrapper)
        {
            program << "    QUOR_ASSETS_NS::TemplateManager registry;\n";
            program << "    registry.AddSearchPath(\"" << models.string() << "\", false);\n";
            for (const std::string& file : files[index])
                program << "    Check(registry.LoadTemplateFile(\"" << file << "\"), \"load\");\n";
            // The wrapper makes its instance from the template, so the files must be loaded by the
            // lines before it.
            program << "    " << cls << " wrapper(&registry);\n";
            program << "    QUOR_ASSETS_NS::ValueBinaryReader reader(false);\n";
            // Fills the instance inside the wrapper from the image, after which the accessors can
            // be compared.
            program << "    Check(reader.Read(wrapper.GetInstance(), reinterpret_cast<const char*>(kImage"
                    << tag << "), nullptr), \"read\");\n";
            checks.Wrapper(record, *value, "wrapper", "");
            // The generated class does not delete its instance, so the program does, after the
            // last check.
            program << "    delete wrapper.GetInstance();\n";
        }
        else
        {
            program << "    const char* base = reinterpret_cast<const char*>(kImage" << tag << ");\n";
            // These limits let Safe report a pointer outside the image and read zeros in its
            // place. They must be set before the first accessor runs.
            program << "    gImageBegin = base;\n    gImageEnd = base + sizeof kImage" << tag << ";\n";
            program << "    const auto* top = reinterpret_cast<const " << cls
                    << "*>(base);\n    (void)top;\n";
            checks.Record(record, *value, "top", "base", "");
            // The files of the layout model, since these are the ones the registry was loaded
            // from.
            checks.Aliases(files[0]);
        }
        program << "}\n";
        calls << "    " << function << "();\n";
    }
    // The includes go first: gather them from the headers written.
    (void)headers;
}

} // namespace

int main(int argc, char** argv)
{
    // Four arguments are the least, so at least one compiler must be named.
    if (argc < 5)
    {
        std::cerr << "usage: native_header_sweep WORK_FOLDER FIRST_SEED COUNT COMPILER...\n";
        return 2;
    }
    // Made absolute, because the paths are written into the reader program and the compile
    // command.
    const fs::path work = fs::absolute(argv[1]);
    const std::uint64_t first = std::stoull(argv[2]);
    const std::uint64_t count = std::stoull(argv[3]);
    // Deletes the whole folder with everything in it, so it must be one that holds nothing else of
    // use.
    fs::remove_all(work);
    fs::create_directories(work);

    std::vector<SeedResult> results(count);
    // The three parts grow together, seed by seed, but are put into the source one after the
    // other: includes, then checks, then the calls in its main.
    std::ostringstream body, calls, includes;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        MakeSeed(work, first + i, results[i], body, calls);
        if (results[i].mInProgram)
            for (Style style : {Style::Layout, Style::Context, Style::Wrapper})
                for (const char* file : {"a/A.h", "b/B.h"})
                    if (results[i].mStyles[static_cast<int>(style)])
                        includes << "#include <" << StylePrefix(style, first + i) << "/" << file << ">\n";
    }
    const fs::path source = work / "reader.cpp";
    // The temporary stream closes here, before the compiler reads the file. The includes and the
    // prelude must come ahead of the checks, which use the names from both.
    std::ofstream(source) << "#include <types.h>\n"
                          << includes.str() << kPrelude << body.str() << "int main()\n{\n"
                          << calls.str() << "    std::printf(\"%d failures\\n\", gFailures);\n"
                          << "    return gFailures == 0 ? 0 : 1;\n}\n";

    std::map<std::string, std::vector<std::string>> failures; // by seed tag
    for (int c = 4; c < argc; ++c)
    {
        const std::string compiler = argv[c];
        // Named by the argument's position, so several compilers do not overwrite each other's
        // program.
        const fs::path program = work / (Numbered("reader_", c));
        // Warnings count as errors, so a header that compiles with a warning fails the run too.
        // Each style's folder is an include path, and the prefixes keep their files apart.
        const std::string command =
            compiler +
            " -std=c++20 -O0 -Wall -Wextra -Werror " QUOR_ASSETS_SWEEP_FLAGS " " QUOR_ASSETS_SWEEP_INCLUDES
            " -I" +
            (work / "headers" / "layout").string() + " -I" + (work / "headers" / "context").string() + " -I" +
            (work / "headers" / "wrapper").string() + " " + source.string() + " -o " + program.string() +
            " " QUOR_ASSETS_SWEEP_LINK " > " + (work / "compile.log").string() + " 2>&1";
        // One program holds all the seeds, so a compile error cannot be put down to one of them
        // here: the log is shown and the run ends.
        if (std::system(command.c_str()) != 0)
        {
            std::ifstream log(work / "compile.log");
            std::cout << compiler << " does not compile the headers:\n" << log.rdbuf() << "\n";
            return 1;
        }
        const std::string run = program.string() + " > " + (work / "run.log").string() + " 2>&1";
        const int status = std::system(run.c_str());
        std::ifstream log(work / "run.log");
        // The line "FAIL s5 layout .m1: 3, not 4" loses its first five characters and is filed
        // under "s5", the text before the next space, together with the compiler's name.
        for (std::string line; std::getline(log, line);)
            if (line.rfind("FAIL ", 0) == 0)
            {
                const std::string rest = line.substr(5);
                failures[rest.substr(0, rest.find(' '))].push_back(compiler + ": " + rest);
            }
        // Covers a program that ended badly, for example in a crash, without a FAIL line to assign
        // to a seed.
        if (status != 0 && failures.empty())
        {
            std::cout << compiler << ": the reader program failed without saying why\n";
            return 1;
        }
    }

    int failed = 0;
    for (const SeedResult& result : results)
    {
        // Joins the failures from making the seed with those from each compiler's program, so a
        // seed is counted as failed once however many there are.
        std::vector<std::string> all = result.mFailures;
        const auto found = failures.find(Numbered("s", result.mSeed));
        if (found != failures.end())
            all.insert(all.end(), found->second.begin(), found->second.end());
        if (all.empty())
            continue;
        ++failed;
        std::cout << "seed " << result.mSeed << " fails:\n";
        // At most 20 messages per seed, so that the model printed after them stays easy to find.
        for (std::size_t i = 0; i < all.size() && i < 20; ++i)
            std::cout << "  " << all[i] << "\n";
        std::cout << "its model:\n" << result.mModel << "\n";
    }
    int refusals = 0;
    for (const SeedResult& result : results)
        refusals += result.mRefusals;
    std::cout << refusals << " headers refused a type, with a message\n";
    std::cout << (count - static_cast<std::uint64_t>(failed)) << " passed, " << failed << " failed\n";
    // Refusals do not affect the exit status; it depends on the failed seeds alone.
    return failed == 0 ? 0 : 1;
}
