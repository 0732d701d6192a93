#include "output/sag_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/text_label.h"
#include "records/read_refusals.h"
#include "records/record_values.h"
#include "records/span_result_record.h"

namespace fennimar {

namespace {

// Room for any double in fixed notation.
constexpr std::size_t kNumberBufferSize = 400;

std::string withoutLeadingSpaces(const char* text) {
    const std::string_view view(text);
    const std::size_t first = view.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(view.substr(first));
}

std::string temperatureText(std::int32_t temperature) {
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%i", temperature);
    return withoutLeadingSpaces(buffer.data());
}

std::string threeDecimalsText(double value) {
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%8.3f", value);
    return withoutLeadingSpaces(buffer.data());
}

std::string twoDecimalsText(double value) {
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%5.2f", value);
    return withoutLeadingSpaces(buffer.data());
}

// The text of a row's value in its column; nothing where the column ends: at a temperature at
// or below absolute zero, at a real of 0.0 or below.
std::optional<std::string> temperatureEntry(const RecordValues& row, std::string_view key) {
    const std::int32_t temperature = readSpanResultInt(row, key);
    return temperature <= -273 ? std::nullopt : std::optional(temperatureText(temperature));
}

template <std::string (*format)(double)>
std::optional<std::string> realEntry(const RecordValues& row, std::string_view key) {
    const double value = readSpanResultReal(row, key);
    return value <= 0.0 ? std::nullopt : std::optional(format(value));
}

struct ColumnLayout {
    std::string_view key;
    std::optional<std::string> (*entry)(const RecordValues& row, std::string_view key);
    AcDb::TextHorzMode valueMode;
    std::string_view heading;
    AcDb::TextVertMode headingMode;
};

constexpr std::array<ColumnLayout, 5> kColumns = {{
    {"cableTemperature", temperatureEntry, AcDb::kTextRight, "Sag Temperature (F)",
     AcDb::kTextBase},
    {"totalCableLength", realEntry<threeDecimalsText>, AcDb::kTextLeft, "Cable Length (Ft)",
     AcDb::kTextTop},
    {"cableTension", realEntry<threeDecimalsText>, AcDb::kTextLeft, "Sag Tension (lbs)",
     AcDb::kTextTop},
    {"spanSag", realEntry<twoDecimalsText>, AcDb::kTextLeft, "Span Sag (Ft)", AcDb::kTextTop},
    {"spanApparentSag", realEntry<twoDecimalsText>, AcDb::kTextLeft, "Span Apparent Sag (Ft)",
     AcDb::kTextTop},
}};

struct Column {
    ColumnLayout layout;
    std::vector<std::string> values;
    bool ended = false;
};

// The values of every column: rows 1, 2, ... each read once, until every column has met its
// end. A column that ends early does not end the others.
std::array<Column, kColumns.size()> readColumns(const CatenarySpan& span, ReadRefusals& refusals) {
    std::array<Column, kColumns.size()> columns{};
    std::transform(kColumns.begin(), kColumns.end(), columns.begin(),
                   [](const ColumnLayout& layout) {
                       return Column{layout, {}, false};
                   });
    const auto open = [](const Column& column) { return !column.ended; };
    for (int rowNumber = 1; std::any_of(columns.begin(), columns.end(), open); ++rowNumber) {
        const RecordValues row = readSpanResultRecord(span, rowNumber, &refusals);
        for (Column& column : columns) {
            if (column.ended) {
                continue;
            }
            if (std::optional<std::string> value = column.layout.entry(row, column.layout.key)) {
                column.values.push_back(std::move(*value));
            } else {
                column.ended = true;
            }
        }
    }
    return columns;
}

// Draws the values upward from the bottom row and the heading at the place of the next row;
// the widest value's width (0 when there is none), or nothing when the host refused a text.
std::optional<double> drawColumn(const Column& column, double x, double bottomY) {
    const double quarterTurn = 2.0 * std::atan(1.0);
    double widest = 0.0;
    for (std::size_t row = 0; row < column.values.size(); ++row) {
        const AcGePoint2d place(x, bottomY + static_cast<double>(row) * kSagTableRowPitch);
        const std::optional<double> width = placeTextLabel(
            column.values[row], place, place, column.layout.valueMode, AcDb::kTextBase, 0.0);
        if (!width) {
            return std::nullopt;
        }
        widest = std::max(widest, *width);
    }
    const AcGePoint2d headingPlace(
        x, bottomY + static_cast<double>(column.values.size()) * kSagTableRowPitch);
    if (!placeTextLabel(column.layout.heading, headingPlace, headingPlace, AcDb::kTextLeft,
                        column.layout.headingMode, quarterTurn)) {
        return std::nullopt;
    }
    return widest;
}

}  // namespace

SagTableOutcome drawSagTable(const CatenarySpan& span) {
    ReadRefusals refusals;
    const std::array<Column, kColumns.size()> columns = readColumns(span, refusals);
    if (refusals.any()) {
        return SagTableOutcome::rowsNotRead;
    }

    const AcGePoint2d start = span.catenaryStartXY;
    const AcGePoint2d end = span.catenaryEndXY;
    const double bottomY = std::max(start.y, end.y) + kSagTableOffset;
    // The temperatures end at x1 and extend to its left, so their width takes no room.
    const double x1 = start.x + kSagTableOffset;
    if (!drawColumn(columns.front(), x1, bottomY)) {
        return SagTableOutcome::textRefused;
    }
    // Each column after them starts one gap past the widest value of the one before.
    double x = x1 + kSagTableColumnGap;
    for (const Column& column : std::span(columns).subspan(1)) {
        const std::optional<double> widest = drawColumn(column, x, bottomY);
        if (!widest) {
            return SagTableOutcome::textRefused;
        }
        x += *widest + kSagTableColumnGap;
    }
    return SagTableOutcome::drawn;
}

}  // namespace fennimar
