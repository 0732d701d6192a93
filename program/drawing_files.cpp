/*
 * Decides how a run gets its drawing and whether the place it is to be saved can take it.
 * openOrCreateDrawing tells a missing file from an unreadable one and carries the reader's repairs
 * and older release along in OpenedDrawing, from which openingNotes makes its lines.
 * checkSaveTarget looks at folders alone and writes nothing.
 */
#include "program/drawing_files.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "dxf/release_upgrade.h"

namespace fennimar {

Result<OpenedDrawing> openOrCreateDrawing(const std::filesystem::path& path, ReadMode mode) {
    std::error_code error;
    // A missing file is no error here, just false. An error means the question could not be
    // answered, and taking that for "missing" would start an empty drawing in place of one that
    // may exist.
    const bool exists = std::filesystem::exists(path, error);
    if (error) {
        return Failure{"cannot read the drawing " + path.string() + ": " + error.message() + "."};
    }
    if (!exists) {
        if (mode == ReadMode::recover) {
            return Failure{"cannot recover " + path.string() + ": there is no such file."};
        }
        return OpenedDrawing{std::make_unique<DrawingDatabase>(), true, 0, {}};
    }
    Result<ReadDrawing> read = openDrawingFile(path, mode);
    if (!read) {
        // A damaged drawing's message names its line: "a.dxf", line 12: ...
        const bool damaged = read.error().find("\", line ") != std::string::npos;
        // The hint is for strict reading alone: in recover mode the user has already done what it
        // advises.
        if (damaged && mode == ReadMode::strict) {
            return Failure{read.error() + "\n(fennimar --recover " + path.string() +
                           " --output NEW.dxf reads what can be read of a damaged drawing.)"};
        }
        return Failure{read.error()};
    }
    ReadDrawing drawing = std::move(read).value();
    return OpenedDrawing{std::move(drawing.drawing), false, drawing.olderRelease,
                         std::move(drawing.repairs)};
}

std::vector<std::string> openingNotes(const OpenedDrawing& opened, const std::string& name) {
    std::vector<std::string> notes;
    std::ranges::transform(opened.repairs, std::back_inserter(notes),
                           [](const std::string& repair) { return "Repaired: " + repair + "."; });
    // 0 stands for a drawing that was not of an older release, so it gets no note.
    if (opened.olderRelease != 0) {
        notes.push_back(name + " is a " + dxf::releaseName(opened.olderRelease) +
                        " drawing; it will be saved as release 2000.");
    }
    return notes;
}

Result<void> checkSaveTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return Failure{"cannot save the drawing to " + path.string() + ": it is a folder."};
    }
    // A bare name such as "a.dxf" has no parent path, and "." stands in for it, the current
    // folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error)) {
        return Failure{"cannot save the drawing to " + path.string() + ": the folder " +
                       folder.string() + " does not exist."};
    }
    return {};
}

}  // namespace fennimar
