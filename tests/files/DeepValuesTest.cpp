#include "files/TemplateFiles.h"
#include "foundation/FreshStack.h"
#include "support/BuiltInTypes.h"
#include "support/ProcessorClock.h"
#include "support/Proportion.h"

#include <QuorAssets/files/writers/ValueXMLWriter.h>
#include <QuorAssets/foundation/PropertyPath.h>
#include <QuorAssets/model/types/ArrayType.h>
#include <QuorAssets/model/types/Property.h>
#include <QuorAssets/model/types/Template.h>
#include <QuorAssets/model/values/ArrayValue.h>
#include <QuorAssets/model/values/Instance.h>
#include <QuorAssets/model/values/ValueInterfaces.h>
#include <QuorAssets/native/images/ValueBinaryReader.h>
#include <QuorAssets/native/images/ValueBinaryWriter.h>
#include <QuorAssets/xml/IXMLWriter.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuorAssets2009
{
namespace
{

using namespace Testing;

/// Deeper than the stack of a thread holds for any walk that went once down the machine stack per level,
/// in every build.
constexpr int kDepth = 60000;

/// A line of `depth` types, each holding the one before by value, and at its bottom one 16-bit number.
/// Arrays in the line are dynamic, of one element each: a fixed array's type tells how many elements its
/// values hold, which is more than any value can once its types nest deeper than a few hundred.
struct Line
{
    BuiltInTypes mBuiltIn;
    std::vector<std::unique_ptr<Type>> mTypes;

    /// Each a template with the member "inner" of the one before.
    static std::unique_ptr<Line> OfMembers(int depth)
    {
        auto line = std::make_unique<Line>();
        line->AddRecord(0, &line->mBuiltIn.mInt16);
        for (int level = 1; level < depth; ++level)
            line->AddRecord(level, line->mTypes.back().get());
        return line;
    }

    /// Each a template with a member "inner", an array of the template before.
    static std::unique_ptr<Line> OfArraysOfRecords(int depth)
    {
        auto line = std::make_unique<Line>();
        line->AddRecord(0, &line->mBuiltIn.mInt16);
        for (int level = 1; level < depth; level += 2)
        {
            line->mTypes.push_back(std::make_unique<ArrayType>("some", line->mTypes.back().get(), 0));
            line->AddRecord(level, line->mTypes.back().get());
        }
        return line;
    }

    /// Arrays of arrays, the first of numbers.
    static std::unique_ptr<Line> OfArrays(int depth)
    {
        auto line = std::make_unique<Line>();
        line->mTypes.push_back(std::make_unique<ArrayType>("INT16[]", &line->mBuiltIn.mInt16, 0));
        for (int level = 1; level < depth; ++level)
            line->mTypes.push_back(std::make_unique<ArrayType>("A[]", line->mTypes.back().get(), 0));
        return line;
    }

    void AddRecord(int level, Type* inner)
    {
        std::string name = "R";
        name += std::to_string(level);
        auto record = std::make_unique<Template>(name.c_str(), 1);
        auto* property = new AttributeProperty("inner", 1);
        property->SetType(inner);
        record->AddProperty(property, -1);
        mTypes.push_back(std::move(record));
    }

    /// A value of the top type with every level filled in, from the top: a record makes the value of its
    /// member when asked for it, and each array is given one element.
    std::unique_ptr<IValue> NewValue() const
    {
        std::unique_ptr<IValue> top(mTypes.back()->NewValue());
        IValue* level = top.get();
        for (auto type = mTypes.rbegin(); type != mTypes.rend(); ++type)
            if (auto* record = dynamic_cast<IInstance*>(level))
                level = record->GetAttributeInstance("inner")->GetValue();
            else
            {
                const Type* content = dynamic_cast<const ArrayType&>(**type).GetContentType();
                auto& array = dynamic_cast<IArrayValue&>(*level);
                array.SetContentValue(0, content->NewValue());
                level = array.GetContentValue(0);
            }
        return top;
    }

    /// The path from a value of the top type down to the number at the bottom.
    PropertyPath PathToTheBottom() const
    {
        PropertyPath path;
        for (auto type = mTypes.rbegin(); type != mTypes.rend(); ++type)
            if (dynamic_cast<const Template*>(type->get()))
                path.Push("inner");
            else
                path.PushArray(0);
        return path;
    }
};

/// The number at the bottom of `value`, reached one level at a time.
INumericValue<short>& Bottom(IValue& value)
{
    IValue* level = &value;
    while (!dynamic_cast<INumericValue<short>*>(level))
        if (auto* record = dynamic_cast<IInstance*>(level))
            level = record->GetAttributeInstance("inner")->GetValue();
        else
            level = dynamic_cast<IArrayValue&>(*level).GetContentValue(0);
    return dynamic_cast<INumericValue<short>&>(*level);
}

/// Counts what a writer of XML is given: elements nest as deep as the value, so that written out with
/// their indents they would take the square of its depth in bytes.
class ElementCount : public IXMLWriter
{
public:
    void WriteOpeningElement(const char* name) override { ++mOpened[name]; }
    void WriteClosingElement() override { ++mClosed; }
    void WriteAttribute(const char* name, double) override { ++mAttributes[name]; }
    void WriteAttribute(const char* name, int) override { ++mAttributes[name]; }
    void WriteAttribute(const char* name, const char* value) override
    {
        mAttributes[name + std::string("=") + value]++;
    }
    void WriteText(const char*) override {}
    void WriteComment(const char*) override {}
    void NewLine() override {}

    std::map<std::string, std::size_t> mOpened, mAttributes;
    std::size_t mClosed = 0;
};

TEST(DeepValues, EveryWalkOfAValueNestedTensOfThousandsDeepRunsToItsEnd)
{
    struct Case
    {
        const char* mShape;
        std::function<std::unique_ptr<Line>(int)> mMake;
        /// The size of the top value, and the size of its image, where arrays are stored out of line.
        std::size_t mSize, mImage;
        /// The element that its XML holds once per record or per array inside, and how many there are.
        const char* mElement;
        std::size_t mElements;
    };
    // An array takes 8 bytes in its record, for its count and the offset of its elements.
    const Case cases[] = {
        {"records in records", Line::OfMembers, 2, 2, "attribute", kDepth},
        {"records in arrays in records", Line::OfArraysOfRecords, 8, 2 + 8 * (kDepth / 2), "attribute",
         kDepth / 2 + 1},
        {"arrays in arrays", Line::OfArrays, 8, 2 + 8 * kDepth, "value", kDepth},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mShape);
        const std::unique_ptr<Line> line = c.mMake(kDepth);
        std::unique_ptr<IValue> value = line->NewValue();
        EXPECT_EQ(value->GetSize(), c.mSize);
        Bottom(*value).SetValue(7);

        std::unique_ptr<IValue> copy(value->Clone());
        EXPECT_EQ(copy->Compare(value.get()), 0);
        Bottom(*copy).SetValue(8);
        EXPECT_EQ(copy->Compare(value.get()), 1) << "the bottom tells them apart";
        EXPECT_EQ(value->Compare(copy.get()), -1);
        if (auto* record = dynamic_cast<Instance*>(copy.get()))
            *record = dynamic_cast<const Instance&>(*value);
        else
            dynamic_cast<ArrayValue&>(*copy) = dynamic_cast<const ArrayValue&>(*value);
        EXPECT_EQ(Bottom(*copy).GetValue(), 7) << "assigned all the way down";
        EXPECT_EQ(copy->Compare(value.get()), 0);

        ElementCount xml;
        ValueXMLWriter writer(&xml, "v", "asset");
        value->Visit(&writer);
        EXPECT_EQ(xml.mOpened[c.mElement], c.mElements);
        EXPECT_EQ(xml.mAttributes["v=7"], 1u);

        ValueBinaryWriter binary;
        ASSERT_EQ(binary.Write(value.get(), 0), c.mImage);
        const std::unique_ptr<IValue> read(line->mTypes.back()->NewValue());
        ASSERT_TRUE(ValueBinaryReader().Read(read.get(), binary.GetBinaryStream(), nullptr));
        EXPECT_EQ(Bottom(*read).GetValue(), 7);
        EXPECT_EQ(read->Compare(value.get()), 0);

        // Destroyed from the top, each holding all the levels below.
        value.reset();
        copy.reset();
    }
}

// Each level takes the first step of the path and hands the rest on: the rest must cost nothing to make.
// The lines stay short enough for the few stacks that a thread keeps: a walk deeper than those maps new
// ones, a cost in proportion to the depth too, but one that a line ten times as short never pays.
TEST(DeepValues, APathDownTheLevelsIsFollowedInProportionToItsLength)
{
    const std::function<std::unique_ptr<Line>(int)> shapes[] = {Line::OfMembers, Line::OfArraysOfRecords,
                                                                Line::OfArrays};
    for (const auto& shape : shapes)
    {
        const auto resolve = [&](int depth) {
            const std::unique_ptr<Line> line = shape(depth);
            const std::unique_ptr<IValue> value = line->NewValue();
            const PropertyPath path = line->PathToTheBottom();
            const IValue* bottom = &Bottom(*value);
            const auto start = ProcessorClock::now();
            for (int round = 0; round < 100; ++round)
                EXPECT_EQ(std::as_const(*value).Resolve(path), bottom);
            return std::chrono::duration<double>(ProcessorClock::now() - start).count();
        };
        Testing::ExpectTenTimesTheItemsToCostInProportion(resolve, 100);
    }
}

TEST(DeepValues, AWalkThatStepsOverTheEndOfAStackAtEveryElementTakesNoNewStackEachTime)
{
    // 600 records, each holding the one before and 100 numbers: somewhere down the line, each number
    // lies one level past the end of a stack, and every walk steps over that end 100 times.
    constexpr int kLevels = 600;
    constexpr std::size_t kNumbers = 100;
    BuiltInTypes builtIn;
    ArrayType numbers("INT16[]", &builtIn.mInt16, 0);
    std::vector<std::unique_ptr<Template>> records;
    for (int level = 0; level < kLevels; ++level)
    {
        std::string name = "R";
        name += std::to_string(level);
        records.push_back(std::make_unique<Template>(name.c_str(), 1));
        for (auto [member, type] : {std::pair<const char*, Type*>{"numbers", &numbers},
                                    {"inner", level > 0 ? records[records.size() - 2].get() : nullptr}})
            if (type)
            {
                auto* property = new AttributeProperty(member, 1);
                property->SetType(type);
                records.back()->AddProperty(property, -1);
            }
    }
    std::unique_ptr<IInstance> value(records.back()->NewValue());
    for (IInstance* level = value.get(); level;)
    {
        auto& array = dynamic_cast<IArrayValue&>(*level->GetAttributeInstance("numbers")->GetValue());
        for (std::size_t index = 0; index < kNumbers; ++index)
            array.SetContentValue(index, builtIn.mInt16.NewValue());
        const IAttributeInstance* inner = level->GetAttributeInstance("inner");
        level = inner ? dynamic_cast<IInstance*>(inner->GetValue()) : nullptr;
    }

    const std::size_t before = FreshStacksMade();
    ValueBinaryWriter binary;
    ASSERT_GT(binary.Write(value.get(), 0), 2 * kNumbers * kLevels);
    ElementCount xml;
    ValueXMLWriter writer(&xml, "v", "asset");
    value->Visit(&writer);
    EXPECT_EQ(xml.mOpened["value"], kNumbers * kLevels);
    std::unique_ptr<IValue> copy(value->Clone());
    EXPECT_EQ(copy->Compare(value.get()), 0);
    copy.reset();
    value.reset();
    EXPECT_LE(FreshStacksMade() - before, 4u) << "stacks are taken again once given back";
}

} // namespace
} // namespace QuorAssets2009
