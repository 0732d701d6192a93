// The host refuses: opening an object for read or for write, appending an entity, creating an
// extension dictionary, adding a dictionary entry. Each of the four commands runs on a drawing
// that another program wrote (the reading commands on the same drawing with a line designed in
// it) while the host refuses the first, the second, ... operation of one kind, until the command
// no longer reaches a refused one. Whatever the refusal, the command ends cleanly: one line says
// what could not be done (or, where the command has a sound way round, the drawing is as without
// the refusal), no object is left open, the file on disk is unchanged, no half-designed cable
// passes for a finished one, and the drawing then saves without losing anything it held.

#include <gtest/gtest.h>

#include <unistd.h>
#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dxf/drawing_file.h"
#include "dxf/dxf_writer.h"
#include "records/span_result_record.h"
#include "tests/hardening/foreign_drawing.h"
#include "tests/hardening/hardening_host.h"

namespace fennimar::hardening {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
    std::string name;
    std::vector<std::string> lines;  // none: the design of designLines()
    bool onDesignedLine = false;     // the reading commands work on the designed line
};

const CommandRun kSag{"Sag", {}, false};
// "1,2" lies on the first span of the line only, which is not the control span.
const CommandRun kSagtable{"Sagtable", {"Sagtable", "1,2"}, true};
const CommandRun kPoleload{"Poleload", {"Poleload", "1,2"}, true};
const CommandRun kSpanData{"SpanData", {"SpanData", "1,2", "Cancel"}, true};
// The ground: the line the other program drew along y = 0, picked beyond the designed line.
const CommandRun kClearance{"Clearance", {"Clearance", "1,2", "10,0", "", ""}, true};
// The chart's file in the tests' folder, one for each test process (they run side by side), its
// picture beside the line.
const CommandRun kStringchart{
    "Stringchart",
    {"Stringchart", "1,2", "", "", "", "",
     (binaryDir() / "test-output" / "hardening" / ("chart-" + std::to_string(getpid()) + ".csv"))
         .string(),
     ""},
    true};

// The same line designed for the weather. (Replacing a designed line erases its cables, as the
// user asks, so it cannot keep all the drawing held.)
const CommandRun kSagtension{"Sagtension",
                             {"Sagtension", "", "Drake", "Heavy", "Points", "", "", "", "1,2",
                              "2.5,2.2", "4,1.9", "5.5,2.1", "X"},
                             false};

// The rows every cable of the designed line stores.
constexpr int kRows = 3;

// What the command wrote: from its name at the command prompt up to the next prompt.
std::string commandPart(const std::string& transcript, const std::string& command) {
    const std::string start = "\nCommand: " + command;
    const std::size_t from = transcript.find(start);
    if (from == std::string::npos) {
        return {};
    }
    const std::size_t to = transcript.find("\nCommand: ", from + start.size());
    return transcript.substr(from, to == std::string::npos ? to : to - from);
}

// The lines of a command's part that say it stopped or ended early.
std::vector<std::string> endingLines(const std::string& part, const std::string& command) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < part.size()) {
        const std::size_t end = part.find('\n', start);
        const std::string line =
            part.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.starts_with(command + " stopped: ") || line.starts_with(command + " ended: ")) {
            found.push_back(line);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return found;
}

std::size_t modelSpaceEntities(const DrawingDatabase& drawing) {
    std::size_t count = 0;
    drawing.forEachEntity(drawing.modelSpaceId(), [&count](const AcDbEntity&) { ++count; });
    return count;
}

// Cables that carry span data, the mark of a finished span, but lack a sag-table row.
std::vector<std::string> unfinishedCablesPassingAsFinished(const DrawingDatabase& drawing) {
    std::vector<std::string> found;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        const auto* dictionary = drawing.peekAs<AcDbDictionary>(entity.extensionDictionary());
        if (dynamic_cast<const AcDbPolyline*>(&entity) == nullptr || dictionary == nullptr ||
            !dictionary->has("QuorvaneSpanData")) {
            return;
        }
        CatenarySpan span;
        span.cableObjectId = entity.objectId();
        for (int row = 1; row <= kRows; ++row) {
            if (readSpanResultInt(span, row, "cableTemperature") <= -270) {
                found.push_back(drawing.handleOf(entity.objectId()).text() + " lacks row " +
                                std::to_string(row));
            }
        }
    });
    return found;
}

