#include "records/span_data_record.h"

#include "records/record_chain.h"
#include "records/record_entry.h"
#include "records/record_names.h"

namespace fennimar {

namespace {

AcGePoint3d onDrawingPlane(const AcGePoint2d& point) {
    return {point.x, point.y, 0.0};
}

// Integers are stored as 16-bit values.
short stored16(std::int32_t value) {
    return static_cast<short>(value);
}

}  // namespace

Acad::ErrorStatus writeSpanData(const CatenarySpan& span, std::string_view controlSpanHandle) {
    constexpr short key = kKeyGroupCode;
    constexpr short point = kPointGroupCode;
    constexpr short integer = kIntegerGroupCode;
    constexpr short real = kRealGroupCode;
    constexpr short text = kTextGroupCode;
    // One pair per line, in the stored order.
    // clang-format off
    const ResbufChain chain(acutBuildList(
        key, "catenaryStartXY",         point,   onDrawingPlane(span.catenaryStartXY),
        key, "catenaryEndXY",           point,   onDrawingPlane(span.catenaryEndXY),
        key, "cableTemperature",        integer, stored16(span.cableTemperature),
        key, "coeffExpansion",          real,    span.coeffExpansion,
        key, "coeff10YearCreep",        real,    span.coeff10YearCreep,
        key, "cableTension",            real,    span.cableTension,
        key, "cableMinTemperature",     integer, stored16(span.cableMinTemperature),
        key, "cableMaxTemperature",     integer, stored16(span.cableMaxTemperature),
        key, "noConductors",            integer, stored16(span.noConductors),
        key, "sagTableLowTemperature",  integer, stored16(span.sagTableLowTemperature),
        key, "sagTableHighTemperature", integer, stored16(span.sagTableHighTemperature),
        key, "sagTableTempIncrement",   integer, stored16(span.sagTableTempIncrement),
        key, "xScaleFeetperInch",       real,    span.xScaleFeetperInch,
        key, "yScaleFeetperInch",       real,    span.yScaleFeetperInch,
        key, "weightPerFoot",           real,    span.weightPerFoot,
        key, "maxCableTensionAllowed",  real,    span.maxCableTensionAllowed,
        key, "rightPoleLoad",           real,    span.rightPoleLoad,
        key, "leftPoleLoad",            real,    span.leftPoleLoad,
        key, "rightPoleHorizLoad",      real,    span.rightPoleHorizLoad,
        key, "leftPoleHorizLoad",       real,    span.leftPoleHorizLoad,
        key, kControlSpanHandleKey,     text,    controlSpanHandle,
        0));
    // clang-format on
    if (!chain) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(span.cableObjectId, kSpanDataEntryName, *chain);
}

RecordValues readSpanDataRecord(AcDbObjectId cable, ReadRefusals* refusals) {
    return readRecordValues(cable, kSpanDataEntryName, refusals);
}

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
    return readSpanDataText(readSpanDataRecord(span.cableObjectId, refusals), key);
}

double readRightPoleLoad(const RecordValues& record) {
    return readSpanDataReal(record, "rightPoleLoad");
}

double readRightPoleLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readRightPoleLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

double readLeftPoleLoad(const RecordValues& record) {
    return readSpanDataReal(record, "leftPoleLoad");
}

double readLeftPoleLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readLeftPoleLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

double readRightPoleHorizLoad(const RecordValues& record) {
    return readSpanDataReal(record, "rightPoleHorizLoad");
}

double readRightPoleHorizLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readRightPoleHorizLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

double readLeftPoleHorizLoad(const RecordValues& record) {
    return readSpanDataReal(record, "leftPoleHorizLoad");
}

double readLeftPoleHorizLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readLeftPoleHorizLoad(readSpanDataRecord(span.cableObjectId, refusals));
}

}  // namespace fennimar
