#pragma once
// Opening and saving drawing files.
//
// Saving never leaves a damaged file: the drawing is written beside the target (same folder, a
// temporary name), flushed and synced, and then renamed over the target in one step. When any
// step fails the target is left as it was, the temporary file is removed, and the result says
// why. Nothing here throws.

#include <filesystem>
#include <functional>
#include <memory>

#include "drawing/drawing_database.h"
#include "dxf/dxf_reader.h"
#include "result/result.h"

namespace fennimar {

// Reads a drawing file into a new database. A file larger than 1 GiB, with a line longer than
// 64 KiB, malformed or truncated is refused with one message naming the file and the line
// ("a.dxf", line 12: ...); a file that is no drawing at all (a picture, a note) with a message
// that says so first ("a.png" is not a DXF drawing: line 1: ...).
[[nodiscard]] Result<std::unique_ptr<DrawingDatabase>> openDrawing(
    const std::filesystem::path& path);

// How a file is read: strictly, or recovering what can be read of a damaged one.
enum class ReadMode { strict, recover };

// The same, with what reading said besides the drawing: the older release it was upgraded
// from, the repairs of a recovery.
[[nodiscard]] Result<ReadDrawing> openDrawingFile(const std::filesystem::path& path, ReadMode mode);

// The steps of a save, for tests that make one of them fail.
enum class SaveStep { create, write, sync, rename };

struct SaveOptions {
    // Asked before each step; false makes that step fail as the system would. Tests only.
    std::function<bool(SaveStep)> allowStep;
};

// Refused with why the file was not saved; the old file is still there.
[[nodiscard]] Result<void> saveDrawing(const DrawingDatabase& drawing,
                                       const std::filesystem::path& path,
                                       const SaveOptions& options = {});

}  // namespace fennimar
