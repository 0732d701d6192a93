// Drawings of releases 12, 13 and 14 open and are saved as release 2000: each table entry,
// block and entity has a handle of its own and its subclass markers, every entity, layer, block
// and attribute of the old file is in the new one with its geometry and layer (as ezdxf reads
// both), and the saved drawing reads back and saves to the same bytes. A release older than 12
// is still refused, and a refusal of an old drawing names the line of the file the user has.

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "tests/dxf/cable_drawing.h"
#include "tests/shell_command.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The release 12 drawing that ezdxf wrote: handles on, blocks with attribute definitions, an
// insert with its attribute, heavy 2D and 3D polylines, a text, a solid and a face.
std::string release12WithHandles() {
    return contents(testing::sourceDir() / "tests/dxf/drawings/release12_parts.dxf");
}

// The file's lines, two to a tag.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The same as a release 12 writer without handles leaves it.
std::string release12WithoutHandles() {
    const std::vector<std::string> lines = linesOf(release12WithHandles());
    std::string text;
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        const bool seed = k >= 1 && lines[k - 1] == "$HANDSEED";
        if (lines[k] == "  5" && !seed) {
            continue;
        }
        const bool handling = k >= 1 && lines[k - 1] == "$HANDLING";
        text += lines[k] + "\n" + (handling ? std::string("0") : lines[k + 1]) + "\n";
    }
    return text;
}

// A file that holds nothing but its entities, as the oldest writers gave them.
std::string entitiesOnly() {
    return "  0\nSECTION\n  2\nENTITIES\n"
           "  0\nLINE\n  8\nGROUND\n 10\n0.0\n 20\n0.0\n 11\n10.0\n 21\n2.0\n"
           "  0\nTEXT\n  8\nPOLES\n 10\n1.0\n 20\n1.0\n 40\n0.2\n  1\nP1\n"
           "  0\nENDSEC\n  0\nEOF\n";
}

// A drawing of ours, its release changed.
std::string ourDrawingAs(const std::string& release) {
    DrawingDatabase drawing;
    testing::buildCableDrawing(drawing, 2, 5, 3);
    std::string text = writeDxf(drawing).value();
    text.replace(text.find("AC1015"), 6, release);
    return text;
}

struct OlderDrawing {
    const char* name;
    std::string (*text)();
    int release;
};

const std::vector<OlderDrawing>& olderDrawings() {
    static const std::vector<OlderDrawing> drawings = {
        {"release 12 with handles", release12WithHandles, 1009},
        {"release 12 without handles", release12WithoutHandles, 1009},
        {"release 12, entities only", entitiesOnly, 1009},
        {"release 13", [] { return ourDrawingAs("AC1012"); }, 1012},
        {"release 14", [] { return ourDrawingAs("AC1014"); }, 1014},
    };
    return drawings;
}

// The handles of the records of a saved file: the first 5 tag of each (105 for dimension
// styles); the 5 tags that follow are values (the keys of xrecords).
std::vector<std::string> handlesOf(const std::string& text) {
    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::string> handles;
    bool found = true;
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        if (lines[k] == "  0") {
            found = false;
        } else if (!found && (lines[k] == "  5" || lines[k] == "105")) {
            handles.push_back(lines[k + 1]);
            found = true;
        }
    }
    return handles;
}

// The records of a type in a saved file, each as its tags' text.
std::vector<std::string> recordsOf(const std::string& text, const std::string& type) {
    std::vector<std::string> records;
    const std::string start = "  0\n" + type + "\n";
    for (std::size_t at = text.find(start); at != std::string::npos;
         at = text.find(start, at + 1)) {
        records.push_back(text.substr(at, text.find("  0\n", at + 1) - at));
    }
    return records;
}

TEST(OlderReleases, OpenAndAreSavedAsRelease2000WithHandlesOwnersAndSubclasses) {
    for (const OlderDrawing& older : olderDrawings()) {
        SCOPED_TRACE(older.name);
        Result<ReadDrawing> read = readDrawingText(older.text());
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value().olderRelease, older.release);
        EXPECT_TRUE(read.value().repairs.empty());
        const std::string saved = writeDxf(*read.value().drawing).value();
        EXPECT_NE(saved.find("$ACADVER\n  1\nAC1015\n"), std::string::npos);
        EXPECT_EQ(saved.find("$HANDLING"), std::string::npos);
        EXPECT_NE(saved.find("  0\nSECTION\n  2\nOBJECTS\n"), std::string::npos);

        const std::vector<std::string> handles = handlesOf(saved);
        EXPECT_EQ(std::set<std::string>(handles.begin(), handles.end()).size(), handles.size())
            << "a handle is given twice";
        for (const char* type : {"LINE", "TEXT", "INSERT", "ATTRIB", "POLYLINE", "VERTEX", "SEQEND",
                                 "LAYER", "BLOCK", "ENDBLK", "BLOCK_RECORD"}) {
            for (const std::string& record : recordsOf(saved, type)) {
                EXPECT_NE(record.find("\n  5\n"), std::string::npos) << record;
                EXPECT_NE(record.find("\n330\n"), std::string::npos) << record;
                EXPECT_NE(record.find("\n100\n"), std::string::npos) << record;
            }
        }

        Result<ReadDrawing> again = readDrawingText(saved);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(again.value().olderRelease, 0);
        EXPECT_EQ(writeDxf(*again.value().drawing).value(), saved);
    }
}

