/*
 * Collects the model space's primitives into a scene, renders it as SVG and can write it to disk.
 * The picture is finished in memory first, goes to a temporary file beside the target, is flushed
 * to the device and takes the target's name by a rename, so an existing picture survives a failed
 * write.
 */
#include "svg/drawing_picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <unistd.h>

#include "drawing/drawing_database.h"
#include "drawing/entity_geometry.h"

namespace fennimar {

Scene sceneOfDrawing(const DrawingDatabase& drawing) {
    const EntityGeometry geometry(drawing);
    Scene scene;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        for (Primitive& primitive : geometry.primitives(entity)) {
            // The shape is moved out of the primitive, which is not needed again; colorIndex is a
            // separate member and still intact.
            scene.items.push_back({std::move(primitive.shape), aciColour(primitive.colorIndex)});
        }
    });
    return scene;
}

std::string svgOfDrawing(const DrawingDatabase& drawing) {
    return renderSvg(sceneOfDrawing(drawing));
}

Result<void> writeSvgFile(const DrawingDatabase& drawing, const std::filesystem::path& path) {
    const std::string svg = svgOfDrawing(drawing);
    const std::string shown = path.string();
    const auto failure = [&](const std::string& reason) {
        return Failure{"Cannot write the picture " + shown + ": " + reason};
    };
    if (path.empty()) {
        return Failure{"Cannot write the picture: no file name."};
    }
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) {
        return failure("it is a folder");
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // The rename needs both names on one file system, hence the same folder. "out/plan.svg" gets
    // "out/.plan.svg.XXXXXX", whose last six characters mkstemp replaces in place.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return failure(std::strerror(errno));
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Saved first, because close and remove may change errno. Without a stream the descriptor
        // must be closed here; once fdopen succeeds, fclose does it.
        const std::string reason = std::strerror(errno);
        close(descriptor);
        std::remove(temporary.c_str());
        return failure(reason);
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
    const int writeError = errno;
    // fsync puts the data on the device before the rename, which guards against a crash leaving
    // the target's name on an incomplete file.
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::remove(temporary.c_str());
        return failure(std::strerror(!written ? writeError : flushError));
    }
    // mkstemp makes the file readable by its owner only; a picture is for everyone to read.
    std::filesystem::permissions(
        temporary,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
            std::filesystem::perms::group_read | std::filesystem::perms::others_read,
        code);
    if (std::rename(temporary.c_str(), shown.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return failure(reason);
    }
    return {};
}

}  // namespace fennimar
