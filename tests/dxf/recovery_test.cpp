// Recovery of damaged drawings: each kind of damage, in a small file that shows it, is refused
// by the strict reader and recovered with its repair said in one line that names the line of the
// file; what is recovered saves, reads back strictly and saves to the same bytes. A file that
// recovery cannot read is refused with the reason.

#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "tests/dxf/cable_drawing.h"

namespace fennimar {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Reads the file byte for byte, since binary mode keeps the line ends as stored. A file that
// cannot be opened gives an empty string and no error here, so callers have to notice that
// themselves.
std::string damaged(const std::string& name) {
    std::ifstream file(testing::sourceDir() / "tests/dxf/drawings/damaged" / name,
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The lines of model space that a drawing holds.
std::size_t linesIn(const DrawingDatabase& drawing) {
    std::size_t count = 0;
    drawing.forEachEntity(drawing.modelSpaceId(), [&count](const AcDbEntity& entity) {
        // The cast gives null for an entity of another class, and && then skips the name test, so
        // such an entity adds 0.
        const auto* kept = dynamic_cast<const ForeignEntity*>(&entity);
        count += kept != nullptr && kept->typeName() == "LINE" ? 1 : 0;
    });
    return count;
}

struct DamagedDrawing {
    const char* file;
    std::vector<std::string> repairs;  // the lines recovery says, in order
    // A repaired entity still counts: in handle_twice.dxf the second LINE takes handle 101 and
    // both remain, giving 2. Only cut_short.dxf, whose unfinished LINE is dropped, gives 1.
    std::size_t lines;                 // the lines of model space recovered
};

const std::vector<DamagedDrawing>& damagedDrawings() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<DamagedDrawing> drawings = {
        {"stray_endsec.dxf", {"line 15: a stray ENDSEC, outside any section, was dropped"}, 2},
        {"missing_endsec.dxf",
         {"line 117: the ENTITIES section is not closed before the next section; ENDSEC was "
          "added"},
         2},
        {"missing_eof.dxf",
         {"line 145: the file ends without its end marker (EOF); EOF was added"},
         2},
        {"cut_short.dxf",
         {"line 93: the LINE is cut short by the end of the file; it was dropped",
          "line 113: the ENTITIES section is not closed at the end of the file; ENDSEC was added",
          "line 113: the file ends without its end marker (EOF); EOF was added",
          "line 69: the extension dictionary 20 of the LINE is not in the drawing; the link was "
          "removed"},
         1},
        {"handle_twice.dxf",
         {"line 95: the handle 10 is given twice (first on line 65); the LINE gets the new "
          "handle 101"},
         2},
        {"extension_dictionary_nowhere.dxf",
         {"line 69: the extension dictionary 99 of the LINE is not in the drawing; the link was "
          "removed"},
         2},
        {"extension_dictionary_not_a_dictionary.dxf",
         {"line 69: the extension dictionary 11 of the LINE is a LINE, no dictionary; the link "
          "was removed"},
         2},
        {"owner_nowhere.dxf",
         {"line 97: the owner 77 of the LINE is not in the drawing; the link was removed"},
         2},
    };
    return drawings;
}

TEST(Recovery, EachDamageIsRefusedStrictlyAndRecoveredWithItsRepairSaid) {
    for (const DamagedDrawing& damage : damagedDrawings()) {
        // Adds the file name to each failure in this pass, since the checks below are the same for
        // every row.
        SCOPED_TRACE(damage.file);
        const std::string text = damaged(damage.file);
        // Catches a drawing missing from the folder, which would otherwise look like a refused
        // one. A failed ASSERT ends the whole test, so later rows are not tried.
        ASSERT_FALSE(text.empty());
        EXPECT_FALSE(readDrawingText(text));
        Result<ReadDrawing> recovered = recoverDrawingText(text);
        ASSERT_TRUE(recovered) << recovered.error();
        EXPECT_THAT(recovered.value().repairs, ElementsAreArray(damage.repairs));
        EXPECT_EQ(linesIn(*recovered.value().drawing), damage.lines);
        const std::string saved = writeDxf(*recovered.value().drawing).value();
        // Read with the strict reader and not by recovery, so damage that survived into the saved
        // text would show as a refusal.
        Result<ReadDrawing> again = readDrawingText(saved);
        ASSERT_TRUE(again) << again.error();
        // Compares the second save with the first, not with the damaged text, which must differ
        // because of the repairs.
        EXPECT_EQ(writeDxf(*again.value().drawing).value(), saved);
    }
}

TEST(Recovery, ASoundDrawingIsRecoveredWithoutARepair) {
    const std::string text = damaged("sound.dxf");
    // The strict reader has to accept this file first; otherwise an empty list of repairs would
    // not show that recovery leaves a good drawing alone.
    ASSERT_TRUE(readDrawingText(text));
    Result<ReadDrawing> recovered = recoverDrawingText(text);
    ASSERT_TRUE(recovered) << recovered.error();
    EXPECT_TRUE(recovered.value().repairs.empty());
    EXPECT_EQ(linesIn(*recovered.value().drawing), 2U);
}

TEST(Recovery, AFileRecoveryCannotReadIsRefusedWithTheReason) {
    struct Unreadable {
        std::string text;
        std::string reason;
    };
    // The last two texts differ in kind: one has no bytes at all, the other holds only a comment
    // (group 999), so each has its own reason.
    const std::vector<Unreadable> files = {
        {damaged("group_code_not_a_number.dxf"),
         "line 79: the group code \"1OO\" is not a number; recovery cannot read past it"},
        {damaged("block_among_entities.dxf"),
         "line 93: a block begin (BLOCK) belongs in the blocks section; recovery cannot repair "
         "this"},
        {"", "the drawing file is empty"},
        {"999\na note\n", "the file holds no record to recover"},
    };
    for (const Unreadable& file : files) {
        const Result<ReadDrawing> recovered = recoverDrawingText(file.text);
        ASSERT_FALSE(recovered) << file.reason;
        // Only a part of the message is compared, so the error may say more around the reason.
        EXPECT_THAT(recovered.error(), HasSubstr(file.reason));
    }
}

TEST(Recovery, AnOlderDrawingIsRecoveredAndUpgraded) {
    // A release 12 file with a stray ENDSEC after its header, as some old writers left it.
    const std::string text =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
        "  0\nENDSEC\n  0\nEOF\n";
    // The LINE in this text has no handle (group 5), and recovery still has to keep it.
    Result<ReadDrawing> recovered = recoverDrawingText(text);
    ASSERT_TRUE(recovered) << recovered.error();
    EXPECT_EQ(recovered.value().olderRelease, 1009);
    // Exactly one repair means that the upgrade itself is not reported as one. The ASSERT also
    // guards front(), which is undefined on an empty vector.
    ASSERT_EQ(recovered.value().repairs.size(), 1U);
    EXPECT_THAT(recovered.value().repairs.front(), StartsWith("line 11: a stray ENDSEC"));
    EXPECT_EQ(linesIn(*recovered.value().drawing), 1U);
}

}  // namespace
}  // namespace fennimar
