#pragma once
// Names of block table records compare without regard to ASCII letter case.

#include <string>
#include <string_view>

namespace fennimar {

// The key under which the block table lists a record of this name.
[[nodiscard]] inline std::string blockNameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

}  // namespace fennimar
