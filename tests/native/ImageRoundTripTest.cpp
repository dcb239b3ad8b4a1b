/*
 * Writes random values to images, reads them back and compares, and checks that writers kept from
 * one call to the next still match new ones after a type has changed. RandomModel makes scalar
 * types first, then templates over them, then fills values; it owns the types and the targets of
 * references, so it must outlive the values filled from it. A FixedReference compares equal
 * whatever it leads to. The first test therefore takes a snapshot of the targets, zeroes them,
 * reads the blocks, and then compares the targets on their own.
 */
#include "ImageFixtures.h"

#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/Alias.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Enumeration.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/native/images/IBinaryOffsetResolver.h>
#include <QuorAssets/native/images/IValueBinaryWriter.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using namespace Testing;

/// Random types, and random values of them whose references lead to targets that it keeps.
class RandomModel
{
public:
    // Scalars come first because templates draw their members from them. A template enters
    // mTemplates once it is complete, so it can use earlier ones but not itself, and no type ends
    // up containing itself.
    explicit RandomModel(unsigned seed) : mRandom(seed)
    {
        for (Type* type : std::initializer_list<Type*>{
                 &mBuiltIn.mBool, &mBuiltIn.mInt8, &mBuiltIn.mUInt8, &mBuiltIn.mInt16, &mBuiltIn.mUInt16,
                 &mBuiltIn.mInt32, &mBuiltIn.mUInt32, &mBuiltIn.mInt64, &mBuiltIn.mUInt64, &mBuiltIn.mFloat,
                 &mBuiltIn.mDouble, &mBuiltIn.mString})
            mScalars.push_back(type);
        for (int index = 0; index < 4; ++index)
        {
            Type* base = Pick(mScalars);
            // The base may be an alias from an earlier round. Alignments run from 1 << 0 = 1 to 1
            // << 4 = 16.
            auto* alias = Keep(new Alias(Name("Alias").c_str(), base, 1 << Below(5)));
            // One time in three the list gets an alias of the new alias, with alignment 1, instead
            // of the new alias itself. mTypes owns both.
            mScalars.push_back(Chance(3) ? Keep(new Alias(Name("Alias").c_str(), alias, 1)) : alias);
        }
        mScalars.push_back(Keep(new Enumeration("Colour", &mBuiltIn.mInt16, 1)));
        for (int index = 0; index < 8; ++index)
            AddTemplate();
    }

    Template* AnyTemplate() { return Pick(mTemplates); }

    /// Gives every scalar inside `value` a random datum, and every reference a new target.
    void Fill(IValue& value, int depth = 0)
    {
        if (auto* record = dynamic_cast<IInstance*>(&value))
        {
            for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
            {
                IAttributeInstance* attribute = record->GetAttributeInstanceAt(index);
                if (const Type* type = attribute->GetProperty()->GetType())
                    attribute->SetValue(NewFilled(*type, depth));
            }
        }
        else if (auto* array = dynamic_cast<IArrayValue*>(&value))
        {
            const ArrayType& type = *dynamic_cast<const ArrayValue&>(value).GetArrayType();
            // A dimension of 0 marks a dynamic array, which gets 0 to 3 elements; a fixed one is
            // filled completely. The depth is passed on unchanged because it counts references
            // followed, not nesting.
            const std::size_t count = type.GetDimension() != 0 ? type.GetDimension() : Below(4);
            for (std::size_t index = 0; index < count; ++index)
                array->SetContentValue(index, NewFilled(*type.GetContentType(), depth));
        }
        else
            FillScalar(value);
    }

    /// A snapshot of each target, to compare with after it has been read.
    std::vector<std::unique_ptr<IValue>> SnapshotOfTargets() const
    {
        std::vector<std::unique_ptr<IValue>> snapshot;
        // Keeps the order of mTargets, so that an index means the same target in both lists.
        for (const auto& target : mTargets)
            snapshot.emplace_back(target->Clone());
        return snapshot;
    }

    /// Gives every target other data, so that only reading it in place can restore it.
    void DisturbTargets()
    {
        // There is no need to follow references here: a target reached through another target is
        // in mTargets itself.
        for (const auto& target : mTargets)
            Scrub(*target);
    }

