// Values built through the interface, written with ValueXMLWriter as an asset file and read back, are the
// values they were: every number bit for bit, every text byte for byte, every element at its index.

#include "support/FileTree.h"
#include "support/Seeds.h"

#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/foundation/ErrorManager.h>
#include <QuorAssets/model/packages/Asset.h>
#include <QuorAssets/model/registry/AssetManager.h>
#include <QuorAssets/model/registry/TemplateManager.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/xml/XMLWriter.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace QuorAssets2009
{
namespace
{

/// `letter` followed by `number`.
std::string Named(char letter, std::size_t number)
{
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

/// Random types of a registry (records with parents among them), and random values of them.
class RandomValues
{
public:
    // Makes all the types up front. A record joins mKinds only once its members are set, so a
    // member can be a scalar, an earlier record or an array of these, but never the record itself;
    // a record that held itself would send Filled into endless recursion. R0 has no parents, R1
    // may have R0, and R2 may have either or both.
    RandomValues(TemplateManager& types, std::uint32_t seed) : mTypes(types), mRandom(seed)
    {
        for (const char* name : {"BOOL", "INT8", "UINT8", "INT16", "UINT16", "INT32", "UINT32", "INT64",
                                 "UINT64", "FLOAT", "DOUBLE", "STRING"})
            mKinds.push_back(types.GetType(name));
        for (int index = 0; index < 3; ++index)
        {
            Template* record = types.CreateTemplate(Named('R', index).c_str());
            // Parents of the same member names give records whose members share a short name.
            for (Template* parent : mRecords)
                if (Below(2) == 0)
                    record->AddParent(parent);
            // One to five members, named downwards: a count of 3 gives m3, m2 and m1. Every record
            // thus has an m1 of its own, which is what makes names clash with those of a parent.
            for (std::size_t count = 1 + Below(5); count != 0; --count)
            {
                auto* member = new AttributeProperty(Named('m', count).c_str(), 1);
                member->SetType(AnyType(0));
                record->AddProperty(member, -1);
            }
            mKinds.push_back(record);
            mRecords.push_back(record);
        }
    }

    /// A value of a random type, with random data; arrays have empty slots now and then.
    std::unique_ptr<IValue> Any() { return std::unique_ptr<IValue>(Filled(*AnyType(0))); }

private:
    // A number from 0 to bound - 1. The bound must be at least 1, as 0 would wrap round to the
    // largest size_t.
    std::size_t Below(std::size_t bound)
    {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(mRandom);
    }

    // One pick in three becomes an array of another pick. At depth 2 a plain kind is returned in
    // any case, so arrays nest at most twice, as in "R1[2][0]".
    Type* AnyType(int depth)
    {
        Type* kind = mKinds[Below(mKinds.size())];
        if (depth == 2 || Below(3) != 0)
            return kind;
        // Half of the arrays get dimension 0, which leaves their size open; the others get 1 to 3
        // slots.
        const std::size_t dimension = Below(2) == 0 ? 0 : 1 + Below(3);
        return mTypes.ResolveType(
            (std::string(AnyType(depth + 1)->GetFullName()) + "[" + std::to_string(dimension) + "]").c_str(),
            nullptr);
    }

    // Builds a new value and fills it down to its scalars. The result is a raw pointer that passes
    // to whoever asked: the record or array that takes it as a member or element, or the
    // unique_ptr in Any for the outermost value.
    IValue* Filled(const Type& type)
    {
        IValue* value = type.NewValue();
        if (auto* record = dynamic_cast<IInstance*>(value))
        {
            for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
            {
                IAttributeInstance* member = record->GetAttributeInstanceAt(index);
                member->SetValue(Filled(*member->GetProperty()->GetType()));
            }
        }
        else if (auto* array = dynamic_cast<IArrayValue*>(value))
        {
            const auto& arrayType = dynamic_cast<const ArrayType&>(type);
            // A fixed array is filled to its dimension, while an open one gets 0 to 3 elements.
            // One slot in four is then set to null.
            const std::size_t count = arrayType.GetDimension() != 0 ? arrayType.GetDimension() : Below(4);
            for (std::size_t index = 0; index < count; ++index)
                array->SetContentValue(index, Below(4) == 0 ? nullptr : Filled(*arrayType.GetContentType()));
        }
        else
            FillScalar(*value);
        return value;
    }

    /// Any bits, and now and then a limit of the kind; any bytes for a text, but a line feed after a carriage
    /// return, which a text-mode read joins into one.
    void FillScalar(IValue& value)
    {
        const std::uint64_t bits = std::uniform_int_distribution<std::uint64_t>()(mRandom);
        if (auto* text = dynamic_cast<IStringValue*>(&value))
        {
            std::string bytes;
            for (std::size_t length = Below(12); length != 0; --length)
            {
                // From 1 to 255, never 0, because the text is handed over as a C string and a zero
                // would end it early.
                const char byte = static_cast<char>(1 + Below(255));
                if (!(byte == '\n' && !bytes.empty() && bytes.back() == '\r'))
                    bytes += byte;
            }
            text->SetValue(bytes.c_str());
        }
        else if (auto* flag = dynamic_cast<IBoolValue*>(&value))
            flag->SetValue(bits & 1);
        else
            SetNumber(value, bits, Below(4));
    }

    template <class T>
    static T Pick(std::uint64_t bits, std::size_t which)
    {
        // SetNumber passes on 0 to 3, so about half of the numbers are limits and half are random
        // bits. It is lowest and not min, since min of a floating type is its smallest positive
        // normal number.
        switch (which)
        {
        case 0:
            return std::numeric_limits<T>::lowest();
        case 1:
            return std::numeric_limits<T>::max();
        default:
            // Taking the bits as they are brings up infinities, subnormals and not-a-numbers,
            // which converting an integer would not. Integers keep their low bits: bits ending in
            // FF give -1 as a signed char.
            if constexpr (std::is_same_v<T, float>)
                return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            else if constexpr (std::is_same_v<T, double>)
                return std::bit_cast<double>(bits);
            else
                return static_cast<T>(bits);
        }
    }

    // Tries the numeric interface of every type in the library's list, and the one that the value
    // has takes the number. FillScalar has dealt with texts and flags before it comes here.
    static void SetNumber(IValue& value, std::uint64_t bits, std::size_t which)
    {
#define QUOR_ASSETS_SET_NUMBER(T)                                                                            \
    if (auto* number = dynamic_cast<INumericValue<T>*>(&value))                                              \
        number->SetValue(Pick<T>(bits, which));
        QUOR_ASSETS_FOR_EACH_NUMBER(QUOR_ASSETS_SET_NUMBER)
#undef QUOR_ASSETS_SET_NUMBER
    }

    // Held by reference, so the registry must outlive this object.
    TemplateManager& mTypes;
    // The single source of every choice, so the types and values depend on the seed and on the
    // order of the calls; an extra draw anywhere changes all that follow.
    std::mt19937 mRandom;
    // What AnyType picks from: the scalars, then each record as it is finished.
    std::vector<Type*> mKinds;
    std::vector<Template*> mRecords;
};

/// Bits for a number, but only the sign of a not-a-number: a file has no room for its payload.
template <class T, class Bits>
std::string BitsOf(T number)
{
    // Checked before the bits are taken, so that two not-a-numbers with different payloads compare
    // equal.
    if (std::isnan(number))
        return std::signbit(number) ? "-nan" : "nan";
    // Room for the 16 hex digits of a double and the closing zero. The float 1 gives "3f800000"; 0
    // and -0 give different texts, although == would call them equal.
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(std::bit_cast<Bits>(number)));
    return text;
}

/// Everything a value holds, exactly: numbers by their bits, texts by their bytes. An empty array slot
/// shows as the new value of the content type that stands for it in a file.
std::string Dump(const IValue* value)
{
    if (!value)
        return "-";
    std::string text = value->GetType() ? value->GetType()->GetFullName() : "?";
    if (const auto* record = dynamic_cast<const IInstance*>(value))
    {
        text += "{";
        for (std::size_t index = 0; index < record->GetAttributeInstanceCount(); ++index)
        {
            const IAttributeInstance* member = record->GetAttributeInstanceAt(index);
            text += std::string(member->GetName()) + "=" + Dump(member->GetValue()) + ";";
        }
        return text + "}";
    }
    if (const auto* array = dynamic_cast<const IArrayValue*>(value))
    {
        const auto* type = dynamic_cast<const ArrayType*>(value->GetType());
        text += "[";
        for (std::size_t index = 0; index < array->GetDimension(); ++index)
        {
            const IValue* element = array->GetContentValue(index);
            // Made only for an empty slot, and freed at the end of each round, after its text has
            // been added.
            const std::unique_ptr<IValue> standIn(element ? nullptr : type->GetContentType()->NewValue());
            text += Dump(element ? element : standIn.get()) + ",";
        }
        return text + "]";
    }
    if (const auto* number = dynamic_cast<const INumericValue<float>*>(value))
        return text + "=" + BitsOf<float, std::uint32_t>(number->GetValue());
    if (const auto* wide = dynamic_cast<const INumericValue<double>*>(value))
        return text + "=" + BitsOf<double, std::uint64_t>(wide->GetValue());
    if (const auto* string = dynamic_cast<const IStringValue*>(value))
    {
        // Each byte becomes a backslash and its decimal code, so "A" gives \65. Without the cast
        // to unsigned char, a byte above 127 could turn negative and show as a huge number.
        for (const char* at = string->GetValue(); *at; ++at)
            text += Named('\\', static_cast<unsigned char>(*at));
        return text;
    }
    // The other scalars write themselves exactly.
    std::ostringstream stream;
    XMLWriter xml;
    xml.Open(&stream, false);
    xml.WriteOpeningElement("v");
    ValueXMLWriter writer(&xml, "value", "asset");
    // The cast lets Visit be called on a value that is only read here.
    const_cast<IValue*>(value)->Visit(&writer);
    // Closed before the stream is read, so that the text is complete.
    xml.Close();
    return text + stream.str();
}

TEST(ValueTextRoundTrip, ValuesWrittenAsAnAssetFileReadBackAsTheyWere)
{
    for (const std::uint32_t seed : Testing::SeedsToRun(100))
    {
        // Names the seed in every failure below, so that the failing round can be told from the
        // others.
        SCOPED_TRACE("QUOR_ASSETS_SEED=" + std::to_string(seed));
        TemplateManager types;
        ErrorManager errors;
        errors.SetVerbose(false);
        types.SetErrorManager(&errors);
        types.GetAssetManager()->SetErrorManager(&errors);
        RandomValues random(types, seed);

        std::vector<std::unique_ptr<Asset>> written;
        std::ostringstream text;
        {
            // The block ends the life of the XMLWriter, which is not closed by hand, before the
            // text is taken for the file.
            XMLWriter xml;
            xml.Open(&text, true);
            xml.WriteOpeningElement("assets");
            xml.WriteAttribute("package", "t");
            ValueXMLWriter writer(&xml, "value", "asset");
            writer.SetPackageName("t");
            for (int index = 0; index < 8; ++index)
            {
                written.push_back(std::make_unique<Asset>(("t." + Named('a', index)).c_str()));
                // The raw pointer from release hands the value over to the asset.
                written.back()->SetValue(random.Any().release());
                ASSERT_TRUE(written.back()->Visit(&writer));
            }
        }
        const Testing::FileTree tree;
        // The same registry reads the file, so the type names in it lead to the very types the
        // values were made from. The written assets were never given to the asset manager, so what
        // GetAsset finds below can only come from the file.
        ASSERT_TRUE(types.GetAssetManager()->LoadFile(tree.Write("t/values.asset", text.str()).c_str()));
        // The message is fetched only if the check fails, so item 0 exists whenever it is asked
        // for.
        ASSERT_EQ(errors.GetErrorItemCount(15), 0u) << errors.GetErrorItemAt(0)->GetErrorMessage();
        for (const auto& asset : written)
        {
            const IAsset* back = types.GetAssetManager()->GetAsset(asset->GetName());
            ASSERT_NE(back, nullptr) << asset->GetName();
            EXPECT_EQ(Dump(back->GetValue()), Dump(asset->GetValue())) << text.str();
        }
    }
}

} // namespace
} // namespace QuorAssets2009
