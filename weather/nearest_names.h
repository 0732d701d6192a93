#pragma once
// The names nearest to one the user typed, for a message that offers them.

#include <string>
#include <string_view>
#include <vector>

namespace fennimar::weather {

// Up to `count` of the names, nearest first by the number of letters to change, add or remove
// (any case), names equally near in their order; the same name is given once.
[[nodiscard]] std::vector<std::string> nearestNames(std::string_view typed,
                                                    const std::vector<std::string>& names,
                                                    std::size_t count);

}  // namespace fennimar::weather
