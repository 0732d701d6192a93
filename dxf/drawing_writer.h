#pragma once
// The walk over a drawing's sections that writes its file, or the part of the file that one
// thread makes: the sections in their order, each object in its section, modelled objects
// written by their kind (the *_entity and *_object files) and the others as they were kept.

#include <cstddef>
#include <limits>
#include <string_view>

#include "drawing/drawing_database.h"
#include "dxf/dictionary_object.h"
#include "dxf/drawing_index.h"
#include "dxf/drawing_plan.h"
#include "dxf/dxf_object.h"
#include "dxf/dxf_tag_writer.h"
#include "result/result.h"

namespace fennimar::dxf {

// The part of a file one writer makes: the entities of model and paper space and the other
// objects are numbered as one list (the entities first), and a writer makes those of its range
// together with the fixed parts that stand at a position in it: the sections before the first
// entity at 0, the end of the entities and the start of the objects before the first object,
// the end of the file after the last. The parts of all slices, in order, are the whole file.
struct Slice {
    std::size_t begin = 0;
    std::size_t end = std::numeric_limits<std::size_t>::max();
    bool last = true;  // makes the end of the file
};

class DrawingWriter {
  public:
    DrawingWriter(const DrawingDatabase& drawing, const DrawingIndex& index, const WritePlan& plan,
                  DxfTagWriter& writer, const Slice& slice = {});

    Result<void> write();

  private:
    [[nodiscard]] bool makes(std::size_t position, std::size_t total) const;
    [[nodiscard]] bool ownersLive(const AcDbObject& object) const;
    [[nodiscard]] std::uint64_t handleOf(AcDbObjectId id) const;
    [[nodiscard]] RecordHead headOf(const AcDbObject& object) const;

    // Writes a modelled object: its kept tags when they still hold its values, else its values
    // with the kept tags it does not model merged in.
    template <class Values, class Parse, class Write>
    void writeModelled(AcDbObjectId id, std::string_view type, const RecordHead& head,
                       const Values& values, Parse parse, Write write);

    void writeClasses();
    void writeSection(std::string_view name, const RawTags& tags);
    void writeKeptSections();
    void writeTables();
    void writeBlockTable(const AcDbObject& table);
    void writeLayerTable(const AcDbObject& table);
    Result<void> writeBlocks();
    void writeEntityTree(AcDbObjectId id);
    void writeEntity(const AcDbEntity& entity);
    void writeDictionaryObject(const AcDbDictionary& dictionary,
                               const std::vector<DictionaryEntry>& extra = {});
    void writeXrecordObject(const AcDbXrecord& xrecord);
    void beginObjects();
    void writeOtherObject(AcDbObjectId id);
    void writeStandardObjects(std::uint64_t root);

    const DrawingDatabase& db_;
    const DrawingIndex& index_;
    const WritePlan& plan_;
    DxfTagWriter& w_;
    Slice slice_;
    ParseContext context_;
};

}  // namespace fennimar::dxf
