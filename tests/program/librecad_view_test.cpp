// What LibreCAD shows of our drawings: each text where our text extents put it, and the columns
// of a designed line's sag tables apart, there and in our own picture; and the README's command
// that prints a drawing with LibreCAD.
//
// LibreCAD prints the drawing to a PDF (dxf2pdf, under xvfb), pdftoppm turns its page into grey
// pixels. Two corner marks added beyond everything else give the page's scale and place: the
// ink's outer box is theirs.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "drawing/entity_geometry.h"
#include "drawing/text_extents.h"
#include "dxf/drawing_file.h"
#include "svg/drawing_picture.h"
#include "tests/program/program_runner.h"
#include "tests/shell_command.h"

namespace fennimar {
namespace {

namespace fs = std::filesystem;

using testing::quoted;

bool present(const std::string& command) {
    std::string output;
    return testing::run(command, output) == 0;
}

bool libreCadPresent() {
    return present("command -v librecad") && present("command -v xvfb-run") &&
           present("command -v pdftoppm");
}

fs::path sourceDir() {
    const char* const dir = std::getenv("FENNIMAR_SOURCE_DIR");
    return dir == nullptr ? fs::path(".") : fs::path(dir);
}

// A page of grey pixels, 0 black to 255 white.
struct Page {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey;

    [[nodiscard]] bool ink(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)] < 128;
    }
};

// The first page of a PDF at the resolution given (pixels per inch).
std::optional<Page> pageOf(const fs::path& pdf, int resolution, std::string& output) {
    const fs::path prefix = fs::path(pdf).replace_extension("");
    if (testing::run("pdftoppm -r " + std::to_string(resolution) + " -gray -singlefile " +
                         quoted(pdf) + " " + quoted(prefix),
                     output) != 0) {
        return std::nullopt;
    }
    std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
    std::string magic;
    Page page;
    int maximum = 0;
    in >> magic >> page.width >> page.height >> maximum;
    in.get();
    if (magic != "P5" || page.width <= 0 || page.height <= 0 || maximum != 255) {
        return std::nullopt;
    }
    page.grey.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
    in.read(reinterpret_cast<char*>(page.grey.data()),  // NOLINT: bytes of the file
            static_cast<std::streamsize>(page.grey.size()));
    return in ? std::optional<Page>(std::move(page)) : std::nullopt;
}

// Where drawing points fall on a page.
struct PageMap {
    double left = 0.0;  // pixel of drawing x = 0
    double top = 0.0;   // pixel of drawing y = 0
    double xScale = 1.0;
    double yScale = 1.0;

    [[nodiscard]] double x(double drawingX) const { return left + drawingX * xScale; }
    [[nodiscard]] double y(double drawingY) const { return top - drawingY * yScale; }
};

// The least and greatest x of the ink within a box of the drawing, in drawing units.
std::optional<std::pair<double, double>> inkAcross(const Page& page, const PageMap& map,
                                                   const PlaneExtents& box) {
    std::optional<std::pair<double, double>> span;
    const int x0 = static_cast<int>(std::ceil(map.x(box.minX)));
    const int x1 = static_cast<int>(std::floor(map.x(box.maxX)));
    const int y0 = static_cast<int>(std::ceil(map.y(box.maxY)));
    const int y1 = static_cast<int>(std::floor(map.y(box.minY)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (page.ink(x, y)) {
                const double at = (x - map.left) / map.xScale;
                span = span ? std::pair(std::min(span->first, at), std::max(span->second, at))
                            : std::pair(at, at);
            }
        }
    }
    return span;
}

PlaneExtents box(double minX, double minY, double maxX, double maxY) {
    return {minX, minY, maxX, maxY, false};
}

AcDbObjectId appendToModelSpace(DrawingDatabase& drawing, std::unique_ptr<AcDbObject> entity) {
    AcDbObjectId id;
    EXPECT_EQ(drawing.addObject(entity, AcDbHandle(), drawing.modelSpaceId(), id), Acad::eOk);
    return id;
}

