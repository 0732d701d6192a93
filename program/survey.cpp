/*
 * Turns survey text into ground points in two passes. RowSplitter feeds the text to libcsv line by
 * line and collects rows with their line numbers; PointReader then converts and checks the rows in
 * order, comparing each station with the one before. readSurvey joins the two, checks the header
 * between them and the number of points at the end. The helpers report a problem as a message,
 * where an empty string means success, and the first problem ends the reading.
 */
#include "program/survey.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "editor/point_input.h"

namespace fennimar {

namespace {

constexpr std::size_t kColumns = 5;

struct Row {
    std::vector<std::string> fields;
    int lineNumber = 0;
};

// The rows of the text as libcsv splits them, each with the line it starts on; the error of the
// first line that is not comma-separated values otherwise.
class RowSplitter {
  public:
    // The strict flags make libcsv report misplaced quotes, and a quote still open at the end,
    // instead of accepting them.
    RowSplitter() { csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL); }
    ~RowSplitter() { csv_free(&parser_); }
    // The parser owns memory that the destructor frees, so a copy would free it twice.
    RowSplitter(const RowSplitter&) = delete;
    RowSplitter& operator=(const RowSplitter&) = delete;
    RowSplitter(RowSplitter&&) = delete;
    RowSplitter& operator=(RowSplitter&&) = delete;

    // False at a line libcsv refuses (a quote not closed or standing inside a value).
    bool split(std::string_view text, std::vector<Row>& rows, int& failedLine) {
        rows_ = &rows;
        int lineNumber = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            // The newline stays with its line, because libcsv ends a row only when it sees one.
            end = end == std::string_view::npos ? text.size() : end + 1;
            const std::string_view line = text.substr(start, end - start);
            start = end;
            ++lineNumber;
            if (betweenRows_ && skipped(line)) {
                continue;
            }
            if (betweenRows_) {
                rowLine_ = lineNumber;
                betweenRows_ = false;
            }
            // libcsv stops at the first byte it refuses, so a count short of the line's size means
            // an error in this line.
            if (csv_parse(&parser_, line.data(), line.size(), onField, onRowEnd, this) !=
                line.size()) {
                failedLine = lineNumber;
                return false;
            }
        }
        // Ends a last row that has no newline, which still calls both callbacks. A quote left open
        // takes in the lines after it, so the line where the row began is reported, not the last
        // one.
        if (csv_fini(&parser_, onField, onRowEnd, this) != 0) {
            failedLine = rowLine_;
            return false;
        }
        return true;
    }

  private:
    static bool skipped(std::string_view line) {
        const std::size_t first = line.find_first_not_of(" \t\r\n");
        return first == std::string_view::npos || line[first] == '#';
    }
    // Called by libcsv for each value. The bytes are copied because the parser reuses its buffer
    // for the next value.
    static void onField(void* field, std::size_t size, void* data) {
        auto* self = static_cast<RowSplitter*>(data);
        self->fields_.emplace_back(static_cast<const char*>(field), size);
    }
    static void onRowEnd(int /*terminator*/, void* data) {
        auto* self = static_cast<RowSplitter*>(data);
        self->rows_->push_back({std::move(self->fields_), self->rowLine_});
        // A moved-from vector has no promised content; clearing it makes sure the next row starts
        // without values.
        self->fields_.clear();
        self->betweenRows_ = true;
    }

    csv_parser parser_{};
    std::vector<Row>* rows_ = nullptr;
    std::vector<std::string> fields_;
    int rowLine_ = 0;
    bool betweenRows_ = true;
};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, which a plain char above 127 can have, hence
    // the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string joined(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) {
        text += (text.empty() ? "" : ",") + lowerCase(field);
    }
    return text;
}

// %g keeps six significant digits and drops trailing zeros: 45.0 becomes "45 ft" and 38.5 becomes
// "38.5 ft".
std::string feet(double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%g ft", value);
    return buffer.data();
}

// Reads the rows after the header; the message of the first row refused.
class PointReader {
  public:
    explicit PointReader(std::string_view fileName) : fileName_(fileName) {}

    // Appends to points as it goes, so after a refusal the points before the bad row are still in
    // there; the caller must drop them.
    std::string read(const std::vector<Row>& rows, std::vector<SurveyPoint>& points) {
        for (const Row& row : rows) {
            line_ = row.lineNumber;
            SurveyPoint point;
            if (std::string problem = readPoint(row.fields, point); !problem.empty()) {
                return at(problem);
            }
            // Equal stations are refused too: 130 after 130 fails just as 130 after 310 does. The
            // first point has nothing to be compared with.
            if (!points.empty() && !(point.station > points.back().station)) {
                return at("station " + shown(row.fields[0]) + " does not follow station " +
                          shown(previousStation_) + " of line " + std::to_string(previousLine_) +
                          "; the stations must increase along the line");
            }
            // The station is kept as it was typed, so that the message quotes the file and not a
            // reformatted number.
            previousStation_ = row.fields[0];
            previousLine_ = row.lineNumber;
            points.push_back(std::move(point));
        }
        return {};
    }

