// One script per command, run by the host on the built module as the program runs it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/commands/drawing_inspection.h"
#include "tests/end_to_end/module_session.h"

namespace fennimar {
namespace {

// The five attachment points P1 to P5, left to right, that the scripts pick. The picks in
// kSagSkeleton repeat them as text, so a point changed here must change there and in the scripts
// too.
const std::vector<AcGePoint2d> kLine = {{1, 2}, {2.5, 2.2}, {4, 1.9}, {5.5, 2.1}, {7, 2}};
// One row for each temperature from the low to the high sag temperature: 60 to 100 F in steps of 4
// gives (100 - 60) / 4 + 1 = 11 rows.
constexpr int kRows = 11;
// The sag table: five columns of eleven rows, each with its heading.
constexpr std::size_t kTableTexts = 5U * (static_cast<std::size_t>(kRows) + 1U);

// What transcriptSkeleton leaves of the "Sag" part that opens each of the transcripts compared
// here. The control span picked is the second one, (2.5,2.2) to (4,1.9), so the control cable is
// neither the first nor the last along the line.
const std::vector<std::string> kSagSkeleton = {
    "Command: Sag",
    "Dialog \"Poleline Parameters\"",
    "Poleline Parameters: OK",
    "Dialog \"Poleline Parameters\" closed: OK",
    "Pick leftmost poleline attachment point: 1,2",
    "Pick next poleline attachment point(eXit): 2.5,2.2",
    "Pick next poleline attachment point(eXit): 4,1.9",
    "Pick next poleline attachment point(eXit): 5.5,2.1",
    "Pick next poleline attachment point(eXit): 7,2",
    "Pick next poleline attachment point(eXit): X",
    "Pick leftmost control span attachment point: 2.5,2.2",
    "Pick next control span attachment point: 4,1.9",
};

// Puts the lines of a further command between the "Sag" part and the bare prompt that stands last
// when the script has run out. An empty list expects "Sag" alone.
std::vector<std::string> skeletonWith(const std::vector<std::string>& commandLines) {
    std::vector<std::string> lines = kSagSkeleton;
    lines.insert(lines.end(), commandLines.begin(), commandLines.end());
    lines.emplace_back("Command: ");
    return lines;
}

// The direction counts: a cable drawn from right to left does not match. The check for no vertices
// must come first, since front() and back() need at least one.
bool sameEnds(const DrawnEntity& cable, AcGePoint2d left, AcGePoint2d right) {
    return !cable.vertices.empty() && cable.vertices.front() == left &&
           cable.vertices.back() == right;
}

// Links and rows are numbered from 1, so loops over these names start at 1 and take 1 off where
// they index an array.
std::string linkName(int j) {
    return "QuorvaneSpanHandle" + std::to_string(j);
}
std::string rowName(int k) {
    return "QuorvaneSpanRecord" + std::to_string(k);
}

// Stops at the end of the entities, so a drawing with too few gives a shorter list, which then
// fails the comparison instead of reading past the end.
std::vector<std::string> texts(const std::vector<DrawnEntity>& entities, std::size_t first,
                               std::size_t count) {
    std::vector<std::string> result;
    for (std::size_t i = first; i < first + count && i < entities.size(); ++i) {
        result.push_back(entities[i].text);
    }
    return result;
}

// What "Sag" on the five-point line leaves: the control cable (P2, P3) first and marked, its
// sag table, then the cables (P4, P5), (P3, P4) and (P1, P2); rows 1..11 and the span data on
// every cable; the four links on the control cable, the third naming itself.
void expectFivePointLineDesigned(ModuleSession& session) {
    const DrawingDatabase& drawing = session.host.drawing();
    const std::vector<DrawnEntity> entities = drawnEntities(session.host);
    // Checked before anything is indexed: 1 control cable + 60 table texts + 3 cables = 64. It is
    // a lower bound because a script may have drawn a second table or load labels after the line.
    ASSERT_GE(entities.size(), 1 + kTableTexts + 3);
    const DrawnEntity& control = entities[0];
    ASSERT_TRUE(control.isCable);
    EXPECT_EQ(control.colour, 1);
    EXPECT_TRUE(sameEnds(control, kLine[1], kLine[2]));
    for (std::size_t i = 1; i <= kTableTexts; ++i) {
        EXPECT_FALSE(entities[i].isCable) << i;
    }
    // Entities 61 to 63, the three cables drawn after the table; the end iterator, 64, is
    // exclusive.
    const std::vector<DrawnEntity> line(entities.begin() + 1 + kTableTexts,
                                        entities.begin() + 4 + kTableTexts);
    ASSERT_TRUE(line[0].isCable && line[1].isCable && line[2].isCable);
    EXPECT_TRUE(sameEnds(line[0], kLine[3], kLine[4]));
    EXPECT_TRUE(sameEnds(line[1], kLine[2], kLine[3]));
    EXPECT_TRUE(sameEnds(line[2], kLine[0], kLine[1]));

    // Links run along the line from right to left, (P4, P5), (P3, P4), (P2, P3), (P1, P2), while
    // the drawing order has the control cable first. That is why the control cable's own handle
    // stands third here.
    const std::string expectedLinks[] = {line[0].handle, line[1].handle, control.handle,
                                         line[2].handle};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(storedLink(drawing, control.id, linkName(j)), expectedLinks[j - 1]) << j;
    }
    // storedLink gives "" for an absent record, so the set ends after four links.
    EXPECT_EQ(storedLink(drawing, control.id, linkName(5)), "");

