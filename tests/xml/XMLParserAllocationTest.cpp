/*
 * Replaces the global allocation functions with counting ones and checks that a second parse of
 * the same document makes no allocation. The first parse lets the parser's buffers grow to their
 * final size; the difference in the counter around the second is then the result. The listener
 * keeps only a number, so it adds no allocations of its own.
 */
#include <QuorAssets/xml/IXMLListener.h>
#include <QuorAssets/xml/XMLParser.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

// Every allocation of this test program is counted, so that a test can tell how many a call made.

namespace
{
std::size_t gAllocations = 0;
}

void* operator new(std::size_t size)
{
    ++gAllocations;
    // malloc may return null for a size of 0, which would be taken for a lack of memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The compiler may call either form of delete, so both must match the malloc above.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace QuorAssets2009
{
namespace
{

/// Reads what a typical element reader reads, and keeps nothing.
struct AttributeReader : IXMLListener
{
    bool OnBeginElement(const char*) override
    {
        int number = 0;
        mFound += GetParser()->FindAttribute("name") != nullptr;
        mFound += GetParser()->FindAttribute("value", number) != nullptr;
        return true;
    }
    bool OnEndElement(const char*) override
    {
        // The attributes of an element can still be looked up at its end.
        mFound += GetParser()->FindAttribute("name") != nullptr;
        return true;
    }
    bool OnComment(const char*) override { return true; }
    bool OnText(const char*) override { return true; }

    std::size_t mFound = 0;
};

TEST(XMLParser, ReadingTagsAllocatesNothingOnceTheBuffersHaveGrown)
{
    std::string document = "<?xml version='1.0'?>\n<assets package='a.b'>\n";
    for (int i = 0; i < 200; ++i)
    {
        // Entities, comments, tabs and line feeds are mixed in so that decoding them is measured
        // too.
        document += "\t<asset name='asset" + std::to_string(i) + "' type='T'>\n\t\t<!-- &lt;note&gt; -->\n";
        for (int j = 0; j < 5; ++j)
            document += "\t\t<attribute name='p" + std::to_string(j) + "'\tvalue='" + std::to_string(i * j) +
                        "' text='a &amp; b'/>\n";
        document += "\t</asset>\n";
    }
    document += "</assets>\n";

    AttributeReader reader;
    XMLParser parser(nullptr);
    parser.SetXMLListener(&reader);
    ASSERT_TRUE(parser.Parse("first.asset", document.c_str()));

    const std::size_t before = gAllocations;
    // This name is as long as the first, so storing it needs no more room.
    ASSERT_TRUE(parser.Parse("again.asset", document.c_str()));
    EXPECT_EQ(gAllocations - before, 0u);
    // Each asset is found by name at its begin and end, 2 hits, and each attribute element adds
    // its value, 3 hits: 400 + 3000 for each of two parses.
    EXPECT_EQ(reader.mFound, 2u * (200 * 2 + 200 * 5 * 3));
}

} // namespace
} // namespace QuorAssets2009
