#include "output/sag_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output/text_label.h"
#include "records/read_refusals.h"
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

// Column 1: the temperatures of rows 1, 2, ... up to the first at or below absolute zero.
std::vector<std::string> temperatureColumn(const CatenarySpan& span, ReadRefusals& refusals) {
    std::vector<std::string> texts;
    for (int row = 1;; ++row) {
        const std::int32_t temperature =
            readSpanResultInt(span, row, "cableTemperature", &refusals);
        if (temperature <= -273) {
            return texts;
        }
        texts.push_back(temperatureText(temperature));
    }
}

// A column of reals: rows 1, 2, ... up to the first that is 0.0 or below.
std::vector<std::string> realColumn(const CatenarySpan& span, std::string_view key,
                                    std::string (*format)(double), ReadRefusals& refusals) {
    std::vector<std::string> texts;
    for (int row = 1;; ++row) {
        const double value = readSpanResultReal(span, row, key, &refusals);
        if (value <= 0.0) {
            return texts;
        }
        texts.push_back(format(value));
    }
}

struct Column {
    std::vector<std::string> values;
    AcDb::TextHorzMode valueMode;
    std::string_view heading;
    AcDb::TextVertMode headingMode;
};

// Draws the values upward from the bottom row and the heading at the place of the next row;
// the widest value's width (0 when there is none), or nothing when the host refused a text.
std::optional<double> drawColumn(const Column& column, double x, double bottomY) {
    const double quarterTurn = 2.0 * std::atan(1.0);
    double widest = 0.0;
    for (std::size_t row = 0; row < column.values.size(); ++row) {
        const AcGePoint2d place(x, bottomY + static_cast<double>(row) * kSagTableRowPitch);
        const std::optional<double> width = placeTextLabel(column.values[row], place, place,
                                                           column.valueMode, AcDb::kTextBase, 0.0);
        if (!width) {
            return std::nullopt;
        }
        widest = std::max(widest, *width);
    }
    const AcGePoint2d headingPlace(
        x, bottomY + static_cast<double>(column.values.size()) * kSagTableRowPitch);
    if (!placeTextLabel(column.heading, headingPlace, headingPlace, AcDb::kTextLeft,
                        column.headingMode, quarterTurn)) {
        return std::nullopt;
    }
    return widest;
}

}  // namespace

SagTableOutcome drawSagTable(const CatenarySpan& span) {
    ReadRefusals refusals;
    const std::array<Column, 5> columns = {
        Column{temperatureColumn(span, refusals), AcDb::kTextRight, "Sag Temperature (F)",
               AcDb::kTextBase},
        Column{realColumn(span, "totalCableLength", threeDecimalsText, refusals), AcDb::kTextLeft,
               "Cable Length (Ft)", AcDb::kTextTop},
        Column{realColumn(span, "cableTension", threeDecimalsText, refusals), AcDb::kTextLeft,
               "Sag Tension (lbs)", AcDb::kTextTop},
        Column{realColumn(span, "spanSag", twoDecimalsText, refusals), AcDb::kTextLeft,
               "Span Sag (Ft)", AcDb::kTextTop},
        Column{realColumn(span, "spanApparentSag", twoDecimalsText, refusals), AcDb::kTextLeft,
               "Span Apparent Sag (Ft)", AcDb::kTextTop},
    };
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