    // Pointers, not copies, so that the loop can tell the control cable by its address below;
    // line.data() is the address of line[0].
    for (const DrawnEntity* cable : {&control, line.data(), &line[1], &line[2]}) {
        // The entries are compared as a whole list, in order: the rows, then the span data, then,
        // on the control cable alone, the links. An extra entry on another cable fails as well.
        std::vector<std::string> entries = expectedRowEntries(kRows);
        entries.emplace_back("QuorvaneSpanData");
        if (cable == &control) {
            for (int j = 1; j <= 4; ++j) {
                entries.push_back(linkName(j));
            }
        }
        EXPECT_EQ(cable->entries, entries) << cable->handle;
        // The links are on the control cable only; this handle leads from any cable of the set
        // back to it.
        EXPECT_EQ(storedValue(drawing, cable->id, "QuorvaneSpanData", "strControlSpanHandle"),
                  control.handle);
        // All spans share the control span's temperature and tension in each row. storedValue
        // prints reals with 17 significant digits, enough to tell any two doubles apart, so equal
        // texts mean equal numbers.
        for (int k = 1; k <= kRows; ++k) {
            for (const char* key : {"cableTemperature", "cableTension"}) {
                EXPECT_EQ(storedValue(drawing, cable->id, rowName(k), key),
                          storedValue(drawing, control.id, rowName(k), key))
                    << cable->handle << " row " << k << " " << key;
            }
        }
        // Equal texts could also be two absent values, both "", so the last row is held to a fixed
        // number too: 60 + 10 * 4 = 100.
        EXPECT_EQ(storedValue(drawing, cable->id, rowName(kRows), "cableTemperature"), "100");
    }
}

TEST(EndToEnd, SagDesignsTheFivePointLine) {
    ModuleSession session;
    ASSERT_TRUE(session.loaded()) << session.loaded().error();
    const RunResult result = session.runScript("sag_five_point_line.scr");
    EXPECT_EQ(result.status, RunStatus::completed) << result.message;

    expectFivePointLineDesigned(session);
    // Exactly 64 here, where the shared check asks for at least that many: "Sag" alone draws
    // nothing further.
    EXPECT_EQ(drawnEntities(session.host).size(), 1 + kTableTexts + 3);
    EXPECT_TRUE(drawnEntities(session.host, true).empty());
    EXPECT_EQ(transcriptSkeleton(session.host.transcript().text()), skeletonWith({}));
}

TEST(EndToEnd, SagtableDrawsTheTableOfThePickedCable) {
    ModuleSession session;
    ASSERT_TRUE(session.loaded()) << session.loaded().error();
    const RunResult result = session.runScript("sagtable_on_last_span.scr");
    EXPECT_EQ(result.status, RunStatus::completed) << result.message;
    expectFivePointLineDesigned(session);

    // The table of the cable (P4, P5) follows the line; temperatures and tensions are the
    // control span's, row by row.
    const std::vector<DrawnEntity> entities = drawnEntities(session.host);
    // The first index after the line, 4 + 60 = 64; the second table fills 64 to 123.
    const std::size_t first = 4 + kTableTexts;
    ASSERT_EQ(entities.size(), first + kTableTexts);
    const std::vector<std::string> controlTable = texts(entities, 1, kTableTexts);
    const std::vector<std::string> table = texts(entities, first, kTableTexts);
    // The distance from one column to the next: eleven values and then the heading, so a column's
    // heading is at offset 11.
    const std::size_t column = static_cast<std::size_t>(kRows) + 1U;
    // Column 2 starts 24 texts into its table, so entities 88 to 99 are compared with 25 to 36 of
    // the control table, which itself starts at entity 1.
    for (const std::size_t sameColumn : {0U, 2U}) {  // temperature, tension
        EXPECT_EQ(texts(entities, first + sameColumn * column, column),
                  texts(entities, 1 + sameColumn * column, column));
    }
    EXPECT_EQ(table.front(), "60");
    EXPECT_EQ(table[kRows], "Sag Temperature (F)");
    EXPECT_NE(table, controlTable);  // the lengths and sags are the span's own
    EXPECT_EQ(transcriptSkeleton(session.host.transcript().text()),
              skeletonWith({"Command: Sagtable", "Select span cable: 7,2"}));
}

// The width in the format pads on the left, and the padding is part of the label: "%8.2f" with
// 12.5 and "<" gives three spaces and then "12.50 lbs<". The format must take exactly one double.
std::string loadText(const char* format, double load, const char* arrow) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, load);
    return std::string(text.data()) + " lbs" + arrow;
}