// Marks the corners one unit beyond everything the drawing holds; gives the page map that the
// ink of the printed drawing then shows.
class Marked {
  public:
    explicit Marked(DrawingDatabase& drawing) {
        const EntityGeometry geometry(drawing);
        PlaneExtents extents;
        drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
            for (const Primitive& primitive : geometry.primitives(entity.objectId())) {
                extents.include(primitive.shape);
            }
        });
        outer_ =
            box(extents.minX - 1.0, extents.minY - 1.0, extents.maxX + 1.0, extents.maxY + 1.0);
        const auto corner = [&](AcGePoint2d a, AcGePoint2d b, AcGePoint2d c) {
            auto mark = std::make_unique<AcDbPolyline>();
            mark->addVertexAt(0, a);
            mark->addVertexAt(1, b);
            mark->addVertexAt(2, c);
            appendToModelSpace(drawing, std::move(mark));
        };
        corner({outer_.minX + 0.5, outer_.maxY}, {outer_.minX, outer_.maxY},
               {outer_.minX, outer_.maxY - 0.5});
        corner({outer_.maxX - 0.5, outer_.minY}, {outer_.maxX, outer_.minY},
               {outer_.maxX, outer_.minY + 0.5});
    }

    [[nodiscard]] std::optional<PageMap> mapOf(const Page& page) const {
        int left = page.width;
        int right = -1;
        int top = page.height;
        int bottom = -1;
        for (int y = 0; y < page.height; ++y) {
            for (int x = 0; x < page.width; ++x) {
                if (page.ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right <= left || bottom <= top) {
            return std::nullopt;
        }
        PageMap map;
        map.xScale = (right - left) / (outer_.maxX - outer_.minX);
        map.yScale = (bottom - top) / (outer_.maxY - outer_.minY);
        map.left = left - outer_.minX * map.xScale;
        map.top = top + outer_.maxY * map.yScale;
        return map;
    }

  private:
    PlaneExtents outer_;
};

// Prints a saved drawing with LibreCAD into the folder; the page as grey pixels.
std::optional<Page> printedByLibreCad(const fs::path& dxf, std::string& output) {
    const fs::path folder = dxf.parent_path();
    const fs::path printed = folder / "printed";
    fs::create_directories(printed);
    // Margins keep the whole drawing on the page, which LibreCAD's fit does not by itself.
    if (testing::run("HOME=" + quoted(folder) +
                         " timeout 180 xvfb-run -a librecad dxf2pdf -a -f 20,20,20,20 -t " +
                         quoted(printed) + " " + quoted(dxf),
                     output) != 0) {
        return std::nullopt;
    }
    return pageOf(printed / dxf.filename().replace_extension(".pdf"), 300, output);
}

// The span of a text's glyphs along x as the text extents lay it out: from the first character
// that is not a space to the end of the last glyph.
std::pair<double, double> glyphSpan(const AcDbText& text) {
    const TextBox laidOut = layOutText(text);
    const std::string string = text.textStringConst();
    const ShownText shown = shownText(string, text.height());
    const std::size_t first = string.find_first_not_of(' ');
    const std::size_t last = string.find_last_not_of(' ');
    const double start = laidOut.anchor.x + laidOut.left + shown.starts.at(first);
    const double end =
        laidOut.anchor.x + laidOut.left +
        (last + 1 == string.size() ? shown.width
                                   : textWidth(string.substr(0, last + 1), text.height()));
    return {start, end};
}

TEST(LibreCad, DrawsEachTextWhereOurTextExtentsPutIt) {
    if (!libreCadPresent()) {
        GTEST_SKIP() << "librecad, xvfb-run or pdftoppm (poppler-utils) is not installed";
    }
    // Digits, letters and signs, at height 1: each text left of x = 15 starting at x = 0, and
    // right of it ending at x = 30.
    const std::vector<std::string> strings = {
        "0123456789",    "ABCDEFGHIJKLM",  "NOPQRSTUVWXYZ",     "abcdefghijklm",
        "nopqrstuvwxyz", "1743.000 18.27", "Sag Tension (lbs)", "-20 +5.5 %%d<>^",
        "  523.40 lbs>", "%%p1 %%c2 100%"};
    const fs::path folder = testing::freshFolder("librecad-texts");
    DrawingDatabase drawing;
    std::vector<AcDbObjectId> texts;
    for (std::size_t row = 0; row < strings.size(); ++row) {
        const double y = -2.5 * static_cast<double>(row);
        auto left = std::make_unique<AcDbText>(AcGePoint3d(0, y, 0), strings[row].c_str(),
                                               AcDbObjectId::kNull, 1.0);
        texts.push_back(appendToModelSpace(drawing, std::move(left)));
        // LibreCAD does not count leading spaces when it right-aligns a text; none here.
        const std::string trimmed = strings[row].substr(strings[row].find_first_not_of(' '));
        auto right = std::make_unique<AcDbText>(AcGePoint3d(0, y, 0), trimmed.c_str(),
                                                AcDbObjectId::kNull, 1.0);
        right->setHorizontalMode(AcDb::kTextRight);
        right->setAlignmentPoint(AcGePoint3d(30, y, 0));
        texts.push_back(appendToModelSpace(drawing, std::move(right)));
    }
    const Marked marked(drawing);
    const fs::path dxf = folder / "texts.dxf";
    ASSERT_TRUE(saveDrawing(drawing, dxf));

    std::string output;
    const std::optional<Page> page = printedByLibreCad(dxf, output);
    ASSERT_TRUE(page) << output;
    const std::optional<PageMap> map = marked.mapOf(*page);
    ASSERT_TRUE(map);
    ASSERT_GT(map->xScale, 50.0) << "pixels per unit";
    EXPECT_NEAR(map->xScale, map->yScale, map->xScale * 0.01);

    // Within 3 % of the height: a stroke's width and a pixel or two.
    constexpr double kTolerance = 0.03;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto* text = drawing.peekAs<AcDbText>(texts[i]);
        SCOPED_TRACE(std::string(text->textStringConst()) + (i % 2 == 0 ? ", left" : ", right"));
        const double y = text->position().y;
        const double side = i % 2 == 0 ? -0.5 : 15.5;
        // From below the baseline to above the height, for the signs that reach past them.
        const auto ink = inkAcross(*page, *map, box(side, y - 0.3, side + 15.0, y + 1.3));
        ASSERT_TRUE(ink);
        const auto [start, end] = glyphSpan(*text);
        EXPECT_NEAR(ink->first, start, kTolerance);
        EXPECT_NEAR(ink->second, end, kTolerance);
    }
}

