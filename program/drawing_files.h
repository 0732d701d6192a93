#pragma once
// The program's drawing files: the drawing opened, or a new one when the file does not exist;
// and whether a drawing can be saved where it is to go. Saving itself is dxf/drawing_file's
// saveDrawing, which replaces the file only once the whole drawing is written.

#include <filesystem>
#include <memory>

#include "result/result.h"

namespace fennimar {

class DrawingDatabase;

struct OpenedDrawing {
    std::unique_ptr<DrawingDatabase> drawing;
    bool created = false;  // the file did not exist: a new drawing
};

// Refused with a message naming the file when it exists and cannot be read as a drawing.
[[nodiscard]] Result<OpenedDrawing> openOrCreateDrawing(const std::filesystem::path& path);

// Refused when the drawing could not be saved there at all (its folder is missing or is not a
// folder), so that a run can refuse before it does any work.
[[nodiscard]] Result<void> checkSaveTarget(const std::filesystem::path& path);

}  // namespace fennimar
