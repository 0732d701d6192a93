#pragma once
// DICTIONARY, the named entries of the root dictionary and of each cable's extension
// dictionary: read from its tags into the entries our drawing's AcDbDictionary holds, and
// written from them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_database.h"
#include "dxf/dxf_object.h"

namespace fennimar::dxf {

struct DictionaryEntry {
    std::string name;
    std::uint64_t handle = 0;
    bool operator==(const DictionaryEntry&) const = default;
};

struct DictionaryValues {
    std::vector<DictionaryEntry> entries;
    bool operator==(const DictionaryValues&) const = default;
};

ParseOutcome parseDictionary(std::span<const DxfTag> tags, ParseContext& context,
                             ParsedRecord<DictionaryValues>& parsed);

struct DictionaryEntryView {
    std::string_view name;
    std::uint64_t handle = 0;
};
[[nodiscard]] DictionaryEntryView viewOf(const DictionaryEntry& entry);
void writeDictionary(DxfTagWriter& writer, const WriteHead& head,
                     std::span<const DictionaryEntryView> entries);
void writeDictionary(DxfTagWriter& writer, const WriteHead& head, const DictionaryValues& values);

// The entries of a dictionary of the drawing as they are written: each whose object is not
// erased (one whose object never came included), with the handle of its object.
[[nodiscard]] std::vector<DictionaryEntryView> dictionaryEntriesOf(
    const DrawingDatabase& drawing, const AcDbDictionary& dictionary);
[[nodiscard]] DictionaryValues dictionaryValuesOf(const DrawingDatabase& drawing,
                                                  const AcDbDictionary& dictionary);

// Enters the entries read into the dictionary of the drawing (an entry may name an object that
// comes later). The entry whose name is taken already, or nullptr when all were entered.
[[nodiscard]] const DictionaryEntry* addDictionaryEntries(DrawingDatabase& drawing,
                                                          AcDbObjectId dictionary,
                                                          const DictionaryValues& values);

}  // namespace fennimar::dxf
