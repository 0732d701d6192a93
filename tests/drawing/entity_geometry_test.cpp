// The geometry of every entity kind: its primitives and its snap points, from the kept tags of
// other programs' entities and from our own polylines and texts.

#include "drawing/entity_geometry.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"

namespace fennimar {
namespace {

// Builds small drawings in memory, asks EntityGeometry for the primitives and snap points of an
// entity by its id, and compares them with values worked out by hand. The fixture owns the drawing
// and adds entities from raw tag lists, so a test controls exactly what the reader sees. Expected
// and actual shapes are both flattened to a kind, a string and a row of numbers, so one comparison
// with a tolerance serves them all. Each test fills its drawing first and only then constructs the
// EntityGeometry that it queries. Later tests cover inherited layers and colours, extreme angles
// and the cap on the number of results.
constexpr double kPi = std::numbers::pi;

// A shape as its kind and its numbers, to compare within a tolerance.
struct Flat {
    // The index of the alternative held by the variant. It must be compared first, because two
    // different kinds could otherwise hold equally many numbers.
    std::size_t kind = 0;
    std::vector<double> numbers;
    std::string characters;
};

// The order of the numbers is free as long as it is the same for both sides, since only positions
// are compared. A path gives its closed flag and then three numbers per vertex, so a closed path
// of three vertices gives ten. Angles are taken as they are, so 0 and a full turn count as
// different.
Flat flat(const PrimitiveShape& shape) {
    Flat out{shape.index(), {}, {}};
    auto& n = out.numbers;
    if (const auto* path = std::get_if<PrimitivePath>(&shape)) {
        n.push_back(path->closed ? 1.0 : 0.0);
        for (const PathVertex& vertex : path->vertices) {
            n.insert(n.end(), {vertex.point.x, vertex.point.y, vertex.bulge});
        }
    } else if (const auto* curve = std::get_if<PrimitiveCurve>(&shape)) {
        // The curve is described by its centre and the points at angle 0 and at a quarter turn,
        // with start and end in radians. This covers circles, ellipses and mirrored arcs alike: a
        // circle of radius 2 about (1, 1) has atZero (3, 1) and atQuarter (1, 3).
        n = {curve->centre.x,    curve->centre.y,    curve->atZero.x, curve->atZero.y,
             curve->atQuarter.x, curve->atQuarter.y, curve->start,    curve->end};
    } else if (const auto* point = std::get_if<PrimitivePoint>(&shape)) {
        n = {point->position.x, point->position.y};
    } else {
        // The last branch assumes a text. If the variant gains another kind, std::get throws here
        // instead of comparing nothing, so the new kind needs its own branch above.
        const auto& text = std::get<PrimitiveText>(shape);
        out.characters = text.characters;
        n = {text.baselineStart.x, text.baselineStart.y, text.rotation, text.height, text.length};
        // One start per character follows the five fixed numbers, so a wrong count of starts shows
        // up as a difference in length.
        n.insert(n.end(), text.starts.begin(), text.starts.end());
    }
    return out;
}

// Order matters: primitives are matched by index, so a change in drawing order fails too. The
// ASSERT checks leave only this function, which has to return void for that; the caller goes on
// with its next check.
void expectShapes(const std::vector<Primitive>& primitives,
                  const std::vector<PrimitiveShape>& expected) {
    ASSERT_EQ(primitives.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Flat got = flat(primitives[i].shape);
        const Flat want = flat(expected[i]);
        ASSERT_EQ(got.kind, want.kind) << "primitive " << i;
        EXPECT_EQ(got.characters, want.characters) << "primitive " << i;
        // Guards the indexing below, which runs over the expected numbers and would read past the
        // end of a shorter actual list.
        ASSERT_EQ(got.numbers.size(), want.numbers.size()) << "primitive " << i;
        for (std::size_t k = 0; k < want.numbers.size(); ++k) {
            EXPECT_NEAR(got.numbers[k], want.numbers[k], 1e-9)
                << "primitive " << i << " number " << k;
        }
    }
}

void expectPoints(const std::vector<SnapPoint>& points, const std::vector<AcGePoint2d>& expected,
                  std::string_view kinds) {
    ASSERT_EQ(points.size(), expected.size());
    // Catches a slip in the test's own table, where the letters and the points are written
    // separately, before kinds is indexed.
    ASSERT_EQ(kinds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(points[i].point.x, expected[i].x, 1e-9) << "snap point " << i;
        EXPECT_NEAR(points[i].point.y, expected[i].y, 1e-9) << "snap point " << i;
        // The first letter is enough to tell the kinds apart, as point, end, insert and vertex all
        // begin differently.
        EXPECT_EQ(snapKindName(points[i].kind).front(), kinds[i]) << "snap point " << i;
    }
}

// Takes its arguments in another order than the members of PrimitiveText, so that rotation can be
// left out. Height comes before length and both are doubles, so a swap would still compile. In the
// cases below a "0" of height 9 is 4 long and the next character starts at 7, which gives "00" the
// starts 0 and 7 and the length 7 + 4 = 11.
PrimitiveText text(std::string characters, AcGePoint2d start, double height, double length,
                   std::vector<double> starts, double rotation = 0.0) {
    return {std::move(characters), std::move(starts), start, rotation, height, length};
}

class EntityGeometryTest : public ::testing::Test {
  protected:
    // A failed add is reported but does not stop the test, and the id is returned regardless. A
    // null owner is passed on as it is; the layers below are added that way.
    AcDbObjectId add(std::unique_ptr<AcDbObject> object, AcDbObjectId owner) {
        AcDbObjectId id;
        EXPECT_EQ(drawing_.addObject(object, AcDbHandle(), owner, id), Acad::eOk);
        return id;
    }
    // Here a null owner stands for model space, unlike in add. Entities meant for a block, a
    // polyline or an insert must therefore name their owner.
    AcDbObjectId foreign(const char* type, RawTags tags, AcDbObjectId owner = AcDbObjectId::kNull) {
        return add(std::make_unique<ForeignEntity>(type, std::move(tags)),
                   owner.isNull() ? drawing_.modelSpaceId() : owner);
    }
    // A block with its base point, as a drawing file's BLOCK brings it.
    AcDbObjectId block(const char* name, double baseX, double baseY) {
        // The base point is not set on the record itself but put into its preserved tags,
        // replacing whatever list was there. std::to_string writes six decimals, so a finer base
        // point would be rounded.
        const AcDbObjectId id =
            add(DrawingDatabase::newBlockTableRecord(name), drawing_.blockTableId());
        *drawing_.preservedTags(id) = {{0, "BLOCK"},
                                       {2, name},
                                       {10, std::to_string(baseX)},
                                       {20, std::to_string(baseY)},
                                       {0, "ENDBLK"}};
        return id;
    }

