/*
 * Checks the JSON that SceneStore hands out for a drawing, and its versions. update() compares the
 * store with the drawing and returns a version; changesSince() then gives what differs from an
 * earlier version, with 0 standing for everything. The first test walks through adding,
 * recolouring and erasing. The second compares foreign entities with EntityGeometry, using
 * snapsOf() and take() to bring both sides to the same map from position to snap kind.
 */
#include "web/scene_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "drawing/drawing_database.h"
#include "drawing/entity_geometry.h"
#include "drawing/foreign_content.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

using nlohmann::json;

// From most to least preferred; take() uses the index as the rank. A kind not listed here gets
// rank 4, behind all of these.
const std::array<std::string, 4> kSnapOrder = {"point", "end", "insert", "vertex"};
using testing_drawing::addPolyline;
using testing_drawing::addText;

// Text that is not valid JSON makes parse throw, which fails the calling test.
json changes(const SceneStore& store, std::uint64_t since) {
    return json::parse(store.changesSince(since));
}

TEST(SceneStore, GivesEveryEntityOnceWithExactCoordinatesThenOnlyWhatChanged) {
    DrawingDatabase drawing;
    const AcDbObjectId cable = addPolyline(drawing, {{0.0, 2.25}, {2.3, 3.25}});
    addText(drawing, {1.0, 1.0, 0.0}, "Sag", 0.1);
    SceneStore store;
    const std::uint64_t first = store.update(drawing);
    EXPECT_EQ(store.update(drawing), first);  // nothing changed

    const json all = changes(store, 0);
    ASSERT_EQ(all["entities"].size(), 2U);
    // A path is an array of colour, closed flag and coordinates, the last as one flat list x, y,
    // x, y.
    const json& polyline = all["entities"][0]["p"][0];
    EXPECT_EQ(polyline[0], "#000000");
    EXPECT_EQ(polyline[2], json::array({0.0, 2.25, 2.3, 3.25}));
    // 2.3 has no exact binary form, so reading back the same double shows that the text carries
    // enough digits.
    EXPECT_EQ(polyline[2][2].get<double>(), 2.3);
    EXPECT_EQ(all["entities"][1]["t"][0][1], "Sag");
    EXPECT_TRUE(changes(store, first)["entities"].empty());

    // A colour changed and an entity added: only those two come.
    AcDbObject* cableObject = nullptr;
    ASSERT_EQ(drawing.open(cableObject, cable, AcDb::kForWrite), Acad::eOk);
    // The reference cast throws if the object is no entity, so a wrong id cannot pass unnoticed.
    // Colour index 1 is red, expected below as #ff0000.
    dynamic_cast<AcDbEntity&>(*cableObject).setColorIndex(1);
    cableObject->close();
    addPolyline(drawing, {{5.0, 5.0}, {6.0, 6.0}});
    const std::uint64_t second = store.update(drawing);
    EXPECT_GT(second, first);
    const json later = changes(store, first);
    // The text entity did not change and must be absent. The recoloured cable still comes before
    // the newly added polyline.
    ASSERT_EQ(later["entities"].size(), 2U);
    EXPECT_EQ(later["entities"][0]["p"][0][0], "#ff0000");
    EXPECT_EQ(later["entities"][1]["p"][0][2][0], 5.0);

    // An erased entity is named among the removed ones.
    ASSERT_EQ(drawing.open(cableObject, cable, AcDb::kForWrite), Acad::eOk);
    cableObject->erase();
    cableObject->close();
    const std::uint64_t third = store.update(drawing);
    const json removed = changes(store, second);
    EXPECT_TRUE(removed["entities"].empty());
    EXPECT_EQ(removed["removed"], json::array({drawing.handleOf(cable).text()}));
    // A reader starting from 0 gets the two entities left, the text and the second polyline. One
    // already at the third version is not told of the erasure again.
    EXPECT_EQ(changes(store, 0)["entities"].size(), 2U);
    EXPECT_EQ(changes(store, third)["removed"].size(), 0U);
}

AcDbObjectId addForeign(DrawingDatabase& drawing, const char* type, RawTags tags,
                        AcDbObjectId owner) {
    AcDbObjectId id;
    std::unique_ptr<AcDbObject> entity = std::make_unique<ForeignEntity>(type, std::move(tags));
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function
    // returning void.
    EXPECT_EQ(drawing.addObject(entity, AcDbHandle(), owner, id), Acad::eOk);
    return id;
}

// Where object snap takes an entity, and as what: each position with the kind snap prefers
// there, from its snap points and the vertices of its straight paths (an open path's first and
// last are ends, the others vertices).
using SnapsByPosition = std::map<std::pair<double, double>, std::string>;

