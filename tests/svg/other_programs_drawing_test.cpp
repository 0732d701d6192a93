// A drawing that ezdxf wrote, with every kind of entity a profile drawing brings, pictured and
// picked by the one geometry of its entities.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "drawing/drawing_database.h"
#include "drawing/entity_geometry.h"
#include "dxf/drawing_file.h"
#include "editor/entity_pick.h"
#include "svg/drawing_picture.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;

// Has a Python script write a DXF drawing through ezdxf, opens it with openDrawing, and checks how
// its entities are pictured, picked and snapped to. The fixture makes the drawing anew for each
// test and files the ids of its model space entities by kind. The tests can then name an expected
// entity by kind and position, with no fixed ids. Without ezdxf the tests are skipped.
class OtherProgramsDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here keeps the test body from running, since Google Test runs it only after a
        // SetUp that neither skipped nor failed fatally.
        if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
        }
        // Without the variable the script is looked for from the working directory, which must
        // then be the source tree.
        const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
        const fs::path script =
            fs::path(source == nullptr ? "." : source) / "tests" / "dxf" / "ezdxf_make_drawing.py";
        // The process id keeps test processes running side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("fennimar-ezdxf-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        const fs::path file = folder_ / "made.dxf";
        const std::string command =
            "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' --every-kind";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Result<std::unique_ptr<DrawingDatabase>> opened = openDrawing(file);
        ASSERT_TRUE(opened) << opened.error();
        drawing_ = std::move(*opened);
        // The entities of model space by kind, in the drawing's order.
        drawing_->forEachEntity(drawing_->modelSpaceId(), [&](const AcDbEntity& entity) {
            // A ForeignEntity tells its own type name, such as INSERT or CIRCLE. Of the rest, text
            // is filed as TEXT and whatever remains as LWPOLYLINE.
            const auto* foreign = dynamic_cast<const ForeignEntity*>(&entity);
            const std::string kind = foreign != nullptr ? foreign->typeName()
                                     : dynamic_cast<const AcDbText*>(&entity) != nullptr
                                         ? "TEXT"
                                         : "LWPOLYLINE";
            byKind_[kind].push_back(entity.objectId());
        });
    }
    // Runs after a skip too; folder_ is then still the empty path and there is nothing to remove.
    void TearDown() override { fs::remove_all(folder_); }

    // The n-th entity of a kind.
    AcDbObjectId entity(const std::string& kind, std::size_t n = 0) {
        // n counts from zero: entity("INSERT", 3) is the fourth pole. Looking up with find adds no
        // empty entry for an absent kind.
        const auto found = byKind_.find(kind);
        return found == byKind_.end() || n >= found->second.size() ? AcDbObjectId::kNull
                                                                   : found->second[n];
    }

    fs::path folder_;
    std::unique_ptr<DrawingDatabase> drawing_;
    std::map<std::string, std::vector<AcDbObjectId>> byKind_;
};

TEST_F(OtherProgramsDrawing, EveryKindIsPictured) {
    std::map<std::size_t, int> shapes;  // by the index of the shape's kind
    for (const SceneItem& item : sceneOfDrawing(*drawing_).items) {
        // One entity may give several items: a pole adds a path for its line and a curve for its
        // circle, so these are counts of shapes, not of entities.
        ++shapes[item.shape.index()];
    }
    // Paths: the line, the old-style and the lightweight polyline, the line of each of the four
    // poles. Curves: the circle, the arc, the ellipse, the circle of each pole. The point. Texts:
    // the two texts and the three poles' numbers.
    EXPECT_EQ(shapes[0], 3 + 4);
    EXPECT_EQ(shapes[1], 3 + 4);
    EXPECT_EQ(shapes[2], 1);
    EXPECT_EQ(shapes[3], 2 + 3);
}

TEST_F(OtherProgramsDrawing, EveryKindIsPickedOnItsFigure) {
    struct Case {
        const char* what;
        AcGePoint2d at;
        AcDbObjectId expected;
    };
    // Misses are paired with hits to show that only the drawn figure counts: the circle is hit at
    // (5, 6.25) but not at its centre, and the bulged polyline at y 18.75 but not on its chord at
    // y 20.
    const std::vector<Case> cases = {
        {"the second pole, on its line", {10.0, 1.5}, entity("INSERT", 1)},
        {"the second pole, on its number", {10.7, 0.7}, entity("INSERT", 1)},
        {"the scaled and turned pole, on its line as placed", {33.0, 0.0}, entity("INSERT", 3)},
        {"not where its line stands in the block", {30.0, 3.0}, AcDbObjectId::kNull},
        {"the circle, on its curve", {5.0, 6.25}, entity("CIRCLE")},
        {"the circle's centre", {5.0, 5.0}, AcDbObjectId::kNull},
        {"the arc", {15.0, 7.0}, entity("ARC")},
        {"not the rest of its circle", {15.0, 3.0}, AcDbObjectId::kNull},
        {"the ellipse", {25.0, 6.5}, entity("ELLIPSE")},
        {"the point", {20.02, 5.0}, entity("POINT")},
        {"the old-style polyline", {2.5, 11.0}, entity("POLYLINE")},
        {"the lightweight polyline, on its arc", {2.5, 18.75}, entity("LWPOLYLINE")},
        {"not on the arc's chord", {2.5, 20.0}, AcDbObjectId::kNull},
        {"the text", {0.5, -4.8}, entity("TEXT")},
        {"nothing", {50.0, 50.0}, AcDbObjectId::kNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The point stands at (20, 5), so the pick at (20.02, 5) is 0.02 away, inside the 0.05
        // given here.
        EXPECT_EQ(pickEntity(*drawing_, c.at, 0.05), c.expected);
    }
}

TEST_F(OtherProgramsDrawing, SnapPointsAreTheVerticesAndTheInsertionPoints) {
    const EntityGeometry geometry(*drawing_);
    // Compares by distance, because scaling and turning a block can leave rounding errors in the
    // placed coordinates. The kind of snap is not compared.
    const auto near = [](const std::vector<SnapPoint>& points, const AcGePoint2d& wanted) {
        for (const SnapPoint& snap : points) {
            if (snap.point.distanceTo(wanted) < 1e-9) {
                return true;
            }
        }
        return false;
    };
    const std::vector<SnapPoint> polyline = geometry.snapPoints(entity("POLYLINE"));
    EXPECT_EQ(polyline.size(), 3U);
    EXPECT_TRUE(near(polyline, {5.0, 12.0}));
    const std::vector<SnapPoint> pole = geometry.snapPoints(entity("INSERT", 3));
    EXPECT_TRUE(near(pole, {30.0, 0.0})) << "its insertion point";
    EXPECT_TRUE(near(pole, {34.0, 0.0})) << "an end of its line, placed";
    // Comparing whole lists also fails on a second snap point or on another kind.
    EXPECT_EQ(geometry.snapPoints(entity("POINT")),
              (std::vector<SnapPoint>{{{20.0, 5.0}, SnapKind::point}}));
}

}  // namespace
}  // namespace fennimar
