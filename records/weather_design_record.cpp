/*
 * Writes and reads two kinds of record on a cable: the weather design, and the rows of its table
 * with one entry to a row. Both writers append key and value pairs to a ChainBuilder and finish
 * through writeChain. Both readers fetch the values by key through a ValueReader and return the
 * struct only if each lookup succeeded. A key is spelled once in the writer and once in its
 * reader, and the two must agree in spelling and in kind, or a record just written reads back as
 * nothing.
 */
#include "records/weather_design_record.h"

#include <utility>

#include "records/record_chain.h"
#include "records/record_entry.h"
#include "records/record_values.h"

namespace fennimar {

namespace {

// The type of the member picks the overload and with it the group code of the value node: a string
// is stored as text, a double as a real. The key node stands directly before its value.
resbuf* pairNodes(std::string_view key, std::string_view text) {
    return acutBuildList(kKeyGroupCode, key, kTextGroupCode, text, 0);
}

resbuf* pairNodes(std::string_view key, double value) {
    return acutBuildList(kKeyGroupCode, key, kRealGroupCode, value, 0);
}

// Takes the chain out of the builder, so a builder serves for one record only. When no chain could
// be built, the status is eOutOfMemory and the entry on the cable is not touched.
Acad::ErrorStatus writeChain(AcDbObjectId cable, std::string_view entryName, ChainBuilder& chain) {
    const ResbufChain built = chain.take();
    if (!built) {
        return Acad::eOutOfMemory;
    }
    return writeRecordChain(cable, entryName, *built);
}

// Reads every value into its member; false as soon as one is missing.
class ValueReader {
  public:
    explicit ValueReader(const RecordValues& values) : values_(values) {}
    void text(std::string_view key, std::string& member) {
        // A miss leaves the member at its earlier value and lowers complete_; no later success
        // raises it again.
        if (std::optional<std::string> value = values_.text(key)) {
            member = std::move(*value);
        } else {
            complete_ = false;
        }
    }
    void real(std::string_view key, double& member) {
        if (const std::optional<double> value = values_.real(key)) {
            member = *value;
        } else {
            complete_ = false;
        }
    }
    [[nodiscard]] bool complete() const { return complete_; }

  private:
    // A reference, so the RecordValues must outlive the reader; both read functions declare theirs
    // first, in the same scope.
    const RecordValues& values_;
    bool complete_ = true;
};

}  // namespace

// Writer and reader both take the name from here, so a row is looked up under the name it was
// stored with. The number goes in without padding or a range check.
std::string weatherRowEntryName(int rowNumber) {
    return std::string(kWeatherRowEntryPrefix) + std::to_string(rowNumber);
}

Acad::ErrorStatus writeWeatherDesign(AcDbObjectId cable, const WeatherDesignRecord& record) {
    ChainBuilder chain;
    chain.append(pairNodes("conductor", record.conductor));
    chain.append(pairNodes("criteria", record.criteria));
    chain.append(pairNodes("governingCase", record.governingCase));
    chain.append(pairNodes("rulingSpan", record.rulingSpan));
    chain.append(pairNodes("drawnCase", record.drawnCase));
    chain.append(pairNodes("drawnState", record.drawnState));
    chain.append(pairNodes("drawnTension", record.drawnTension));
    chain.append(pairNodes("drawnLoad", record.drawnLoad));
    chain.append(pairNodes("drawnSag", record.drawnSag));
    chain.append(pairNodes("drawnTemperature", record.drawnTemperature));
    chain.append(pairNodes("verticalLoadCase", record.verticalLoadCase));
    // An empty case name is stored like any other. Leaving the pair out instead would make
    // readWeatherDesign reject the whole record, because a missing key counts as incomplete.
    chain.append(pairNodes("transverseLoadCase", record.transverseLoadCase));
    return writeChain(cable, kWeatherDesignEntryName, chain);
}

// The row number appears only in the entry name, not among the values. A table of 12 rows
// therefore takes 12 calls, with rowNumber from 1 to 12, and writing row 3 again concerns that
// entry alone.
Acad::ErrorStatus writeWeatherRow(AcDbObjectId cable, int rowNumber, const WeatherTableRow& row) {
    ChainBuilder chain;
    chain.append(pairNodes("case", row.caseName));
    chain.append(pairNodes("temperature", row.temperature));
    chain.append(pairNodes("ice", row.ice));
    chain.append(pairNodes("wind", row.wind));
    chain.append(pairNodes("constant", row.constant));
    chain.append(pairNodes("load", row.load));
    chain.append(pairNodes("state", row.state));
    chain.append(pairNodes("horizontal", row.horizontal));
    chain.append(pairNodes("support", row.support));
    chain.append(pairNodes("sag", row.sag));
    chain.append(pairNodes("percentRated", row.percentRated));
    return writeChain(cable, weatherRowEntryName(rowNumber), chain);
}

std::optional<WeatherDesignRecord> readWeatherDesign(AcDbObjectId cable, ReadRefusals* refusals) {
    const RecordValues values = readRecordValues(cable, kWeatherDesignEntryName, refusals);
    WeatherDesignRecord record;
    ValueReader reader(values);
    reader.text("conductor", record.conductor);
    reader.text("criteria", record.criteria);
    reader.text("governingCase", record.governingCase);
    reader.real("rulingSpan", record.rulingSpan);
    reader.text("drawnCase", record.drawnCase);
    reader.text("drawnState", record.drawnState);
    reader.real("drawnTension", record.drawnTension);
    reader.real("drawnLoad", record.drawnLoad);
    reader.real("drawnSag", record.drawnSag);
    reader.real("drawnTemperature", record.drawnTemperature);
    reader.text("verticalLoadCase", record.verticalLoadCase);
    reader.text("transverseLoadCase", record.transverseLoadCase);
    // Judged once, after all the lookups. Without this test a default such as a ruling span of 0.0
    // ft would pass for a stored figure.
    if (!reader.complete()) {
        return std::nullopt;
    }
    return record;
}

std::optional<WeatherTableRow> readWeatherRow(AcDbObjectId cable, int rowNumber,
                                              ReadRefusals* refusals) {
    const RecordValues values = readRecordValues(cable, weatherRowEntryName(rowNumber), refusals);
    WeatherTableRow row;
    ValueReader reader(values);
    reader.text("case", row.caseName);
    reader.real("temperature", row.temperature);
    reader.real("ice", row.ice);
    reader.real("wind", row.wind);
    reader.real("constant", row.constant);
    reader.real("load", row.load);
    reader.text("state", row.state);
    reader.real("horizontal", row.horizontal);
    reader.real("support", row.support);
    reader.real("sag", row.sag);
    reader.real("percentRated", row.percentRated);
    // The same rule as for the design: one missing value discards the row, so a caller does not
    // see a mixture of stored figures and zeros.
    if (!reader.complete()) {
        return std::nullopt;
    }
    return row;
}

}  // namespace fennimar