    DrawingDatabase drawing_;
};

TEST_F(EntityGeometryTest, EachKindGivesItsPrimitivesAndSnapPoints) {
    // A block "POLE" based at (1, 1): a line up from its base and a point above it.
    const AcDbObjectId pole = block("POLE", 1, 1);
    foreign("LINE", {{8, "0"}, {10, "1"}, {20, "1"}, {11, "2"}, {21, "1"}}, pole);
    foreign("POINT", {{10, "1"}, {20, "2"}}, pole);
    // Flag 70 decides what an insert of the block draws. This definition, with 0, is left to the
    // insert's own attributes, while the next one, with 2, is constant and appears with its value
    // "K" in each insert.
    foreign("ATTDEF", {{10, "0"}, {20, "0"}, {40, "9"}, {1, "?"}, {2, "NUMBER"}, {70, "0"}}, pole);
    foreign("ATTDEF", {{10, "0"}, {20, "0"}, {40, "9"}, {1, "K"}, {2, "KIND"}, {70, "2"}}, pole);
    // A block that inserts itself.
    const AcDbObjectId loop = block("LOOP", 0, 0);
    foreign("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}, loop);
    foreign("INSERT", {{2, "LOOP"}, {10, "5"}, {20, "5"}}, loop);

    // Empty lists mean that the entity must give nothing, not that the check is skipped.
    // Two-vertex open paths are expected to snap as ends, closed ones as vertices.
    struct Case {
        const char* name;
        AcDbObjectId id;
        std::vector<PrimitiveShape> shapes;
        std::vector<AcGePoint2d> snapPoints;
        // Each snap point's kind, a letter each: point, end, insert, vertex.
        std::string_view snapKinds;
    };
    // Makes the polyline own its vertices and its SEQEND, the opposite of the layout built by hand
    // just below.
    const auto polylineWith = [&](const char* type, RawTags tags,
                                  const std::vector<RawTags>& vertices) {
        const AcDbObjectId id = foreign(type, std::move(tags));
        for (const RawTags& vertex : vertices) {
            foreign("VERTEX", vertex, id);
        }
        foreign("SEQEND", {}, id);
        return id;
    };
    // As some programs write them: the vertices owned by the block, following their polyline.
    const AcDbObjectId followed = foreign("POLYLINE", {{66, "1"}, {70, "0"}});
    // No owner is given, so only the position between POLYLINE and SEQEND ties these vertices to
    // their polyline. Keep the calls together and in this order.
    const AcDbObjectId firstVertex = foreign("VERTEX", {{10, "0"}, {20, "0"}});
    foreign("VERTEX", {{10, "1"}, {20, "0"}});
    foreign("SEQEND", {});
    // A point of the block is moved by the base, scaled by 2, turned by 90 degrees and then
    // shifted to (10, 0). The block's point (1, 2) becomes (0, 1), (0, 2), (-2, 0) and finally (8,
    // 0). The constant "K" at (0, 0) lands on (12, -2) with its height doubled to 18.
    const AcDbObjectId insert =
        foreign("INSERT",
                {{66, "1"}, {2, "POLE"}, {10, "10"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "90"}});
    // An attribute already stands in drawing coordinates, so it is expected at (11, 1) with height
    // 9, untouched by the insert's scale and rotation.
    foreign("ATTRIB", {{10, "11"}, {20, "1"}, {40, "9"}, {1, "P1"}, {2, "NUMBER"}, {70, "0"}},
            insert);
    foreign("ATTRIB", {{10, "11"}, {20, "1"}, {40, "9"}, {1, "X"}, {2, "HIDDEN"}, {70, "1"}},
            insert);
    foreign("SEQEND", {}, insert);

    // The entities are added while this table is being initialised. An arc's end is raised by a
    // turn when it would not lie beyond the start: 90 to 0 degrees becomes a quarter turn to a
    // full one. Extrusion -1 negates x, so the centre (2, 0) and the point (3, 0) become (-2, 0)
    // and (-3, 0). The right-aligned "0", widened to 4 x 2 = 8, starts at 20 - 8 = 12.
    const std::vector<Case> cases = {
        {"line",
         foreign("LINE", {{10, "0"}, {20, "0"}, {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"}}),
         {PrimitivePath{{{{0, 0}}, {{3, 4}}}, false}},
         {{0, 0}, {3, 4}},
         "ee"},
        {"point",
         foreign("POINT", {{10, "2"}, {20, "5"}}),
         {PrimitivePoint{{2, 5}}},
         {{2, 5}},
         "p"},
        {"circle: no snap point",
         foreign("CIRCLE", {{10, "1"}, {20, "1"}, {40, "2"}}),
         {PrimitiveCurve{{1, 1}, {3, 1}, {1, 3}, 0, 2 * kPi}},
         {},
         ""},
        {"arc past 0 degrees: its two ends",
         foreign("ARC", {{10, "0"}, {20, "0"}, {40, "1"}, {50, "90"}, {51, "0"}}),
         {PrimitiveCurve{{0, 0}, {1, 0}, {0, 1}, kPi / 2, 2 * kPi}},
         {{0, 1}, {1, 0}},
         "ee"},
        {"arc seen from below (extrusion 0, 0, -1): mirrored",
         foreign("ARC", {{10, "2"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}, {230, "-1"}}),
         {PrimitiveCurve{{-2, 0}, {-3, 0}, {-2, 1}, 0, kPi / 2}},
         {{-3, 0}, {-2, 1}},
         "ee"},
        {"half an ellipse",
         foreign("ELLIPSE", {{10, "0"},
                             {20, "0"},
                             {11, "2"},
                             {21, "0"},
                             {40, "0.5"},
                             {41, "0"},
                             {42, "3.14159265358979"}}),
         {PrimitiveCurve{{0, 0}, {2, 0}, {0, 1}, 0, 3.14159265358979}},
         {{2, 0}, {-2, 0}},
         "ee"},
        {"another program's lightweight polyline, closed, with a bulge",
         foreign("LWPOLYLINE", {{90, "3"},
                                {70, "1"},
                                {10, "0"},
                                {20, "0"},
                                {42, "1"},
                                {10, "2"},
                                {20, "0"},
                                {10, "2"},
                                {20, "2"}}),
         {PrimitivePath{{{{0, 0}, 1.0}, {{2, 0}}, {{2, 2}}}, true}},
         {{0, 0}, {2, 0}, {2, 2}},
         "vvv"},
        {"old-style polyline: its vertices, not its spline frame",
         polylineWith("POLYLINE", {{66, "1"}, {70, "1"}},
                      {{{10, "0"}, {20, "0"}, {42, "0.5"}},
                       {{10, "9"}, {20, "9"}, {70, "16"}},
                       {{10, "1"}, {20, "1"}},
                       {{10, "2"}, {20, "0"}}}),
         {PrimitivePath{{{{0, 0}, 0.5}, {{1, 1}}, {{2, 0}}}, true}},
         {{0, 0}, {1, 1}, {2, 0}},
         "vvv"},
        {"old-style polyline, its vertices following it",
         followed,
         {PrimitivePath{{{{0, 0}}, {{1, 0}}}, false}},
         {{0, 0}, {1, 0}},
         "ee"},
        {"a vertex on its own: nothing, it is drawn with its polyline", firstVertex, {}, {}, ""},
        {"3D polyline: no bulges",
         polylineWith("POLYLINE", {{70, "8"}},
                      {{{10, "0"}, {20, "0"}, {30, "5"}, {42, "1"}}, {{10, "1"}, {20, "0"}}}),
         {PrimitivePath{{{{0, 0}}, {{1, 0}}}, false}},
         {{0, 0}, {1, 0}},
         "ee"},
        {"polyface mesh: nothing",
         polylineWith("POLYLINE", {{70, "64"}}, {{{10, "0"}, {20, "0"}, {70, "192"}}}),
         {},
         {},
         ""},
        {"solid: corners 1, 2, 4, 3 round",
         foreign("SOLID", {{10, "0"},
                           {20, "0"},
                           {11, "1"},
                           {21, "0"},
                           {12, "0"},
                           {22, "1"},
                           {13, "1"},
                           {23, "1"}}),
         {PrimitivePath{{{{0, 0}}, {{1, 0}}, {{1, 1}}, {{0, 1}}}, true}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         "vvvv"},
        {"text: laid out by the text extents",
         foreign("TEXT", {{10, "1"}, {20, "2"}, {40, "9"}, {1, "00"}}),
         {text("00", {1, 2}, 9, 11, {0, 7})},
         {},
         ""},
        {"right-aligned text, widened",
         foreign("TEXT", {{10, "0"},
                          {20, "0"},
                          {40, "9"},
                          {1, "0"},
                          {41, "2"},
                          {72, "2"},
                          {11, "20"},
                          {21, "0"}}),
         {text("0", {12, 0}, 9, 8, {0})},
         {},
         ""},
        {"attribute definition on its own: its tag",
         foreign("ATTDEF", {{10, "0"}, {20, "0"}, {40, "9"}, {1, "value"}, {2, "1"}, {70, "0"}}),
         {text("1", {0, 0}, 9, 2, {0})},
         {},
         ""},
        {"insert: the block placed, a constant definition, then the visible attributes",
         insert,
         {PrimitivePath{{{{10, 0}}, {{10, 2}}}, false}, PrimitivePoint{{8, 0}},
          text("K", {12, -2}, 18, 10, {0}, kPi / 2), text("P1", {11, 1}, 9, 10, {0, 8})},
         {{10, 0}, {10, 2}, {8, 0}, {10, 0}},
         "eepi"},
        {"insert in columns",
         foreign("INSERT", {{2, "LOOP"}, {10, "0"}, {20, "0"}, {70, "2"}, {44, "5"}}),
         {PrimitivePath{{{{0, 0}}, {{1, 0}}}, false}, PrimitivePath{{{{5, 0}}, {{6, 0}}}, false}},
         {{0, 0}, {1, 0}, {5, 5}, {5, 0}, {6, 0}, {10, 5}, {0, 0}},
         "eeieeii"},
        {"insert of a missing block: its point only",
         foreign("INSERT", {{2, "NONE"}, {10, "3"}, {20, "4"}}),
         {},
         {{3, 4}},
         "i"},
        {"invisible",
         foreign("LINE", {{60, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
         {},
         {},
         ""},
        {"not a number", foreign("LINE", {{10, "x"}, {20, "0"}, {11, "1"}, {21, "1"}}), {}, {}, ""},
        {"infinite radius", foreign("CIRCLE", {{10, "0"}, {20, "0"}, {40, "inf"}}), {}, {}, ""},
        {"an arc of angles beyond a turn: 750 to -270 degrees is 30 to 90",
         foreign("ARC", {{10, "0"}, {20, "0"}, {40, "1"}, {50, "750"}, {51, "-270"}}),
         {PrimitiveCurve{{0, 0}, {1, 0}, {0, 1}, kPi / 6, kPi / 2}},
         {{std::sqrt(3.0) / 2, 0.5}, {0, 1}},
         "ee"},
        {"a kind without geometry", foreign("HATCH", {{10, "0"}, {20, "0"}}), {}, {}, ""},
    };
    // Must come after the table, whose initialisers add the last entities. The same object then
    // answers for every case.
    const EntityGeometry geometry(drawing_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectShapes(geometry.primitives(c.id), c.shapes);
        expectPoints(geometry.snapPoints(c.id), c.snapPoints, c.snapKinds);
    }
}

TEST_F(EntityGeometryTest, OurPolylinesAndTextsAreTheirOwnShapes) {
    auto polyline = std::make_unique<AcDbPolyline>();
    polyline->addVertexAt(0, {0, 0}, 0.25);
    polyline->addVertexAt(1, {3, 0});
    const AcDbObjectId cable = add(std::move(polyline), drawing_.modelSpaceId());
    auto label =
        std::make_unique<AcDbText>(AcGePoint3d(5, 5, 0), "1 0", AcDbObjectId::kNull, 9.0, kPi / 2);
    // This name hides the text helper, so the expected shape below is written as a PrimitiveText
    // in that type's own member order.
    const AcDbObjectId text = add(std::move(label), drawing_.modelSpaceId());

    const EntityGeometry geometry(drawing_);
    expectShapes(geometry.primitives(cable), {PrimitivePath{{{{0, 0}, 0.25}, {{3, 0}}}, false}});
    expectPoints(geometry.snapPoints(cable), {{0, 0}, {3, 0}}, "ee");
    // Starts and length run along the baseline, so the quarter turn leaves them alone: the last
    // character starts at 11.75 and is 4 long, which gives 15.75.
    expectShapes(geometry.primitives(text),
                 {PrimitiveText{"1 0", {0, 5, 11.75}, {5, 5}, kPi / 2, 9, 15.75}});
    EXPECT_TRUE(geometry.snapPoints(text).empty());
    EXPECT_TRUE(geometry.primitives(AcDbObjectId::kNull).empty());
}

TEST_F(EntityGeometryTest, InABlockLayerZeroAndByBlockTakeTheInsertsLayerAndColour) {
    add(std::make_unique<ForeignObject>("LAYER", RawTags{{2, "Notes"}, {62, "5"}}),
        AcDbObjectId::kNull);
    add(std::make_unique<ForeignObject>("LAYER", RawTags{{2, "Poles"}, {62, "3"}}),
        AcDbObjectId::kNull);
    const AcDbObjectId mark = block("MARK", 0, 0);
    const RawTags dot{{10, "0"}, {20, "0"}};
    // The dots share one position, so only their order in the block tells them apart in the
    // results.
    const auto inBlock = [&](const char* layer, const char* colour) {
        RawTags tags = dot;
        tags.push_back({8, layer});
        auto entity = std::make_unique<ForeignEntity>("POINT", tags);
        entity->setLayer(layer);
        entity->setColorIndex(static_cast<Adesk::UInt16>(std::stoi(colour)));
        add(std::move(entity), mark);
    };
    inBlock("0", "0");        // by block, on layer 0: the insert's colour and layer
    inBlock("0", "256");      // by layer, on layer 0: the insert's layer's colour
    inBlock("Notes", "256");  // by layer, on its own layer
    inBlock("Notes", "0");    // by block, on its own layer
    inBlock("Notes", "1");

    auto insert =
        std::make_unique<ForeignEntity>("INSERT", RawTags{{2, "MARK"}, {10, "0"}, {20, "0"}});
    insert->setLayer("Poles");
    insert->setColorIndex(6);
    const AcDbObjectId coloured = add(std::move(insert), drawing_.modelSpaceId());
    // No colour is set here, and the expected results show it following the layer: the by-block
    // dots get 3, the colour of Poles, where the insert above gives them its own 6.
    auto byLayer =
        std::make_unique<ForeignEntity>("INSERT", RawTags{{2, "MARK"}, {10, "0"}, {20, "0"}});
    byLayer->setLayer("Poles");
    const AcDbObjectId layered = add(std::move(byLayer), drawing_.modelSpaceId());

    const EntityGeometry geometry(drawing_);
    const auto styles = [&](AcDbObjectId id) {
        std::vector<std::pair<std::string, int>> found;
        for (const Primitive& primitive : geometry.primitives(id)) {
            found.emplace_back(primitive.layer, primitive.colorIndex);
        }
        return found;
    };
    using Styles = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(styles(coloured),
              (Styles{{"Poles", 6}, {"Poles", 3}, {"Notes", 5}, {"Notes", 6}, {"Notes", 1}}));
    EXPECT_EQ(styles(layered),
              (Styles{{"Poles", 3}, {"Poles", 3}, {"Notes", 5}, {"Notes", 3}, {"Notes", 1}}));
}

// Neighbouring doubles near 1e300 lie much further apart than a turn, so no exact angle can be
// expected. What must hold is a start that is not negative, an end beyond it and a sweep of one
// turn at most.
TEST_F(EntityGeometryTest, AnglesOfAnySizeGiveOneTurnAtMost) {
    const AcDbObjectId arc =
        foreign("ARC", {{10, "0"}, {20, "0"}, {40, "1"}, {50, "1e300"}, {51, "-1e300"}});
    const AcDbObjectId ellipse = foreign(
        "ELLIPSE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {41, "-1e300"}, {42, "1e300"}});
    const EntityGeometry geometry(drawing_);
    for (const AcDbObjectId id : {arc, ellipse}) {
        const std::vector<Primitive> primitives = geometry.primitives(id);
        ASSERT_EQ(primitives.size(), 1U);
        const auto& curve = std::get<PrimitiveCurve>(primitives.front().shape);
        EXPECT_GE(curve.start, 0.0);
        EXPECT_GT(curve.end, curve.start);
        EXPECT_LE(curve.end - curve.start, 2 * kPi);
    }
}

// The array asks for 30000 x 30000 = 900 million copies, so expanding it in full would exhaust
// time and memory. The lower bound makes sure that the limit cuts the list short instead of
// dropping the insert. Snap points obey the same limit, though each copied line has two ends.
TEST_F(EntityGeometryTest, AHugeArrayOfInsertsStopsAtTheLimit) {
    const AcDbObjectId tick = block("TICK", 0, 0);
    foreign("LINE", {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}, tick);
    const AcDbObjectId array = foreign(
        "INSERT",
        {{2, "TICK"}, {10, "0"}, {20, "0"}, {70, "30000"}, {71, "30000"}, {44, "1"}, {45, "1"}});
    const EntityGeometry geometry(drawing_);
    const std::vector<Primitive> primitives = geometry.primitives(array);
    EXPECT_GT(primitives.size(), 1000U);
    EXPECT_LE(primitives.size(), kMostPrimitives);
    EXPECT_LE(geometry.snapPoints(array).size(), kMostPrimitives);
}

}  // namespace
}  // namespace fennimar
