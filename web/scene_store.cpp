/*
 * Turns the drawing's model space into JSON per entity and tells a page what changed since the
 * version it holds. update() builds a scene for each entity, hashes it and renders JSON only where
 * the hash is new or differs from the stored one; then, under the lock, it stamps changed and
 * removed handles with a new version. changesSince() filters on those stamps and joins the stored
 * JSON, so it never touches the drawing. The mutex guards the entries, order, removals and version
 * that the two share.
 */
#include "web/scene_store.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "drawing/drawing_database.h"
#include "drawing/entity_geometry.h"
#include "drawing/snap_point.h"
#include "svg/aci_colour.h"

namespace fennimar {
namespace {

using nlohmann::json;

// One entity as the page draws it, from its primitives: its straight paths, whose vertices are
// snap points; its curves and paths with arcs, by chords; its points and texts; and the snap
// points that are not the vertices of its straight paths.
struct EntityScene {
    struct Chain {
        Rgb colour;
        bool closed = false;
        std::vector<AcGePoint2d> points;
    };
    struct Dot {
        Rgb colour;
        AcGePoint2d position;
    };
    struct Text {
        Rgb colour;
        // Moving a scene keeps the vector's elements in place and this pointer good, but the texts
        // of a copied scene would still point into the original.
        const PrimitiveText* text = nullptr;  // one of `primitives`
    };
    std::vector<Primitive> primitives;
    std::vector<Chain> paths;
    std::vector<Chain> chords;
    std::vector<Dot> dots;
    std::vector<Text> texts;
    std::vector<SnapPoint> snaps;

    [[nodiscard]] bool empty() const {
        return paths.empty() && chords.empty() && dots.empty() && texts.empty() && snaps.empty();
    }
};

bool isStraight(const PrimitivePath& path) {
    const std::size_t count = path.vertices.size();
    // A closed path has one more segment, from its last vertex back to the first: 4 vertices make
    // 4 segments when closed and 3 when open, and the modulo below does the wrap. An empty path
    // has no segments and counts as straight.
    const std::size_t segments = path.closed || count == 0 ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PathVertex& from = path.vertices[i];
        if (isArcSegment(from.point, path.vertices[(i + 1) % count].point, from.bulge)) {
            return false;
        }
    }
    return true;
}

EntityScene entitySceneOf(const EntityGeometry& geometry, const AcDbEntity& entity) {
    EntityScene scene;
    // This must be filled before the loop and left alone after it, because the texts keep pointers
    // to its elements.
    scene.primitives = geometry.primitives(entity);
    // The vertices of the straight paths, each with the kind the page takes it for.
    std::map<std::pair<double, double>, SnapKind> vertices;
    for (const Primitive& primitive : scene.primitives) {
        const Rgb colour = aciColour(primitive.colorIndex);
        std::visit(
            [&](const auto& shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, PrimitivePath>) {
                    if (!isStraight(shape)) {
                        // One arc segment turns the whole path into chords. Its vertices are not
                        // entered in `vertices`, so its snap points go out through `snaps` unless
                        // a straight path has a vertex there.
                        scene.chords.push_back({colour, false, pathPoints(shape)});
                        return;
                    }
                    EntityScene::Chain& path =
                        scene.paths.emplace_back(EntityScene::Chain{colour, shape.closed, {}});
                    const std::size_t count = shape.vertices.size();
                    for (std::size_t i = 0; i < count; ++i) {
                        const AcGePoint2d& point = shape.vertices[i].point;
                        path.points.push_back(point);
                        const SnapKind kind = pathVertexKind(i, count, shape.closed);
                        const auto [known, added] = vertices.try_emplace({point.x, point.y}, kind);
                        // Where several vertices share a point the lowest kind stays, whatever
                        // order the paths come in.
                        if (!added && kind < known->second) {
                            known->second = kind;
                        }
                    }
                } else if constexpr (std::is_same_v<Shape, PrimitiveCurve>) {
                    scene.chords.push_back({colour, false, curvePoints(shape)});
                } else if constexpr (std::is_same_v<Shape, PrimitivePoint>) {
                    scene.dots.push_back({colour, shape.position});
                } else {
                    scene.texts.push_back({colour, &shape});
                }
            },
            primitive.shape);
    }
    // A snap point goes with the entity unless a vertex there already gives it, of a kind that
    // snap takes as early.
    for (const SnapPoint& snap : geometry.snapPoints(entity.objectId())) {
        const auto vertex = vertices.find({snap.point.x, snap.point.y});
        // Coordinates must match exactly. A snap of the same kind as the vertex, or a later one,
        // is dropped, since the straight path already gives the page that point.
        if (vertex == vertices.end() || snap.kind < vertex->second) {
            scene.snaps.push_back(snap);
        }
    }
    return scene;
}

