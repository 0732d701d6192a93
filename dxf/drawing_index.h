#pragma once
// What the writer needs to know of a drawing before it writes a line: one walk over every
// object sorts out what each section writes, in the order of creation, and the parts of
// entities and table heads, so that each section then visits only its own objects. Made once
// for a file and shared by the threads that write its slices.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/drawing_database.h"
#include "dxf/dxf_text.h"

namespace fennimar::dxf {

class DrawingIndex {
  public:
    DrawingIndex(const DrawingDatabase& drawing, TextEncoding encoding);

    // The entities and objects that an entity or a table head owns, in the order of creation.
    [[nodiscard]] const std::vector<AcDbObjectId>& childrenOf(AcDbObjectId id) const;
    // The table heads, the block table and the layer table, in the order of creation.
    [[nodiscard]] const std::vector<AcDbObjectId>& tableObjects() const { return tableObjects_; }
    // The entities of model space and paper space.
    [[nodiscard]] const std::vector<AcDbObjectId>& layoutEntities() const {
        return layoutEntities_;
    }
    // Every object that is neither an entity nor the root dictionary.
    [[nodiscard]] const std::vector<AcDbObjectId>& otherObjects() const { return otherObjects_; }
    // The records of the block table that are not erased.
    [[nodiscard]] const std::vector<AcDbObjectId>& blockRecords() const { return blockRecords_; }

    // The symbol tables the drawing has (BLOCK_RECORD when it has a block table, LAYER when
    // it has a layer table).
    [[nodiscard]] bool hasTable(std::string_view name) const;
    // Whether a text style of this name exists, and the name of a text style.
    [[nodiscard]] bool hasStyleNamed(std::string_view name) const;
    [[nodiscard]] std::string_view styleName(AcDbObjectId style) const;
    // Whether the root dictionary keeps an entry of this name when it is written.
    [[nodiscard]] bool rootHasEntry(std::string_view name) const;

    // What each entity and object costs to write, roughly in reals written, in the order of
    // the numbered list of the entities of both layouts and then the other objects; for cutting
    // a drawing into slices of even work.
    [[nodiscard]] std::vector<std::size_t> itemCosts() const;

  private:
    const DrawingDatabase& drawing_;
    std::unordered_map<std::uint64_t, std::vector<AcDbObjectId>> children_;  // by owner serial
    std::vector<AcDbObjectId> tableObjects_;
    std::vector<AcDbObjectId> layoutEntities_;
    std::vector<AcDbObjectId> otherObjects_;
    std::vector<AcDbObjectId> blockRecords_;
    std::set<std::string, std::less<>> tables_;
    std::set<std::string, std::less<>> styleNames_;
    std::unordered_map<std::uint64_t, std::string> styleOf_;  // by style serial
    std::set<std::string, std::less<>> rootEntries_;
};

// A table head kept whole ("0 TABLE"), and the name of the table it heads.
[[nodiscard]] bool isTableHead(const AcDbObject& object);
[[nodiscard]] std::string tableNameOf(const ForeignObject& table);

}  // namespace fennimar::dxf
