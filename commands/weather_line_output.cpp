/*
 * Draws the cables of a designed line and stores with them what later commands need to read the
 * line back. All cables are drawn first, since the links need every handle; then each cable gets
 * its own sag rows, weather design and span data. The leftmost cable also carries the links to the
 * spans, the sag-tension table and the conductor. The first step that fails prints a message and
 * ends the work, and what was drawn or stored before it is not taken back here.
 */
#include "commands/weather_line_output.h"

#include <algorithm>
#include <cmath>

#include "commands/design/span_operations.h"
#include "commands/weather_conductor_storage.h"
#include "host/acutprintf.h"
#include "output/catenary_drawing.h"
#include "output/weather_table.h"
#include "records/record_names.h"
#include "records/span_data_record.h"
#include "records/span_link_record.h"
#include "records/span_result_record.h"
#include "weather/conductor_load.h"

namespace fennimar {

namespace {

// True means failure, so callers leave at once on true. The text in what completes the sentence
// "could not ...", as in "store span link 2 with cable 1F".
bool refused(Acad::ErrorStatus status, const std::string& what) {
    if (status == Acad::eOk) {
        return false;
    }
    acutPrintf("\nSagtension stopped: could not %s.", what.c_str());
    return true;
}

// Rounds to the nearest degree, halves away from zero: 212.5 gives 213 and -40.5 gives -41. The
// clamp comes first and keeps the result within the range of a signed 16-bit number.
std::int32_t wholeDegrees(double temperature) {
    return static_cast<std::int32_t>(std::lround(std::clamp(temperature, -32768.0, 32767.0)));
}

// The span as the cable is drawn (its low point under the drawn tension and load), with the
// fields its span data stores: the bare conductor's weight, the drawn state's tension and
// temperature, the stringing range, the loads on its poles.
CatenarySpan drawnSpan(const weather::Conductor& conductor, const WeatherLine& line,
                       const WeatherSpan& span, std::int32_t noConductors, double xScale,
                       double yScale) {
    const std::vector<ResultRow>& rows = span.stringingRows;
    // The range is read off the first and last rows and the step off the first two, so the rows
    // must run from cold to hot at even steps. Rows at 0, 10 and 20 give low 0, high 20, step 10;
    // a single row gives step 1, and no rows give 0, 0 and 1.
    const std::int32_t low = rows.empty() ? 0 : rows.front().cableTemperature;
    const std::int32_t high = rows.empty() ? 0 : rows.back().cableTemperature;
    const std::int32_t step = rows.size() > 1 ? rows[1].cableTemperature - low : 1;
    // Without stringing rows the drawn tension stands in for the stringing tension.
    const double stringingTension = rows.empty() ? span.drawnTension : rows.front().cableTension;
    // The result is dereferenced at once, so the table must hold at least one case.
    const double hottest =
        std::ranges::max_element(line.design.table.cases, {}, &weather::WeatherCase::temperatureF)
            ->temperatureF;
    CatenarySpan drawn(
        span.left, span.right, line.design.table.cases.at(span.drawnCase).temperatureF,
        conductor.outerThermalCoefficient, 0.0, span.drawnTension, low, wholeDegrees(hottest),
        noConductors, low, high, step, static_cast<std::int32_t>(xScale),
        static_cast<std::int32_t>(yScale), span.drawnLoad, stringingTension);
    solveWeatherDrawnState(drawn, span.drawnTension, span.drawnLoad);
    return drawn;
}

// The span's loads are per conductor and the stored pole loads are for all of them: 3 conductors
// at 500 each store 1500. Called after the cable is drawn and before storeCable writes the span
// data.
void setStoredFields(CatenarySpan& drawn, const weather::Conductor& conductor,
                     const WeatherSpan& span, std::int32_t noConductors) {
    drawn.weightPerFoot = conductor.weightPerFoot;
    drawn.leftPoleLoad = noConductors * span.leftVertical;
    drawn.rightPoleLoad = noConductors * span.rightVertical;
    drawn.leftPoleHorizLoad = noConductors * span.leftTransverse;
    drawn.rightPoleHorizLoad = noConductors * span.rightTransverse;
}

// Case indexes become names here, so the record can be read without the table. An index outside
// the table makes at() throw.
WeatherDesignRecord designRecord(const WeatherLine& line, const WeatherSpan& span,
                                 const WeatherLineNames& names) {
    const std::vector<weather::WeatherCase>& cases = line.design.table.cases;
    const weather::WeatherCase& drawnCase = cases.at(span.drawnCase);
    WeatherDesignRecord record;
    record.conductor = names.conductor;
    record.criteria = names.criteria;
    record.governingCase = cases.at(line.design.governingCase).name;
    record.rulingSpan = line.design.table.rulingSpan;
    record.drawnCase = drawnCase.name;
    record.drawnState = std::string(weather::conductorStateName(span.drawnState));
    record.drawnTension = span.drawnTension;
    record.drawnLoad = span.drawnLoad;
    record.drawnSag = span.drawnSag;
    record.drawnTemperature = drawnCase.temperatureF;
    record.verticalLoadCase = cases.at(line.heaviestLoadCase).name;
    // A line without a strongest wind case stores an empty name.
    record.transverseLoadCase = line.strongestWind ? cases.at(*line.strongestWind).name : "";
    return record;
}

// Returns false at the first write that fails, after refused has told the user. The span must
// already have been drawn, as its cableObjectId says where the design goes; handle serves only the
// messages.
bool storeCable(CatenarySpan& drawn, const WeatherSpan& span, const WeatherDesignRecord& record,
                const std::string& carrierHandle, const std::string& handle) {
    for (const ResultRow& row : span.stringingRows) {
        if (refused(
                writeSpanResult(drawn, row.rowNumber, row.cableTemperature, row.totalCableLength,
                                row.cableTension, row.spanSag, row.spanApparentSag),
                "store sag-table row " + std::to_string(row.rowNumber) + " with cable " + handle)) {
            return false;
        }
    }
    // The span data are written only if the design was stored, since && stops at the first false.
    return !refused(writeWeatherDesign(drawn.cableObjectId, record),
                    "store the weather design with cable " + handle) &&
           !refused(writeSpanData(drawn, carrierHandle),
                    "store the span data with cable " + handle);
}

}  // namespace

// Joins each table row with the weather case its caseIndex points to, in the order of the table.
// Rows may share a case, whose values are then repeated.
std::vector<WeatherTableRow> weatherTableRows(const WeatherLine& line) {
    const weather::SagTensionTable& table = line.design.table;
    std::vector<WeatherTableRow> rows;
    for (const weather::TableRow& row : table.rows) {
        const weather::WeatherCase& weatherCase = table.cases.at(row.caseIndex);
        rows.push_back({weatherCase.name, weatherCase.temperatureF, weatherCase.ice,
                        weatherCase.wind, weatherCase.k, row.loadPerFoot,
                        std::string(weather::conductorStateName(row.state)), row.horizontalTension,
                        row.supportTension, row.sag, row.percentOfRated});
    }
    return rows;
}

// Gives the cables' ids in the order of the spans, or nothing once a step has failed and been
// reported. The line needs at least one span, because the first cable serves as the carrier.
std::optional<std::vector<AcDbObjectId>> drawWeatherLine(const weather::Conductor& conductor,
                                                         const WeatherLine& line,
                                                         const WeatherLineNames& names,
                                                         double xScaleFeetperInch,
                                                         double yScaleFeetperInch) {
    std::vector<CatenarySpan> drawn;
    std::vector<std::string> handles;
    drawn.reserve(line.spans.size());
    for (const WeatherSpan& span : line.spans) {
        drawn.push_back(drawnSpan(conductor, line, span, names.noConductors, xScaleFeetperInch,
                                  yScaleFeetperInch));
        // The element in the vector is passed, not a temporary, because its cableObjectId is read
        // again in the steps below. One entry is added to drawn and to handles per span, so one
        // index fits both and line.spans.
        const std::optional<std::string> handle = drawCatenary(drawn.back());
        if (!handle) {
            acutPrintf("%s", "\nSagtension stopped: could not draw a cable.");
            return std::nullopt;
        }
        handles.push_back(*handle);
    }
    // The leftmost cable carries the line's links and table.
    const std::string& carrier = handles.front();
    for (std::size_t index = 0; index < line.spans.size(); ++index) {
        setStoredFields(drawn[index], conductor, line.spans[index], names.noConductors);
        if (!storeCable(drawn[index], line.spans[index],
                        designRecord(line, line.spans[index], names), carrier, handles[index])) {
            return std::nullopt;
        }
    }
    CatenarySpan& carrierSpan = drawn.front();
    const std::size_t spans = line.spans.size();
    // Links count from 1 at the right end, against the order of the spans. With three spans, link
    // 1 gets handles[2], link 2 handles[1] and link 3 handles[0], the carrier itself.
    for (std::size_t link = 1; link <= spans; ++link) {
        if (refused(writeSpanLink(carrierSpan, spanLinkEntryName(static_cast<int>(link)),
                                  handles[spans - link]),
                    "store span link " + std::to_string(link) + " with cable " + carrier)) {
            return std::nullopt;
        }
    }
    const std::vector<WeatherTableRow> rows = weatherTableRows(line);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Stored rows are numbered from 1, the vector from 0.
        if (refused(writeWeatherRow(carrierSpan.cableObjectId, static_cast<int>(k + 1), rows[k]),
                    "store table row " + std::to_string(k + 1) + " with cable " + carrier)) {
            return std::nullopt;
        }
    }
    // The braces fill a StoredDesign by position; everydayTension, coldest and hottest are all
    // plain doubles, so a swapped pair would still compile.
    const StoredConductor stored = storedConductor(
        {conductor, line.creepCase, line.design.table.everydayTension, line.coldest, line.hottest});
    if (refused(writeWeatherConductor(carrierSpan.cableObjectId, stored),
                "store the conductor with cable " + carrier)) {
        return std::nullopt;
    }
    // Sized beforehand, because transform writes over existing elements and does not add any.
    std::vector<AcDbObjectId> cables(drawn.size());
    std::ranges::transform(drawn, cables.begin(), &CatenarySpan::cableObjectId);
    return cables;
}

}  // namespace fennimar
