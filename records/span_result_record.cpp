/*
 * Keeps one record per result row on the span's cable, under an entry name formed from the row
 * number. A write replaces the whole row; a read copies the row once and looks values up by key.
 * Readers given a span and a row number fetch the record and pass it to the readers on a
 * RecordValues, which put in the defaults.
 */
#include "records/span_result_record.h"

#include "records/record_chain.h"
#include "records/record_entry.h"
#include "records/record_names.h"

namespace fennimar {

// Lookup is exact, so readers have to pass the key names written here letter for letter. The
// temperature is stored in 16 bits and keeps its value from -32768 to 32767.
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
        // Nothing has been opened yet, so an earlier row of this number stays as it was.
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(span.cableObjectId, spanResultEntryName(rowNumber), *chain);
}

RecordValues readSpanResultRecord(const CatenarySpan& span, int rowNumber, ReadRefusals* refusals) {
    return readRecordValues(span.cableObjectId, spanResultEntryName(rowNumber), refusals);
}

std::int32_t readSpanResultInt(const RecordValues& row, std::string_view key) {
    return row.int16(key).value_or(kMissingSpanResultInt);
}

std::int32_t readSpanResultInt(const CatenarySpan& span, int rowNumber, std::string_view key,
                               ReadRefusals* refusals) {
    return readSpanResultInt(readSpanResultRecord(span, rowNumber, refusals), key);
}

double readSpanResultReal(const RecordValues& row, std::string_view key) {
    return row.real(key).value_or(kMissingSpanResultReal);
}

double readSpanResultReal(const CatenarySpan& span, int rowNumber, std::string_view key,
                          ReadRefusals* refusals) {
    // The row is copied afresh on each call: taking its four reals this way reads the record four
    // times, while one readSpanResultRecord serves them all.
    return readSpanResultReal(readSpanResultRecord(span, rowNumber, refusals), key);
}

}  // namespace fennimar
