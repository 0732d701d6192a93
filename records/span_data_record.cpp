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

const resbuf* valueOf(const ResbufChain& chain, std::string_view key) {
    return findKeyValue(chain.get(), key);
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
        key, "strControlSpanHandle",    text,    controlSpanHandle,
        0));
    // clang-format on
    if (!chain) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(span.cableObjectId, kSpanDataEntryName, *chain);
}

std::int32_t readSpanDataInt(const CatenarySpan& span, std::string_view key,
                             ReadRefusals* refusals) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName, refusals);
    return int16Value(valueOf(chain, key)).value_or(kMissingSpanDataInt);
}

double readSpanDataReal(const CatenarySpan& span, std::string_view key, ReadRefusals* refusals) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName, refusals);
    return realValue(valueOf(chain, key)).value_or(kMissingSpanDataReal);
}

AcGePoint2d readSpanDataPoint(const CatenarySpan& span, std::string_view key,
                              ReadRefusals* refusals) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName, refusals);
    return pointValue(valueOf(chain, key)).value_or(AcGePoint2d(0.0, 0.0));
}

std::string readSpanDataText(const CatenarySpan& span, std::string_view key,
                             ReadRefusals* refusals) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName, refusals);
    return textValue(valueOf(chain, key)).value_or(std::string());
}

double readRightPoleLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readSpanDataReal(span, "rightPoleLoad", refusals);
}

double readLeftPoleLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readSpanDataReal(span, "leftPoleLoad", refusals);
}

double readRightPoleHorizLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readSpanDataReal(span, "rightPoleHorizLoad", refusals);
}

double readLeftPoleHorizLoad(const CatenarySpan& span, ReadRefusals* refusals) {
    return readSpanDataReal(span, "leftPoleHorizLoad", refusals);
}

}  // namespace fennimar
