// fennimar: the command-line host for the pole-line module. See `fennimar --help`.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "program/program_options.h"
#include "program/program_run.h"

int main(int argc, char** argv) {
    try {
        // Skips the program's name. With an argc of 0 both ends are argv, so the vector is empty
        // instead of covering a range that runs backwards.
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        const fennimar::ParsedCommandLine parsed = fennimar::parseCommandLine(arguments);
        // Without options the parser has already settled the exit code and the text for --help,
        // --version or a usage error.
        if (!parsed.options) {
            std::fputs(parsed.standardOutput.c_str(), stdout);
            std::fputs(parsed.standardError.c_str(), stderr);
            return parsed.exitCode;
        }
        return fennimar::runProgram(*parsed.options);
    } catch (const std::exception& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "fennimar: %s\n", error.what());
        return fennimar::kExitFailure;
    }
}