    const std::vector<std::unique_ptr<IValue>>& Targets() const { return mTargets; }

    /// Zero for every scalar inside `value`; references keep their targets.
    static void Scrub(IValue& value)
    {
        if (auto* record = dynamic_cast<IInstance*>(&value))
        {
            for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
                if (IValue* member = record->GetAttributeInstanceAt(index)->GetValue();
                    member && !dynamic_cast<IReferenceValue*>(member))
                    Scrub(*member);
        }
        else if (auto* array = dynamic_cast<IArrayValue*>(&value))
        {
            // References among the elements do reach Scrub, but they match none of its casts, nor
            // those in SetNumber, and so keep their targets.
            for (std::size_t index = 0; index < array->GetDimension(); ++index)
                if (IValue* element = array->GetContentValue(index))
                    Scrub(*element);
        }
        else if (auto* text = dynamic_cast<IStringValue*>(&value))
            text->SetValue("");
        else if (auto* flag = dynamic_cast<IBoolValue*>(&value))
            flag->SetValue(false);
        else
            SetNumber(value, 0);
    }

private:
    // A number from 0 to bound - 1. The bound must be at least 1, since 0 - 1 wraps round to the
    // largest std::size_t.
    std::size_t Below(std::size_t bound)
    {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(mRandom);
    }
    bool Chance(std::size_t oneIn) { return Below(oneIn) == 0; }
    // The list must not be empty, which is why AnyType and AddTemplate test mTemplates before they
    // draw from it.
    template <class T>
    T Pick(const std::vector<T>& list)
    {
        return list[Below(list.size())];
    }
    // One counter serves all kinds, so names made here never repeat: "Alias1" may be followed by
    // "Ref2".
    std::string Name(const char* kind)
    {
        std::string name(kind);
        name += std::to_string(++mNames);
        return name;
    }

    // Takes ownership and returns the pointer with its own class, so that a new type can be kept
    // and used in one expression.
    template <class T>
    T* Keep(T* type)
    {
        mTypes.emplace_back(type);
        return type;
    }

    /// A type for a member or for the content of an array.
    Type* AnyType(int depth = 0)
    {
        // Once templates exist, depths 0 and 1 give a scalar or an array a third of the time each,
        // and a template or a reference a sixth each. At depth 2 just cases 0 and 1 remain, which
        // ends the recursion: an array in an array has scalars inside.
        switch (Below(depth < 2 ? 6 : 2))
        {
        case 0:
        case 1:
            return Pick(mScalars);
        case 2:
        case 3: {
            // The name, the content and the dimension in separate statements: the order of a call's
            // arguments is the compiler's, and a seed must make the same model whichever built the test.
            const std::string name = Name("Array");
            Type* content = AnyType(depth + 1);
            // Half of the arrays are dynamic, with dimension 0; the others have 1 to 3 elements.
            const std::size_t dimension = Chance(2) ? 0 : 1 + Below(3);
            return Keep(new ArrayType(name.c_str(), content, dimension));
        }
        case 4:
            return mTemplates.empty() ? Pick(mScalars) : AnyTemplate();
        default: {
            const std::string name = Name("Ref");
            return Keep(new ReferenceType(name.c_str(),
                                          mTemplates.empty() || Chance(2) ? Pick(mScalars) : AnyTemplate()));
        }
        }
    }

    void AddTemplate()
    {
        auto* made = Keep(new Template(Name("T").c_str(), 1));
        for (std::size_t parents = mTemplates.empty() ? 0 : Below(3); parents != 0; --parents)
            made->AddParent(AnyTemplate());
        // An override of an inherited property, of the same type.
        Vector<Property*> inherited;
        // The parents must already be in place, as the override is drawn from the properties they
        // pass on.
        if (made->GetInheritedProperties(inherited) != 0 && Chance(2))
        {
            const auto* property =
                dynamic_cast<const AttributeProperty*>(inherited[Below(inherited.GetCount())]);
            Add(*made, NewMember<PropertyOverride>(property->GetName(), property->GetType()));
        }
        for (std::size_t count = 1 + Below(5); count != 0; --count)
        {
            const std::string name = Name("m");
            Add(*made, NewMember(name.c_str(), AnyType()));
        }
        mTemplates.push_back(made);
    }

