/*
 * Registers ERASE and carries it out in two stages: the picks are gathered into a Selection while
 * the drawing stays as it is, and only when Enter ends them are the entities opened and erased.
 * Then the extension dictionaries of the entities still live are searched for records that hold
 * the handle of an erased one, and the transcript names them. That search has to follow the
 * erasing, because it works from the list of what was really erased and passes over holders that
 * went with it. The records themselves are left unchanged.
 */
#include "runtime/erase_command.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/entity_pick.h"
#include "editor/window_selection.h"
#include "host/adscodes.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"

namespace fennimar {
namespace {

constexpr const char* kEraseSummary = "Erases the entities you pick (Enter ends the picking).";
constexpr const char* kEraseTopic =
    "ERASE asks \"Select objects:\" until Enter. A point on an entity selects it; a point on\n"
    "nothing is the first corner of a window, and the next point its opposite corner: a\n"
    "window drawn from left to right selects what lies wholly inside it, one drawn from right\n"
    "to left also what crosses its edges. Enter erases what is selected; Esc erases nothing.\n"
    "\n"
    "Erasing a cable of a designed line leaves the line's links naming it: ERASE says which.\n"
    "Sagtable, Poleload, SpanData, Clearance and Stringchart then say that the cable is erased\n"
    "where they meet it. UNDO brings the cable back with its records.";

constexpr int kHandleGroupCode = 5;  // a text node that names an object by its handle

// The selection, in the order picked, each entity once.
class Selection {
  public:
    // The number of entities new to the selection.
    std::size_t add(const std::vector<AcDbObjectId>& found) {
        std::size_t added = 0;
        for (const AcDbObjectId id : found) {
            // The set decides whether an id is new and the vector keeps the picking order, so the
            // two must always grow together.
            if (chosen_.insert(id).second) {
                ids_.push_back(id);
                ++added;
            }
        }
        return added;
    }
    [[nodiscard]] const std::vector<AcDbObjectId>& ids() const { return ids_; }