// Keeps one kind for each position, the one ranked first. A vertex (3) followed by an end (1) at
// the same point becomes an end; in the other order the end stays. On equal rank the first one is
// kept.
void take(SnapsByPosition& snaps, double x, double y, const std::string& kind) {
    const auto [known, added] = snaps.try_emplace({x, y}, kind);
    const auto rank = [](const std::string& name) {
        return std::find(kSnapOrder.begin(), kSnapOrder.end(), name) - kSnapOrder.begin();
    };
    if (!added && rank(kind) < rank(known->second)) {
        known->second = kind;
    }
}

SnapsByPosition snapsOf(const json& entity) {
    SnapsByPosition snaps;
    // Indexing a const json requires the key to exist, so every entity must carry "s" and "p",
    // even when they are empty.
    for (const json& snap : entity["s"]) {
        take(snaps, snap[1].get<double>(), snap[2].get<double>(), snap[0].get<std::string>());
    }
    for (const json& path : entity["p"]) {
        const json& xy = path[2];
        const std::size_t count = xy.size() / 2;
        for (std::size_t i = 0; i < count; ++i) {
            // An open path with the list 0, 0, 3, 4 has count 2, so both points are ends. A closed
            // path has vertices only.
            const bool end = !path[1].get<bool>() && (i == 0 || i + 1 == count);
            take(snaps, xy[2 * i].get<double>(), xy[2 * i + 1].get<double>(),
                 end ? "end" : "vertex");
        }
    }
    return snaps;
}

// Another program's entities, by the drawing's geometry: straight paths with their vertices to
// snap to, curves by chords, points as dots; the other snap points beside them, so that an
// entity's snap points are exactly the geometry's.
TEST(SceneStore, DrawsEveryKindByTheDrawingsGeometryAndKeepsItsSnapPoints) {
    DrawingDatabase drawing;
    const AcDbObjectId space = drawing.modelSpaceId();
    const AcDbObjectId block = [&] {
        AcDbObjectId id;
        std::unique_ptr<AcDbObject> record = DrawingDatabase::newBlockTableRecord("POLE");
        EXPECT_EQ(drawing.addObject(record, AcDbHandle(), drawing.blockTableId(), id), Acad::eOk);
        *drawing.preservedTags(id) = {
            {0, "BLOCK"}, {2, "POLE"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"}};
        return id;
    }();
    // This line belongs to the block, not to model space, so it is left out of ids and must reach
    // the scene only through the INSERT.
    addForeign(drawing, "LINE", {{10, "0"}, {20, "0"}, {11, "0"}, {21, "2"}}, block);
    const std::vector<AcDbObjectId> ids = {
        addForeign(drawing, "LINE", {{10, "0"}, {20, "0"}, {11, "3"}, {21, "4"}}, space),
        addForeign(drawing, "CIRCLE", {{10, "1"}, {20, "1"}, {40, "2"}}, space),
        addForeign(drawing, "ARC", {{10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}}, space),
        addForeign(drawing, "POINT", {{10, "2"}, {20, "5"}}, space),
        addForeign(drawing, "INSERT", {{2, "POLE"}, {10, "7"}, {20, "1"}}, space)};
    SceneStore store;
    store.update(drawing);
    const json entities = changes(store, 0)["entities"];
    ASSERT_EQ(entities.size(), ids.size());

    const json& line = entities[0];
    EXPECT_EQ(line["p"][0][2], json::array({0.0, 0.0, 3.0, 4.0}));
    // The line's ends already follow from its path, so they are not repeated as separate snap
    // points.
    EXPECT_TRUE(line["s"].empty());
    const json& circle = entities[1];
    EXPECT_TRUE(circle["p"].empty());
    ASSERT_EQ(circle["c"].size(), 1U);
    // Each point takes two numbers, so 72 points already give 144.
    EXPECT_GT(circle["c"][0][1].size(), 100U);  // 72 chords of 5 degrees
    // The curve starts at angle 0: centre x 1 plus radius 2 is 3.
    EXPECT_EQ(circle["c"][0][1][0], 3.0);
    EXPECT_TRUE(circle["s"].empty());
    const json& point = entities[3];
    EXPECT_EQ(point["d"], json::parse(R"([["#000000", 2.0, 5.0]])"));
    const json& insert = entities[4];
    // The block's line from (0, 0) to (0, 2), moved by the insertion point (7, 1).
    EXPECT_EQ(insert["p"][0][2], json::array({7.0, 1.0, 7.0, 3.0}));

    const EntityGeometry geometry(drawing);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        SnapsByPosition expected;
        for (const SnapPoint& snap : geometry.snapPoints(ids[i])) {
            // The expected points go through take() too, so coinciding points are settled by the
            // same ranking on both sides.
            take(expected, snap.point.x, snap.point.y, std::string(snapKindName(snap.kind)));
        }
        EXPECT_EQ(snapsOf(entities[i]), expected);
    }
}

}  // namespace
}  // namespace fennimar