TEST(OlderReleases, TheSubclassesOfARelease12EntityHoldItsTags) {
    Result<ReadDrawing> read = readDrawingText(release12WithoutHandles());
    ASSERT_TRUE(read) << read.error();
    const std::string saved = writeDxf(*read.value().drawing).value();
    const std::vector<std::string> arcs = recordsOf(saved, "ARC");
    ASSERT_EQ(arcs.size(), 1U);
    const std::string& arc = arcs.front();
    // The layer in AcDbEntity; centre and radius in AcDbCircle; the angles in AcDbArc.
    EXPECT_LT(arc.find("AcDbEntity\n  8\n0\n"), arc.find("AcDbCircle"));
    EXPECT_LT(arc.find("AcDbCircle"), arc.find("\n 40\n"));
    EXPECT_LT(arc.find("\n 40\n"), arc.find("AcDbArc"));
    EXPECT_LT(arc.find("AcDbArc"), arc.find("\n 50\n"));
    const std::vector<std::string> texts = recordsOf(saved, "ATTRIB");
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_LT(texts.front().find("AcDbText"), texts.front().find("\n  1\nP1\n"));
    EXPECT_LT(texts.front().find("AcDbAttribute"), texts.front().find("\n  2\nNUMBER\n"));
    // The vertices of a 3D polyline are 3D vertices, owned by their polyline.
    bool sawThreeD = false;
    for (const std::string& vertex : recordsOf(saved, "VERTEX")) {
        sawThreeD = sawThreeD || vertex.find("AcDb3dPolylineVertex") != std::string::npos;
        EXPECT_NE(vertex.find("AcDbVertex"), std::string::npos) << vertex;
    }
    EXPECT_TRUE(sawThreeD);
}

TEST(OlderReleases, EzdxfReadsTheSameEntitiesLayersAndBlocksFromTheOldAndTheNewFile) {
    std::string output;
    if (testing::run("/usr/bin/python3 -c 'import ezdxf' 2>&1", output) != 0) {
        GTEST_SKIP() << "ezdxf is not installed";
    }
    const fs::path folder = testing::scratchFolder("older-releases");
    std::ofstream pairs(folder / "pairs.txt");
    for (std::size_t k = 0; k < olderDrawings().size(); ++k) {
        // ezdxf reads releases 13 and 14 only as it reads release 2000, and adds blocks of its
        // own to them: the drawings of release 12 are compared.
        if (olderDrawings()[k].release != 1009) {
            continue;
        }
        const fs::path original = folder / ("old" + std::to_string(k) + ".dxf");
        const fs::path saved = folder / ("new" + std::to_string(k) + ".dxf");
        const std::string text = olderDrawings()[k].text();
        std::ofstream(original, std::ios::binary) << text;
        std::ofstream(saved, std::ios::binary)
            << writeDxf(*readDrawingText(text).value().drawing).value();
        pairs << original.string() << '\t' << saved.string() << '\n';
    }
    pairs.close();
    const fs::path script = testing::sourceDir() / "tests/dxf/ezdxf_same_entities.py";
    EXPECT_EQ(testing::run("/usr/bin/python3 " + testing::quoted(script) + " " +
                               testing::quoted(folder / "pairs.txt") + " 2>&1",
                           output),
              0)
        << output;
}

TEST(OlderReleases, AReleaseBefore12IsRefused) {
    std::string text = release12WithHandles();
    text.replace(text.find("AC1009"), 6, "AC1006");
    const Result<ReadDrawing> read = readDrawingText(text);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("the drawing is of release AC1006; only release 12 (AC1009) or "
                                "later can be read"),
              std::string::npos)
        << read.error();
}

TEST(OlderReleases, ARefusalNamesTheLineOfTheOldFile) {
    std::string text = entitiesOnly();
    text.replace(text.find("0.2"), 3, "tall");
    const std::size_t line = static_cast<std::size_t>(std::count(
        text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find("tall")), '\n'));
    const Result<ReadDrawing> read = readDrawingText(text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().rfind("line " + std::to_string(line) + ": ", 0), 0U) << read.error();
}

}  // namespace
}  // namespace fennimar
