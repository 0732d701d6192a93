#pragma once
// Names of block table records compare without regard to ASCII letter case.

#include <algorithm>
#include <string>
#include <string_view>

namespace fennimar {

// The key under which the block table lists a record of this name.
[[nodiscard]] inline std::string blockNameKey(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}

}  // namespace fennimar