    static void Add(Template& made, Property* property)
    {
        // ASSERT_TRUE needs a function that returns void. On failure it leaves just this one, so
        // the building of the model goes on.
        ASSERT_TRUE(made.AddProperty(property, -1)) << property->GetName();
    }

    /// A new value of `type` with random data; a reference leads to a new target, up to a depth.
    IValue* NewFilled(const Type& type, int depth)
    {
        // Member references of a value filled at depth 0 get targets filled at depth 1, whose
        // references get targets filled at depth 2; references in those are null, which bounds the
        // chain.
        if (const auto* reference = dynamic_cast<const ReferenceType*>(&type))
        {
            if (depth >= 2)
                return new FixedReference(reference, nullptr);
            IValue* target = NewFilled(*reference->GetReferencedType(), depth + 1);
            // Targets nested in this one were added during the call above, so they stand before it
            // in the list.
            mTargets.emplace_back(target);
            return new FixedReference(reference, target);
        }
        IValue* value = type.NewValue();
        Fill(*value, depth);
        return value;
    }

    void FillScalar(IValue& value)
    {
        if (auto* text = dynamic_cast<IStringValue*>(&value))
        {
            // One string in eight has 300 to 599 letters, the others 0 to 11, so empty strings
            // occur too.
            const std::size_t length = Chance(8) ? 300 + Below(300) : Below(12);
            std::string letters;
            for (std::size_t index = 0; index < length; ++index)
                letters += static_cast<char>('a' + Below(26));
            text->SetValue(letters.c_str());
        }
        else if (auto* flag = dynamic_cast<IBoolValue*>(&value))
            flag->SetValue(Chance(2));
        else
            SetNumber(value, std::uniform_int_distribution<std::int64_t>(
                                 std::numeric_limits<std::int64_t>::min())(mRandom));
    }

    // Converts the number rather than copying its bits: 300 becomes 44 in an 8-bit type and 300.0
    // in a floating one, which therefore never holds a NaN that would spoil a comparison.
    static void SetNumber(IValue& value, std::int64_t bits)
    {
#define QUOR_ASSETS_SET_NUMBER(T)                                                                            \
    if (auto* number = dynamic_cast<INumericValue<T>*>(&value))                                              \
        number->SetValue(static_cast<T>(bits));
        QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_SET_NUMBER)
#undef QUOR_ASSETS_SET_NUMBER
    }

    std::mt19937 mRandom;
    int mNames = 0;
    // Members are destroyed from the last up, so the targets go before the types they were made
    // from, and those before the built-in types.
    BuiltInTypes mBuiltIn;
    // This list and mTemplates own nothing; they point into mBuiltIn and mTypes.
    std::vector<Type*> mScalars;
    std::vector<Template*> mTemplates;
    std::vector<std::unique_ptr<Type>> mTypes;
    std::vector<std::unique_ptr<IValue>> mTargets;
};

/// Offsets written with a base, resolved against the start of the block.
class BasedResolver : public IBinaryOffsetResolver
{
public:
    // With base 4096, an offset of 4120 resolves to the block's start plus 24.
    BasedResolver(const char* block, unsigned long long base) : mBlock(block), mBase(base) {}
    const char* Resolve(const unsigned long long& offset) override { return mBlock + (offset - mBase); }

private:
    const char* mBlock;
    unsigned long long mBase;
};

