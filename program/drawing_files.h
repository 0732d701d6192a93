#pragma once
// The program's drawing files: the drawing opened, or a new one when the file does not exist,
// and the drawing saved.

#include <filesystem>
#include <memory>
#include <string>

namespace fennimar {

class DrawingDatabase;

struct OpenedDrawing {
    std::unique_ptr<DrawingDatabase> drawing;  // null when the file could not be read
    bool created = false;                      // the file did not exist: a new drawing
    std::string error;                         // why it could not be read
};

[[nodiscard]] OpenedDrawing openOrCreateDrawing(const std::filesystem::path& path);

// Empty on success, else a message naming the file. The file is replaced only once the whole
// drawing is written.
[[nodiscard]] std::string saveDrawingFile(const DrawingDatabase& drawing,
                                          const std::filesystem::path& path);

// A message when the drawing could not be saved there at all (its folder is missing or is not a
// folder), so that a run can refuse before it does any work; empty otherwise.
[[nodiscard]] std::string checkSaveTarget(const std::filesystem::path& path);

}  // namespace fennimar
