#pragma once
// Writing the sag-tension table's CSV file whole or not at all.

#include <filesystem>
#include <string_view>

#include "result/result.h"

namespace fennimar {

// Writes the text to a new file beside the target, flushes it and puts it in the target's place:
// the target is replaced whole or left as it was. "cannot write FILE: REASON" otherwise.
[[nodiscard]] Result<void> writeWholeFile(const std::filesystem::path& target,
                                          std::string_view text);

}  // namespace fennimar
