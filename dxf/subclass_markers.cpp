/*
 * Rebuilds a record's tag list with subclass markers put in. For an entity, the type and its flags
 * choose a list of subclasses; the tags common to all entities go out first, then each subclass's
 * marker followed by the tags that belong to it, and last the extended data. Table entries need no
 * sorting: their markers simply go in front. The input must not carry markers yet, which
 * hasSubclassMarkers tells, because the append functions do not check and would add a second set.
 */
#include "dxf/subclass_markers.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "dxf/group_codes.h"

namespace fennimar::dxf {

namespace {

// One subclass of a kind: its marker and the group codes it holds; the kind's subclass
// without codes takes every tag that no other one holds. A code two subclasses name belongs to
// the later one, the more particular.
struct Subclass {
    std::string_view name;
    std::span<const int> codes;
};

// What every entity holds in its AcDbEntity subclass.
constexpr std::array kEntityCodes = {67, 410, 8, 6, 62, 48, 60, 370, 347, 420, 430, 440, 390, 284};

constexpr std::array kArcAngles = {50, 51};
// Code 73 is the one tag that goes below the second AcDbText marker of a TEXT; the others, 72
// among them, stay below the first.
constexpr std::array kTextSecondCodes = {73};
constexpr std::array kAttributeCodes = {2, 70, 73, 74, 280};
constexpr std::array kAttributeDefinitionCodes = {3, 2, 70, 73, 74, 280};
// A code listed here moves from AcDbDimension to the marker of the dimension's kind. A code left
// out, such as 10 or 42, falls back to AcDbDimension.
constexpr std::array kDimensionKindCodes = {13, 23, 33, 14, 24, 34, 15, 25,
                                            35, 16, 26, 36, 40, 50, 52};
constexpr std::array kRotatedCodes = {50, 52};

constexpr int kFlagsCode = 70;

// Reads the first 70 tag only, and gives nothing when there is none.
std::optional<std::int64_t> flagsOf(std::span<const DxfTag> tags) {
    const auto flags = std::ranges::find(tags, kFlagsCode, &DxfTag::code);
    return flags == tags.end() ? std::nullopt : parseInteger(trimmed(flags->value));
}

// The bits are tested in a fixed order and the first hit decides: 65 (64 + 1) is a polyface mesh,
// 17 a polygon mesh, 9 a 3D polyline, and 1 falls through to the 2D polyline.
std::string_view polylineSubclass(std::int64_t flags) {
    if ((flags & 64) != 0) {
        return "AcDbPolyFaceMesh";
    }
    if ((flags & 16) != 0) {
        return "AcDbPolygonMesh";
    }
    return (flags & 8) != 0 ? "AcDb3dPolyline" : "AcDb2dPolyline";
}

// Bit 64 means different things with and without bit 128, so 128 must be tested first: 192 (128 +
// 64) is a polyface mesh vertex, 128 alone a face record, and 64 alone a polygon mesh vertex.
std::string_view vertexSubclass(std::int64_t flags) {
    if ((flags & 128) != 0) {
        return (flags & 64) != 0 ? "AcDbPolyFaceMeshVertex" : "AcDbFaceRecord";
    }
    if ((flags & 32) != 0) {
        return "AcDb3dPolylineVertex";
    }
    return (flags & 64) != 0 ? "AcDbPolygonMeshVertex" : "AcDb2dVertex";
}

// The subclasses of a dimension after AcDbDimension, by its kind (the low bits of its flags).
std::vector<Subclass> dimensionSubclasses(std::int64_t flags) {
    std::vector<Subclass> kinds = {{"AcDbDimension", {}}};
    // Only the low three bits name the kind: 160 & 7 is 0, a rotated dimension, and 33 & 7 is 1,
    // an aligned one. Both 6 and 7 end in the ordinate case.
    switch (flags & 7) {
        case 0:
            kinds.push_back({"AcDbAlignedDimension", kDimensionKindCodes});
            // Must come after AcDbAlignedDimension: codes 50 and 52 are in both lists, and the
            // later subclass wins them.
            kinds.push_back({"AcDbRotatedDimension", kRotatedCodes});
            break;
        case 1:
            kinds.push_back({"AcDbAlignedDimension", kDimensionKindCodes});
            break;
        case 2:
            kinds.push_back({"AcDb2LineAngularDimension", kDimensionKindCodes});
            break;
        case 3:
            kinds.push_back({"AcDbDiametricDimension", kDimensionKindCodes});
            break;
        case 4:
            kinds.push_back({"AcDbRadialDimension", kDimensionKindCodes});
            break;
        case 5:
            kinds.push_back({"AcDb3PointAngularDimension", kDimensionKindCodes});
            break;
        default:
            kinds.push_back({"AcDbOrdinateDimension", kDimensionKindCodes});
            break;
    }
    return kinds;
}

// The subclasses of an entity kind after AcDbEntity, in the order they are written; none for a
// kind not known here.
std::vector<Subclass> entitySubclasses(std::string_view type, std::span<const DxfTag> tags) {
    // Absent flags count as 0, so a POLYLINE without a 70 tag becomes a 2D polyline and such a
    // DIMENSION a rotated one.
    const std::int64_t flags = flagsOf(tags).value_or(0);
    if (type == "LINE") {
        return {{"AcDbLine", {}}};
    }
    if (type == "POINT") {
        return {{"AcDbPoint", {}}};
    }
    if (type == "CIRCLE") {
        return {{"AcDbCircle", {}}};
    }
    if (type == "ARC") {
        // The angles 50 and 51 go below AcDbArc, while center and radius stay below AcDbCircle.
        return {{"AcDbCircle", {}}, {"AcDbArc", kArcAngles}};
    }
    if (type == "TRACE" || type == "SOLID") {
        return {{"AcDbTrace", {}}};
    }
    if (type == "3DFACE") {
        return {{"AcDbFace", {}}};
    }
    if (type == "SHAPE") {
        return {{"AcDbShape", {}}};
    }
    if (type == "TEXT") {
        return {{"AcDbText", {}}, {"AcDbText", kTextSecondCodes}};
    }
    if (type == "ATTRIB") {
        return {{"AcDbText", {}}, {"AcDbAttribute", kAttributeCodes}};
    }
    if (type == "ATTDEF") {
        return {{"AcDbText", {}}, {"AcDbAttributeDefinition", kAttributeDefinitionCodes}};
    }
    if (type == "INSERT") {
        return {{"AcDbBlockReference", {}}};
    }
    if (type == "POLYLINE") {
        return {{polylineSubclass(flags), {}}};
    }
    if (type == "VERTEX") {
        // Neither subclass lists codes, so the last one takes all the vertex's own tags and
        // AcDbVertex stands as a bare marker before it.
        return {{"AcDbVertex", {}}, {vertexSubclass(flags), {}}};
    }
    if (type == "VIEWPORT") {
        return {{"AcDbViewport", {}}};
    }
    if (type == "DIMENSION") {
        return dimensionSubclasses(flags);
    }
    return {};
}

bool holds(std::span<const int> codes, int code) {
    return std::ranges::find(codes, code) != codes.end();
}

DxfTag marker(std::string_view name, std::size_t line) {
    return DxfTag{codes::kSubclass, name, line};
}

// Splits off the extended data (from the first 1001 tag on).
std::span<const DxfTag> ownTags(std::span<const DxfTag> tags) {
    // Without a 1001 tag the search ends at tags.end(), and the whole record counts as its own
    // tags.
    const auto data = std::ranges::find(tags, codes::kExtendedData, &DxfTag::code);
    return tags.first(static_cast<std::size_t>(data - tags.begin()));
}

}  // namespace

bool hasSubclassMarkers(std::span<const DxfTag> tags) {
    // A 100 tag after the first 1001 does not count, since it lies in the extended data.
    return std::ranges::find(ownTags(tags), codes::kSubclass, &DxfTag::code) != ownTags(tags).end();
}

void appendEntityTags(std::string_view type, std::span<const DxfTag> tags,
                      std::vector<DxfTag>& out) {
    const std::span<const DxfTag> own = ownTags(tags);
    // Markers have no line of their own in the file, so they borrow that of the record's first
    // tag; a record without tags gives 0.
    const std::size_t line = tags.empty() ? 0 : tags.front().line;
    out.push_back(marker("AcDbEntity", line));
    const std::vector<Subclass> subclasses = entitySubclasses(type, own);
    // Common tags keep their order among themselves. For an unknown kind every own tag is copied
    // here, and the loop over subclasses below has nothing to do.
    std::ranges::copy_if(own, std::back_inserter(out), [&](const DxfTag& tag) {
        return holds(kEntityCodes, tag.code) || subclasses.empty();
    });
    // Where each tag goes: the last subclass that names its code, else the last one without
    // codes (a vertex's own kind after AcDbVertex).
    std::size_t fallback = 0;
    for (std::size_t k = 0; k < subclasses.size(); ++k) {
        if (subclasses[k].codes.empty()) {
            fallback = k;
        }
    }
    const auto subclassOf = [&](int code) {
        // Searching from the end gives a shared code to the later subclass. In an ATTDEF, code 70
        // finds AcDbAttributeDefinition at index 1; code 40 is in no list and falls back to
        // AcDbText at index 0.
        for (std::size_t k = subclasses.size(); k-- > 0;) {
            if (holds(subclasses[k].codes, code)) {
                return k;
            }
        }
        return fallback;
    };
    // A marker is written even when no tag belongs to it. Each remaining tag matches exactly one
    // k, so none is lost or doubled, and tags of one subclass keep their order.
    for (std::size_t k = 0; k < subclasses.size(); ++k) {
        out.push_back(marker(subclasses[k].name, line));
        for (const DxfTag& tag : own) {
            if (!holds(kEntityCodes, tag.code) && subclassOf(tag.code) == k) {
                out.push_back(tag);
            }
        }
    }
    // The extended data starts right where the own tags end, so own.size() is its offset in tags.
    out.insert(out.end(), tags.begin() + static_cast<std::ptrdiff_t>(own.size()), tags.end());
}

void appendTableEntryTags(std::string_view type, std::span<const DxfTag> tags,
                          std::vector<DxfTag>& out) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kRecords = {{
        {"LAYER", "AcDbLayerTableRecord"},
        {"LTYPE", "AcDbLinetypeTableRecord"},
        {"STYLE", "AcDbTextStyleTableRecord"},
        {"VIEW", "AcDbViewTableRecord"},
        {"UCS", "AcDbUCSTableRecord"},
        {"VPORT", "AcDbViewportTableRecord"},
        {"APPID", "AcDbRegAppTableRecord"},
        {"DIMSTYLE", "AcDbDimStyleTableRecord"},
        {"BLOCK_RECORD", "AcDbBlockTableRecord"},
    }};
    const std::size_t line = tags.empty() ? 0 : tags.front().line;
    out.push_back(marker("AcDbSymbolTableRecord", line));
    const auto* const record =
        std::ranges::find(kRecords, type, &std::pair<std::string_view, std::string_view>::first);
    // A type not in the list gets AcDbSymbolTableRecord alone; its tags still follow unchanged.
    if (record != kRecords.end()) {
        out.push_back(marker(record->second, line));
    }
    out.insert(out.end(), tags.begin(), tags.end());
}

}  // namespace fennimar::dxf
