#pragma once
// A picture of a drawing's model space as an SVG document: every entity by its geometry
// (drawing/entity_geometry.h), in its colour. A colour "by layer" takes the colour of the entity's
// layer; "by block" outside a block and layers without a colour are drawn black.

#include <filesystem>
#include <string>

#include "result/result.h"
#include "svg/svg_scene.h"

namespace fennimar {

class DrawingDatabase;

[[nodiscard]] Scene sceneOfDrawing(const DrawingDatabase& drawing);
[[nodiscard]] std::string svgOfDrawing(const DrawingDatabase& drawing);

// Writes the picture to a file, replacing it only once the whole picture is written. Refused
// with a message naming the file and the reason; nothing is left behind then.
[[nodiscard]] Result<void> writeSvgFile(const DrawingDatabase& drawing,
                                        const std::filesystem::path& path);

}  // namespace fennimar
