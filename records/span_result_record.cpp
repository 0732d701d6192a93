#include "records/span_result_record.h"

#include "records/record_chain.h"
#include "records/record_entry.h"
#include "records/record_names.h"

namespace fennimar {

Acad::ErrorStatus writeSpanResult(const CatenarySpan& span, int rowNumber, std::int32_t temperature,
                                  double totalCableLength, double cableTension, double spanSag,
                                  double spanApparentSag) {
    // clang-format off
    const ResbufChain chain(acutBuildList(
        kKeyGroupCode, "cableTemperature", kIntegerGroupCode, static_cast<short>(temperature),
        kKeyGroupCode, "totalCableLength", kRealGroupCode,    totalCableLength,
        kKeyGroupCode, "cableTension",     kRealGroupCode,    cableTension,
        kKeyGroupCode, "spanSag",          kRealGroupCode,    spanSag,
        kKeyGroupCode, "spanApparentSag",  kRealGroupCode,    spanApparentSag,
        0));
    // clang-format on
    if (!chain) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(span.cableObjectId, spanResultEntryName(rowNumber), *chain);
}

std::int32_t readSpanResultInt(const CatenarySpan& span, int rowNumber, std::string_view key,
                               ReadRefusals* refusals) {
    const ResbufChain chain =
        copyRecordChain(span.cableObjectId, spanResultEntryName(rowNumber), refusals);
    return int16Value(findKeyValue(chain.get(), key)).value_or(kMissingSpanResultInt);
}

double readSpanResultReal(const CatenarySpan& span, int rowNumber, std::string_view key,
                          ReadRefusals* refusals) {
    const ResbufChain chain =
        copyRecordChain(span.cableObjectId, spanResultEntryName(rowNumber), refusals);
    return realValue(findKeyValue(chain.get(), key)).value_or(kMissingSpanResultReal);
}

}  // namespace fennimar
