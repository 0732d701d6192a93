/*
 * Checks, builds and writes back records that are kept as raw tags. The first tag gives the type
 * name and the rest are stored with the object, so the functions that take a span of tags need at
 * least that first one. For entities, the layer and colour are also copied into properties, and
 * the same search finds their tags on reading and on writing. Writing replaces such a tag only
 * when the property no longer matches what the tag decodes to, so an untouched entity keeps its
 * tags.
 */
#include "dxf/foreign_record.h"

#include <vector>

#include "dxf/group_codes.h"
#include "dxf/kept_tags.h"

namespace fennimar::dxf {

namespace {

using namespace std::string_view_literals;

// Where the layer (8) and colour (62) of an entity kept whole stand among its tags (the 0 tag
// excluded): in its AcDbEntity subclass, or before the first subclass when it has none.
// `insertAt` is where they go when the entity has none of its own.
struct EntityPropertyTags {
    std::optional<std::size_t> layer;
    std::optional<std::size_t> color;
    std::size_t insertAt = 0;
};

// Searches from the AcDbEntity marker to the next subclass or extended data. The marker counts
// only when it is the first subclass and no extended data comes before it. `begin` is at least 1
// once it is found, so 0 can mean that it was not.
EntityPropertyTags entityPropertyTags(std::span<const DxfTag> tags) {
    EntityPropertyTags found;
    std::size_t begin = 0;
    std::size_t end = tags.size();
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].code == codes::kSubclass && tags[k].value == "AcDbEntity") {
            begin = k + 1;
            break;
        }
        if (tags[k].code == codes::kSubclass || tags[k].code == codes::kExtendedData) {
            end = k;
            break;
        }
    }
    if (begin > 0) {
        end = begin;
        while (end < tags.size() && tags[end].code != codes::kSubclass &&
               tags[end].code != codes::kExtendedData) {
            ++end;
        }
    }
    // The tags inside application groups are not the entity's own.
    bool inGroup = false;
    for (std::size_t k = begin; k < end; ++k) {
        if (tags[k].code == codes::kGroup) {
            // A value that starts with a brace opens a group, and any other value of this code
            // closes it.
            inGroup = !tags[k].value.empty() && tags[k].value.front() == '{';
            continue;
        }
        if (inGroup) {
            continue;
        }
        if (tags[k].code == codes::kLayer && !found.layer) {
            found.layer = k;
        } else if (tags[k].code == codes::kColor && !found.color) {
            found.color = k;
        }
    }
    // With AcDbEntity at 0, the layer at 1 and the next subclass at 2, a missing colour goes in at
    // 2, still inside AcDbEntity. Without a layer tag the end of the searched range serves the
    // same purpose.
    found.insertAt = found.layer ? *found.layer + 1 : end;
    return found;
}

// The layer and colour index that such tags give the entity ("0" and 256 when they give none
// that our drawing holds).
std::string foreignLayer(std::string_view raw, TextEncoding encoding) {
    std::string layer = unescapedText(raw, encoding).text;
    // The escape "^@" decodes to a NUL, and newForeignEntity passes the name on through c_str(),
    // which would cut it short there.
    if (layer.empty() || layer.find('\0') != std::string::npos) {
        return "0";
    }
    return layer;
}

// Text that is no integer, a negative number and a number above kColorByLayer all read as
// kColorByLayer.
int foreignColor(std::string_view raw) {
    const auto color = parseInteger(raw);
    return color && *color >= 0 && *color <= AcDb::kColorByLayer ? static_cast<int>(*color)
                                                                 : AcDb::kColorByLayer;
}

// Sets `handle` only on success. Zero is refused here, whereas readForeignHead accepts it for an
// owner.
std::optional<DxfError> readHandleTag(const DxfTag& tag, std::uint64_t& handle) {
    const auto value = parseHandle(tag.value);
    if (!value || *value == 0) {
        return DxfError{tag.line, "the handle \"" + excerpt(tag.value) + "\" is not valid"};
    }
    handle = *value;
    return std::nullopt;
}

}  // namespace

