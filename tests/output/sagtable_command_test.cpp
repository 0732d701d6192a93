// The Sagtable command: select a cable, draw its table; end with one line on anything else.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/vector_line_source.h"
#include "output/sagtable_command.h"
#include "records/span_data_record.h"
#include "records/span_result_record.h"
#include "tests/output/drawn_texts.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Feeds typed lines to sagtableCommand and checks its prompt, its closing message and the strings
// it draws. The two kinds of record are written separately, span data by writeData and two result
// rows by writeRows, so that a test can leave out either. One kind is enough for a table; with
// neither, the command ends with a message. runWith gives back all the strings in the drawing and
// keeps the prompts for the test to look at.
class SagtableCommandTest : public DrawingTest {
  protected:
    // A cable from (1, 2) to (5, 2); "3,2" picks it.
    static AcDbObjectId cable() { return addPolyline({{1.0, 2.0}, {5.0, 2.0}}); }

    static void writeData(AcDbObjectId id) {
        CatenarySpan span = sampleSpan(id);
        span.catenaryStartXY = {1.0, 2.0};
        span.catenaryEndXY = {5.0, 2.0};
        ASSERT_EQ(writeSpanData(span, "1A"), Acad::eOk);
    }
    static void writeRows(AcDbObjectId id) {
        CatenarySpan span;
        // The cable's id is all that is set, which is enough to store rows on a cable without span
        // data.
        span.cableObjectId = id;
        ASSERT_EQ(writeSpanResult(span, 1, 60, 300.0, 2000.0, 4.0, 3.9), Acad::eOk);
        ASSERT_EQ(writeSpanResult(span, 2, 70, 300.5, 1950.0, 4.1, 4.0), Acad::eOk);
    }

    std::vector<std::string> runWith(std::vector<std::string> lines) {
        VectorLineSource input(std::move(lines));
        host.setLineSource(&input);
        sagtableCommand();
        // The input is local to this method, so the host must drop it before the return.
        host.setLineSource(nullptr);
        prompts = input.prompts();
        return testing::drawnStrings(drawing());
    }

    std::vector<std::string> prompts;
};

TEST_F(SagtableCommandTest, ASelectedCableGetsItsTable) {
    const AcDbObjectId id = cable();
    writeData(id);
    writeRows(id);
    const std::vector<std::string> texts = runWith({"3,2"});
    // Exactly one prompt: the first pick is accepted and nothing more is asked.
    EXPECT_THAT(prompts, ElementsAre("\nSelect span cable:"));
    EXPECT_THAT(
        texts, ElementsAre("60", "70", "Sag Temperature (F)", "300.000", "300.500",
                           "Cable Length (Ft)", "2000.000", "1950.000", "Sag Tension (lbs)", "4.00",
                           "4.10", "Span Sag (Ft)", "3.90", "4.00", "Span Apparent Sag (Ft)"));
    const std::vector<testing::DrawnText> drawn = testing::drawnTexts(drawing());
    // The left point (1, 2) moved by 0.2 both ways.
    EXPECT_NEAR(drawn[0].position.x, 1.2, 1e-12);
    EXPECT_NEAR(drawn[0].position.y, 2.2, 1e-12);
    EXPECT_EQ(host.transcript().text().find("carries"), std::string::npos);
}

TEST_F(SagtableCommandTest, ACableWithSpanDataButNoRowsGetsTheHeadings) {
    writeData(cable());
    EXPECT_THAT(runWith({"3,2"}),
                ElementsAre("Sag Temperature (F)", "Cable Length (Ft)", "Sag Tension (lbs)",
                            "Span Sag (Ft)", "Span Apparent Sag (Ft)"));
}

TEST_F(SagtableCommandTest, ACableWithRowsButNoSpanDataStillGetsItsRows) {
    writeRows(cable());
    // Five columns, each with two values and a heading.
    EXPECT_EQ(runWith({"3,2"}).size(), 15U);
}

TEST_F(SagtableCommandTest, NothingSelectedOrNoRecordsEndsWithOneLineAndDrawsNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool withRecords;
        const char* message;
    };
    // The three cases without a selection do have rows, so their message cannot be due to missing
    // records.
    for (const Case& c :
         {Case{"cancel", {"^C"}, true, "\nNo span cable selected."},
          Case{"Enter", {""}, true, "\nNo span cable selected."},
          Case{"input ended", {}, true, "\nNo span cable selected."},
          Case{"no records", {"3,2"}, false, "\nThe selected entity carries no span records."}}) {
        // A host for each case keeps the messages and texts of one case out of the checks of the
        // next.
        HostContext fresh;
        const ScopedHostContext scope(fresh);
        const AcDbObjectId id = addPolyline({{1.0, 2.0}, {5.0, 2.0}});
        if (c.withRecords) {
            writeRows(id);
        }
        VectorLineSource input(c.lines);
        fresh.setLineSource(&input);
        sagtableCommand();
        fresh.setLineSource(nullptr);
        EXPECT_THAT(fresh.transcript().text(), HasSubstr(c.message)) << c.name;
        EXPECT_TRUE(testing::drawnTexts(fresh.drawing()).empty()) << c.name;
        // The command must also close what it opened when it ends early.
        EXPECT_TRUE(fresh.drawing().openObjects().empty()) << c.name;
    }
}

}  // namespace
}  // namespace fennimar
