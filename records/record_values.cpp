/*
 * Puts typed lookups by key on top of a copied chain. The chain is copied once, and each getter
 * walks that copy from its head, so a lookup opens nothing in the drawing and does not see later
 * writes. An absent record is a null chain, in which no key is found.
 */
#include "records/record_values.h"

#include "records/record_chain.h"
#include "records/record_entry.h"

namespace fennimar {

std::optional<std::int32_t> RecordValues::int16(std::string_view key) const {
    return int16Value(findKeyValue(chain_.get(), key));
}

std::optional<double> RecordValues::real(std::string_view key) const {
    return realValue(findKeyValue(chain_.get(), key));
}

std::optional<AcGePoint2d> RecordValues::point(std::string_view key) const {
    return pointValue(findKeyValue(chain_.get(), key));
}

std::optional<std::string> RecordValues::text(std::string_view key) const {
    return textValue(findKeyValue(chain_.get(), key));
}

RecordValues readRecordValues(AcDbObjectId owner, std::string_view entryName,
                              ReadRefusals* refusals) {
    return RecordValues(copyRecordChain(owner, entryName, refusals));
}

}  // namespace fennimar