struct Outcome {
    std::string part;                  // what the command wrote
    std::vector<std::string> endings;  // its lines saying it stopped or ended
    std::string drawingText;           // the drawing afterwards, as a drawing file
    bool faultTaken = false;
};

// Runs the command on a fresh copy of its drawing, the host refusing as asked, and checks what
// must hold whatever the refusal.
Outcome runRefused(const CommandRun& command, std::optional<DatabaseFault> fault, int skip,
                   const fs::path& folder) {
    const fs::path& file = command.onDesignedLine ? designedDrawing() : foreignDrawing();
    const std::string bytesBefore = readBytes(file);
    HardeningHost host(readDrawing(file));
    const std::size_t entitiesBefore = modelSpaceEntities(host.drawing());
    if (fault) {
        host.drawing().failNext(*fault, skip);
    }
    const RunResult result = host.run(command.lines.empty() ? designLines() : command.lines);

    Outcome outcome;
    outcome.faultTaken = fault && !host.drawing().faultPending(*fault);
    host.drawing().clearFaults();  // the checks below open objects too
    outcome.part = commandPart(host.transcript(), command.name);
    outcome.endings = endingLines(outcome.part, command.name);
    outcome.drawingText = writeDxf(host.drawing()).value();

    EXPECT_TRUE(host.drawing().openObjects().empty());
    EXPECT_EQ(result.commandsLeavingState, 0) << host.transcript();
    EXPECT_LE(outcome.endings.size(), 1U) << outcome.part;
    EXPECT_TRUE(readBytes(file) == bytesBefore) << "the drawing file changed";
    EXPECT_EQ(unfinishedCablesPassingAsFinished(host.drawing()), std::vector<std::string>{});
    if (!outcome.endings.empty() && outcome.endings.front().starts_with(command.name + " ended")) {
        EXPECT_EQ(modelSpaceEntities(host.drawing()), entitiesBefore)
            << "a command that ended early drew something: " << outcome.endings.front();
    }

    // Whatever happened, the drawing saves and keeps all it held when it was opened.
    const fs::path saved = folder / "saved.dxf";
    const Result<void> save = saveDrawing(host.drawing(), saved);
    EXPECT_TRUE(save) << save.error();
    if (save) {
        EXPECT_EQ(losses(*readDrawing(file), *readDrawing(saved)), std::vector<std::string>{});
    }
    return outcome;
}

struct SweepCase {
    const CommandRun* command;
    DatabaseFault fault;
    const char* name;
};

// Names the case in test listings.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusalSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(RefusalSweep, EveryRefusalEndsTheCommandCleanlyAndLosesNothing) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    const SweepCase& sweep = GetParam();
    const fs::path folder = freshFolder(std::string("sweep-") + sweep.name);
    const Outcome reference = runRefused(*sweep.command, std::nullopt, 0, folder);
    ASSERT_TRUE(reference.endings.empty()) << reference.part;

    int refusals = 0;
    for (int skip = 0;; ++skip) {
        SCOPED_TRACE("the host refuses after " + std::to_string(skip) + " succeeded");
        const Outcome outcome = runRefused(*sweep.command, sweep.fault, skip, folder);
        if (!outcome.faultTaken) {
            EXPECT_TRUE(outcome.drawingText == reference.drawingText);
            break;
        }
        ++refusals;
        if (std::getenv("FENNIMAR_SHOW_REFUSALS") != nullptr) {
            std::printf("%d: %s\n", skip,
                        outcome.endings.empty() ? "-" : outcome.endings.front().c_str());
        }
        if (outcome.endings.empty()) {
            // The command went round the refusal (a last entity that cannot be opened counts as
            // lying in model space): then nothing may differ.
            EXPECT_TRUE(outcome.drawingText == reference.drawingText) << outcome.part;
        } else {
            const std::string& line = outcome.endings.front();
            EXPECT_TRUE(line.find("could not") != std::string::npos ||
                        line.find("refused") != std::string::npos)
                << line;
        }
        if (::testing::Test::HasFailure() || skip > 5000) {
            break;
        }
    }
    RecordProperty("refusals", refusals);
    if (std::getenv("FENNIMAR_SHOW_REFUSALS") != nullptr) {
        std::printf("%s: %d refusals\n", GetParam().name, refusals);
    }
}

