/*
 * Stores a span's fields as one keyed record on its cable and reads them back key by key. Writing
 * follows kSpanDataPairs, so that table fixes which fields go in and in what order, with the
 * handle text added last. Readers given a RecordValues work on a copy already in memory; those
 * given a span fetch the record first and pass it to the former. Defaults are put in only by the
 * readers on a RecordValues, so both forms give the same value for the same record.
 */
#include "records/span_data_record.h"

#include "records/record_chain.h"
#include "records/record_entry.h"
#include "records/record_names.h"

namespace fennimar {

namespace {

// One pair of the chain: the key node and the node of the value.
resbuf* pairNodes(std::string_view key, AcGePoint2d point) {
    // A point node holds three coordinates, so z is filled with 0; pointValue ignores it on the
    // way back. The closing 0 ends the argument list.
    return acutBuildList(kKeyGroupCode, key, kPointGroupCode, AcGePoint3d(point.x, point.y, 0.0),
                         0);
}

// Values from -32768 to 32767 come back unchanged. The cast keeps only the low 16 bits of others,
// so 40000 would read back as -25536.
resbuf* pairNodes(std::string_view key, std::int32_t value) {
    // Integers are stored as 16-bit values.
    return acutBuildList(kKeyGroupCode, key, kIntegerGroupCode, static_cast<short>(value), 0);
}

resbuf* pairNodes(std::string_view key, double value) {
    return acutBuildList(kKeyGroupCode, key, kRealGroupCode, value, 0);
}

}  // namespace

Acad::ErrorStatus writeSpanData(const CatenarySpan& span, std::string_view controlSpanHandle) {
    ChainBuilder chain;
    for (const SpanDataPair& pair : kSpanDataPairs) {
        // The type of the member pointer picks the pairNodes overload, so a double field is stored
        // under kRealGroupCode without a case for it here. A pair that could not be built is
        // remembered by the builder and shows up after take.
        std::visit([&](auto field) { chain.append(pairNodes(pair.key, span.*field)); }, pair.field);
    }
    chain.append(
        acutBuildList(kKeyGroupCode, kControlSpanHandleKey, kTextGroupCode, controlSpanHandle, 0));
    const ResbufChain built = chain.take();
    // Null means that a piece failed, not that the record is empty, since the handle pair is
    // appended in every case. The drawing has not been touched yet, so an earlier record stays as
    // it was.
    if (!built) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(span.cableObjectId, kSpanDataEntryName, *built);
}

RecordValues readSpanDataRecord(AcDbObjectId cable, ReadRefusals* refusals) {
    return readRecordValues(cable, kSpanDataEntryName, refusals);
}

// A stored -300 and a missing value look the same to the caller; record.int16 tells them apart.
std::int32_t readSpanDataInt(const RecordValues& record, std::string_view key) {
    return record.int16(key).value_or(kMissingSpanDataInt);
}

std::int32_t readSpanDataInt(const CatenarySpan& span, std::string_view key,
                             ReadRefusals* refusals) {
    return readSpanDataInt(readSpanDataRecord(span.cableObjectId, refusals), key);
}

double readSpanDataReal(const RecordValues& record, std::string_view key) {
    return record.real(key).value_or(kMissingSpanDataReal);
}

double readSpanDataReal(const CatenarySpan& span, std::string_view key, ReadRefusals* refusals) {
    return readSpanDataReal(readSpanDataRecord(span.cableObjectId, refusals), key);
}

// A point stored at the origin and a missing one both give (0, 0); record.point tells them apart.
AcGePoint2d readSpanDataPoint(const RecordValues& record, std::string_view key) {
    return record.point(key).value_or(AcGePoint2d(0.0, 0.0));
}

AcGePoint2d readSpanDataPoint(const CatenarySpan& span, std::string_view key,
                              ReadRefusals* refusals) {
    return readSpanDataPoint(readSpanDataRecord(span.cableObjectId, refusals), key);
}

std::string readSpanDataText(const RecordValues& record, std::string_view key) {
    return record.text(key).value_or(std::string());
}

std::string readSpanDataText(const CatenarySpan& span, std::string_view key,
                             ReadRefusals* refusals) {
    // The record read here is a temporary that is gone after the return, so the text has to be
    // handed back as a copy of its own.
    return readSpanDataText(readSpanDataRecord(span.cableObjectId, refusals), key);
}

// These overloads differ in the type of `value`, so code that visits a SpanDataField can pass the
// field itself and get the matching reader. `value` is assigned in every case: a missing key
// replaces what it held with the default.
void readSpanDataValue(const RecordValues& record, std::string_view key, std::int32_t& value) {
    value = readSpanDataInt(record, key);
}

void readSpanDataValue(const RecordValues& record, std::string_view key, double& value) {
    value = readSpanDataReal(record, key);
}

void readSpanDataValue(const RecordValues& record, std::string_view key, AcGePoint2d& value) {
    value = readSpanDataPoint(record, key);
}

// The key is looked up in kSpanDataPairs at compile time, so it is the same one writeSpanData
// stores the field under. The other pole load readers work the same way.
double readRightPoleLoad(const RecordValues& record) {
    return readSpanDataReal(record, spanDataPair(&CatenarySpan::rightPoleLoad).key);
}

double readRightPoleLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readRightPoleLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

double readLeftPoleLoad(const RecordValues& record) {
    return readSpanDataReal(record, spanDataPair(&CatenarySpan::leftPoleLoad).key);
}

double readLeftPoleLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readLeftPoleLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

double readRightPoleHorizLoad(const RecordValues& record) {
    return readSpanDataReal(record, spanDataPair(&CatenarySpan::rightPoleHorizLoad).key);
}

double readRightPoleHorizLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readRightPoleHorizLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

double readLeftPoleHorizLoad(const RecordValues& record) {
    return readSpanDataReal(record, spanDataPair(&CatenarySpan::leftPoleHorizLoad).key);
}

double readLeftPoleHorizLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readLeftPoleHorizLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

}  // namespace fennimar
