/*
 * Handles are stored as a bare list of text nodes, one per handle and without keys, so writing and
 * reading both depend only on node order.
 */
#include "records/drawn_marks_record.h"

#include "host/acutbuildlist.h"
#include "records/record_chain.h"
#include "records/record_entry.h"

namespace fennimar {

Acad::ErrorStatus writeDrawnMarks(AcDbObjectId cable, std::string_view entryName,
                                  const std::vector<std::string>& handles) {
    if (handles.empty()) {
        return Acad::eOk;
    }
    ChainBuilder builder;
    for (const std::string& handle : handles) {
        builder.append(acutBuildList(kTextGroupCode, handle.c_str(), 0));
    }
    // A piece that could not be built shows up only here, as a null chain, so the loop needs no
    // check of its own.
    const ResbufChain chain = builder.take();
    if (!chain) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(cable, entryName, *chain);
}

std::vector<std::string> readDrawnMarks(AcDbObjectId cable, std::string_view entryName,
                                        ReadRefusals* refusals) {
    // An absent entry and a refused open both give an empty list; only `refusals` tells them
    // apart.
    const ResbufChain chain = copyRecordChain(cable, entryName, refusals);
    std::vector<std::string> handles;
    for (const resbuf* node = chain.get(); node != nullptr; node = node->rbnext) {
        if (std::optional<std::string> handle = textValue(node)) {
            handles.push_back(std::move(*handle));
        }
    }
    return handles;
}

}  // namespace fennimar
