#pragma once
// The span result records ("QuorvaneSpanRecord" + k): one sag-table row of a span per record,
// numbered from 1 by rising temperature, stored with the span's cable. Each holds five
// key/value pairs. There is no count: readers ask for k = 1, 2, ... until a row reads missing.

#include <cstdint>
#include <string_view>

#include "engine/catenary_span.h"
#include "host/acadstrc.h"
#include "records/read_refusals.h"

namespace fennimar {

inline constexpr std::int32_t kMissingSpanResultInt = -300;
inline constexpr double kMissingSpanResultReal = -300.0;

// Writes (or replaces) row k with the values given; reads nothing of the span but its cable.
// eOk, or the status of the host operation that refused.
Acad::ErrorStatus writeSpanResult(const CatenarySpan& span, int rowNumber, std::int32_t temperature,
                                  double totalCableLength, double cableTension, double spanSag,
                                  double spanApparentSag);

// The 16-bit integer of the key in row k, widened with its sign; -300 when absent (or when the
// host refused to open the row, which is noted in `refusals` when given).
[[nodiscard]] std::int32_t readSpanResultInt(const CatenarySpan& span, int rowNumber,
                                             std::string_view key,
                                             ReadRefusals* refusals = nullptr);
// The real of the key in row k; -300.0 when absent (or refused, as above).
[[nodiscard]] double readSpanResultReal(const CatenarySpan& span, int rowNumber,
                                        std::string_view key, ReadRefusals* refusals = nullptr);

}  // namespace fennimar
