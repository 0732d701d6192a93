#pragma once
// The drawing as the page draws it: the primitives of the drawing's one geometry
// (drawing/entity_geometry.h), from which the --svg picture is drawn too, and its snap points,
// entity by entity, each with the version at which it last changed, so that a page asks only for
// what changed since the version it has.
//
// One entity's JSON, with every coordinate in drawing units written so that it reads back as the
// same double (a click that snaps to a vertex answers exactly that vertex):
//   {"h": "1F",                                  its handle
//    "p": [["#rrggbb", closed, [x, y, ...]], ...], its straight paths (lines, polylines): their
//                                                  vertices are snap points, an open path's
//                                                  first and last of the kind "end", the others
//                                                  "vertex" (drawing/snap_point.h)
//    "c": [["#rrggbb", [x, y, ...]], ...],         its curves, arcs and paths with arcs, by
//                                                  chords of at most 5 degrees (kChordAngle)
//    "d": [["#rrggbb", x, y], ...],                its points
//    "t": [["#rrggbb", text, x, y, height, length, rotation], ...]
//                                                  texts: the left end of the baseline, the
//                                                  length along it, radians counter-clockwise
//    "s": [[kind, x, y], ...]}                     its other snap points, each with its kind
//                                                  ("point", "end", "insert", "vertex"): a
//                                                  point, an insert's point, an arc's ends
// The changes since a version:
//   {"version": V, "entities": [...], "removed": ["1F", ...]}

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace fennimar {

class DrawingDatabase;

class SceneStore {
  public:
    // Brings the store in line with the drawing's model space; the version after it (the same
    // when nothing changed). On the command thread only.
    std::uint64_t update(const DrawingDatabase& drawing);

    // What changed after `since` (0: everything), as JSON.
    [[nodiscard]] std::string changesSince(std::uint64_t since) const;

  private:
    struct Entry {
        std::uint64_t version = 0;
        std::size_t fingerprint = 0;
        std::string json;
    };

    mutable std::mutex mutex_;
    std::uint64_t version_ = 0;
    std::vector<std::uint64_t> order_;  // handles, in the order the drawing draws them
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::unordered_map<std::uint64_t, std::uint64_t> removed_;  // handle -> version
};

}  // namespace fennimar