// The value texts of the sag tables (those that stand upright), by row: the texts of one height
// above the drawing's origin, from left to right.
std::map<double, std::vector<const AcDbText*>> sagTableRows(const DrawingDatabase& drawing) {
    std::map<double, std::vector<const AcDbText*>> rows;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        const auto* text = dynamic_cast<const AcDbText*>(&entity);
        if (text != nullptr && text->rotation() == 0.0) {
            rows[text->position().y].push_back(text);
        }
    });
    for (auto& [y, texts] : rows) {
        std::sort(texts.begin(), texts.end(), [](const AcDbText* a, const AcDbText* b) {
            return layOutText(*a).extents().minPoint().x < layOutText(*b).extents().minPoint().x;
        });
    }
    return rows;
}

// Between each two neighbours of a row, a strip the height of the text's middle is blank: the
// glyphs of one column do not run into the next.
void expectColumnsApart(const DrawingDatabase& drawing, const Page& page, const PageMap& map,
                        const char* where) {
    SCOPED_TRACE(where);
    constexpr double kTolerance = 0.02;  // drawing units: a fifth of the columns' gap
    std::size_t gaps = 0;
    for (const auto& [y, texts] : sagTableRows(drawing)) {
        for (std::size_t i = 1; i < texts.size(); ++i) {
            const double from = layOutText(*texts[i - 1]).extents().maxPoint().x + kTolerance;
            const double to = layOutText(*texts[i]).extents().minPoint().x - kTolerance;
            ASSERT_LT(from, to) << "the model leaves no gap before " << texts[i]->textStringConst();
            const double h = texts[i]->height();
            EXPECT_FALSE(inkAcross(page, map, box(from, y + 0.15 * h, to, y + 0.85 * h)))
                << "ink between \"" << texts[i - 1]->textStringConst() << "\" and \""
                << texts[i]->textStringConst() << "\" at y " << y;
            ++gaps;
        }
    }
    EXPECT_GE(gaps, 2U * 11U * 4U) << "two tables of eleven rows, four gaps a row";
}

