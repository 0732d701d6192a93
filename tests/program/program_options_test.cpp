// The workbench's --port: decimal digits only, within the ports there are.

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program/program_options.h"

namespace fennimar {
namespace {

using ::testing::HasSubstr;

// Feeds a table of --port texts to parseCommandLine and checks that each gives its port, or no
// options, the usage exit code and a message saying why.
TEST(PortOption, TakesDecimalDigitsOnly) {
    struct Case {
        std::string text;
        std::optional<int> port;  // nothing: refused
        // Matched as a substring, so a row may give only part of the text; left empty and not
        // compared where a port is expected.
        std::string message;
    };
    // Leading zeros stay decimal: "010" is 10, not octal 8. The twenty nines overflow even 64
    // bits, yet must be refused as out of range, not as a non-number.
    const std::vector<Case> cases = {
        {"8080", 8080, ""},
        {"0", 0, ""},
        {"00080", 80, ""},
        {"010", 10, ""},
        {"65535", 65535, ""},
        {"0x50", std::nullopt, "--port: \"0x50\" is not a number (decimal digits only)"},
        {"+80", std::nullopt, "\"+80\" is not a number"},
        {"-1", std::nullopt, "\"-1\" is not a number"},
        {" 80", std::nullopt, "\" 80\" is not a number"},
        {"80x", std::nullopt, "\"80x\" is not a number"},
        {"1e3", std::nullopt, "\"1e3\" is not a number"},
        {"", std::nullopt, "\"\" is not a number"},
        {"65536", std::nullopt, "--port: \"65536\" is not a port (0 to 65535)"},
        {"99999999999999999999", std::nullopt, "is not a port (0 to 65535)"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parseCommandLine({"serve", "line.dxf", "--port", c.text});
        // A mismatch ends the whole test here, since the port check below dereferences the
        // options.
        ASSERT_EQ(parsed.options.has_value(), c.port.has_value()) << c.text << parsed.standardError;
        if (c.port) {
            EXPECT_EQ(parsed.options->port, *c.port) << c.text;
        } else {
            EXPECT_EQ(parsed.exitCode, kExitUsage) << c.text;
            EXPECT_THAT(parsed.standardError, HasSubstr(c.message)) << c.text;
        }
    }
}

}  // namespace
}  // namespace fennimar
