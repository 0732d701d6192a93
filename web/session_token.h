#pragma once
// The workbench's secret: made once per run from the system's secure random source, printed in
// the one address the program gives, and never written anywhere else.

#include <string>
#include <string_view>

namespace fennimar {

// 32 random bytes as 64 lower-case hexadecimal digits. Throws std::system_error when the system
// gives no random bytes.
[[nodiscard]] std::string makeSessionToken();

// Whether two texts are equal, taking the same time whatever the place of the first difference.
[[nodiscard]] bool sameSecret(std::string_view a, std::string_view b);

}  // namespace fennimar
