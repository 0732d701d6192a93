// Room for a text: which pieces of linework cross a text's box, and a room that keeps a text
// clear of the pieces standing in it as well as of the texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/text_room.h"

namespace fennimar {
namespace {

AcDbExtents boxOf(double left, double bottom, double right, double top) {
    return {AcGePoint3d(left, bottom, 0.0), AcGePoint3d(right, top, 0.0)};
}

struct CrossingCase {
    std::string what;
    LinePiece piece;
    bool crosses = false;
};

TEST(PieceCrossesBox, TakesEveryPieceThatPassesThroughOrComesWithinTheGap) {
    // The box from (1, 1) to (3, 2); the gap 0.02.
    const AcDbExtents box = boxOf(1.0, 1.0, 3.0, 2.0);
    const std::vector<CrossingCase> cases = {
        {"a pole through the middle", {{2.0, 0.0}, {2.0, 3.0}}, true},
        {"a pole that ends inside", {{2.0, 0.0}, {2.0, 1.5}}, true},
        {"a piece wholly inside", {{1.5, 1.2}, {2.5, 1.8}}, true},
        {"a slope across one corner", {{0.5, 1.5}, {1.5, 0.5}}, true},
        {"a slope drawn the other way", {{1.5, 0.5}, {0.5, 1.5}}, true},
        {"a level line through it", {{0.0, 1.5}, {4.0, 1.5}}, true},
        {"a pole within the gap of its right side", {{3.01, 0.0}, {3.01, 3.0}}, true},
        {"a pole beyond the gap", {{3.05, 0.0}, {3.05, 3.0}}, false},
        {"a pole above it that ends short", {{2.0, 2.05}, {2.0, 4.0}}, false},
        {"a slope through the top left corner", {{0.5, 1.5}, {1.5, 2.5}}, true},
        // Its own box overlaps the box: a test of boxes alone would take it.
        {"a slope that passes by the top left corner", {{0.4, 1.5}, {1.4, 2.5}}, false},
        {"a level line below it", {{0.0, 0.5}, {4.0, 0.5}}, false},
        {"a point of a piece far off", {{5.0, 5.0}, {5.0, 5.0}}, false},
    };
    for (const CrossingCase& test : cases) {
        EXPECT_EQ(pieceCrossesBox(test.piece, box), test.crosses) << test.what;
    }
}

TEST(TextRoom, AFreeBoxIsClearOfTextsAndOfLinework) {
    TextRoom room;
    room.take(boxOf(0.0, 0.0, 1.0, 0.1));
    room.take(LinePiece{{2.0, -1.0}, {2.0, 1.0}});  // a pole
    EXPECT_FALSE(room.isFree(boxOf(0.5, 0.05, 1.5, 0.15))) << "on a text";
    EXPECT_FALSE(room.isFree(boxOf(1.5, 0.5, 2.5, 0.6))) << "across the pole";
    EXPECT_TRUE(room.isFree(boxOf(1.1, 0.5, 1.9, 0.6))) << "between them";
    EXPECT_TRUE(room.isFree(boxOf(1.5, 1.1, 2.5, 1.2))) << "over the pole's top";
}

}  // namespace
}  // namespace fennimar
