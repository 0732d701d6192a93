/*
 * Turns a stored span data record back into a span in memory, driven by two compile-time tables
 * that pair record keys with span members. The first table is read before the lengths are derived
 * because it supplies the points and the scales they need. The points are put in left-to-right
 * order last.
 */
#include "records/stored_span.h"

#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "records/span_data_record.h"

namespace fennimar {

namespace {

// Being consteval, the key lookup for each field happens while compiling, and a field for which
// spanDataPair gives no constant does not compile.
template <std::size_t N>
consteval std::array<SpanDataPair, N> pairsOf(const std::array<SpanDataField, N>& fields) {
    std::array<SpanDataPair, N> pairs{};
    for (std::size_t i = 0; i < N; ++i) {
        pairs[i] = spanDataPair(fields[i]);
    }
    return pairs;
}

// The fields read before the span's lengths are worked out: the points, the temperatures and
// the reals, in the order they are read.
constexpr std::array kFieldsBeforeLengths = pairsOf(std::array<SpanDataField, 12>{
    &CatenarySpan::catenaryStartXY,
    &CatenarySpan::catenaryEndXY,
    &CatenarySpan::cableTemperature,
    &CatenarySpan::cableMinTemperature,
    &CatenarySpan::cableMaxTemperature,
    &CatenarySpan::weightPerFoot,
    &CatenarySpan::coeffExpansion,
    &CatenarySpan::coeff10YearCreep,
    &CatenarySpan::cableTension,
    &CatenarySpan::xScaleFeetperInch,
    &CatenarySpan::yScaleFeetperInch,
    &CatenarySpan::maxCableTensionAllowed,
});

// The whole numbers read after them.
constexpr std::array kFieldsAfterLengths = pairsOf(std::array<SpanDataField, 4>{
    &CatenarySpan::noConductors,
    &CatenarySpan::sagTableLowTemperature,
    &CatenarySpan::sagTableHighTemperature,
    &CatenarySpan::sagTableTempIncrement,
});

void readFields(CatenarySpan& span, const RecordValues& record,
                std::span<const SpanDataPair> pairs) {
    for (const SpanDataPair& pair : pairs) {
        // The variant holds a pointer to a member, so the type of that member selects how the
        // value is read.
        std::visit([&](auto field) { readSpanDataValue(record, pair.key, span.*field); },
                   pair.field);
    }
}

}  // namespace

CatenarySpan spanFromStoredCable(AcDbObjectId cable, ReadRefusals* refusals) {
    return spanFromSpanData(cable, readSpanDataRecord(cable, refusals));
}

CatenarySpan spanFromSpanData(AcDbObjectId cable, const RecordValues& record) {
    CatenarySpan span;
    span.cableObjectId = cable;
    readFields(span, record, kFieldsBeforeLengths);
    // Drawing distance times scale: x from 2 to 10 at 20 feet per inch gives 160. The absolute
    // value makes the order of the points irrelevant here, so the swap below can come later.
    span.spanLength =
        std::fabs(span.catenaryEndXY.x - span.catenaryStartXY.x) * span.xScaleFeetperInch;
    span.spanHeightDifference =
        std::fabs(span.catenaryEndXY.y - span.catenaryStartXY.y) * span.yScaleFeetperInch;
    readFields(span, record, kFieldsAfterLengths);

    // Whole points are swapped, so each y stays with its x: (10, 4) and (2, 1) become start (2, 1)
    // and end (10, 4). Equal x values leave the stored order.
    if (span.catenaryStartXY.x > span.catenaryEndXY.x) {
        std::swap(span.catenaryStartXY, span.catenaryEndXY);
    }
    return span;
}

}  // namespace fennimar