TEST(EndToEnd, PoleloadLabelsEveryPoleOfTheSet) {
    ModuleSession session;
    ASSERT_TRUE(session.loaded()) << session.loaded().error();
    const RunResult result = session.runScript("poleload_on_first_span.scr");
    EXPECT_EQ(result.status, RunStatus::completed) << result.message;
    expectFivePointLineDesigned(session);

    const DrawingDatabase& drawing = session.host.drawing();
    const AcDbObjectId control = drawnEntities(session.host).front().id;
    std::vector<AcDbObjectId> spans;
    // Follows the links in order, so spans[0] is the rightmost span (P4, P5) and spans[3] the
    // leftmost (P1, P2), whichever span the script picked.
    for (int j = 1; j <= 4; ++j) {
        spans.push_back(
            drawing.findByHandle(AcDbHandle(storedLink(drawing, control, linkName(j)).c_str())));
    }
    // An absent value reads as "", on which std::stod throws, so a missing load fails the test
    // instead of counting as zero.
    const auto load = [&](std::size_t span, const char* key) {
        return storedReal(drawing, spans[span], "QuorvaneSpanData", key);
    };
    // Labels run from the right end pole to the left one. An inner pole carries two spans: P4
    // takes the right load of (P3, P4) plus the left load of (P4, P5). An end pole has one span
    // but a second label for its horizontal load, so five poles give 2 + 3 + 2 = 7 labels. Inner
    // loads are padded to width 7, the others to 8.
    const std::vector<std::string> expected = {
        loadText("%8.2f", load(0, "rightPoleLoad"), "<"),
        loadText("%8.2f", load(0, "rightPoleHorizLoad"), "^"),
        loadText("%7.2f", load(1, "rightPoleLoad") + load(0, "leftPoleLoad"), "<"),
        loadText("%7.2f", load(2, "rightPoleLoad") + load(1, "leftPoleLoad"), "<"),
        loadText("%7.2f", load(3, "rightPoleLoad") + load(2, "leftPoleLoad"), "<"),
        loadText("%8.2f", load(3, "leftPoleLoad"), ">"),
        loadText("%8.2f", load(3, "leftPoleHorizLoad"), "^"),
    };
    const std::vector<DrawnEntity> entities = drawnEntities(session.host);
    const std::size_t first = 4 + kTableTexts;
    ASSERT_EQ(entities.size(), first + expected.size());
    EXPECT_EQ(texts(entities, first, expected.size()), expected);
    EXPECT_EQ(transcriptSkeleton(session.host.transcript().text()),
              skeletonWith({"Command: Poleload", "Pick span of sag span set: 1,2"}));
}

// The boxes shown each time the parameters dialog opened, one block of lines per opening.
std::vector<std::vector<std::string>> dialogBoxes(const std::string& transcript) {
    std::vector<std::vector<std::string>> openings;
    std::istringstream input(transcript);
    std::string line;
    bool inBoxes = false;
    while (std::getline(input, line)) {
        // The whole line must match, so the line that reports the dialog closed, which begins the
        // same way, does not start a block.
        if (line == "Dialog \"Poleline Parameters\"") {
            openings.emplace_back();
            inBoxes = true;
        } else if (inBoxes && line.starts_with("  ")) {
            openings.back().push_back(line);
        } else {
            // The first line of another form ends the block. An indented message printed after an
            // answer, such as the read-only one, is therefore not taken for a box.
            inBoxes = false;
        }
    }
    return openings;
}

