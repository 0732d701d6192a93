#pragma once
// Writing a drawing database as an ASCII drawing file of release 2000 (AC1015), or of the
// release of the file it was read from. Every object keeps its handle, so a handle text stored
// in a record still names the same object when the file is read again. Content that the
// drawing does not hold yet but every drawing file needs (the standard symbol tables, the
// begin and end of each block, layouts, ...) is written with new handles above the handle seed.
//
// The sections are walked in dxf/drawing_writer; the records of each kind are written in their
// own file (the *_entity and *_object files, foreign_record).

#include <functional>
#include <string>
#include <string_view>

#include "drawing/drawing_database.h"
#include "result/result.h"

namespace fennimar {

// Hands the file's text on in pieces; false stops the writing.
using DxfSink = std::function<bool(std::string_view)>;

struct DxfWriteOptions {
    // How many threads write the file, each a slice of its entities and objects: 0 for as many
    // as the machine has (up to 4) on a large drawing and one on a small one. The text is the
    // same whatever the number.
    unsigned writers = 0;
};

// Writes the drawing to a sink. Refused when the drawing lacks what every file needs (a block
// table, model and paper space, a root dictionary, handles), or when the sink stops.
[[nodiscard]] Result<void> writeDxf(const DrawingDatabase& drawing, const DxfSink& sink,
                                    const DxfWriteOptions& options = {});
// The whole file as one text.
[[nodiscard]] Result<std::string> writeDxf(const DrawingDatabase& drawing,
                                           const DxfWriteOptions& options = {});

}  // namespace fennimar
