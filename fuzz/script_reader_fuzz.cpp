// A script of any bytes, read by the script line source and answered to the requests a command
// makes: points with and without keywords, entity selection in a small drawing, reals with their
// control bits, texts, plain lines. Each line the source hands on must be within the line bound;
// every request must end (the input is finite); a point or a real must be finite, and a real
// within its control bits; a text within its length; a keyword must be one that was declared.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "drawing/drawing_database.h"
#include "editor/command_input.h"
#include "editor/keyword_list.h"
#include "editor/point_input.h"
#include "editor/script_line_source.h"
#include "editor/transcript.h"
#include "host/acdb.h"
#include "host/adscodes.h"

namespace {

using fennimar::CommandInput;
using fennimar::DrawingDatabase;

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "script_reader_fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void append(DrawingDatabase& drawing, AcDbEntity* entity) {
    AcDbBlockTable* table = nullptr;
    drawing.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* record = nullptr;
    table->getAt(ACDB_MODEL_SPACE, record, AcDb::kForWrite);
    table->close();
    AcDbObjectId id;
    record->appendAcDbEntity(id, entity);
    entity->close();
    record->close();
}

// A cable and a label to select, as a designed drawing has them.
const DrawingDatabase& pickDrawing() {
    static const std::unique_ptr<DrawingDatabase> drawing = [] {
        auto made = std::make_unique<DrawingDatabase>();
        auto* cable = new AcDbPolyline(2);
        cable->addVertexAt(0, AcGePoint2d(1.0, 2.0));
        cable->addVertexAt(1, AcGePoint2d(1.75, 1.8));
        cable->addVertexAt(2, AcGePoint2d(2.5, 2.2));
        append(*made, cable);
        append(*made, new AcDbText(AcGePoint3d(3.0, 3.0, 0.0), "Span Sag (Ft)", AcDbObjectId::kNull,
                                   0.1, 2.0 * std::atan(1.0)));
        return made;
    }();
    return *drawing;
}

bool finite(const AcGePoint3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// A line source that checks what the script source hands on and keeps the last text, from which
// the next keyword list is made.
class CheckedLines final : public fennimar::LineSource {
  public:
    explicit CheckedLines(fennimar::ScriptLineSource& source) : source_(source) {}

    std::optional<fennimar::InputLine> readLine(std::string_view prompt) override {
        std::optional<fennimar::InputLine> line = source_.readLine(prompt);
        if (!line) {
            return line;
        }
        if (line->text.size() > fennimar::kMaxScriptLineLength) {
            fail("a line longer than the bound was handed on");
        }
        if (line->lineNumber <= lastLineNumber_) {
            fail("line numbers did not rise");
        }
        lastLineNumber_ = line->lineNumber;
        lastText_ = line->text;
        return line;
    }
    [[nodiscard]] std::string failure() const override { return source_.failure(); }
    [[nodiscard]] const std::string& lastText() const { return lastText_; }

  private:
    fennimar::ScriptLineSource& source_;
    int lastLineNumber_ = 0;
    std::string lastText_;
};

void checkKeywordsOf(const std::string& declaration, const std::string& typed) {
    const fennimar::KeywordList keywords(declaration);
    if (const std::optional<std::string> chosen = keywords.match(typed)) {
        bool declared = false;
        for (const std::string& keyword : keywords.keywords()) {
            declared = declared || keyword == *chosen;
        }
        if (!declared) {
            fail("a keyword that was not declared was chosen", *chosen);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer hands bytes; the script source reads them as text.
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));  // NOLINT
    fennimar::ScriptLineSource script(text, "fuzz.scr");
    CheckedLines lines(script);
    fennimar::Transcript transcript;
    CommandInput input(transcript);
    input.setLineSource(&lines);

    // Each request reads at least one line, so the loop ends with the input.
    for (int request = 0; !input.endedInsideRequest(); ++request) {
        AcGePoint3d point;
        AcDbObjectId entity;
        int result = RTNONE;
        switch (request % 6) {
            case 0:
                input.initGet(RSG_NONULL, "eXit");
                result =
                    input.getPoint(nullptr, "\nPick next poleline attachment point(eXit):", point);
                if (result == RTKWORD && input.lastKeyword() != "eXit") {
                    fail("an undeclared keyword was answered", input.lastKeyword());
                }
                break;
            case 1:
                result = input.getPoint(nullptr,
                                        "\nPick leftmost control span attachment point:", point);
                if (result == RTKWORD) {
                    fail("a keyword was answered where none was declared");
                }
                break;
            case 2:
                result = input.entSel("\nSelect span cable:", pickDrawing(), 0.05, entity, point);
                if (result == RTNORM && entity.isNull()) {
                    fail("a selection gave no entity");
                }
                break;
            case 3: {
                input.initGet(RSG_NOZERO | RSG_NONEG, "Road");
                double real = 1.0;
                result = input.getReal("\nMinimum clearance (ft) <18.50>:", real);
                if (result == RTNORM && (!std::isfinite(real) || !(real > 0.0))) {
                    fail("a real outside its control bits was read");
                }
                if (result == RTKWORD && input.lastKeyword() != "Road") {
                    fail("an undeclared keyword was answered", input.lastKeyword());
                }
                break;
            }
            case 4: {
                constexpr std::size_t kLongest = 40;
                std::string answer;
                result = input.getString(request % 12 == 4, "\nFile:", kLongest, answer);
                if (answer.size() > kLongest) {
                    fail("a text longer than its bound was read", answer);
                }
                break;
            }
            default: {
                // A copy: reading the next line replaces the last text.
                const std::string declaration = lines.lastText();  // NOLINT

                if (const auto line = input.readRequestLine("\nCommand: ")) {
                    checkKeywordsOf(declaration, line->text);
                    const std::optional<double> real = fennimar::parseReal(line->text);
                    if (real && !std::isfinite(*real)) {
                        fail("a real that is not finite was read", line->text);
                    }
                }
                break;
            }
        }
        if (result == RTNORM && !finite(point)) {
            fail("a point that is not finite was picked");
        }
    }
    if (!script.failure().empty() && script.failure().find("fuzz.scr:") != 0) {
        fail("a refusal does not name the script", script.failure());
    }
    return 0;
}