  private:
    static std::string shown(std::string_view text) { return "\"" + std::string(text) + "\""; }

    [[nodiscard]] std::string at(const std::string& problem) const {
        return std::string(fileName_) + " line " + std::to_string(line_) + ": " + problem;
    }

    // Sets value only on success. The name in what goes into the message, so callers pass phrases
    // such as "height of pole P1".
    static std::string readNumber(const std::string& text, std::string_view what, double& value) {
        const std::optional<double> number = parseReal(text);
        if (!number) {
            return text.empty()
                       ? "the " + std::string(what) + " is missing"
                       : "the " + std::string(what) + " " + shown(text) + " is not a number";
        }
        // The limit itself is allowed, with either sign: 10000000 passes and 10000001 does not.
        if (std::fabs(*number) > kLargestSurveyValue) {
            return "the " + std::string(what) + " " + shown(text) +
                   " lies beyond any survey (10,000,000 ft)";
        }
        value = *number;
        return {};
    }

    static std::string readPoint(const std::vector<std::string>& fields, SurveyPoint& point) {
        if (fields.size() > kColumns) {
            return "the row holds " + std::to_string(fields.size()) + " values; a survey row has " +
                   std::to_string(kColumns) + " at most";
        }
        // Values left off the end of a row read as empty, so "310,839.6" means the same as
        // "310,839.6,,,".
        const auto field = [&fields](std::size_t k) {
            return k < fields.size() ? fields[k] : std::string();
        };
        if (std::string problem = readNumber(field(0), "station", point.station);
            !problem.empty()) {
            return problem;
        }
        if (std::string problem = readNumber(field(1), "elevation", point.elevation);
            !problem.empty()) {
            return problem;
        }
        point.label = field(2);
        const std::string height = field(3);
        const std::string attachment = field(4);
        // A label alone is complete here and leaves pole unset. From this point on at least one
        // height is given, which makes both of them and the label required: "130,848.1,P2,45," is
        // refused because the attachment height of pole P2 is missing.
        if (height.empty() && attachment.empty()) {
            return {};
        }
        if (point.label.empty()) {
            return "pole heights are given without a pole label";
        }
        const std::string pole = "pole " + point.label;
        SurveyPole heights;
        if (std::string problem = readNumber(height, "height of " + pole, heights.height);
            !problem.empty()) {
            return problem;
        }
        if (std::string problem =
                readNumber(attachment, "attachment height of " + pole, heights.attachmentHeight);
            !problem.empty()) {
            return problem;
        }
        if (!(heights.height > 0.0)) {
            return pole + " is " + feet(heights.height) + " tall; a pole is taller than 0 ft";
        }
        // An attachment exactly at the top is accepted: 45 on a pole of 45 ft passes, 45.5 does
        // not.
        if (heights.attachmentHeight > heights.height) {
            return "the attachment of " + pole + " at " + feet(heights.attachmentHeight) +
                   " lies above its top at " + feet(heights.height);
        }
        if (!(heights.attachmentHeight > 0.0)) {
            return "the attachment of " + pole + " at " + feet(heights.attachmentHeight) +
                   " does not lie above the ground";
        }
        // Set only after all checks, so a point that has a pole has a usable pair of heights.
        point.pole = heights;
        return {};
    }

    // A view, so the name passed in must outlive the reader.
    std::string_view fileName_;
    int line_ = 0;
    std::string previousStation_;
    int previousLine_ = 0;
};

}  // namespace

Result<std::vector<SurveyPoint>> readSurvey(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    std::vector<Row> rows;
    {
        RowSplitter splitter;
        int failedLine = 0;
        if (!splitter.split(text, rows, failedLine)) {
            return Failure{file + " line " + std::to_string(failedLine) +
                           ": a quoted value is not closed, or a quote stands inside a value"};
        }
    }
    // Blank and "#" lines never become rows, so a text made only of these counts as empty.
    if (rows.empty()) {
        return Failure{file + ": the survey is empty; its first line is the header \"" +
                       std::string(kSurveyHeader) + "\""};
    }
    // libcsv has already removed quotes and surrounding blanks, and joined lowers the case, so
    // "Station, Elevation,POLE,pole_height,attachment_height" matches.
    if (joined(rows.front().fields) != kSurveyHeader) {
        return Failure{file + " line " + std::to_string(rows.front().lineNumber) +
                       ": the header should be \"" + std::string(kSurveyHeader) + "\""};
    }
    // Each row carries its own line number, so removing the header does not shift the lines named
    // in later messages.
    rows.erase(rows.begin());
    std::vector<SurveyPoint> points;
    if (std::string error = PointReader(fileName).read(rows, points); !error.empty()) {
        return Failure{std::move(error)};
    }
    if (points.size() < 2) {
        return Failure{file + ": the survey holds " + std::to_string(points.size()) +
                       " ground point" + (points.size() == 1 ? "" : "s") +
                       "; a profile needs two at least"};
    }
    return points;
}

}  // namespace fennimar
