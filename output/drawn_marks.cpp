/*
 * Keeps track of the entities a run draws by storing their handle texts under an entry on the
 * control cable. A later run resolves those handles back to ids, erases the entities as one unit,
 * and stores the handles of its own drawing. Ids pass between these steps in plain vectors, while
 * each entity is opened only inside the function that needs it and closed by its pointer's
 * destructor.
 */
#include "output/drawn_marks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/dbobjptr.h"
#include "records/cable_handle.h"
#include "records/drawn_marks_record.h"
#include "records/read_refusals.h"

namespace fennimar {

std::string handleTextOf(AcDbObjectId id) {
    const AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (!entity) {
        return {};
    }
    AcDbHandle handle;
    entity->getAcDbHandle(handle);
    std::array<char, 17> text{};
    handle.getIntoAsciiBuffer(text.data(), text.size());
    return text.data();
}

std::optional<std::vector<AcDbObjectId>> lastMarks(AcDbObjectId controlCable,
                                                   std::string_view entryName, const char* layer) {
    // Collects refusals from reading the entry, resolving handles and opening entities alike; a
    // single one discards the whole list, so a caller never takes a partial list for a complete
    // one.
    ReadRefusals refusals;
    const std::vector<std::string> handles = readDrawnMarks(controlCable, entryName, &refusals);
    std::vector<AcDbObjectId> marks;
    for (const std::string& handle : handles) {
        const std::optional<AcDbObjectId> id = findCableByHandle(handle, &refusals);
        if (!id) {
            continue;  // erased already, or never there
        }
        const AcDbObjectPointer<AcDbEntity> entity(*id, AcDb::kForRead);
        if (!entity) {
            refusals.note(entity.openStatus());
        } else if (std::strcmp(entity->layer(), layer) == 0) {
            // Reached only on an exact layer name, case included.
            marks.push_back(*id);
        }
    }
    if (refusals.any()) {
        return std::nullopt;
    }
    return marks;
}

bool eraseMarks(const std::vector<AcDbObjectId>& marks) {
    // Every mark open for write before any is erased, so that a refusal leaves them all.
    std::vector<AcDbObjectPointer<AcDbEntity>> opened;
    opened.reserve(marks.size());
    for (const AcDbObjectId id : marks) {
        opened.emplace_back(id, AcDb::kForWrite);
        if (!opened.back()) {
            // The marks opened so far close unchanged as the vector is destroyed.
            return false;
        }
    }
    for (std::size_t k = 0; k < opened.size(); ++k) {
        if (opened[k]->erase() != Acad::eOk) {
            // Restores the marks already erased: if the third refuses, k is 2 and marks 0 and 1
            // are unerased. This works because all of them are still open for write.
            for (std::size_t back = 0; back < k; ++back) {
                (void)opened[back]->erase(false);
            }
            return false;
        }
    }
    return true;
}

Acad::ErrorStatus keepMarks(AcDbObjectId controlCable, std::string_view entryName,
                            const std::vector<AcDbObjectId>& drawn) {
    std::vector<std::string> handles;
    handles.reserve(drawn.size());
    for (const AcDbObjectId id : drawn) {
        std::string handle = handleTextOf(id);
        if (handle.empty()) {
            // Returning before the write leaves the previously stored entry in place.
            return Acad::eNotOpenForRead;
        }
        handles.push_back(std::move(handle));
    }
    return writeDrawnMarks(controlCable, entryName, handles);
}

}  // namespace fennimar
