#pragma once
// Drawings for the tests of the DXF files, built through the drawing database as the module
// builds them: cable polylines carrying their records in extension dictionaries (the span data
// chain of 42 nodes, result records of 10 nodes, link records holding handle texts) and text
// labels.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"

namespace fennimar::testing {

struct CableDrawing {
    std::vector<std::string> cableHandles;  // in the order drawn; the first is the control cable
    std::vector<std::string> textHandles;
};

// Appends a cable of `vertexCount` vertices to model space, with its span data record and
// `resultCount` result records; returns its handle text.
std::string addCable(DrawingDatabase& drawing, int index, int vertexCount, int resultCount,
                     const std::string& controlHandle);
// Adds link records "QuorvaneSpanHandle1".. to the control cable, one per handle.
void addLinks(DrawingDatabase& drawing, const std::string& controlHandle,
              const std::vector<std::string>& handles);
// Appends a text label; returns its handle text.
std::string addLabel(DrawingDatabase& drawing, const std::string& text, double x, double y,
                     int horizontalMode, int verticalMode, double rotation, bool paperSpace);

// A pole line of `cables` cables with their records and links, and a few labels (two of them
// ending in "^", one in paper space).
CableDrawing buildCableDrawing(DrawingDatabase& drawing, int cables = 4, int vertexCount = 101,
                               int resultCount = 10);

// A fresh, empty folder of its own for one test, in the build tree.
std::filesystem::path scratchFolder(const std::string& name);
// The source tree and the build tree, as CTest names them.
std::filesystem::path sourceDir();

}  // namespace fennimar::testing
