/*
 * Opens a drawing, or starts a new one when its path does not exist, and tests a save path without
 * writing to it. Failures come back as messages in a Result.
 */
#include "program/drawing_files.h"

#include <system_error>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"

namespace fennimar {

Result<OpenedDrawing> openOrCreateDrawing(const std::filesystem::path& path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // exists also returns false on an error, so without this test an unreadable path would pass
    // for a missing file.
    if (error) {
        return Failure{"cannot read the drawing " + path.string() + ": " + error.message() + "."};
    }
    if (!exists) {
        return OpenedDrawing{std::make_unique<DrawingDatabase>(), true};
    }
    Result<std::unique_ptr<DrawingDatabase>> read = openDrawing(path);
    if (!read) {
        return Failure{read.error()};
    }
    return OpenedDrawing{std::move(read).value(), false};
}

Result<void> checkSaveTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return Failure{"cannot save the drawing to " + path.string() + ": it is a folder."};
    }
    // A bare name such as plan.dxf has no parent path, so the current folder is tested.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error)) {
        return Failure{"cannot save the drawing to " + path.string() + ": the folder " +
                       folder.string() + " does not exist."};
    }
    return {};
}

}  // namespace fennimar
