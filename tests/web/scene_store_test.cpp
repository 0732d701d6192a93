#include "web/scene_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "drawing/drawing_database.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

using nlohmann::json;
using testing_drawing::addPolyline;
using testing_drawing::addText;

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
    const json& polyline = all["entities"][0]["p"][0];
    EXPECT_EQ(polyline[0], "#000000");
    EXPECT_EQ(polyline[2], json::array({0.0, 2.25, 2.3, 3.25}));
    EXPECT_EQ(polyline[2][2].get<double>(), 2.3);
    EXPECT_EQ(all["entities"][1]["t"][0][1], "Sag");
    EXPECT_TRUE(changes(store, first)["entities"].empty());

    // A colour changed and an entity added: only those two come.
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(drawing.open(reinterpret_cast<AcDbObject*&>(entity), cable, AcDb::kForWrite),
              Acad::eOk);
    entity->setColorIndex(1);
    entity->close();
    addPolyline(drawing, {{5.0, 5.0}, {6.0, 6.0}});
    const std::uint64_t second = store.update(drawing);
    EXPECT_GT(second, first);
    const json later = changes(store, first);
    ASSERT_EQ(later["entities"].size(), 2U);
    EXPECT_EQ(later["entities"][0]["p"][0][0], "#ff0000");
    EXPECT_EQ(later["entities"][1]["p"][0][2][0], 5.0);

    // An erased entity is named among the removed ones.
    ASSERT_EQ(drawing.open(reinterpret_cast<AcDbObject*&>(entity), cable, AcDb::kForWrite),
              Acad::eOk);
    entity->erase();
    entity->close();
    const std::uint64_t third = store.update(drawing);
    const json removed = changes(store, second);
    EXPECT_TRUE(removed["entities"].empty());
    EXPECT_EQ(removed["removed"], json::array({drawing.handleOf(cable).text()}));
    EXPECT_EQ(changes(store, 0)["entities"].size(), 2U);
    EXPECT_EQ(changes(store, third)["removed"].size(), 0U);
}

}  // namespace
}  // namespace fennimar
