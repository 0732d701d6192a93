#pragma once
// The workbench's secrets: made once per run from the system's secure random source.

#include <cstddef>
#include <string>
#include <string_view>

namespace fennimar {

// `bytes` random bytes as twice as many lower-case hexadecimal digits. Throws std::system_error
// when the system gives no random bytes.
[[nodiscard]] std::string randomHex(std::size_t bytes);

// 32 random bytes as 64 hexadecimal digits.
[[nodiscard]] std::string makeSessionToken();

// Whether two texts are equal, taking the same time whatever the place of the first difference.
[[nodiscard]] bool sameSecret(std::string_view a, std::string_view b);

}  // namespace fennimar
