#pragma once
// A picture of a drawing's model space as an SVG document: every entity by its geometry
// (drawing/entity_geometry.h), in its colour. A colour "by layer" takes the colour of the entity's
// layer; "by block" outside a block and layers without a colour are drawn black.

#include <filesystem>
#include <string>

#include "svg/svg_scene.h"

namespace fennimar {

class DrawingDatabase;

[[nodiscard]] Scene sceneOfDrawing(const DrawingDatabase& drawing);
[[nodiscard]] std::string svgOfDrawing(const DrawingDatabase& drawing);

// Writes the picture to a file, replacing it only once the whole picture is written. Gives an
// empty text on success, else a message naming the file and the reason; nothing is left behind
// on failure.
[[nodiscard]] std::string writeSvgFile(const DrawingDatabase& drawing,
                                       const std::filesystem::path& path);

}  // namespace fennimar