std::string handleText(std::uint64_t handle) {
    return AcDbHandle(handle).text();
}

void addBytes(std::string& bytes, const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
}

void addPoint(std::string& bytes, const AcGePoint2d& point) {
    addBytes(bytes, &point.x, sizeof point.x);
    addBytes(bytes, &point.y, sizeof point.y);
}

void addColour(std::string& bytes, const Rgb& colour) {
    addBytes(bytes, &colour, sizeof colour);
}

// A value that changes whenever anything the page draws of the entity changes.
std::size_t fingerprintOf(const EntityScene& scene) {
    // Numbers go in as raw bytes, so even the smallest change of a coordinate counts, with no
    // rounding to text in between.
    std::string bytes;
    for (const auto* chains : {&scene.paths, &scene.chords}) {
        // The letters keep a straight path apart from chords through the same points, and a closed
        // path from an open one.
        bytes += chains == &scene.paths ? 'p' : 'c';
        for (const EntityScene::Chain& chain : *chains) {
            bytes += chain.closed ? 'C' : 'O';
            addColour(bytes, chain.colour);
            for (const AcGePoint2d& point : chain.points) {
                addPoint(bytes, point);
            }
        }
    }
    for (const EntityScene::Dot& dot : scene.dots) {
        bytes += 'd';
        addColour(bytes, dot.colour);
        addPoint(bytes, dot.position);
    }
    for (const EntityScene::Text& shown : scene.texts) {
        const PrimitiveText* text = shown.text;
        bytes += 't';
        addColour(bytes, shown.colour);
        addPoint(bytes, text->baselineStart);
        addBytes(bytes, &text->height, sizeof text->height);
        addBytes(bytes, &text->length, sizeof text->length);
        addBytes(bytes, &text->rotation, sizeof text->rotation);
        bytes += text->characters;
        // The zero byte marks where the characters end, as their number varies from text to text.
        bytes += '\0';
    }
    bytes += 's';
    for (const SnapPoint& snap : scene.snaps) {
        bytes += static_cast<char>(snap.kind);
        addPoint(bytes, snap.point);
    }
    return std::hash<std::string_view>{}(bytes);
}