// Fills `head` step by step, so after an error it may hold part of the record. The positions in
// the layout count the type tag, unlike those of entityPropertyTags.
std::optional<DxfError> readForeignHead(std::span<const DxfTag> tags, ForeignHead& head) {
    if (auto error = layoutOf(tags, head.layout)) {
        return error;
    }
    if (!head.layout.handle) {
        return DxfError{tags.front().line, "the " + excerpt(tags.front().value) + " has no handle"};
    }
    const DxfTag& handleTag = tags[*head.layout.handle];
    if (auto error = readHandleTag(handleTag, head.handle)) {
        return error;
    }
    head.handleLine = handleTag.line;
    if (head.layout.owner) {
        const DxfTag& ownerTag = tags[*head.layout.owner];
        const auto owner = parseHandle(ownerTag.value);
        if (!owner) {
            return DxfError{ownerTag.line,
                            "the owner \"" + excerpt(ownerTag.value) + "\" is not a handle"};
        }
        head.owner = *owner;
        head.ownerLine = ownerTag.line;
    }
    for (const ApplicationGroup& group : head.layout.groups) {
        if (group.name != "ACAD_XDICTIONARY"sv) {
            continue;
        }
        for (std::size_t k = group.begin; k < group.end; ++k) {
            if (tags[k].code == codes::kExtensionDictionary) {
                const auto dictionary = parseHandle(tags[k].value);
                if (!dictionary || *dictionary == 0) {
                    return DxfError{tags[k].line, "the extension dictionary \"" +
                                                      excerpt(tags[k].value) +
                                                      "\" is not a handle"};
                }
                head.extensionDictionary = *dictionary;
                head.extensionDictionaryLine = tags[k].line;
                break;
            }
        }
        // Only the first group of this name is looked at, even when it holds no dictionary tag.
        break;
    }
    return std::nullopt;
}

std::unique_ptr<ForeignObject> newForeignObject(std::span<const DxfTag> tags) {
    return std::make_unique<ForeignObject>(std::string(tags.front().value),
                                           toRawTags(tags.subspan(1)));
}

std::unique_ptr<ForeignEntity> newForeignEntity(std::span<const DxfTag> tags,
                                                TextEncoding encoding) {
    const auto rest = tags.subspan(1);
    auto entity = std::make_unique<ForeignEntity>(std::string(tags.front().value), toRawTags(rest));
    const EntityPropertyTags properties = entityPropertyTags(rest);
    if (properties.layer) {
        entity->setLayer(foreignLayer(rest[*properties.layer].value, encoding).c_str());
    }
    if (properties.color) {
        entity->setColorIndex(
            static_cast<Adesk::UInt16>(foreignColor(rest[*properties.color].value)));
    }
    return entity;
}

void writeForeignObject(DxfTagWriter& writer, const ForeignObject& object) {
    writer.raw(codes::kType, object.typeName());
    writeRaw(writer, object.tags());
}

void writeForeignEntity(DxfTagWriter& writer, const ForeignEntity& entity) {
    const RawTags& tags = entity.tags();
    // Positions found in these views are used on `tags` below, so the two must match one for one.
    const std::vector<DxfTag> views = asRecordTags(tags);
    const EntityPropertyTags properties = entityPropertyTags(views);
    const std::string_view layer = entity.layer();
    const int color = entity.colorIndex();
    writer.raw(codes::kType, entity.typeName());
    const auto insertMissing = [&] {
        // A missing tag already stands for "0" or kColorByLayer, so an entity with these values
        // gains no tag.
        if (!properties.layer && layer != "0") {
            writer.text(codes::kLayer, layer);
        }
        if (!properties.color && color != AcDb::kColorByLayer) {
            writer.integer(codes::kColor, color);
        }
    };
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (k == properties.insertAt) {
            insertMissing();
        }
        // The raw value is decoded as it was on reading, so an odd one survives while the property
        // is unchanged: a colour of -5 reads as kColorByLayer and is written as -5 again. For the
        // layer this relies on the writer having the encoding the tags were read with.
        if (properties.layer && k == *properties.layer &&
            foreignLayer(tags[k].value, writer.encoding()) != layer) {
            writer.text(codes::kLayer, layer);
        } else if (properties.color && k == *properties.color &&
                   foreignColor(tags[k].value) != color) {
            writer.integer(codes::kColor, color);
        } else {
            writer.raw(tags[k].code, tags[k].value);
        }
    }
    // The loop ends before this position, so an insertion point after the last tag is handled
    // here. Only one of the two calls can run.
    if (properties.insertAt >= tags.size()) {
        insertMissing();
    }
}

}  // namespace fennimar::dxf