const SweepCase kSweeps[] = {
    {&kSag, DatabaseFault::openForRead, "Sag_openForRead"},
    {&kSag, DatabaseFault::openForWrite, "Sag_openForWrite"},
    {&kSag, DatabaseFault::appendEntity, "Sag_appendEntity"},
    {&kSag, DatabaseFault::createExtensionDictionary, "Sag_createExtensionDictionary"},
    {&kSag, DatabaseFault::setAt, "Sag_setAt"},
    {&kSagtable, DatabaseFault::openForRead, "Sagtable_openForRead"},
    {&kSagtable, DatabaseFault::openForWrite, "Sagtable_openForWrite"},
    {&kSagtable, DatabaseFault::appendEntity, "Sagtable_appendEntity"},
    {&kPoleload, DatabaseFault::openForRead, "Poleload_openForRead"},
    {&kPoleload, DatabaseFault::openForWrite, "Poleload_openForWrite"},
    {&kPoleload, DatabaseFault::appendEntity, "Poleload_appendEntity"},
    {&kSpanData, DatabaseFault::openForRead, "SpanData_openForRead"},
    {&kClearance, DatabaseFault::openForRead, "Clearance_openForRead"},
    {&kClearance, DatabaseFault::openForWrite, "Clearance_openForWrite"},
    {&kClearance, DatabaseFault::appendEntity, "Clearance_appendEntity"},
    {&kStringchart, DatabaseFault::openForRead, "Stringchart_openForRead"},
    {&kStringchart, DatabaseFault::openForWrite, "Stringchart_openForWrite"},
    {&kStringchart, DatabaseFault::appendEntity, "Stringchart_appendEntity"},
    {&kSagtension, DatabaseFault::openForWrite, "Sagtension_openForWrite"},
    {&kSagtension, DatabaseFault::appendEntity, "Sagtension_appendEntity"},
    {&kSagtension, DatabaseFault::createExtensionDictionary,
     "Sagtension_createExtensionDictionary"},
    {&kSagtension, DatabaseFault::setAt, "Sagtension_setAt"},
};

INSTANTIATE_TEST_SUITE_P(Commands, RefusalSweep, ::testing::ValuesIn(kSweeps),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// One refusal of each kind, with the line the user reads and what the drawing then holds; ezdxf
// finds everything of its own drawing in the file saved afterwards.
struct RefusalCase {
    const char* name;
    const CommandRun* command;
    DatabaseFault fault;
    int skip;
    const char* ending;  // the line the command ends with
};

// Names the case in test listings.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusalCases : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalCases, SaysWhatCouldNotBeDoneAndEzdxfFindsItsDrawingIntact) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    const RefusalCase& refusal = GetParam();
    const fs::path folder = freshFolder(std::string("case-") + refusal.name);
    const Outcome outcome = runRefused(*refusal.command, refusal.fault, refusal.skip, folder);
    ASSERT_TRUE(outcome.faultTaken);
    ASSERT_EQ(outcome.endings.size(), 1U) << outcome.part;
    EXPECT_EQ(outcome.endings.front(), refusal.ending);
    EXPECT_EQ(ezdxfLosses(foreignDrawing(), folder / "saved.dxf"), "");
}

