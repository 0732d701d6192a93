#pragma once
// Reading an ASCII drawing file into a new drawing database. Drawings of release 2000 (AC1015)
// or later are read as they are; those of releases 12 to 14 are made drawings of release 2000
// first (dxf/release_upgrade), and are saved as such.
//
// Lightweight polylines, texts, dictionaries, xrecords and the block table with its records
// become the objects of our drawing; everything else (the header, the class list, the other
// symbol tables, the begin and end of each block, every other kind of entity and object, and
// any tag of a modelled record that the model does not hold) is kept as it was read and written
// back unchanged. The reader is strict: a file that is malformed, truncated or inconsistent is
// refused whole, with one message naming the line at fault ("line 12: ..."), and nothing of it
// is handed back.
//
// The reader walks the sections; the records of each kind are read in their own file (the
// *_entity and *_object files, foreign_record), and dxf/drawing_builder makes the drawing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_database.h"
#include "result/result.h"

namespace fennimar {

// What reading a drawing file gives.
struct ReadDrawing {
    std::unique_ptr<DrawingDatabase> drawing;
    int olderRelease = 0;  // the release of an older drawing, now one of release 2000 (0: none)
    std::vector<std::string> repairs;  // what recovery repaired, a line each
};

// Reads a whole drawing file held in memory (see readDxf).
[[nodiscard]] Result<ReadDrawing> readDrawingText(std::string_view text);

// Recovers a damaged drawing (see dxf/drawing_recovery): what can be read of it, with each
// repair said in `repairs`; a file that recovery cannot read is refused with the reason.
[[nodiscard]] Result<ReadDrawing> recoverDrawingText(std::string_view text);

// Reads a whole drawing file held in memory. Refuses a text of more than 1 GiB or with a line
// longer than 64 KiB (see dxf/dxf_tag.h).
[[nodiscard]] Result<std::unique_ptr<DrawingDatabase>> readDxf(std::string_view text);

// Whether a text begins as a drawing file does: with a section (group code 0, "SECTION") after
// any comments, or with the mark of a binary drawing file. A text that does not is no drawing
// at all (a picture, a note) rather than a damaged drawing.
[[nodiscard]] bool beginsAsDrawing(std::string_view text);

}  // namespace fennimar
