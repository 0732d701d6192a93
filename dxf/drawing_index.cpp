/*
 * Sorts the unerased objects of a drawing into lists of ids and sets of names, which the plan and
 * the writer then look up instead of searching the drawing again. The constructor fills every
 * member and the other methods only read them. The index keeps a reference to the drawing and
 * stores ids, not copies, so the drawing must outlive it and stay unchanged while it is in use.
 */
#include "dxf/drawing_index.h"

#include <algorithm>
#include <iterator>

#include "drawing/foreign_content.h"
#include "dxf/dxf_tag.h"
#include "dxf/group_codes.h"

namespace fennimar::dxf {

namespace {

// The flat part of an item's cost. A polyline adds two for each vertex, so 100 vertices cost 208,
// while a text costs 8.
constexpr std::size_t kItemCost = 8;

// An id whose object is missing counts as not live, just like an erased one.
bool live(const DrawingDatabase& drawing, AcDbObjectId id) {
    const AcDbObject* object = drawing.peek(id);
    return object != nullptr && !object->isErased();
}

}  // namespace

// The block table and the layer table that the drawing models are no ForeignObject, so this is
// false for them and callers tell them by id.
bool isTableHead(const AcDbObject& object) {
    const auto* foreign = dynamic_cast<const ForeignObject*>(&object);
    return foreign != nullptr && foreign->typeName() == "TABLE";
}

// Takes the first name tag, and gives an empty string when the table has none.
std::string tableNameOf(const ForeignObject& table) {
    const auto name = std::ranges::find(table.tags(), codes::kName, &RawTag::code);
    return name == table.tags().end() ? std::string() : std::string(trimmed(name->value));
}

DrawingIndex::DrawingIndex(const DrawingDatabase& drawing, TextEncoding encoding)
    : drawing_(drawing) {
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        const AcDbObject* object = drawing.peek(id);
        if (object == nullptr || object->isErased()) {
            continue;
        }
        const auto* entity = dynamic_cast<const AcDbEntity*>(object);
        const auto* foreign = dynamic_cast<const ForeignObject*>(object);
        // Dictionaries and xrecords are left out here, since they are written from the list of
        // other objects and not after their owner.
        if (!object->ownerId().isNull() && (entity != nullptr || foreign != nullptr)) {
            children_[object->ownerId().serial()].push_back(id);
        }
        if (isTableHead(*object)) {
            tables_.insert(tableNameOf(*foreign));
            tableObjects_.push_back(id);
        } else if (id == drawing.blockTableId() || id == drawing.layerTableId()) {
            tableObjects_.push_back(id);
        }
        // Only direct ownership counts: an entity inside another block, or a part of a polyline,
        // is reached through its owner.
        if (entity != nullptr && (entity->ownerId() == drawing.modelSpaceId() ||
                                  entity->ownerId() == drawing.paperSpaceId())) {
            layoutEntities_.push_back(id);
        }
        // Table heads and their entries land here too, and the writer skips them when it comes to
        // them.
        if (entity == nullptr && id != drawing.namedObjectsDictionaryId()) {
            otherObjects_.push_back(id);
        }
        if (foreign != nullptr && foreign->typeName() == "STYLE") {
            const auto tag = std::ranges::find(foreign->tags(), codes::kName, &RawTag::code);
            if (tag != foreign->tags().end()) {
                std::string name = unescapedText(tag->value, encoding).text;
                // The set gets a copy before the name is moved into the map. Two styles of one
                // name share one entry in the set, but each serial keeps its own.
                styleNames_.insert(name);
                styleOf_.emplace(id.serial(), std::move(name));
            }
        }
    }
    // The modelled tables have no foreign head to take a name from, so their names are added by
    // hand.
    if (!drawing.layerTableId().isNull()) {
        tables_.insert("LAYER");
    }
    if (!drawing.blockTableId().isNull()) {
        tables_.insert("BLOCK_RECORD");
        std::ranges::copy_if(drawing.blockTableRecords(), std::back_inserter(blockRecords_),
                             [&drawing](AcDbObjectId id) { return live(drawing, id); });
    }
    if (const auto* root = drawing.peekAs<AcDbDictionary>(drawing.namedObjectsDictionaryId())) {
        // Every entry the root's writing keeps (all but the erased, as dictionaryEntriesOf has
        // it) holds its name, even one whose object never came: a standard entry added beside
        // it would give the file two entries of one name.
        for (const AcDbDictionary::Entry& entry : root->entries()) {
            const AcDbObject* object = drawing.peek(entry.id);
            if (object == nullptr || !object->isErased()) {
                rootEntries_.insert(entry.name);
            }
        }
    }
}

const std::vector<AcDbObjectId>& DrawingIndex::childrenOf(AcDbObjectId id) const {
    static const std::vector<AcDbObjectId> kNone;
    const auto found = children_.find(id.serial());
    return found == children_.end() ? kNone : found->second;
}

bool DrawingIndex::hasTable(std::string_view name) const {
    return tables_.contains(name);
}

bool DrawingIndex::hasStyleNamed(std::string_view name) const {
    return styleNames_.contains(name);
}

// The view points into the index. It is empty for a null id and for an id that is no recorded
// style.
std::string_view DrawingIndex::styleName(AcDbObjectId style) const {
    if (style.isNull()) {
        return {};
    }
    const auto found = styleOf_.find(style.serial());
    return found == styleOf_.end() ? std::string_view() : std::string_view(found->second);
}

bool DrawingIndex::rootHasEntry(std::string_view name) const {
    return rootEntries_.contains(name);
}

// The position in the result is the item number that the writer's slices count in. A polyline of
// 10 vertices, a text and one dictionary give 28, 8, 8.
std::vector<std::size_t> DrawingIndex::itemCosts() const {
    std::vector<std::size_t> costs;
    costs.reserve(layoutEntities_.size() + otherObjects_.size());
    for (const AcDbObjectId id : layoutEntities_) {
        const auto* polyline = drawing_.peekAs<AcDbPolyline>(id);
        costs.push_back(polyline != nullptr ? 2 * polyline->vertices().size() + kItemCost
                                            : kItemCost);
    }
    costs.insert(costs.end(), otherObjects_.size(), kItemCost);
    return costs;
}

}  // namespace fennimar::dxf