const RefusalCase kCases[] = {
    {"SagCableNotAppended", &kSag, DatabaseFault::appendEntity, 0,
     "Sag stopped: could not draw a cable."},
    {"SagControlCableNotOpenedForWrite", &kSag, DatabaseFault::openForWrite, 1,
     "Sag stopped: could not mark the control cable AC."},
    {"SagNoExtensionDictionary", &kSag, DatabaseFault::createExtensionDictionary, 0,
     "Sag stopped: could not store sag-table row 1 with cable AC."},
    {"SagSpanDataNotStored", &kSag, DatabaseFault::setAt, 3,
     "Sag stopped: could not store the span data with cable AC."},
    {"SagSagTableTextNotAppended", &kSag, DatabaseFault::appendEntity, 1,
     "Sag stopped: could not draw all of the sag table of control cable AC."},
    {"SagSpanLinkNotStored", &kSag, DatabaseFault::setAt, 4,
     "Sag stopped: could not store span link 1 with control cable AC."},
    {"SagRowOfTheLineNotStored", &kSag, DatabaseFault::setAt, 5,
     "Sag stopped: could not store sag-table row 1 with cable C6."},
    {"SagControlRowNotReadBack", &kSag, DatabaseFault::openForRead, 38,
     "Sag stopped: could not read sag-table row 1 of control cable AC."},
    {"SagtableRecordsNotRead", &kSagtable, DatabaseFault::openForRead, 0,
     "Sagtable ended: the host refused to read the records of the selected cable; nothing was "
     "drawn."},
    {"SagtableTextNotAppended", &kSagtable, DatabaseFault::appendEntity, 3,
     "Sagtable stopped: the host refused to add a text; the sag table is incomplete."},
    {"PoleloadRecordsNotRead", &kPoleload, DatabaseFault::openForRead, 25,
     "Poleload ended: the host refused to read the span records; no load was written."},
    {"PoleloadLabelNotAppended", &kPoleload, DatabaseFault::appendEntity, 2,
     "Poleload stopped: the host refused to add a text; 2 of 6 pole-load labels were written."},
    {"SpanDataValuesNotRead", &kSpanData, DatabaseFault::openForRead, 4,
     "SpanData ended: the host refused to read the span data of the selected cable."},
    {"ClearanceMarkNotAppended", &kClearance, DatabaseFault::appendEntity, 2,
     "Clearance stopped: the host refused to add a mark; span 2 and those after it are not "
     "marked."},
    {"StringchartRecordsNotRead", &kStringchart, DatabaseFault::openForRead, 0,
     "Stringchart ended: the host refused to read the span records."},
    {"StringchartChartNotDrawn", &kStringchart, DatabaseFault::appendEntity, 5,
     "Stringchart stopped: the host refused to draw the chart or to store what it drew; it is "
     "incomplete."},
};

INSTANTIATE_TEST_SUITE_P(Commands, RefusalCases, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A design stopped inside the line: the control span is finished (rows, span data, sag table),
// the span being designed when the host refused has its cable and its link but no span data, and
// the commands that read a design say so instead of showing it as finished.
TEST(StoppedDesign, ShowsHowFarItGotAndNoCommandTakesItForFinished) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    HardeningHost host(readDrawing(foreignDrawing()));
    host.drawing().failNext(DatabaseFault::setAt, 5);  // row 1 of the first span of the line
    host.run(designLines());
    host.drawing().clearFaults();
    ASSERT_NE(
        host.transcript().find("\nSag stopped: could not store sag-table row 1 with cable C6."),
        std::string::npos);

    // 2.5,2.2 lies on the control cable only (the span left of it was never drawn), 5.5,2.1 on
    // the span that was being designed.
    host.host.transcript().clear();
    host.run({"Sagtable", "2.5,2.2", "Poleload", "2.5,2.2", "SpanData", "5.5,2.1", "Sagtable",
              "5.5,2.1"});
    const std::string& transcript = host.transcript();
    EXPECT_EQ(endingLines(commandPart(transcript, "Sagtable"), "Sagtable"),
              std::vector<std::string>{})
        << "the finished control span gets its whole table";
    EXPECT_NE(transcript.find("\nThe span cable C6 of span link 1 cannot be found."),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("Select span cable: 5.5,2.1\nThe selected entity carries no span "
                              "data."),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("Select span cable: 5.5,2.1\nThe selected entity carries no span "
                              "records."),
              std::string::npos)
        << transcript;
}

// A design stopped before the control span's span data was stored: the control cable has its
// rows only. Sagtable draws them and says that the design did not finish; Poleload and SpanData
// find no span data.
TEST(StoppedDesign, RowsWithoutSpanDataAreDrawnWithANote) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    HardeningHost host(readDrawing(foreignDrawing()));
    host.drawing().failNext(DatabaseFault::setAt, kRows);  // the control span's span data
    host.run(designLines());
    host.drawing().clearFaults();
    ASSERT_NE(host.transcript().find("\nSag stopped: could not store the span data with cable AC."),
              std::string::npos);

    host.host.transcript().clear();
    host.run({"Sagtable", "2.5,2.2", "Poleload", "2.5,2.2", "SpanData", "2.5,2.2"});
    const std::string& transcript = host.transcript();
    EXPECT_NE(
        transcript.find("Select span cable: 2.5,2.2\nThe selected cable carries no span data: "
                        "its design did not finish, so the table may lack rows."),
        std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("Pick span of sag span set: 2.5,2.2\nThe selected entity carries no "
                              "span data."),
              std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("Select span cable: 2.5,2.2\nThe selected entity carries no span "
                              "data."),
              std::string::npos)
        << transcript;
}

}  // namespace
}  // namespace fennimar::hardening
