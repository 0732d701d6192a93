// The bounds that keep every command finite and its memory bounded, each met with a clear
// message: the points of a line, the sag-table rows of a design, the length of a script line,
// the length of a line (a text value) of a drawing file, the size of a drawing file, and a
// relative point that would leave the reals.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/picking.h"
#include "dxf/drawing_file.h"
#include "dxf/dxf_tag.h"
#include "editor/script_line_source.h"
#include "tests/hardening/foreign_drawing.h"
#include "tests/hardening/hardening_host.h"

namespace fennimar::hardening {
namespace {

namespace fs = std::filesystem;

TEST(Limits, APoleLineTakesAtMostAHundredThousandPoints) {
    std::vector<std::string> lines;
    for (int k = 0; k <= kMaxPickedPoints; ++k) {
        lines.push_back(std::to_string(k) + ",2");
    }
    lines.emplace_back("X");
    HardeningHost host(std::make_unique<DrawingDatabase>());
    auto input = std::make_unique<VectorLineSource>(lines);
    host.host.setLineSource(input.get());

    AttachmentPointList points;
    const PickOutcome outcome = pickAttachmentPoints(points, "poleline attachment point", -1);

    EXPECT_EQ(outcome.status, PickStatus::picked);
    EXPECT_EQ(points.count(), kMaxPickedPoints);
    EXPECT_EQ(points.points().back(), AcGePoint2d(kMaxPickedPoints - 1, 2));
    EXPECT_EQ(occurrences(host.transcript(),
                          "\nNo more than 100000 poleline attachment points can "
                          "be picked; the line ends at the last one."),
              1U);
    EXPECT_EQ(input->linesLeft(), 2U) << "the point past the bound and X are not read";
    host.host.setLineSource(nullptr);
}

TEST(Limits, ADesignStoresAtMostAMillionSagTableRows) {
    // 33037 rows (-269 F to 32767 F by 1 F) on each of 31 cables.
    std::vector<std::string> lines = {"Sag", "sagTableLowTemperature=-269",
                                      "sagTableHighTemperature=32767", "sagTableTempIncrement=1",
                                      "OK"};
    for (int k = 0; k < 31; ++k) {
        lines.push_back(std::to_string(1 + k) + ",2");
    }
    lines.insert(lines.end(), {"X", "1,2", "2,2"});
    HardeningHost host(std::make_unique<DrawingDatabase>());
    host.run(lines);

    EXPECT_NE(host.transcript().find("\nSag ended: the line's cables would store 1024147 "
                                     "sag-table rows, more than 1000000; nothing was drawn."),
              std::string::npos)
        << host.transcript();
    std::size_t entities = 0;
    host.drawing().forEachEntity(host.drawing().modelSpaceId(),
                                 [&entities](const AcDbEntity&) { ++entities; });
    EXPECT_EQ(entities, 0U);
}

TEST(Limits, AScriptLineLongerThanTheBoundStopsTheScriptThere) {
    std::istringstream script("Sag\n" + std::string(kMaxScriptLineLength + 1, '1') + "\nOK\n");
    ScriptLineSource source(script, "design.scr");
    ASSERT_TRUE(source.readLine("").has_value());
    EXPECT_FALSE(source.readLine("").has_value());
    EXPECT_EQ(source.failure(),
              "design.scr:2: the line is longer than 4096 characters; the script stops here.");
    EXPECT_FALSE(source.readLine("").has_value()) << "nothing after it runs";
}

TEST(Limits, ADrawingFileWithALineLongerThanTheBoundIsRefusedNamingTheLine) {
    const fs::path folder = freshFolder("long-line");
    const fs::path file = folder / "long.dxf";
    writeBytes(file, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" +
                         std::string(2 * dxf::kMaxLineBytes, 'A') + "\n  0\nENDSEC\n  0\nEOF\n");
    const auto read = openDrawing(file);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error(),
              "cannot open \"" + file.string() + "\": line 8: the line is longer than 65536 bytes");
}

TEST(Limits, ADrawingFileLargerThanTheBoundIsRefusedBeforeItIsRead) {
    const fs::path folder = freshFolder("large-file");
    const fs::path file = folder / "large.dxf";
    writeBytes(file, "  0\nSECTION\n");
    // A file of holes: as large as the bound and a byte, without taking the room on disk.
    fs::resize_file(file, dxf::kMaxFileBytes + 1);
    const auto read = openDrawing(file);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error(),
              "cannot open \"" + file.string() + "\": the file is larger than 1024 MiB");
}

TEST(Limits, ARelativePointPastTheLargestRealIsRefusedAndAskedAgain) {
    HardeningHost host(std::make_unique<DrawingDatabase>());
    auto input = std::make_unique<VectorLineSource>(
        std::vector<std::string>{"1e308,0", "@1e308,0", "@-1e308,1", "X"});
    host.host.setLineSource(input.get());
    AttachmentPointList points;
    pickAttachmentPoints(points, "poleline attachment point", -1);

    EXPECT_EQ(points.points(), (std::vector<AcGePoint2d>{{1e308, 0}, {0, 1}}));
    EXPECT_NE(host.transcript().find("(eXit): @1e308,0\nPoint or option keyword required."),
              std::string::npos)
        << host.transcript();
    host.host.setLineSource(nullptr);
}

}  // namespace
}  // namespace fennimar::hardening
