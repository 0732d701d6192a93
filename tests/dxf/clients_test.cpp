// Programs that nobody here wrote read what we save: ezdxf opens and audits our drawings and
// reads the same records; LibreCAD draws them; a drawing that ezdxf wrote survives our host
// opening, extending and saving it.

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shell_command.h"

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "tests/dxf/cable_drawing.h"
#include "tests/dxf/drawing_compare.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;

using testing::quoted;
using testing::run;

// Judges by the exit status alone; what the command prints is dropped.
bool present(const std::string& command) {
    std::string output;
    return run(command, output) == 0;
}

// A fixed path, so the interpreter asked for ezdxf is the same one that later runs the scripts,
// whatever python3 the PATH would give.
const char* const kPython = "/usr/bin/python3";

bool ezdxfPresent() {
    return present(std::string(kPython) + " -c 'import ezdxf'");
}

fs::path script(const std::string& name) {
    return testing::sourceDir() / "tests" / "dxf" / name;
}

// Two lower-case digits for each byte, so names and texts holding a bar, a line break or bytes
// beyond ASCII cannot break the line form of the expected records: "^" becomes 5e.
std::string hexOf(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        // A plain char may be signed; shifting a negative one would give an index outside the
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// Writes the 64 bits of the number in hex, so the comparison is exact and no decimal rounding can
// hide a change: 1.0 gives 3ff0000000000000, and -0.0 gives 8000000000000000 where 0.0 gives all
// zeros.
std::string bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Sixteen digits and the closing NUL.
    std::array<char, 17> text{};
    std::snprintf(text.data(), text.size(), "%016llx", static_cast<unsigned long long>(bits));
    return text.data();
}

// The xrecords of every cable of model space, in the line form the check script reads.
std::string expectedXrecords(const DrawingDatabase& drawing) {
    std::ostringstream out;
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        const auto* cable = drawing.peekAs<AcDbPolyline>(id);
        // Polylines in paper space or inside other blocks are passed over, as are objects of other
        // kinds.
        if (cable == nullptr || cable->ownerId() != drawing.modelSpaceId()) {
            continue;
        }
        const auto* dictionary = drawing.peekAs<AcDbDictionary>(cable->extensionDictionary());
        if (dictionary == nullptr) {
            continue;
        }
        for (const auto& entry : dictionary->entries()) {
            const auto* xrecord = drawing.peekAs<AcDbXrecord>(entry.id);
            // A dictionary may hold entries that are not xrecords; they give no lines.
            if (xrecord == nullptr) {
                continue;
            }
            for (const testing::ChainNode& node : testing::chainOf(*xrecord)) {
                // One line for each node: cable handle, entry name in hex, group code, then a
                // letter for the kind and the value. A temperature of 60 under code 170 ends in
                // "|170|i:60". The check script depends on this form, so the two must change
                // together.
                out << drawing.handleOf(id).text() << '|' << hexOf(entry.name) << '|' << node.code
                    << '|';
                switch (acdbGroupCodeValueKind(node.code)) {
                    case AcDbValueKind::text:
                    // Handles are written as texts, so a string under code 5 is compared letter by
                    // letter.
                    case AcDbValueKind::handle:
                        out << "t:" << hexOf(node.text);
                        break;
                    case AcDbValueKind::point:
                        out << "p:" << bitsOf(node.values[0]) << ',' << bitsOf(node.values[1])
                            << ',' << bitsOf(node.values[2]);
                        break;
                    case AcDbValueKind::real:
                        out << "r:" << bitsOf(node.values[0]);
                        break;
                    // Every kind not named above is written as an integer.
                    default:
                        out << "i:" << node.integer;
                        break;
                }
                out << '\n';
            }
        }
    }
    return out.str();
}

// Saves the drawing and has ezdxf audit it and read its cables' records.
void expectEzdxfReadsTheSame(const DrawingDatabase& drawing, const fs::path& path) {
    const Result<void> saved = saveDrawing(drawing, path);
    // A failed assertion here leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(saved) << saved.error();
    const fs::path expected = fs::path(path).replace_extension(".expected");
    // The temporary stream closes at the end of the statement, so the script finds the file
    // complete.
    std::ofstream(expected) << expectedXrecords(drawing);
    std::string output;
    const int status = run(std::string(kPython) + " " + quoted(script("ezdxf_check.py")) + " " +
                               quoted(path) + " " + quoted(expected),
                           output);
    EXPECT_EQ(status, 0) << output;
    // A status of 0 is not enough: this line of output shows that the script got as far as reading
    // the records.
    EXPECT_NE(output.find(" xrecord nodes read"), std::string::npos) << output;
}

TEST(DxfClients, EzdxfAuditsOurDrawingAndReadsTheSameRecords) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    const fs::path folder = testing::scratchFolder("ezdxf-reads");
    DrawingDatabase drawing;
    testing::buildCableDrawing(drawing);
    expectEzdxfReadsTheSame(drawing, folder / "made.dxf");

    // The same after the drawing has been through our own file once.
    const auto opened = openDrawing(folder / "made.dxf");
    ASSERT_TRUE(opened) << opened.error();
    // Index 9 puts the new cable at x = 900, clear of the four already there. The second check
    // thus covers records that were read from a file along with records just added.
    testing::addCable(*opened.value(), 9, 101, 10, "");
    expectEzdxfReadsTheSame(*opened.value(), folder / "reopened.dxf");
}

