#pragma once
// The span data record ("QuorvaneSpanData"): the parameters, attachment points, pole loads and
// control-span handle of one span, stored with the span's cable (span.cableObjectId). The record
// is a chain of 21 key/value pairs, 42 nodes, in a fixed order that stored drawings rely on.
//
// Readers find a key exactly (case-sensitive), take the node after the first match, and accept
// it only when it holds the reader's kind of value. Anything else (no cable, no record, no key,
// a key without a value node, a value of another kind) reads as the reader's default; so does a
// record the host refused to open, which the readers note in `refusals` when given. Each reader
// on a span reads the record afresh; a command that wants several values reads the record once
// (readSpanDataRecord) and uses the same readers on what it read.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/catenary_span.h"
#include "host/acadstrc.h"
#include "host/acge.h"
#include "parameters/parameter_table.h"
#include "records/read_refusals.h"
#include "records/record_values.h"

namespace fennimar {

inline constexpr std::int32_t kMissingSpanDataInt = -300;
inline constexpr double kMissingSpanDataReal = -1.0;

// A field of the span that the record keeps: a point (stored as a point with z = 0), a whole
// number (stored in 16 bits) or a real.
using SpanDataField =
    std::variant<AcGePoint2d CatenarySpan::*, std::int32_t CatenarySpan::*, double CatenarySpan::*>;

struct SpanDataPair {
    std::string_view key;
    SpanDataField field;
};

// The pair of a cable parameter: its key and its span field from the parameter table.
consteval SpanDataPair parameterPair(ParameterMember member) {
    const ParameterRow row = parameterRow(member);
    return {row.recordKey,
            std::visit([](auto field) { return SpanDataField(field); }, row.spanField)};
}

// The pairs that carry a field of the span, in stored order. The record ends with one more pair,
// kControlSpanHandleKey and the control span's handle text.
inline constexpr std::array<SpanDataPair, 20> kSpanDataPairs = {{
    {"catenaryStartXY", &CatenarySpan::catenaryStartXY},
    {"catenaryEndXY", &CatenarySpan::catenaryEndXY},
    {"cableTemperature", &CatenarySpan::cableTemperature},
    parameterPair(&SpanParameters::coeffExpansion),
    parameterPair(&SpanParameters::coeff10YearCreep),
    {"cableTension", &CatenarySpan::cableTension},
    parameterPair(&SpanParameters::cableMinTemperature),
    parameterPair(&SpanParameters::cableMaxTemperature),
    parameterPair(&SpanParameters::noConductors),
    parameterPair(&SpanParameters::sagTableLowTemperature),
    parameterPair(&SpanParameters::sagTableHighTemperature),
    parameterPair(&SpanParameters::sagTableTempIncrement),
    parameterPair(&SpanParameters::xScaleFeetperInch),
    parameterPair(&SpanParameters::yScaleFeetperInch),
    parameterPair(&SpanParameters::weightPerFoot),
    parameterPair(&SpanParameters::cableTension),  // "maxCableTensionAllowed"
    {"rightPoleLoad", &CatenarySpan::rightPoleLoad},
    {"leftPoleLoad", &CatenarySpan::leftPoleLoad},
    {"rightPoleHorizLoad", &CatenarySpan::rightPoleHorizLoad},
    {"leftPoleHorizLoad", &CatenarySpan::leftPoleHorizLoad},
}};
inline constexpr std::string_view kControlSpanHandleKey = "strControlSpanHandle";

// The pair of a field of the span; a field the record does not keep does not compile.
consteval SpanDataPair spanDataPair(SpanDataField field) {
    const auto* const pair =
        std::find_if(kSpanDataPairs.begin(), kSpanDataPairs.end(),
                     [field](const SpanDataPair& candidate) { return candidate.field == field; });
    if (pair == kSpanDataPairs.end()) {
        throw "a span field the span data record does not keep";
    }
    return *pair;
}

// Writes (or replaces) the record of the span's cable: a snapshot of the span's fields and the
// control span's handle text. eOk, or the status of the host operation that refused; a refused
// write leaves any earlier record as it was.
Acad::ErrorStatus writeSpanData(const CatenarySpan& span, std::string_view controlSpanHandle);

// The record of the cable, read once.
[[nodiscard]] RecordValues readSpanDataRecord(AcDbObjectId cable, ReadRefusals* refusals = nullptr);

// The stored 16-bit integer widened with its sign; -300 when absent.
[[nodiscard]] std::int32_t readSpanDataInt(const RecordValues& record, std::string_view key);
[[nodiscard]] std::int32_t readSpanDataInt(const CatenarySpan& span, std::string_view key,
                                           ReadRefusals* refusals = nullptr);
// The stored real; -1.0 when absent.
[[nodiscard]] double readSpanDataReal(const RecordValues& record, std::string_view key);
[[nodiscard]] double readSpanDataReal(const CatenarySpan& span, std::string_view key,
                                      ReadRefusals* refusals = nullptr);
// x and y of the stored point; (0, 0) when absent.
[[nodiscard]] AcGePoint2d readSpanDataPoint(const RecordValues& record, std::string_view key);
[[nodiscard]] AcGePoint2d readSpanDataPoint(const CatenarySpan& span, std::string_view key,
                                            ReadRefusals* refusals = nullptr);
// A copy of the stored text; empty when absent.
[[nodiscard]] std::string readSpanDataText(const RecordValues& record, std::string_view key);
[[nodiscard]] std::string readSpanDataText(const CatenarySpan& span, std::string_view key,
                                           ReadRefusals* refusals = nullptr);

// The value of the key read into `value` by the reader of its kind, with that reader's default.
void readSpanDataValue(const RecordValues& record, std::string_view key, std::int32_t& value);
void readSpanDataValue(const RecordValues& record, std::string_view key, double& value);
void readSpanDataValue(const RecordValues& record, std::string_view key, AcGePoint2d& value);

// The pole loads as stored in the drawing (not the span's fields), -1.0 when absent.
[[nodiscard]] double readRightPoleLoad(const RecordValues& record);
[[nodiscard]] double readRightPoleLoad(const CatenarySpan& span, ReadRefusals* refusals = nullptr);
[[nodiscard]] double readLeftPoleLoad(const RecordValues& record);
[[nodiscard]] double readLeftPoleLoad(const CatenarySpan& span, ReadRefusals* refusals = nullptr);
[[nodiscard]] double readRightPoleHorizLoad(const RecordValues& record);
[[nodiscard]] double readRightPoleHorizLoad(const CatenarySpan& span,
                                            ReadRefusals* refusals = nullptr);
[[nodiscard]] double readLeftPoleHorizLoad(const RecordValues& record);
[[nodiscard]] double readLeftPoleHorizLoad(const CatenarySpan& span,
                                           ReadRefusals* refusals = nullptr);

}  // namespace fennimar
