#pragma once
// XRECORD, the records stored with each cable: read from its tags straight into the chain our
// drawing's AcDbXrecord holds, and written from it. Every node's value is read and written
// through acdbVisitValue, the one place where group-code kinds meet the members of a node.

#include <span>

#include "drawing/resbuf_copy.h"
#include "dxf/dxf_object.h"

namespace fennimar::dxf {

// Not modelled also when a node would not hold its value as the file has it: a 2D point, an
// integer beyond its kind's range, a text holding a NUL, a group code of unknown kind.
ParseOutcome parseXrecord(std::span<const DxfTag> tags, ParseContext& context,
                          ParsedRecord<ResbufChain>& parsed);
void writeXrecord(DxfTagWriter& writer, const WriteHead& head, const resbuf* data);

// Whether two chains hold the same group codes and values.
[[nodiscard]] bool sameData(const resbuf* a, const resbuf* b);

}  // namespace fennimar::dxf
