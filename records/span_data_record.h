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

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/catenary_span.h"
#include "host/acadstrc.h"
#include "host/acge.h"
#include "records/read_refusals.h"
#include "records/record_values.h"

namespace fennimar {

inline constexpr std::int32_t kMissingSpanDataInt = -300;
inline constexpr double kMissingSpanDataReal = -1.0;

inline constexpr std::string_view kControlSpanHandleKey = "strControlSpanHandle";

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
