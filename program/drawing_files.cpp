#include "program/drawing_files.h"

#include <system_error>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"

namespace fennimar {

OpenedDrawing openOrCreateDrawing(const std::filesystem::path& path) {
    OpenedDrawing opened;
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error) {
        opened.error = "cannot read the drawing " + path.string() + ": " + error.message() + ".";
        return opened;
    }
    if (!exists) {
        opened.drawing = std::make_unique<DrawingDatabase>();
        opened.created = true;
        return opened;
    }
    DxfReadResult read = openDrawing(path);
    if (!read) {
        opened.error = read.error;
        return opened;
    }
    opened.drawing = std::move(read.drawing);
    return opened;
}

std::string saveDrawingFile(const DrawingDatabase& drawing, const std::filesystem::path& path) {
    const SaveResult saved = saveDrawing(drawing, path);
    return saved ? std::string() : saved.error;
}

std::string checkSaveTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return "cannot save the drawing to " + path.string() + ": it is a folder.";
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error)) {
        return "cannot save the drawing to " + path.string() + ": the folder " + folder.string() +
               " does not exist.";
    }
    return {};
}

}  // namespace fennimar
