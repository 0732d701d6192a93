#pragma once
// The temporary files a save writes beside the file it saves: ".NAME.XXXXXX", the six
// characters made by mkostemp. A save holds an exclusive lock on its temporary file while it
// writes; a temporary file that nobody holds any more was left by a save that never ended (the
// program killed, the machine down) and is removed by the next save of the same file.

#include <filesystem>
#include <string_view>

namespace fennimar {

// Whether the entry name is one a save of the file named `fileName` gives its temporary file.
[[nodiscard]] bool isTemporaryNameOf(std::string_view entry, std::string_view fileName);

// Removes from the folder the temporary files of `fileName` that no save holds: only regular
// files (not links) of this user, whose lock can be taken at once. Whatever cannot be read or
// removed is left as it is.
void removeStaleTemporaries(const std::filesystem::path& folder, std::string_view fileName);

}  // namespace fennimar