TEST(LibreCad, KeepsTheColumnsOfADesignedLinesSagTablesApartAsOurPictureDoes) {
    if (!libreCadPresent() || !present("command -v rsvg-convert")) {
        GTEST_SKIP() << "librecad, xvfb-run, pdftoppm or rsvg-convert is not installed";
    }
    const fs::path folder = testing::freshFolder("librecad-sag-tables");
    const fs::path script = sourceDir() / "examples" / "demo.scr";
    const testing::ProgramRun designed =
        testing::runProgram(folder, {"demo.dxf", "--script", script.string(), "--svg", "demo.svg"});
    ASSERT_EQ(designed.exitCode, 0) << designed.standardOutput << designed.standardError;

    Result<std::unique_ptr<DrawingDatabase>> opened = openDrawing(folder / "demo.dxf");
    ASSERT_TRUE(opened) << opened.error();
    DrawingDatabase& drawing = **opened;

    // By the model, no two texts of the drawing overlap: not within a table, nor a table and a
    // label.
    std::vector<AcDbExtents> boxes;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        if (const auto* text = dynamic_cast<const AcDbText*>(&entity)) {
            boxes.push_back(layOutText(*text).extents());
        }
    });
    ASSERT_GT(boxes.size(), 100U);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t k = i + 1; k < boxes.size(); ++k) {
            const AcDbExtents& a = boxes[i];
            const AcDbExtents& b = boxes[k];
            const bool apart = a.maxPoint().x <= b.minPoint().x + 1e-9 ||
                               b.maxPoint().x <= a.minPoint().x + 1e-9 ||
                               a.maxPoint().y <= b.minPoint().y + 1e-9 ||
                               b.maxPoint().y <= a.minPoint().y + 1e-9;
            EXPECT_TRUE(apart) << "texts " << i << " and " << k << " overlap";
        }
    }

    // Our picture, as a viewer draws it: its frame gives the page map.
    std::string output;
    ASSERT_EQ(testing::run("rsvg-convert -f pdf -o " + quoted(folder / "picture.pdf") + " " +
                               quoted(folder / "demo.svg"),
                           output),
              0)
        << output;
    const std::optional<Page> picture = pageOf(folder / "picture.pdf", 96, output);
    ASSERT_TRUE(picture) << output;
    const PictureFrame frame = pictureFrame(sceneOfDrawing(drawing));
    EXPECT_NEAR(picture->width, frame.width, 1.0);
    expectColumnsApart(
        drawing, *picture,
        {-frame.left * frame.scale, frame.top * frame.scale, frame.scale, frame.scale},
        "our picture");

    // LibreCAD's.
    const Marked marked(drawing);
    const fs::path marks = folder / "marked.dxf";
    ASSERT_TRUE(saveDrawing(drawing, marks));
    const std::optional<Page> page = printedByLibreCad(marks, output);
    ASSERT_TRUE(page) << output;
    const std::optional<PageMap> map = marked.mapOf(*page);
    ASSERT_TRUE(map);
    expectColumnsApart(drawing, *page, *map, "LibreCAD");
}

TEST(LibreCad, TheReadmesCommandPrintsTheDrawing) {
    if (!libreCadPresent()) {
        GTEST_SKIP() << "librecad, xvfb-run or pdftoppm (poppler-utils) is not installed";
    }
    // The command as the README gives it, between backquotes on the line that prints with
    // dxf2pdf.
    std::ifstream readme(sourceDir() / "README.md");
    std::string line;
    std::string command;
    while (std::getline(readme, line)) {
        const std::size_t at = line.find("`xvfb-run -a librecad dxf2pdf");
        if (at != std::string::npos) {
            command = line.substr(at + 1, line.find('`', at + 1) - at - 1);
            break;
        }
    }
    ASSERT_FALSE(command.empty()) << "the README names no dxf2pdf command";

    const fs::path folder = testing::freshFolder("librecad-readme");
    fs::create_directories(folder / "out");
    DrawingDatabase drawing;
    auto cable = std::make_unique<AcDbPolyline>();
    cable->addVertexAt(0, {0, 2});
    cable->addVertexAt(1, {1.5, 1.6});
    cable->addVertexAt(2, {3, 2.5});
    appendToModelSpace(drawing, std::move(cable));
    ASSERT_TRUE(saveDrawing(drawing, folder / "out" / "demo.dxf"));
    std::string output;
    ASSERT_EQ(testing::run(
                  "cd " + quoted(folder) + " && HOME=" + quoted(folder) + " timeout 180 " + command,
                  output),
              0)
        << command << "\n"
        << output;
    EXPECT_TRUE(fs::exists(folder / "out" / "demo.pdf")) << command << "\n" << output;
}

}  // namespace
}  // namespace fennimar