bool isFinite(const AcGePoint2d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Points that are not finite are left out, as the picture leaves them out.
json pointsJson(const std::vector<AcGePoint2d>& points) {
    // The array is flat: points (1, 2) and (3, 4) give [1, 2, 3, 4].
    json array = json::array();
    for (const AcGePoint2d& point : points) {
        if (isFinite(point)) {
            array.push_back(point.x);
            array.push_back(point.y);
        }
    }
    return array;
}

json snapsJson(const std::vector<SnapPoint>& snaps) {
    json array = json::array();
    for (const SnapPoint& snap : snaps) {
        // JSON has no NaN or infinity, and the library would write null in their place.
        if (isFinite(snap.point)) {
            array.push_back(json::array({snapKindName(snap.kind), snap.point.x, snap.point.y}));
        }
    }
    return array;
}

double finiteOr(double value, double otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

std::string entityJson(std::uint64_t handle, const EntityScene& scene) {
    json paths = json::array();
    std::transform(
        scene.paths.begin(), scene.paths.end(), std::back_inserter(paths),
        [](const EntityScene::Chain& path) {
            return json::array({hexColour(path.colour), path.closed, pointsJson(path.points)});
        });
    json chords = json::array();
    std::transform(scene.chords.begin(), scene.chords.end(), std::back_inserter(chords),
                   [](const EntityScene::Chain& chain) {
                       return json::array({hexColour(chain.colour), pointsJson(chain.points)});
                   });
    json dots = json::array();
    for (const EntityScene::Dot& dot : scene.dots) {
        if (isFinite(dot.position)) {
            dots.push_back(json::array({hexColour(dot.colour), dot.position.x, dot.position.y}));
        }
    }
    json texts = json::array();
    for (const EntityScene::Text& shown : scene.texts) {
        const PrimitiveText* text = shown.text;
        // The negated test also catches a height that is NaN, for which `height <= 0.0` would be
        // false.
        if (!isFinite(text->baselineStart) || !(text->height > 0.0) ||
            !std::isfinite(text->height)) {
            continue;
        }
        // A length or rotation that is not finite becomes 0, so the text is still sent.
        texts.push_back(json::array({hexColour(shown.colour), text->characters,
                                     text->baselineStart.x, text->baselineStart.y, text->height,
                                     finiteOr(text->length, 0.0), finiteOr(text->rotation, 0.0)}));
    }
    const json entity = {{"h", handleText(handle)}, {"p", std::move(paths)},
                         {"c", std::move(chords)},  {"d", std::move(dots)},
                         {"t", std::move(texts)},   {"s", snapsJson(scene.snaps)}};
    // Texts of a drawing from elsewhere may hold bytes that are not UTF-8: replaced, not refused.
    return entity.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::uint64_t SceneStore::update(const DrawingDatabase& drawing) {
    const EntityGeometry geometry(drawing);
    // What the page draws of each entity, and what changed, worked out before the lock is taken.
    struct Change {
        std::uint64_t handle;
        std::size_t fingerprint;
        std::string json;
    };
    std::vector<std::uint64_t> order;
    std::vector<Change> changes;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        const EntityScene scene = entitySceneOf(geometry, entity);
        // An entity with nothing to draw stays out of `order`, so one that was shown before counts
        // as removed below.
        if (scene.empty()) {
            return;
        }
        AcDbHandle handle;
        entity.getAcDbHandle(handle);
        order.push_back(handle.value());
        const std::size_t fingerprint = fingerprintOf(scene);
        {
            // The lock covers just the lookup, so a reader in changesSince() does not wait while
            // geometry and JSON are worked out.
            const std::lock_guard lock(mutex_);
            const auto known = entries_.find(handle.value());
            if (known != entries_.end() && known->second.fingerprint == fingerprint) {
                return;
            }
        }
        changes.push_back({handle.value(), fingerprint, entityJson(handle.value(), scene)});
    });

    const std::lock_guard lock(mutex_);
    const std::unordered_set<std::uint64_t> present(order.begin(), order.end());
    const bool anyRemoved = std::any_of(order_.begin(), order_.end(), [&](std::uint64_t handle) {
        return !present.contains(handle);
    });
    // With nothing changed or gone the version stays, and a page that already holds it gets two
    // empty lists.
    if (changes.empty() && !anyRemoved) {
        order_ = std::move(order);
        return version_;
    }
    // One step covers the whole update: from version 4, its changes and removals are all stamped
    // 5, so changesSince(4) gives them and changesSince(5) does not.
    ++version_;
    // This walks the old order to find what has gone, so it must run before order_ is replaced at
    // the end.
    for (const std::uint64_t handle : order_) {
        if (!present.contains(handle)) {
            entries_.erase(handle);
            // The handle outlives its entry here, so that a page still showing the entity can be
            // told to drop it.
            removed_[handle] = version_;
        }
    }
    for (Change& change : changes) {
        entries_[change.handle] = {version_, change.fingerprint, std::move(change.json)};
        // A handle that comes back must leave the removals, or one answer could list it both as an
        // entity and as removed.
        removed_.erase(change.handle);
    }
    order_ = std::move(order);
    return version_;
}

std::string SceneStore::changesSince(std::uint64_t since) const {
    const std::lock_guard lock(mutex_);
    std::string out = R"({"version":)" + std::to_string(version_) + R"(,"entities":[)";
    bool first = true;
    for (const std::uint64_t handle : order_) {
        // update() leaves an entry for each handle in order_, and at() depends on that, as it
        // throws for a missing key. Walking order_ gives the entities in the order the drawing
        // lists them.
        const Entry& entry = entries_.at(handle);
        if (entry.version > since) {
            out += first ? "" : ",";
            out += entry.json;
            first = false;
        }
    }
    out += R"(],"removed":[)";
    first = true;
    // A page that starts from 0 holds nothing yet, so it gets the entities and an empty list of
    // removals.
    if (since > 0) {
        for (const auto& [handle, removedAt] : removed_) {
            if (removedAt > since) {
                out += first ? "\"" : ",\"";
                out += handleText(handle);
                out += '"';
                first = false;
            }
        }
    }
    out += "]}";
    return out;
}

}  // namespace fennimar