TEST(ImageRoundTrip, ReaderGetsBackWhatTheWriterWroteOfRandomTypesAndValues)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        // Declared before the values, so that it is destroyed after them.
        RandomModel model(seed);
        // Every other image carries a base, which a resolver of the client's takes off again.
        const unsigned long long base = seed % 2 == 0 ? 4096 : 0;
        ValueBinaryWriter writer;
        std::vector<std::unique_ptr<IValue>> values;
        std::vector<unsigned long long> starts;
        for (int index = 0; index < 5; ++index)
        {
            values.emplace_back(model.AnyTemplate()->NewValue());
            model.Fill(*values.back());
            // Blocks are remembered as offsets and become pointers after the last write, when the
            // stream no longer grows.
            starts.push_back(writer.GetBytesWritten());
            ASSERT_NO_THROW(writer.Write(values.back().get(), base)) << "seed " << seed;
            // This writer is run with both settings of its flag, just to see that it does not
            // throw; its bytes are not read back.
            for (const bool bigEndian : {false, true})
                ASSERT_NO_THROW(IValueBinaryWriter(bigEndian).Write(values.back().get())) << "seed " << seed;
        }

        // The snapshot must be taken before the targets are disturbed, or it would hold zeros.
        const std::vector<std::unique_ptr<IValue>> expected = model.SnapshotOfTargets();
        model.DisturbTargets();
        ValueBinaryReader reader;
        for (std::size_t index = 0; index < values.size(); ++index)
        {
            const std::unique_ptr<IValue> fresh(values[index]->Clone());
            RandomModel::Scrub(*fresh);
            const char* block = writer.GetBinaryStream() + starts[index];
            BasedResolver resolver(block, base);
            ASSERT_TRUE(reader.Read(fresh.get(), block, base != 0 ? &resolver : nullptr)) << "seed " << seed;
            // Says nothing about the targets, because FixedReference::Compare returns 0 for any
            // pair.
            EXPECT_EQ(fresh->Compare(values[index].get()), 0) << "seed " << seed << ", value " << index;
        }
        // Runs after all the reads, since the targets of all five values share one list.
        for (std::size_t index = 0; index < expected.size(); ++index)
            EXPECT_EQ(model.Targets()[index]->Compare(expected[index].get()), 0) << "seed " << seed;
    }
}

TEST(ImageRoundTrip, WritersAndReaderKeptAcrossWritesFollowTheTypesOfAnotherRegistry)
{
    // A record of registry `home` holds a record of registry `other`, whose changes `home` does not count:
    // the layouts that a writer or reader keeps from one call to the next must see them all the same.
    TemplateManager home;
    // Held by pointer so that it can be destroyed before `home`, while `outer` still has a member
    // of its type.
    auto other = std::make_unique<TemplateManager>();
    Template* inner = other->CreateTemplate("Inner");
    inner->AddProperty(NewMember("p", other->GetType("INT32")), -1);
    Template* outer = home.CreateTemplate("Outer");
    outer->AddProperty(NewMember("m", inner), -1);
    outer->AddProperty(NewMember("z", home.GetType("INT8")), -1);

    ValueBinaryWriter keptWriter;
    IValueBinaryWriter keptWindows;
    ValueBinaryReader keptReader;
    const auto writeAll = [&] {
        const std::unique_ptr<IValue> value(outer->NewValue());
        ValueBinaryWriter fresh;
        const std::uint64_t start = keptWriter.GetBytesWritten();
        // Write's result is used here as the end of the block, whereas the other writer's result
        // below is used as its start.
        const std::uint64_t end = keptWriter.Write(value.get(), 0);
        EXPECT_EQ(BytesOf(keptWriter.GetBinaryStream() + start, end - start),
                  BytesOf(fresh.GetBinaryStream(), fresh.Write(value.get(), 0)));
        IValueBinaryWriter freshWindows;
        const std::uint64_t windowStart = keptWindows.Write(value.get());
        freshWindows.Write(value.get());
        EXPECT_EQ(
            BytesOf(keptWindows.GetBinaryStream() + windowStart, keptWindows.GetBytesWritten() - windowStart),
            BytesOf(freshWindows.GetBinaryStream(), freshWindows.GetBytesWritten()));
        EXPECT_TRUE(keptReader.Read(value.get(), fresh.GetBinaryStream(), nullptr));
        return end - start;
    };
    // `p` takes bytes 0 to 3 and `z` byte 4; 5 bytes are padded to 8 for the alignment of 4.
    EXPECT_EQ(writeAll(), 8u);
    inner->AddProperty(NewMember("q", other->GetType("DOUBLE")), -1);
    // `q` goes to offset 8, which makes the inner record 16 bytes; `z` at 16 ends at 17, padded to
    // 24 for the alignment of 8.
    EXPECT_EQ(writeAll(), 24u);
    // Its types gone, `other` leaves the member without a type, which takes no room.
    other.reset();
    // The size is not checked this time, just that kept and fresh writers agree and that the read
    // succeeds.
    writeAll();
}

} // namespace
} // namespace QuorAssets2009
