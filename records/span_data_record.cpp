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
    const ResbufChain chain(acutBuildList(
        kKeyGroupCode, "catenaryStartXY", kPointGroupCode, onDrawingPlane(span.catenaryStartXY),
        kKeyGroupCode, "catenaryEndXY", kPointGroupCode, onDrawingPlane(span.catenaryEndXY),
        kKeyGroupCode, "cableTemperature", kIntegerGroupCode, stored16(span.cableTemperature),
        kKeyGroupCode, "coeffExpansion", kRealGroupCode, span.coeffExpansion,      //
        kKeyGroupCode, "coeff10YearCreep", kRealGroupCode, span.coeff10YearCreep,  //
        kKeyGroupCode, "cableTension", kRealGroupCode, span.cableTension,          //
        kKeyGroupCode, "cableMinTemperature", kIntegerGroupCode,
        stored16(span.cableMinTemperature),  //
        kKeyGroupCode, "cableMaxTemperature", kIntegerGroupCode,
        stored16(span.cableMaxTemperature),                                             //
        kKeyGroupCode, "noConductors", kIntegerGroupCode, stored16(span.noConductors),  //
        kKeyGroupCode, "sagTableLowTemperature", kIntegerGroupCode,
        stored16(span.sagTableLowTemperature),  //
        kKeyGroupCode, "sagTableHighTemperature", kIntegerGroupCode,
        stored16(span.sagTableHighTemperature),  //
        kKeyGroupCode, "sagTableTempIncrement", kIntegerGroupCode,
        stored16(span.sagTableTempIncrement),                                                  //
        kKeyGroupCode, "xScaleFeetperInch", kRealGroupCode, span.xScaleFeetperInch,            //
        kKeyGroupCode, "yScaleFeetperInch", kRealGroupCode, span.yScaleFeetperInch,            //
        kKeyGroupCode, "weightPerFoot", kRealGroupCode, span.weightPerFoot,                    //
        kKeyGroupCode, "maxCableTensionAllowed", kRealGroupCode, span.maxCableTensionAllowed,  //
        kKeyGroupCode, "rightPoleLoad", kRealGroupCode, span.rightPoleLoad,                    //
        kKeyGroupCode, "leftPoleLoad", kRealGroupCode, span.leftPoleLoad,                      //
        kKeyGroupCode, "rightPoleHorizLoad", kRealGroupCode, span.rightPoleHorizLoad,          //
        kKeyGroupCode, "leftPoleHorizLoad", kRealGroupCode, span.leftPoleHorizLoad,            //
        kKeyGroupCode, "strControlSpanHandle", kTextGroupCode, controlSpanHandle, 0));
    if (!chain) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(span.cableObjectId, kSpanDataEntryName, *chain);
}

std::int32_t readSpanDataInt(const CatenarySpan& span, std::string_view key) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName);
    return int16Value(valueOf(chain, key)).value_or(kMissingSpanDataInt);
}

double readSpanDataReal(const CatenarySpan& span, std::string_view key) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName);
    return realValue(valueOf(chain, key)).value_or(kMissingSpanDataReal);
}

AcGePoint2d readSpanDataPoint(const CatenarySpan& span, std::string_view key) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName);
    return pointValue(valueOf(chain, key)).value_or(AcGePoint2d(0.0, 0.0));
}

std::string readSpanDataText(const CatenarySpan& span, std::string_view key) {
    const ResbufChain chain = copyRecordChain(span.cableObjectId, kSpanDataEntryName);
    return textValue(valueOf(chain, key)).value_or(std::string());
}

double readRightPoleLoad(const CatenarySpan& span) {
    return readSpanDataReal(span, "rightPoleLoad");
}

double readLeftPoleLoad(const CatenarySpan& span) {
    return readSpanDataReal(span, "leftPoleLoad");
}

double readRightPoleHorizLoad(const CatenarySpan& span) {
    return readSpanDataReal(span, "rightPoleHorizLoad");
}

double readLeftPoleHorizLoad(const CatenarySpan& span) {
    return readSpanDataReal(span, "leftPoleHorizLoad");
}

}  // namespace fennimar
