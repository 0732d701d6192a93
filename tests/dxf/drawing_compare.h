#pragma once
// Comparing two drawings object by object, by handle: what a drawing file must carry from one
// drawing to the next.

#include <string>
#include <vector>

#include "drawing/drawing_database.h"

namespace fennimar::testing {

// One node of an xrecord's chain, comparable.
struct ChainNode {
    int code = 0;
    std::string text;
    double values[3] = {0.0, 0.0, 0.0};
    long long integer = 0;
    bool operator==(const ChainNode& other) const;
};

std::vector<ChainNode> chainOf(const AcDbXrecord& xrecord);

// Whether a dictionary of the second drawing may hold entries after those of the first: a
// command that stores a record of its own beside others loses none of them.
enum class AddedEntries { differ, kept };

// The differences between two drawings (empty when they hold the same entities, records and
// links under the same handles), one line each.
std::vector<std::string> differences(const DrawingDatabase& expected, const DrawingDatabase& actual,
                                     AddedEntries added = AddedEntries::differ);

}  // namespace fennimar::testing
