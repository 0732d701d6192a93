// The records of a line designed for the weather: each reads back as written, and a record with a
// value missing or of another kind reads as no record at all, since a drawing is outside input.

#include <gtest/gtest.h>

#include <string>

#include "host/acutbuildlist.h"
#include "records/weather_conductor_record.h"
#include "records/weather_design_record.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar::testing {
namespace {

// Writes the design, table row and conductor records to a cable in a test drawing and reads them
// back, then puts damaged chains in their place and expects the readers to return nothing. Good
// records go through the module's own writers, while damaged ones go in through the fixture's
// storeRecord, which can store what those writers would not. The fixture also checks after each
// test that no object was left open.
class WeatherRecordsTest : public DrawingTest {};

// Filled by position, so the order must follow the fields of the record. The last text is empty on
// purpose: the first test checks that it comes back as a text and is not taken for a missing
// value.
WeatherDesignRecord aDesign() {
    return {"Drake", "heavy", "60 F initial", 283.6, "212 F",      "final-load",
            1104.5,  0.367,   3.34,           212.0, "NESC heavy", ""};
}

// The two sets of curve coefficients differ, so a mix-up of outer and core would show when they
// are read back.
StoredConductor aConductor() {
    StoredConductor conductor;
    conductor.codeWord = "Drake";
    conductor.family = "ACSR";
    conductor.diameter = 1.108;
    conductor.totalArea = 0.7264;
    conductor.coreArea = 0.1019;
    conductor.weightPerFoot = 1.094;
    conductor.ratedStrength = 31500;
    conductor.outerThermalCoefficient = 12.8e-6;
    conductor.coreThermalCoefficient = 6.4e-6;
    conductor.stretch = "curves";
    conductor.outerInitial = {-512, 49020, -11800, -57600, 0};
    conductor.coreInitial = {0, 37150, 0, 0, 0};
    conductor.outerFinalModulus = 6.895e6;
    conductor.curvesTemperature = 70;
    conductor.creep = "none";
    conductor.everydayTension = 6300;
    conductor.creepCaseTemperature = 60;
    conductor.coldest = -20;
    conductor.hottest = 212;
    return conductor;
}

TEST_F(WeatherRecordsTest, EachRecordReadsBackAsWritten) {
    const AcDbObjectId cable = addCable();
    ASSERT_EQ(writeWeatherDesign(cable, aDesign()), Acad::eOk);
    const WeatherTableRow row{"32 F ice",    32,   0.5,  0,    0,   1.077,
                              "final-creep", 3831, 3850, 2.83, 34.2};
    // The row number is part of where the row is kept; 12 is used so that a reader ignoring the
    // number would be caught by asking for row 1.
    ASSERT_EQ(writeWeatherRow(cable, 12, row), Acad::eOk);
    ASSERT_EQ(writeWeatherConductor(cable, aConductor()), Acad::eOk);

    const std::optional<WeatherDesignRecord> design = readWeatherDesign(cable);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->drawnState, "final-load");
    // Compared exactly, so the number must be stored as a real and not pass through rounded text.
    EXPECT_EQ(design->drawnTension, 1104.5);
    EXPECT_EQ(design->transverseLoadCase, "") << "an empty text is a text";
    const std::optional<WeatherTableRow> stored = readWeatherRow(cable, 12);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->caseName, "32 F ice");
    EXPECT_EQ(stored->percentRated, 34.2);
    EXPECT_FALSE(readWeatherRow(cable, 1)) << "row 12 is stored under its own number only";
    const std::optional<StoredConductor> conductor = readWeatherConductor(cable);
    ASSERT_TRUE(conductor);
    EXPECT_EQ(conductor->outerInitial, aConductor().outerInitial);
    EXPECT_EQ(conductor->coreInitial[1], 37150);
    EXPECT_EQ(conductor->everydayTension, 6300);
    EXPECT_EQ(conductor->hottest, 212);
}

TEST_F(WeatherRecordsTest, AValueMissingOrOfAnotherKindReadsAsNoRecord) {
    const AcDbObjectId plain = addCable();
    EXPECT_FALSE(readWeatherDesign(plain));
    EXPECT_FALSE(readWeatherConductor(plain));

    // The design record with its tension stored as a text, and one without its last key.
    const AcDbObjectId texted = addCable();
    ASSERT_EQ(writeWeatherDesign(texted, aDesign()), Acad::eOk);
    // Keys and values alternate, each led by its group code, and the 0 ends the list. Code 5 makes
    // the tension a text although it looks like a number, and the reader must not convert it.
    const ResbufChain chain(acutBuildList(5, "conductor", 5, "Drake", 5, "criteria", 5, "heavy", 5,
                                          "drawnTension", 5, "1104.5", 0));
    ASSERT_TRUE(chain);
    // Stored under the name the module uses, so it takes the place of the good record written just
    // before. Under another name the good one would still be read and the check below would fail.
    storeRecord(texted, "FennimarWeatherDesign", chain.get());
    EXPECT_FALSE(readWeatherDesign(texted));

    const AcDbObjectId cut = addCable();
    StoredConductor conductor = aConductor();
    ASSERT_EQ(writeWeatherConductor(cut, conductor), Acad::eOk);
    // Both values have the right kind here, with 140 marking a real, but the other keys are
    // absent. The reader must give up the whole record and not fill the gaps with defaults.
    const ResbufChain partial(
        acutBuildList(5, "codeWord", 5, "Drake", 5, "diameter", 140, 1.108, 0));
    ASSERT_TRUE(partial);
    storeRecord(cut, "FennimarWeatherConductor", partial.get());
    EXPECT_FALSE(readWeatherConductor(cut));
}

}  // namespace
}  // namespace fennimar::testing
