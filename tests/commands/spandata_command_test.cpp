/*
 * Runs the SpanData command in a test host and judges it by the transcript and by the records of
 * the cable. One test designs a line with Sag, opens the dialog twice on the same cable, and
 * compares the boxes shown and the record chain before and after, to prove that the values are
 * displayed and not altered. The other gives selections that lead to no span data and expects one
 * message in place of the dialog. Helpers turn points, dialog boxes and record chains into text,
 * so that each comparison covers the whole content at once.
 */
#include "commands/spandata_command.h"

#include <gtest/gtest.h>
#include <ostream>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "output/entity_space.h"
#include "records/record_entry.h"
#include "records/record_names.h"
#include "records/span_result_record.h"
#include "tests/commands/drawing_inspection.h"
#include "tests/commands/module_host.h"

namespace fennimar {
namespace {

// The text is typed as a pick and later searched for in the transcript. Twelve digits need at most
// 19 characters per number, so both numbers and the comma fit in the buffer.
std::string pointText(AcGePoint2d point) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.12g,%.12g", point.x, point.y);
    return text.data();
}

// The boxes the dialog showed at its last opening, one "label [member]: text" per line.
std::string lastDialogBoxes(const std::string& transcript) {
    // Searching from the end finds the last opening. If the dialog never opened, substr throws
    // out_of_range and the test fails there.
    const std::size_t opened = transcript.rfind("\nDialog \"Poleline Parameters\"\n");
    // The boxes end where the first dialog input is echoed. The colon directly after the name
    // keeps the dialog's own heading, which has a quotation mark there, from matching.
    const std::size_t end = transcript.find("\nPoleline Parameters:", opened);
    return transcript.substr(opened, end - opened);
}

// Every node of the chain as text, to compare records before and after.
std::string chainText(AcDbObjectId cable, const std::string& entry) {
    std::string text;
    // The chain has to stay alive for the whole walk, because node merely points into it.
    const ResbufChain chain = copyRecordChain(cable, entry);
    for (const resbuf* node = chain.get(); node != nullptr; node = node->rbnext) {
        text += std::to_string(node->restype) + "=";
        // The group code decides which member of the value union is filled, and reading another
        // member would give meaningless data.
        switch (acdbGroupCodeValueKind(node->restype)) {
            case AcDbValueKind::text:
                text += node->resval.rstring;
                break;
            case AcDbValueKind::real:
                text += std::to_string(node->resval.rreal);
                break;
            case AcDbValueKind::int16:
                text += std::to_string(node->resval.rint);
                break;
            case AcDbValueKind::point:
                text += std::to_string(node->resval.rpoint[0]) + "," +
                        std::to_string(node->resval.rpoint[1]);
                break;
            default:
                // A value of another kind is shown by its code and a question mark, so its
                // presence is compared but not its content.
                text += "?";
        }
        text += ";";
    }
    return text;
}

// Three poles make two spans. The last two points choose the control span, here the first, so the
// second cable used below is an ordinary one.
const std::vector<std::string> kSagRun = {"Sag",   "OK", "1,2", "2.5,2.2",
                                          "4,1.9", "X",  "1,2", "2.5,2.2"};

TEST(SpanDataCommand, ShowsTheValuesStoredWithACableAndChangesNothing) {
    // The first run designs the line; "SpanData" is then run on the second cable (P2, P3) twice,
    // typing into a box (which refuses it) and pressing OK the first time.
    ModuleHost designed(kSagRun);
    designed.runCommandLine();
    const std::vector<DrawnEntity> cables = drawnCables(designed.host);
    ASSERT_EQ(cables.size(), 2U);
    const DrawnEntity& cable = cables[1];
    // A vertex in the middle of the cable, away from the pole where both cables meet and a pick
    // could find either.
    const std::string pick = pointText(cable.vertices[cable.vertices.size() / 2]);
    const std::string before = chainText(cable.id, "QuorvaneSpanData");

    ModuleHost& module = designed;
    module.setInput({"SpanData", pick, "weightPerFoot=9", "OK", "SpanData", pick, "OK"});
    // Drops the output of the Sag run, so that the searches below see nothing but SpanData.
    module.host.transcript().clear();
    module.runCommandLine();

    // The tension is the one entered (the dialog's default), not that of the cable's last row.
    const std::string expectedBoxes =
        "\nDialog \"Poleline Parameters\""
        "\n  Weight per Foot (lbs) [weightPerFoot]: 1.2  (read-only)"
        "\n  Coefficient of Expansion [coeffExpansion]: 0.00001  (read-only)"
        "\n  Coefficient of Creepage [coeff10YearCreep]: 0.0002  (read-only)"
        "\n  Maximum Tension [cableTension]: 1000  (read-only)"
        "\n  Maximum Temperature [cableMaxTemperature]: 220  (read-only)"
        "\n  Minimum Temperature [cableMinTemperature]: 0  (read-only)"
        "\n  Number of Conductors [noConductors]: 3  (read-only)"
        "\n  Low Sag Temp (F) [sagTableLowTemperature]: 60  (read-only)"
        "\n  High Sag Temp (F) [sagTableHighTemperature]: 100  (read-only)"
        "\n  Sag Table Increment [sagTableTempIncrement]: 4  (read-only)"
        "\n  X Scale (ft/in) [xScaleFeetperInch]: 200  (read-only)"
        "\n  Y Scale (ft/in) [yScaleFeetperInch]: 20  (read-only)";
    const std::string transcript = module.transcript();
    // These are the boxes of the second opening, so the weight still reading 1.2 shows that the 9
    // typed earlier was not kept.
    EXPECT_EQ(lastDialogBoxes(transcript), expectedBoxes);
    EXPECT_NE(transcript.find("\nSelect span cable: " + pick + expectedBoxes), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("\nPoleline Parameters: weightPerFoot=9\n  Message: Weight per Foot "
                              "(lbs) is read-only: its value cannot be changed here."),
              std::string::npos)
        << transcript;
    // Row 11 is the last one: 60 to 100 F by 4 F gives 40 / 4 + 1 rows. Its tension must differ
    // from 1000, or the box check could not tell the two sources apart.
    EXPECT_NE(readSpanResultReal(spanOf(cable.id), 11, "cableTension"), 1000.0)
        << "the last row's tension differs from the one entered";
    EXPECT_EQ(chainText(cable.id, "QuorvaneSpanData"), before);
    // Nothing left over means that both dialogs closed on their OK and took no more answers than
    // expected.
    EXPECT_EQ(module.linesLeft(), 0U);
}

// The message begins with its own line break, since it is compared together with what precedes and
// follows it.
struct NothingToShowCase {
    std::string name;
    std::string selection;
    std::string message;
};

// Names the case in test listings.
void PrintTo(const NothingToShowCase& c, std::ostream* os) {
    *os << c.name;
}

class SpanDataWithoutACable : public testing::TestWithParam<NothingToShowCase> {};

TEST_P(SpanDataWithoutACable, SaysSoInOneLineInsteadOfOpeningTheDialog) {
    ModuleHost module({"SpanData", GetParam().selection});
    // A polyline that carries no records, from (0, 0) to (1, 0).
    auto* polyline = new AcDbPolyline(2);
    polyline->addVertexAt(0, {0, 0});
    polyline->addVertexAt(1, {1, 0});
    AcDbObjectId id;
    // Once appended, the polyline belongs to the drawing database. That is why it is closed
    // afterwards and not deleted.
    ASSERT_EQ(appendToSpace(ACDB_MODEL_SPACE, *polyline, id), Acad::eOk);
    polyline->close();

    module.runCommandLine();
    const std::string transcript = module.transcript();
    EXPECT_EQ(transcript.find("Dialog"), std::string::npos) << transcript;
    // The message has to be followed directly by the next command prompt, so nothing more may be
    // said after it.
    EXPECT_TRUE(transcript.ends_with(GetParam().message + "\nCommand: ")) << transcript;
}

// The last case picks the middle of the polyline drawn in the test, so an entity is found but has
// no records.
const NothingToShowCase kNothingToShow[] = {
    {"Cancelled", "^C", "\nNo span cable selected."},
    {"Enter", "", "\nNo span cable selected."},
    {"AnEntityWithoutSpanData", "0.5,0", "\nThe selected entity carries no span data."},
};

// The name becomes part of the test's name, so it must be unique and consist of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, SpanDataWithoutACable, testing::ValuesIn(kNothingToShow),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace fennimar
