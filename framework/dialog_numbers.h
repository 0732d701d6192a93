#pragma once
// Numbers in dialog boxes, as the framework's text exchange writes and reads them: whole numbers
// with "%d", reals with "%.15g", in plain decimals where those read back as the same number and
// stay short (1.2 shows "1.2", 0.00001 shows "0.00001", 1e20 "1e+20", 200.0 shows "200"). A
// text is read when all of it is one number of the kind, spaces and tabs around it allowed; a
// whole number must fit 32 bits, a real must be finite.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fennimar {

[[nodiscard]] std::string formatDialogInt(std::int32_t value);
[[nodiscard]] std::string formatDialogDouble(double value);
[[nodiscard]] std::optional<std::int32_t> parseDialogInt(std::string_view text);
[[nodiscard]] std::optional<double> parseDialogDouble(std::string_view text);

}  // namespace fennimar
