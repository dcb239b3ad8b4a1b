/*
 * Builds a small two-file model in memory, writes the header of geo/Box.template with the offset
 * generator and then with the context generator, and prints both texts. The checks cover just the
 * two return values.
 */
#include <QuorAssets/native/headers/BasePointerTypesCPPWriter.h>
#include <QuorAssets/native/headers/TypesCPPWriter.h>

#include "native/support/HeaderModel.h"

#include <gtest/gtest.h>

#include <iostream>

namespace QuorAssets2009::Testing
{
namespace
{

TEST(HeaderLayoutTest, Scratch)
{
    HeaderModel m;
    Template* point = m.Record("geo.Point", "geo/Point.template", {{"x", m.Get("FLOAT")}, {"flags", m.Get("BOOL")}});
    // Dimension 0 makes "data" a dynamic array and 3 makes "pos" a fixed one, so one class holds
    // both kinds.
    m.Record("geo.Box", "geo/Box.template",
             {{"min", point}, {"data", m.Array(m.Get("FLOAT"), 0)}, {"pos", m.Array(m.Get("FLOAT"), 3)},
              {"name", m.Get("STRING")}, {"next", m.Reference(point)}});
    m.Enum("geo.Color", "geo/Box.template", m.Get("UINT8"), {"Red", "Green"});
    m.Add(new Alias("geo.Speed", m.Get("FLOAT"), 1), "geo/Box.template");
    std::ostringstream out;
    TypesCPPWriter writer(&m.registry);
    EXPECT_TRUE(writer.Write("geo/Box.template", &out, nullptr));
    std::cout << out.str();
    std::ostringstream out2;
    BasePointerTypesCPPWriter w2(&m.registry);
    EXPECT_TRUE(w2.Write("geo/Box.template", &out2, nullptr));
    std::cout << out2.str();
}

} // namespace
} // namespace QuorAssets2009::Testing