TEST(EndToEnd, SpanDataShowsTheStoredValuesAndStoresNothing) {
    ModuleSession session;
    ASSERT_TRUE(session.loaded()) << session.loaded().error();
    const RunResult result = session.runScript("spandata_on_last_span.scr");
    EXPECT_EQ(result.status, RunStatus::completed) << result.message;
    expectFivePointLineDesigned(session);

    const DrawingDatabase& drawing = session.host.drawing();
    // Index 61, the first cable after the table, is (P4, P5), the span whose end at 7,2 the script
    // picks.
    const DrawnEntity lastSpan = drawnEntities(session.host)[1 + kTableTexts];
    // The tension entered, the dialog's default; the boxes take no typing.
    const std::vector<std::string> stored = {
        "  Weight per Foot (lbs) [weightPerFoot]: 1.2  (read-only)",
        "  Coefficient of Expansion [coeffExpansion]: 0.00001  (read-only)",
        "  Coefficient of Creepage [coeff10YearCreep]: 0.0002  (read-only)",
        "  Maximum Tension [cableTension]: 1000  (read-only)",
        "  Maximum Temperature [cableMaxTemperature]: 220  (read-only)",
        "  Minimum Temperature [cableMinTemperature]: 0  (read-only)",
        "  Number of Conductors [noConductors]: 3  (read-only)",
        "  Low Sag Temp (F) [sagTableLowTemperature]: 60  (read-only)",
        "  High Sag Temp (F) [sagTableHighTemperature]: 100  (read-only)",
        "  Sag Table Increment [sagTableTempIncrement]: 4  (read-only)",
        "  X Scale (ft/in) [xScaleFeetperInch]: 200  (read-only)",
        "  Y Scale (ft/in) [yScaleFeetperInch]: 20  (read-only)",
    };
    const std::vector<std::vector<std::string>> openings =
        dialogBoxes(session.host.transcript().text());
    ASSERT_EQ(openings.size(), 3U);  // Sag's, then SpanData's twice
    EXPECT_EQ(openings[1], stored);
    // The second opening comes after the script tried to enter 9 as the weight, and it still shows
    // 1.2.
    EXPECT_EQ(openings[2], stored);
    // Looked for in the full transcript, because the skeleton drops lines that start with two
    // spaces and so never holds this message.
    EXPECT_NE(session.host.transcript().text().find(
                  "\nPoleline Parameters: weightPerFoot=9\n  Message: Weight per Foot (lbs) is "
                  "read-only: its value cannot be changed here."),
              std::string::npos);
    EXPECT_EQ(storedValue(drawing, lastSpan.id, "QuorvaneSpanData", "weightPerFoot"), "1.2");
    EXPECT_EQ(drawnEntities(session.host).size(), 4 + kTableTexts);
    EXPECT_EQ(transcriptSkeleton(session.host.transcript().text()),
              skeletonWith(
                  {"Command: SpanData", "Select span cable: 7,2", "Dialog \"Poleline Parameters\"",
                   "Poleline Parameters: weightPerFoot=9", "Poleline Parameters: OK",
                   "Dialog \"Poleline Parameters\" closed: OK", "Command: SpanData",
                   "Select span cable: 7,2", "Dialog \"Poleline Parameters\"",
                   "Poleline Parameters: OK", "Dialog \"Poleline Parameters\" closed: OK"}));
}

TEST(EndToEnd, TheLoaderLoadsRunsAndUnloadsTheBuiltModule) {
    ModuleSession session;
    ASSERT_TRUE(session.loaded()) << session.loaded().error();
    // This pointer is used only while the module is loaded; after the unload the group is looked
    // up again by name.
    const CommandGroup* const group = session.host.commandStack().group("Fennimar");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->commands.size(), 7U);
    EXPECT_EQ(group->commands[0].globalName, "Sag");
    EXPECT_EQ(group->commands[3].globalName, "SpanData");
    EXPECT_EQ(group->commands[5].globalName, "Stringchart");
    EXPECT_EQ(group->commands[6].globalName, "Sagtension");

    session.runScript("sag_five_point_line.scr");
    EXPECT_EQ(drawnCables(session.host).size(), 4U);

    // Unloading takes the bare file name, while loading takes the full path.
    const Result<void> unloaded = session.loader.unload("libfennimar.so");
    ASSERT_TRUE(unloaded) << unloaded.error();
    EXPECT_EQ(session.host.commandStack().group("Fennimar"), nullptr);
    EXPECT_EQ(session.host.commandStack().lookup("Sag"), nullptr);
    EXPECT_EQ(session.host.transcript().text().find("stays in memory"), std::string::npos)
        << session.host.transcript().text();
    EXPECT_EQ(session.host.transcript().text().find("left the command"), std::string::npos);

    // Loaded again, it starts afresh and designs a second set beside the first.
    const Result<void> again = session.loader.load(builtModule());
    ASSERT_TRUE(again) << again.error();
    // The drawing belongs to the host, not the module, so the first four cables outlive the unload
    // and the second run brings the count to 8.
    session.runScript("sag_five_point_line.scr");
    EXPECT_EQ(drawnCables(session.host).size(), 8U);
}

}  // namespace
}  // namespace fennimar
