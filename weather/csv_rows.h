#pragma once
// The rows of a comma-separated file with a header, as the catalogue, curve-set and criteria
// readers take them: each field with the line it stands on, blanks around it removed; blank
// lines and lines that begin with "#" skipped, and a byte-order mark at the start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"

namespace fennimar::weather {

struct CsvRow {
    std::vector<std::string> fields;
    int line = 0;  // of the row's first character, from 1
};

struct CsvTable {
    std::string fileName;
    std::vector<std::string> header;
    int headerLine = 0;
    std::vector<CsvRow> rows;  // after the header
};

// Fails with "FILE line N: ..." at a quote that is not closed or stands inside a value, and with
// "FILE: ..." for a file without a header.
[[nodiscard]] Result<CsvTable> splitCsv(std::string_view text, std::string_view fileName);

// "FILE line N, column C (NAME): " for a message about a field; column C counts from 1.
[[nodiscard]] std::string fieldPlace(const CsvTable& table, const CsvRow& row, std::size_t column);

// Whether the header's fields, joined by commas, are the expected ones in any case.
[[nodiscard]] bool headerIs(const std::vector<std::string>& header, std::string_view expected);

// A finite number written as C++ and CSV write them ("12.8e-6", "-20", "0.30"), or nothing.
[[nodiscard]] std::optional<double> parseNumber(std::string_view text);

// The text in lower case (ASCII), for names matched in any case.
[[nodiscard]] std::string lowerCase(std::string_view text);

// The text in double quotes, as messages show a value read.
[[nodiscard]] std::string inQuotes(std::string_view text);

// A number as "%g" writes it in the C locale, whatever the process's: "0.469", "-100", "1e-05".
[[nodiscard]] std::string shownNumber(double value);

// A number with `decimals` digits after the point, in any locale: fixedNumber(2.5, 2) is "2.50".
[[nodiscard]] std::string fixedNumber(double value, int decimals);

// A file's text; fails with a message naming the file. Files larger than 16 MiB are refused: no
// catalogue or criteria file is that large.
[[nodiscard]] Result<std::string> readTextFile(const std::string& path);

}  // namespace fennimar::weather
