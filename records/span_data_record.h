#pragma once
// The span data record ("QuorvaneSpanData"): the parameters, attachment points, pole loads and
// control-span handle of one span, stored with the span's cable (span.cableObjectId). The record
// is a chain of 21 key/value pairs, 42 nodes, in a fixed order that stored drawings rely on.
//
// Readers find a key exactly (case-sensitive), take the node after the first match, and accept
// it only when it holds the reader's kind of value. Anything else (no cable, no record, no key,
// a key without a value node, a value of another kind) reads as the reader's default; so does a
// record the host refused to open, which the readers note in `refusals` when given.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/catenary_span.h"
#include "host/acadstrc.h"
#include "host/acge.h"
#include "records/read_refusals.h"

namespace fennimar {

inline constexpr std::int32_t kMissingSpanDataInt = -300;
inline constexpr double kMissingSpanDataReal = -1.0;

// Writes (or replaces) the record of the span's cable: a snapshot of the span's fields and the
// control span's handle text. eOk, or the status of the host operation that refused; a refused
// write leaves any earlier record as it was.
Acad::ErrorStatus writeSpanData(const CatenarySpan& span, std::string_view controlSpanHandle);

// The stored 16-bit integer widened with its sign; -300 when absent.
[[nodiscard]] std::int32_t readSpanDataInt(const CatenarySpan& span, std::string_view key,
                                           ReadRefusals* refusals = nullptr);
// The stored real; -1.0 when absent.
[[nodiscard]] double readSpanDataReal(const CatenarySpan& span, std::string_view key,
                                      ReadRefusals* refusals = nullptr);
// x and y of the stored point; (0, 0) when absent.
[[nodiscard]] AcGePoint2d readSpanDataPoint(const CatenarySpan& span, std::string_view key,
                                            ReadRefusals* refusals = nullptr);
// A copy of the stored text; empty when absent.
[[nodiscard]] std::string readSpanDataText(const CatenarySpan& span, std::string_view key,
                                           ReadRefusals* refusals = nullptr);

// The pole loads as stored in the drawing (not the span's fields), -1.0 when absent.
[[nodiscard]] double readRightPoleLoad(const CatenarySpan& span, ReadRefusals* refusals = nullptr);
[[nodiscard]] double readLeftPoleLoad(const CatenarySpan& span, ReadRefusals* refusals = nullptr);
[[nodiscard]] double readRightPoleHorizLoad(const CatenarySpan& span,
                                            ReadRefusals* refusals = nullptr);
[[nodiscard]] double readLeftPoleHorizLoad(const CatenarySpan& span,
                                           ReadRefusals* refusals = nullptr);

}  // namespace fennimar