// The share of dark pixels of the first page of a PDF, rendered in grey.
double inkOf(const fs::path& pdf, std::string& output) {
    const fs::path prefix = fs::path(pdf).replace_extension("");
    if (run("pdftoppm -r 60 -gray -f 1 -l 1 " + quoted(pdf) + " " + quoted(prefix), output) != 0) {
        return -1.0;
    }
    fs::path page;
    // The number that pdftoppm adds to the file name depends on the count of pages, so the picture
    // is found by its extension. The folder must hold no other .pgm file.
    for (const auto& entry : fs::directory_iterator(pdf.parent_path())) {
        if (entry.path().extension() == ".pgm") {
            page = entry.path();
        }
    }
    std::ifstream in(page, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte separates the header from the pixels; left unread, it would
    // shift them all by one.
    in.get();
    // P5 with a maximum of 255 means one raw byte for each pixel, which the reading below relies
    // on. If no page was found, the magic stays empty and ends here too.
    if (magic != "P5" || width <= 0 || height <= 0 || maximum != 255) {
        return -1.0;
    }
    std::vector<char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    std::size_t dark = 0;
    for (const char pixel : pixels) {
        // The cast is needed where char is signed: white, 255, would otherwise be -1 and count as
        // dark.
        dark += static_cast<unsigned char>(pixel) < 128 ? 1 : 0;
    }
    return static_cast<double>(dark) / static_cast<double>(pixels.size());
}

TEST(DxfClients, LibreCadDrawsOurDrawing) {
    if (!present("command -v librecad") || !present("command -v xvfb-run") ||
        !present("command -v pdftoppm")) {
        GTEST_SKIP() << "librecad, xvfb-run or pdftoppm (poppler-utils) is not installed";
    }
    const fs::path folder = testing::scratchFolder("librecad");
    DrawingDatabase drawing;
    testing::buildCableDrawing(drawing, 6);
    const fs::path dxf = folder / "line.dxf";
    ASSERT_TRUE(saveDrawing(drawing, dxf));
    const fs::path pdf = folder / "line.pdf";
    std::string output;
    // With HOME in the scratch folder LibreCAD keeps its settings there and not with the user's
    // own. The time limit of 180 seconds ends a program that hangs, and xvfb-run supplies a
    // display with a free number.
    const int status =
        run("HOME=" + quoted(folder) + " timeout 180 xvfb-run -a librecad dxf2pdf -a -t " +
                quoted(folder) + " " + quoted(dxf),
            output);
    ASSERT_EQ(status, 0) << output;
    // The program may end with status 0 and still write nothing, so the file is looked for as
    // well.
    ASSERT_TRUE(fs::exists(pdf)) << output;
    std::string rendered;
    const double ink = inkOf(pdf, rendered);
    // A few thin lines darken very little. On a letter page, 510 by 660 pixels at 60 dpi, the
    // bound is about 101 dark pixels.
    EXPECT_GT(ink, 0.0003) << "the page is blank: " << rendered << output;
}

TEST(DxfClients, ADrawingThatEzdxfWroteKeepsEverythingBesideWhatWeAdd) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    const fs::path folder = testing::scratchFolder("ezdxf-written");
    const fs::path original = folder / "original.dxf";
    std::string output;
    ASSERT_EQ(run(std::string(kPython) + " " + quoted(script("ezdxf_make_drawing.py")) + " " +
                      quoted(original),
                  output),
              0)
        << output;

    auto opened = openDrawing(original);
    ASSERT_TRUE(opened) << opened.error();
    DrawingDatabase& drawing = *opened.value();
    std::uint64_t highest = 0;
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        // Taken before anything is added, so it is the highest handle among the objects that came
        // with the file.
        highest = std::max(highest, drawing.handleOf(id).value());
    }
    const std::string cable = testing::addCable(drawing, 0, 101, 10, "");
    testing::addLinks(drawing, cable, {cable});
    const std::string label = testing::addLabel(drawing, "12.5 lb^", 3.0, 4.0, 2, 0, 0.0, false);
    // New handles must lie above all those read; a lower one could already belong to an object in
    // the file.
    EXPECT_GT(AcDbHandle(cable.c_str()).value(), highest);
    EXPECT_GT(AcDbHandle(label.c_str()).value(), highest);

    const fs::path saved = folder / "saved.dxf";
    expectEzdxfReadsTheSame(drawing, saved);
    // Compares the file as ezdxf wrote it with the one we saved; the additions must be listed
    // under the very handles returned above.
    ASSERT_EQ(run(std::string(kPython) + " " + quoted(script("ezdxf_compare.py")) + " " +
                      quoted(original) + " " + quoted(saved),
                  output),
              0)
        << output;
    EXPECT_NE(output.find("added LWPOLYLINE " + cable), std::string::npos) << output;
    EXPECT_NE(output.find("added TEXT " + label), std::string::npos) << output;

    // Read back by us: the same drawing again, and the same bytes when saved once more.
    const auto again = openDrawing(saved);
    ASSERT_TRUE(again) << again.error();
    // An empty list of differences means that nothing was lost or changed between the drawing in
    // memory and its file.
    EXPECT_EQ(testing::differences(drawing, *again.value()), std::vector<std::string>{});
    const fs::path twice = folder / "twice.dxf";
    ASSERT_TRUE(saveDrawing(*again.value(), twice));
    std::ifstream first(saved, std::ios::binary);
    std::ifstream second(twice, std::ios::binary);
    std::stringstream a;
    std::stringstream b;
    a << first.rdbuf();
    b << second.rdbuf();
    // Equal bytes show that saving is stable: reading a file and writing it again changes neither
    // the order, the handles nor the number texts.
    EXPECT_EQ(a.str(), b.str());
}

}  // namespace
}  // namespace fennimar
