/*
 * Splits comma-separated text into a header and rows that remember their line, and holds the small
 * text and number helpers that messages are built from. The text goes to libcsv one line at a
 * time; its callbacks gather the fields and close each row, and a flag shared between them and the
 * loop tells whether a new line starts a row or continues a quoted value. The first row gathered
 * becomes the header. Numbers are parsed and printed with from_chars and to_chars, which ignore
 * the process's locale.
 */
#include "weather/csv_rows.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fennimar::weather {

namespace {

constexpr std::uintmax_t kLargestFile = std::uintmax_t{16} << 20;

// The result is a view into the text passed, which must outlive it. Dropping "\r" as well lets
// files with CRLF line ends give the same fields.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// libcsv's callbacks gather the fields of each row with the line the row starts on.
class RowSplitter {
  public:
    // CSV_STRICT makes csv_parse stop at a misplaced quote, and CSV_STRICT_FINI makes csv_fini
    // report a quote still open at the end.
    RowSplitter() { csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL); }
    ~RowSplitter() { csv_free(&parser_); }
    // The parser owns a buffer that csv_free releases, so a copy would release it twice.
    RowSplitter(const RowSplitter&) = delete;
    RowSplitter& operator=(const RowSplitter&) = delete;
    RowSplitter(RowSplitter&&) = delete;
    RowSplitter& operator=(RowSplitter&&) = delete;

    // The line libcsv refuses (a quote not closed, or standing inside a value), or 0.
    int split(std::string_view text, std::vector<CsvRow>& rows) {
        rows_ = &rows;
        int lineNumber = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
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
            if (csv_parse(&parser_, line.data(), line.size(), onField, onRowEnd, this) !=
                line.size()) {
                return lineNumber;
            }
        }
        // Ends a last row that has no newline, which runs the callbacks once more. On failure the
        // row's first line is named, since an open quote has swallowed what follows it.
        if (csv_fini(&parser_, onField, onRowEnd, this) != 0) {
            return rowLine_;
        }
        return 0;
    }

  private:
    static bool skipped(std::string_view line) {
        const std::string_view text = trimmed(line);
        return text.empty() || text.front() == '#';
    }
    static void onField(void* field, std::size_t size, void* data) {
        auto* self = static_cast<RowSplitter*>(data);
        self->fields_.emplace_back(trimmed({static_cast<const char*>(field), size}));
    }
    static void onRowEnd(int /*terminator*/, void* data) {
        auto* self = static_cast<RowSplitter*>(data);
        self->rows_->push_back({std::move(self->fields_), self->rowLine_});
        self->fields_.clear();
        self->betweenRows_ = true;
    }

    csv_parser parser_{};
    std::vector<CsvRow>* rows_ = nullptr;
    std::vector<std::string> fields_;
    int rowLine_ = 0;
    bool betweenRows_ = true;
};

}  // namespace

Result<CsvTable> splitCsv(std::string_view text, std::string_view fileName) {
    // A spreadsheet may begin the file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first header name, or hide a "#" that
    // starts the file.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    CsvTable table;
    table.fileName = fileName;
    std::vector<CsvRow> rows;
    {
        RowSplitter splitter;
        if (const int failedLine = splitter.split(text, rows); failedLine != 0) {
            return Failure{table.fileName + " line " + std::to_string(failedLine) +
                           ": a quoted value is not closed, or a quote stands inside a value"};
        }
    }
    // cppcheck-suppress knownConditionTrueFalse ; libcsv's callbacks fill the rows
    if (rows.empty()) {
        return Failure{table.fileName + ": the file is empty; its first line is the header"};
    }
    // The header is the first row not skipped, so comments may stand above it and headerLine need
    // not be 1.
    table.header = std::move(rows.front().fields);
    table.headerLine = rows.front().line;
    rows.erase(rows.begin());
    table.rows = std::move(rows);
    return table;
}

std::string fieldPlace(const CsvTable& table, const CsvRow& row, std::size_t column) {
    std::string place = table.fileName + " line " + std::to_string(row.line) + ", column " +
                        std::to_string(column + 1);
    // A column past the header, as for a row with too many values, is shown by its number alone.
    if (column < table.header.size()) {
        place += " (" + table.header[column] + ")";
    }
    return place + ": ";
}

bool headerIs(const std::vector<std::string>& header, std::string_view expected) {
    std::string text;
    for (const std::string& field : header) {
        text += (text.empty() ? "" : ",") + field;
    }
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::equal(text.begin(), text.end(), expected.begin(), expected.end(),
                      [&lower](char a, char b) { return lower(a) == lower(b); });
}

std::optional<double> parseNumber(std::string_view text) {
    // from_chars accepts no leading "+", so it is taken off here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used, so "12x" fails; "inf" and "nan" do parse and are turned away by
    // isfinite.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string shownNumber(double value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 6);
    return {buffer.data(), result.ptr};
}

std::string fixedNumber(double value, int decimals) {
    // Large enough for any double written in full, 309 digits before the point.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    // More decimals than the buffer can take end in an error code, and the value is then shown
    // with 6 significant digits.
    return result.ec == std::errc{} ? std::string(buffer.data(), result.ptr) : shownNumber(value);
}

Result<std::string> readTextFile(const std::string& path) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        return Failure{"cannot read " + path + ": " + code.message()};
    }
    if (size > kLargestFile) {
        return Failure{path + " is larger than 16 MiB; it is no catalogue or criteria file"};
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // An empty file sets the fail bit of contents, not of file, so it passes here and gives an
    // empty string.
    if (!file) {
        return Failure{"cannot read " + path};
    }
    return contents.str();
}

}  // namespace fennimar::weather
