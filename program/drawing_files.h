#pragma once
// The program's drawing files: the drawing opened, or a new one when the file does not exist;
// and whether a drawing can be saved where it is to go. Saving itself is dxf/drawing_file's
// saveDrawing, which replaces the file only once the whole drawing is written.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dxf/drawing_file.h"

#include "result/result.h"

namespace fennimar {

class DrawingDatabase;

struct OpenedDrawing {
    std::unique_ptr<DrawingDatabase> drawing;
    bool created = false;  // the file did not exist: a new drawing
    int olderRelease = 0;  // the release it was of, when older than release 2000 (0: none)
    std::vector<std::string> repairs;  // what recovering it repaired, a line each
};

// Refused with a message naming the file when it exists and cannot be read as a drawing; a
// damaged drawing's message says how to recover it. A drawing to recover must exist.
[[nodiscard]] Result<OpenedDrawing> openOrCreateDrawing(const std::filesystem::path& path,
                                                        ReadMode mode = ReadMode::strict);

// The lines that say how the drawing was read: its repairs, and the release it will be saved
// in when it is of an older one.
[[nodiscard]] std::vector<std::string> openingNotes(const OpenedDrawing& opened,
                                                    const std::string& name);

// Refused when the drawing could not be saved there at all (its folder is missing or is not a
// folder), so that a run can refuse before it does any work.
[[nodiscard]] Result<void> checkSaveTarget(const std::filesystem::path& path);

}  // namespace fennimar