  private:
    std::vector<AcDbObjectId> ids_;
    std::set<AcDbObjectId> chosen_;
};

// With 3 found, 1 of them new and 5 selected in all, the text is "3 found (2 already selected), 5
// total".
std::string foundText(std::size_t found, std::size_t added, std::size_t total) {
    std::string text = "\n" + std::to_string(found) + " found";
    if (added < found) {
        text += " (" + std::to_string(found - added) + " already selected)";
    }
    return text + ", " + std::to_string(total) + " total";
}

// Asks for the picks; false when the user cancelled.
bool pickSelection(HostContext& host, Selection& selection) {
    CommandInput& input = host.input();
    const DrawingDatabase& drawing = host.drawing();
    const double hostBox = host.settings().pickBoxHalfSize;
    while (true) {
        AcGePoint3d point;
        // Set again for every pick, so that the box of an earlier click does not carry over to a
        // typed point.
        double box = hostBox;
        const int picked =
            input.getSelectionPoint(nullptr, "\nSelect objects: ", hostBox, point, box);
        // Enter ends the picking even when nothing is selected yet; erase() checks for the empty
        // selection itself.
        if (picked == RTNONE) {
            return true;
        }
        // Any other answer, a cancel included, gives up the whole selection, not just this pick.
        if (picked != RTNORM) {
            return false;
        }
        std::vector<AcDbObjectId> found;
        if (const AcDbObjectId hit = pickEntity(drawing, point.convert2d(), box); !hit.isNull()) {
            found.push_back(hit);
        } else {
            AcGePoint3d opposite;
            const int cornered = input.getSelectionPoint(
                &point, "\nSpecify opposite corner: ", hostBox, opposite, box);
            // Enter here drops the first corner and asks for a new point; what was selected before
            // is kept.
            if (cornered == RTNONE) {
                continue;
            }
            if (cornered != RTNORM) {
                return false;
            }
            found = windowEntities(drawing, point.convert2d(), opposite.convert2d(),
                                   isCrossingWindow(point.convert2d(), opposite.convert2d()));
        }
        // Has to run before the total is read in the next line. Picking an entity again reports "1
        // found (1 already selected)" and leaves the total as it was.
        const std::size_t added = selection.add(found);
        host.transcript().write(foundText(found.size(), added, selection.ids().size()));
    }
}

// One record that names an erased entity: the entity whose extension dictionary holds it, and
// its entry name there.
struct NamingRecord {
    AcDbObjectId holder;
    std::string entry;
    AcDbObjectId named;
};

// The erased entity that a record's chain names by a handle text, or nothing (0).
std::uint64_t namedBy(const resbuf* chain, const std::set<std::uint64_t>& handles) {
    // The walk ends at the first match, so a record yields at most one NamingRecord however many
    // handles its chain holds.
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
        if (node->restype == kHandleGroupCode && node->resval.rstring != nullptr) {
            // The text is turned into a handle so that the comparison is by value and not by
            // spelling. The null test keeps 0 free to mean that nothing was found.
            const AcDbHandle handle(node->resval.rstring);
            if (!handle.isNull() && handles.contains(handle.value())) {
                return handle.value();
            }
        }
    }
    return 0;
}

// The records of live entities' extension dictionaries that name one of the erased entities by
// its handle, in the order of the drawing.
std::vector<NamingRecord> recordsNaming(const DrawingDatabase& drawing,
                                        const std::vector<AcDbObjectId>& erased) {
    // Collected once as numbers, so that each node of each chain costs one lookup instead of a
    // walk through the erased ids.
    std::set<std::uint64_t> handles;
    for (const AcDbObjectId id : erased) {
        handles.insert(drawing.handleOf(id).value());
    }
    std::vector<NamingRecord> records;
    for (const AcDbObjectId id : drawing.objectsInCreationOrder()) {
        const auto* entity = drawing.peekAs<AcDbEntity>(id);
        // A holder that is erased itself is passed over: when a line and the cable it names are
        // erased together, there is nothing left to report.
        if (entity == nullptr || entity->isErased()) {
            continue;
        }
        const auto* dictionary = drawing.peekAs<AcDbDictionary>(entity->extensionDictionary());
        if (dictionary == nullptr) {
            continue;
        }
        for (const AcDbDictionary::Entry& entry : dictionary->entries()) {
            const auto* record = drawing.peekAs<AcDbXrecord>(entry.id);
            if (record == nullptr || record->isErased()) {
                continue;
            }
            if (const std::uint64_t named = namedBy(DrawingDatabase::storedChain(*record), handles);
                named != 0) {
                // The handle is turned back into an id here, since leftBehind() groups the records
                // by the erased entity.
                records.push_back({id, entry.name, drawing.findByHandle(AcDbHandle(named))});
            }
        }
    }
    return records;
}

// What the records still name, one line per erased entity that records name.
std::string leftBehind(const DrawingDatabase& drawing, const std::vector<NamingRecord>& records) {
    // Works in two passes: first the erased entities, each once and in the order the records meet
    // them, then for each of them all its records. Records R1 of holder 2A and R2 of holder 2B
    // that both name 1F give one line for 1F, with "R1 of 2A, R2 of 2B" in it. Without records the
    // text stays empty.
    std::string text;
    std::vector<AcDbObjectId> named;
    for (const NamingRecord& record : records) {
        if (std::find(named.begin(), named.end(), record.named) == named.end()) {
            named.push_back(record.named);
        }
    }
    for (const AcDbObjectId id : named) {
        std::string names;
        std::size_t count = 0;
        for (const NamingRecord& record : records) {
            if (record.named == id) {
                names += names.empty() ? "" : ", ";
                names += record.entry;
                names += " of ";
                names += drawing.handleOf(record.holder).text();
                ++count;
            }
        }
        const std::string handle = drawing.handleOf(id).text();
        text += "\nThe erased ";
        text += handle;
        text += count == 1 ? " is still named by the record " : " is still named by the records ";
        text += names;
        text += count == 1 ? "; the commands that follow it" : "; the commands that follow them";
        text += " will say so. UNDO brings ";
        text += handle;
        text += " back.";
    }
    return text;
}

void erase(CommandLine& line) {
    HostContext& host = line.context();
    Selection selection;
    // Leaving here changes nothing in the drawing, so the command adds no step to the history that
    // UNDO would take back.
    if (!pickSelection(host, selection) || selection.ids().empty()) {
        return;
    }
    DrawingDatabase& drawing = host.drawing();
    std::vector<AcDbObjectId> erased;
    for (const AcDbObjectId id : selection.ids()) {
        AcDbEntity* entity = nullptr;
        // An entity that cannot be opened for writing is skipped, and the others are still erased.
        if (drawing.openAs(entity, id, AcDb::kForWrite) != Acad::eOk) {
            continue;
        }
        // Only ids whose erasing succeeded are kept, so the count and the search for records may
        // cover fewer entities than were selected.
        if (entity->erase() == Acad::eOk) {
            erased.push_back(id);
        }
        // Needed whether or not the erasing succeeded: the command line reports an object left
        // open as an error and closes it itself.
        entity->close();
    }
    host.transcript().write("\n" + std::to_string(erased.size()) + " erased.");
    host.transcript().write(leftBehind(drawing, recordsNaming(drawing, erased)));
}

}  // namespace

// The final false means that ERASE takes no argument from its line; the entities come only from
// the prompts.
void addEraseCommand(CommandLine& commandLine) {
    commandLine.addHostCommand("ERASE", erase, kEraseSummary, {"E", kEraseTopic, false});
}

}  // namespace fennimar
