#pragma once
// The command line of the fennimar program: what to open, what to run, where to save.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fennimar {

// "fennimar conductors" and "fennimar sagtension": the weather design's faces, which open no
// drawing. Spans and rises are kept as typed, for the run to say what is wrong with them.
struct WeatherOptions {
    enum class Face { conductors, sagtension };
    Face face = Face::conductors;
    std::string family;  // conductors: the family listed, or every one when empty
    std::vector<std::filesystem::path> conductorFiles;  // added to the shipped catalogue
    std::string conductor;
    std::optional<std::string> span;
    std::optional<std::string> rise;
    std::optional<std::string> spans;    // "FT,FT,..."
    std::optional<std::string> loading;  // light, medium or heavy
    std::optional<std::filesystem::path> criteria;
    std::optional<std::filesystem::path> csv;
};

struct ProgramOptions {
    std::optional<std::filesystem::path> drawing;  // opened, or created when it does not exist
    std::optional<std::string> script;             // a file, or "-" for standard input
    std::optional<std::filesystem::path> output;   // where the drawing is saved instead
    std::optional<std::filesystem::path> svg;      // the picture, written at the end
    std::optional<std::filesystem::path> module;   // the module to load instead of the default
    // DRAWING is damaged: read what can be read of it, say each repair, save it to --output.
    bool recover = false;
    bool foldProgress = false;  // a script run's progress runs folded on standard output
    std::optional<std::filesystem::path> transcript;  // the whole transcript, written as it goes
    // The profile mode: the survey to draw into the new drawing --output, at whole feet per
    // drawing unit across and up (as Sag takes its scales).
    std::optional<std::filesystem::path> survey;
    int xScale = 200;
    int yScale = 20;
    bool serve = false;  // the workbench in the browser instead of the terminal
    int port = 0;        // its port on 127.0.0.1 (0: any free one)
    std::optional<WeatherOptions> weather;

    // The file the drawing is saved to: --output, else the drawing itself.
    [[nodiscard]] std::optional<std::filesystem::path> saveTarget() const {
        return output ? output : drawing;
    }
};

// What the command line asks for: a run, or an exit with a text to print first.
struct ParsedCommandLine {
    std::optional<ProgramOptions> options;  // set for a run
    int exitCode = 0;                       // else: exit with this code
    std::string standardOutput;             // --help, --version
    std::string standardError;              // a usage error
};

// Exit codes of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a script that did not run to its end, a file not read
                                        // or written, a module not loaded
inline constexpr int kExitUsage = 2;    // a command line not understood

[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

[[nodiscard]] std::string programVersion();

}  // namespace fennimar
