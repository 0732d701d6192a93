/*
 * Carries dictionary entries between DXF tags, plain name and handle values, and the drawing's own
 * dictionaries. Reading pairs each name tag with the handle tag right after it; writing puts the
 * pairs out again from views, whichever side they come from. Entries are entered into a drawing by
 * reserved handle, so their objects may follow later. The views borrow the names, so their source
 * has to outlive them.
 */
#include "dxf/dictionary_object.h"

#include <algorithm>
#include <iterator>

namespace fennimar::dxf {

namespace {

using namespace std::string_view_literals;

constexpr int kEntryNameCode = 3;
constexpr int kEntryCode = 350;
constexpr int kOwnedEntryCode = 360;  // an entry the dictionary owns hard
constexpr int kCloningCode = 281;
constexpr int kKeepCloning = 1;

}  // namespace

DictionaryEntryView viewOf(const DictionaryEntry& entry) {
    return {entry.name, entry.handle};
}

ParseOutcome parseDictionary(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<DictionaryValues>& parsed) {
    RecordReader reader(tags, context, parsed);
    if (!reader.readHead(OwnerReactor::yes)) {
        return reader.stopped();
    }
    bool sawCloning = false;
    bool beyond = false;
    const auto takeEntry = [&](const DxfTag& tag, std::size_t k) {
        // The bound comes first because a name may be the last tag of the record.
        if (k + 1 >= tags.size() ||
            (tags[k + 1].code != kEntryCode && tags[k + 1].code != kOwnedEntryCode)) {
            reader.refuse(tag,
                          "the dictionary entry \"" + excerpt(tag.value) + "\" names no object");
            return RecordReader::kRefused;
        }
        DictionaryEntry entry;
        entry.name = reader.readText(tag);
        // A zero handle reads well but names no object, so it is refused like an unreadable one.
        if (!RecordReader::readHandle(tags[k + 1], entry.handle) || entry.handle == 0) {
            reader.refuse(tags[k + 1],
                          "the dictionary entry \"" + excerpt(tag.value) + "\" names no object");
            return RecordReader::kRefused;
        }
        // The writer puts out every entry under code 350, so only the template still tells that
        // this one was 360.
        if (tags[k + 1].code == kOwnedEntryCode) {
            reader.markTemplate();
        }
        // Such a name does not stop the reading. The flag makes the whole record not modelled once
        // all tags are read, so a fault in a later entry is still reported.
        beyond = beyond || entry.name.find('\0') != std::string::npos;
        parsed.values.entries.push_back(std::move(entry));
        // The name and its handle are used up together, so the handle tag is not visited by
        // itself.
        return 2;
    };
    const bool read = reader.readSubclasses([&](std::string_view subclass, std::size_t k) {
        const DxfTag& tag = tags[k];
        if (subclass != "AcDbDictionary"sv) {
            return RecordReader::kKept;
        }
        // Only the first cloning tag can be taken, and only with the value 1, the one the writer
        // puts out. Another value or a repeated tag stays among the kept tags.
        if (tag.code == kCloningCode && !sawCloning) {
            sawCloning = true;
            return trimmed(tag.value) == "1" ? 1 : RecordReader::kKept;
        }
        return tag.code == kEntryNameCode ? takeEntry(tag, k) : RecordReader::kKept;
    });
    if (!read) {
        return reader.stopped();
    }
    // Further subclasses after AcDbDictionary are acceptable and only call for a template below; a
    // record that begins otherwise is kept whole.
    if (beyond || !reader.subclassesBeginWith({"AcDbDictionary"})) {
        return ParseOutcome::notModelled;
    }
    if (!reader.subclassesAre({"AcDbDictionary"}) || !sawCloning) {
        reader.markTemplate();
    }
    return ParseOutcome::modelled;
}

void writeDictionary(DxfTagWriter& writer, const WriteHead& head,
                     std::span<const DictionaryEntryView> entries) {
    SubclassMerger merger(head.unmodelled);
    writeHead(writer, "DICTIONARY", head, OwnerReactor::yes);
    writer.raw(codes::kSubclass, "AcDbDictionary");
    // Unlike in the block table, the unmodelled tags go before the modelled ones.
    merger.write(writer, "AcDbDictionary");
    writer.integer(kCloningCode, kKeepCloning);
    for (const DictionaryEntryView& entry : entries) {
        writer.text(kEntryNameCode, entry.name);
        writer.handle(kEntryCode, entry.handle);
    }
    merger.finish(writer);
}

void writeDictionary(DxfTagWriter& writer, const WriteHead& head, const DictionaryValues& values) {
    std::vector<DictionaryEntryView> entries;
    entries.reserve(values.entries.size());
    // The views point into values.entries, which stays in place for the whole call.
    std::ranges::transform(values.entries, std::back_inserter(entries), viewOf);
    writeDictionary(writer, head, entries);
}

std::vector<DictionaryEntryView> dictionaryEntriesOf(const DrawingDatabase& drawing,
                                                     const AcDbDictionary& dictionary) {
    std::vector<DictionaryEntryView> entries;
    entries.reserve(dictionary.entries().size());
    for (const AcDbDictionary::Entry& entry : dictionary.entries()) {
        const AcDbObject* object = drawing.peek(entry.id);
        // A null object is one whose handle is reserved but which never came; its entry stays, so
        // the reference is not lost on writing.
        if (object == nullptr || !object->isErased()) {
            entries.push_back(
                {entry.name, entry.id.isNull() ? 0 : drawing.handleOf(entry.id).value()});
        }
    }
    return entries;
}

DictionaryValues dictionaryValuesOf(const DrawingDatabase& drawing,
                                    const AcDbDictionary& dictionary) {
    DictionaryValues values;
    std::ranges::transform(dictionaryEntriesOf(drawing, dictionary),
                           std::back_inserter(values.entries),
                           [](const DictionaryEntryView& entry) {
                               // Copies the name, so the values no longer depend on the
                               // dictionary.
                               return DictionaryEntry{std::string(entry.name), entry.handle};
                           });
    return values;
}

const DictionaryEntry* addDictionaryEntries(DrawingDatabase& drawing, AcDbObjectId dictionary,
                                            const DictionaryValues& values) {
    for (const DictionaryEntry& entry : values.entries) {
        // Gives an id even when the object is not in the drawing yet.
        const AcDbObjectId id = drawing.findOrReserveHandle(AcDbHandle(entry.handle));
        if (drawing.addDictionaryEntry(dictionary, entry.name, id) != Acad::eOk) {
            // Stops at the first entry that fails, leaving the earlier ones entered. The pointer
            // leads into values and is valid only as long as they are.
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace fennimar::dxf
