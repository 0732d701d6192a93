#pragma once
// The span result records ("QuorvaneSpanRecord" + k): one sag-table row of a span per record,
// numbered from 1 by rising temperature, stored with the span's cable. Each holds five
// key/value pairs. There is no count: readers ask for k = 1, 2, ... until a row reads missing.
// Each reader on a span reads the row afresh; a command that wants several values of a row reads
// it once (readSpanResultRecord) and uses the same readers on what it read.

#include <cstdint>
#include <string_view>

#include "engine/catenary_span.h"
#include "host/acadstrc.h"
#include "records/read_refusals.h"
#include "records/record_values.h"

namespace fennimar {

inline constexpr std::int32_t kMissingSpanResultInt = -300;
inline constexpr double kMissingSpanResultReal = -300.0;

// Writes (or replaces) row k with the values given; reads nothing of the span but its cable.
// eOk, or the status of the host operation that refused.
Acad::ErrorStatus writeSpanResult(const CatenarySpan& span, int rowNumber, std::int32_t temperature,
                                  double totalCableLength, double cableTension, double spanSag,
                                  double spanApparentSag);

// Row k of the span's cable, read once (a row the host refused to open reads as not there and is
// noted in `refusals` when given).
[[nodiscard]] RecordValues readSpanResultRecord(const CatenarySpan& span, int rowNumber,
                                                ReadRefusals* refusals = nullptr);

// The 16-bit integer of the key in row k, widened with its sign; -300 when absent (or refused,
// as above).
[[nodiscard]] std::int32_t readSpanResultInt(const RecordValues& row, std::string_view key);
[[nodiscard]] std::int32_t readSpanResultInt(const CatenarySpan& span, int rowNumber,
                                             std::string_view key,
                                             ReadRefusals* refusals = nullptr);
// The real of the key in row k; -300.0 when absent (or refused, as above).
[[nodiscard]] double readSpanResultReal(const RecordValues& row, std::string_view key);
[[nodiscard]] double readSpanResultReal(const CatenarySpan& span, int rowNumber,
                                        std::string_view key, ReadRefusals* refusals = nullptr);

}  // namespace fennimar
