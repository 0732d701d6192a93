/*
 * Reads and writes the AcDbEntity part that an entity record carries beside its own subclass. For
 * each tag index an EntityTagReader stores a value, refuses the record or leaves the tag to be
 * kept, and it notes values the model cannot hold. writeEntitySubclass puts the values back in a
 * fixed order with the kept tags after them, and the last two functions move the values out of and
 * into a live entity.
 */
#include "dxf/dxf_entity.h"

#include <cstdint>

namespace fennimar::dxf {

int EntityTagReader::take(RecordReader& reader, std::size_t k) {
    const DxfTag& tag = reader.tags()[k];
    switch (tag.code) {
        case codes::kLayer:
            return readOnce(sawLayer_, [&] {
                values_.layer = reader.readText(tag);
                // setEntityValues hands the layer on through c_str(), which would cut the name at
                // a NUL.
                if (values_.layer.empty() || values_.layer.find('\0') != std::string::npos) {
                    beyond_ = true;
                }
                return 1;
            });
        case codes::kColor:
            return readOnce(sawColor_, [&] {
                std::int64_t color = 0;
                if (!reader.readInteger(tag, color)) {
                    return RecordReader::kRefused;
                }
                if (color < 0 || color > AcDb::kColorByLayer) {
                    beyond_ = true;
                }
                values_.color = static_cast<int>(color);
                return 1;
            });
        case codes::kPaperSpace:
            // The owner says where the entity lies.
            return readOnce(sawSpace_, [&] {
                std::int64_t space = 0;
                if (!reader.readInteger(tag, space)) {
                    return RecordReader::kRefused;
                }
                // Any other value, such as 2, stays among the kept tags.
                return space == 0 || space == 1 ? 1 : RecordReader::kKept;
            });
        default:
            return RecordReader::kKept;
    }
}

void writeEntitySubclass(DxfTagWriter& writer, SubclassMerger& merger, bool paperSpace,
                         const EntityValues& entity) {
    writer.raw(codes::kSubclass, "AcDbEntity");
    if (paperSpace) {
        writer.integer(codes::kPaperSpace, 1);
    }
    writer.text(codes::kLayer, entity.layer);
    if (entity.color != AcDb::kColorByLayer) {
        writer.integer(codes::kColor, entity.color);
    }
    merger.write(writer, "AcDbEntity");
}

EntityValues entityValuesOf(const AcDbEntity& entity) {
    return EntityValues{entity.layer(), entity.colorIndex()};
}

void setEntityValues(AcDbEntity& entity, const EntityValues& values) {
    entity.setLayer(values.layer.c_str());
    // The cast loses nothing for values read without beyondModel(), as those lie in 0 to 256.
    entity.setColorIndex(static_cast<Adesk::UInt16>(values.color));
}

}  // namespace fennimar::dxf
