#include "program/drawing_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "drawing/drawing_database.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"

namespace fennimar {

OpenedDrawing openOrCreateDrawing(const std::filesystem::path& path) {
    OpenedDrawing opened;
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
        opened.drawing = std::make_unique<DrawingDatabase>();
        opened.created = true;
        return opened;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        opened.error = "cannot read the drawing " + path.string() + ": " + std::strerror(errno);
        return opened;
    }
    std::ostringstream text;
    text << file.rdbuf();
    DxfReadResult read = readDxf(text.str());
    if (!read) {
        opened.error = "cannot read the drawing " + path.string() + ": " + read.error;
        return opened;
    }
    opened.drawing = std::move(read.drawing);
    return opened;
}

std::string saveDrawingFile(const DrawingDatabase& drawing, const std::filesystem::path& path) {
    const std::string text = writeDxf(drawing);
    if (text.empty()) {
        return "Cannot save the drawing " + path.string() + ".";
    }
    const std::filesystem::path temporary = path.string() + ".saving";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.flush();
        if (!file) {
            std::filesystem::remove(temporary);
            return "Cannot save the drawing " + path.string() + ": " + std::strerror(errno);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary);
        return "Cannot save the drawing " + path.string() + ": " + error.message();
    }
    return {};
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
