/*
 * Stores one handle text per entry as a single node without a key, so reading takes the head node
 * directly instead of searching for a key. An absent record gives a null head, which textValue
 * turns into nothing.
 */
#include "records/span_link_record.h"

#include "records/record_chain.h"
#include "records/record_entry.h"

namespace fennimar {

Acad::ErrorStatus writeSpanLink(const CatenarySpan& span, std::string_view entryName,
                                std::string_view handleText) {
    const ResbufChain chain(acutBuildList(kTextGroupCode, handleText, 0));
    if (!chain) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(span.cableObjectId, entryName, *chain);
}

std::optional<std::string> readSpanLink(const CatenarySpan& span, std::string_view entryName,
                                        ReadRefusals* refusals) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, entryName, refusals);
    return textValue(chain.get());
}

}  // namespace fennimar
