/*
 * Turns the program's arguments into a ParsedCommandLine: either filled options, or text to print
 * and an exit code. parseCommandLine declares the options on a CLI11 app with the subcommands
 * profile, serve, conductors and sagtension, bound to local variables that are read once app.parse
 * has returned. conductors and sagtension leave through weatherCommandLine; the other forms share
 * one FileOptions and pass a chain of checks, in which conflicts come first, then the save target,
 * the transcript and the script. A refusal returns at once, before parsed.options is filled. Files
 * are not opened here, though sameFile asks the file system about paths.
 */
#include "program/program_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include <CLI/CLI.hpp>

#ifndef FENNIMAR_VERSION
// Stands in when the build does not define the version, so that --version still has something to
// print.
#define FENNIMAR_VERSION "unknown"
#endif

namespace fennimar {
namespace {

constexpr const char* kDescription =
    "fennimar designs the overhead cables of a pole line in a DXF drawing: the Sag command asks\n"
    "for the cable's parameters, lets you pick the attachment points on the poles and draws\n"
    "every span's cable with the control span's sag table; Sagtable, Poleload and SpanData work\n"
    "from the cables already drawn.\n"
    "\n"
    "DRAWING is opened, or created when the file does not exist. The drawing is saved to\n"
    "--output when it is given, else back to DRAWING; one of the two is needed. Drawings of\n"
    "release 12, 13 and 14 open too, and are saved as release 2000.\n";

// The text is wrapped by hand, and a literal without "\n" at its end runs on into the next one:
// "draws " and "the\n" print on one line. It repeats facts the code below settles, such as the
// subcommands' options and the exit codes, so a change to those has to be made here too.
constexpr const char* kFooter =
    "\nWithout --script the command line runs on the terminal: type a command name at\n"
    "\"Command:\" (Sag, Poleload, Sagtable, SpanData), HELP (or ?, or F1) for the commands and\n"
    "their help, SAVE to save the drawing, QUIT to end (with unsaved changes it asks whether to\n"
    "save them first). Enter repeats the last command, Esc or Ctrl-C cancels, Up and Down bring\n"
    "back earlier inputs, Page Up and Page Down (and the mouse wheel) scroll the history. Each\n"
    "run of progress lines shows as one status line. In a dialog: Tab moves, Enter is OK, Esc\n"
    "is Cancel, F1 shows the help of a box.\n"
    "\n"
    "With --script the program types the lines of FILE (\"-\" for standard input) and ends. Each\n"
    "line is one input ended with Enter: a command name (any case), a point \"x,y\", \"x,y,z\"\n"
    "or \"@dx,dy\", a keyword, an empty line for Enter, \"^C\" to cancel; in a dialog\n"
    "NAME=VALUE, OK, Cancel, HELP, \"F1 NAME\" and \"RCLICK NAME\". A line starting with \";\"\n"
    "is a comment. The script stops at the first line that is not accepted. What the command\n"
    "line shows goes to standard output, every line of it; with --fold-progress each run of\n"
    "the searches' progress lines shows as one status line there, as on the terminal. The\n"
    "drawing is saved when the script has run to its end.\n"
    "\n"
    "\"fennimar --recover DRAWING --output NEW.dxf\" reads what can be read of a damaged\n"
    "drawing, says each repair in one line and saves the result to NEW.dxf (with --script, once\n"
    "the script has run); DRAWING itself is written only when --output names it.\n"
    "\n"
    "\"fennimar profile SURVEY.csv --output PROFILE.dxf [--x-scale 200] [--y-scale 20]\" draws "
    "the\n"
    "profile of a field survey into a new drawing: the ground, the poles and their attachment\n"
    "points, ready for Sag. See the README for the survey's columns.\n"
    "\n"
    "\"fennimar conductors [FAMILY] [--conductors FILE]\" lists the conductor catalogue, one\n"
    "conductor a line. \"fennimar sagtension --conductor NAME (--span FT [--rise FT] | --spans\n"
    "FT,FT,...) (--loading light|medium|heavy | --criteria FILE) [--conductors FILE] [--csv "
    "FILE]\"\n"
    "prints the sag-tension table of a conductor on a span or a ruling span, every weather case\n"
    "in the initial and final states, at the largest tension every limit allows, and says which\n"
    "limit governs; --csv writes the table as comma-separated values too.\n"
    "\n"
    "\"fennimar serve [DRAWING] [--output FILE] [--port N]\" starts the workbench instead: the\n"
    "same command line, the dialog and the drawing in a browser, where points are picked by\n"
    "clicking. It prints the address to open (with its secret token) and runs until QUIT on the\n"
    "page or Ctrl-C, which writes unsaved changes to a recovery file beside the drawing.\n"
    "\n"
    "Exit status: 0 when the run ended normally and the drawing was saved (or QUIT was told\n"
    "not to save it); 1 when it did not: a script line refused, a script that ends while a\n"
    "command still asks for input, a file that cannot be read or written, a module that\n"
    "cannot be loaded - nothing is saved then, and the message names the script's line;\n"
    "2 for a command line not understood, and for conductors and sagtension given what they\n"
    "cannot use (nothing is written then).\n";

// Asks the file system first, since two different paths can lead to one file through a link. That
// question fails when a file is missing, which is usual for an output, and then the resolved paths
// are compared instead. If either path cannot be resolved, the two count as different.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    // Files not there yet are the same when their paths are.
    std::error_code errorA;
    // Each call gets an error code of its own, because a second call sharing one would clear the
    // first call's failure.
    std::error_code errorB;
    const std::filesystem::path absoluteA = std::filesystem::weakly_canonical(a, errorA);
    const std::filesystem::path absoluteB = std::filesystem::weakly_canonical(b, errorB);
    return !errorA && !errorB && absoluteA == absoluteB;
}

// The transcript file would overwrite a file the run reads or writes: which one, or nothing.
std::optional<std::string> sameFileAsAnother(const ProgramOptions& options) {
    // The caller must have set options.transcript, which is dereferenced unchecked, and must have
    // filled in the drawing, output, svg and script paths, since one still unset is passed over.
    const std::filesystem::path& transcript = *options.transcript;
    if (options.drawing && sameFile(transcript, *options.drawing)) {
        return "DRAWING";
    }
    if (options.output && sameFile(transcript, *options.output)) {
        return "--output";
    }
    if (options.svg && sameFile(transcript, *options.svg)) {
        return "--svg";
    }
    // "-" means standard input, not a file of that name, so there is nothing to compare.
    if (options.script && *options.script != "-" && sameFile(transcript, *options.script)) {
        return "--script";
    }
    return std::nullopt;
}

// The files a run opens and writes, as given, for the program and for its serve mode alike.
struct FileOptions {
    // An empty string means the option was not given. The top-level app, serve and profile write
    // into the same object, so the checks after parsing read one place whichever form was used.
    std::string drawing;
    std::string output;
    std::string svg;
    std::string transcript;
    std::string module;
};

constexpr int kHighestPort = 65535;

// A port is written in decimal digits only: the integer reader would take "0x50", "+80", " 80"
// and "1e3" too, and "010" as eight.
std::optional<int> decimalPort(const std::string& text) {
    int port = 0;
    const char* const end = text.data() + text.size();
    // from_chars stops at the first character that is no digit and reports where. "80a" therefore
    // yields 80 with last short of end and is refused, while "010" reads as ten.
    const auto [last, error] = std::from_chars(text.data(), end, port);
    // The empty test has to come first, as front() needs a character. The minus sign is refused by
    // name because from_chars accepts it for an int, and "-0" would otherwise pass as port 0.
    if (text.empty() || text.front() == '-' || error != std::errc() || last != end ||
        port > kHighestPort) {
        return std::nullopt;
    }
    return port;
}

CLI::Validator portNumber() {
    // CLI11 takes an empty string from a validator as acceptance and other text as the message of
    // the refusal.
    return {[](const std::string& text) -> std::string {
                if (decimalPort(text)) {
                    return {};
                }
                // Separates the two reasons for a refusal: "70000" is made of digits but too
                // large, so it is "not a port"; "0x50" is "not a number". A figure too long for an
                // int also lands in the first group.
                const bool digits =
                    !text.empty() && std::all_of(text.begin(), text.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; });
                return "\"" + text + "\" is " +
                       (digits ? "not a port (0 to 65535)" : "not a number (decimal digits only)");
            },
            ""};
}

void addFileOptions(CLI::App& app, FileOptions& files) {
    app.add_option("DRAWING", files.drawing, "The drawing (a DXF file) to open or create");
    app.add_option("-o,--output", files.output, "Save the drawing to FILE instead of DRAWING")
        ->type_name("FILE");
    app.add_option("--svg", files.svg,
                   "Also write a picture of the drawing (SVG) to FILE at the end")
        ->type_name("FILE");
    app.add_option("--transcript", files.transcript,
                   "Also write the whole transcript, every line, to FILE as the run goes")
        ->type_name("FILE");
    app.add_option("--module", files.module,
                   "Load this module instead of the one beside the program (for developers)")
        ->type_name("PATH");
}

// What the weather faces were given, as typed.
struct WeatherArguments {
    // The parser writes the family and the conductor's name straight into this; the remaining
    // fields are moved over by weatherCommandLine.
    WeatherOptions options;
    std::vector<std::string> conductorFiles;
    std::string criteria;
    std::string csv;
    std::string span;
    std::string rise;
    std::string spans;
    std::string loading;
};

// Leaves the options unfilled, so the caller has a message and an exit code but no run to start.
ParsedCommandLine usageError(const std::string& message) {
    ParsedCommandLine parsed;
    parsed.standardError = "fennimar: " + message + "\nRun with --help for more information.\n";
    parsed.exitCode = kExitUsage;
    return parsed;
}

// The options of "conductors" and "sagtension", which take none of the drawing's.
ParsedCommandLine weatherCommandLine(const CLI::App& app, bool sagtension,
                                     WeatherArguments arguments) {
    const char* const face = sagtension ? "sagtension" : "conductors";
    // These belong to the top-level app and can stand before the subcommand's name, where the
    // parser accepts them. Counting them on app finds them there, even when the value given was
    // empty.
    for (const char* drawingOption : {"DRAWING", "--script", "--output", "--svg", "--transcript",
                                      "--module", "--recover", "--fold-progress"}) {
        if (app.count(drawingOption) > 0) {
            return usageError(std::string(face) + " opens no drawing; it takes no " +
                              drawingOption + ".");
        }
    }
    WeatherOptions weather = std::move(arguments.options);
    weather.face = sagtension ? WeatherOptions::Face::sagtension : WeatherOptions::Face::conductors;
    for (const std::string& file : arguments.conductorFiles) {
        weather.conductorFiles.emplace_back(file);
    }
    if (sagtension) {
        const CLI::App& command = *app.get_subcommand("sagtension");
        // The parser refuses --span together with --spans, so what is left to check is that one of
        // them was given. This also catches --rise on its own.
        if (command.count("--span") == 0 && command.count("--spans") == 0) {
            return usageError(
                "sagtension needs the span: --span FT, or --spans FT,FT,... for a "
                "run of spans.");
        }
        if (command.count("--rise") > 0 && command.count("--spans") > 0) {
            return usageError(
                "--rise goes with --span; a run of --spans is designed as its "
                "level ruling span.");
        }
        // The same division of work: the parser keeps --loading and --criteria apart, and here one
        // of them is demanded.
        if (command.count("--loading") == 0 && command.count("--criteria") == 0) {
            return usageError(
                "sagtension needs the weather: --loading light, medium or heavy "
                "(the NESC districts), or --criteria FILE.");
        }
        // Values are copied over for options that were given, so that one left out stays unset,
        // which is not the same as one given with an empty value. The figures travel as typed text
        // and are not checked here.
        if (command.count("--span") > 0) {
            weather.span = arguments.span;
        }
        if (command.count("--rise") > 0) {
            weather.rise = arguments.rise;
        }
        if (command.count("--spans") > 0) {
            weather.spans = arguments.spans;
        }
        if (command.count("--loading") > 0) {
            weather.loading = arguments.loading;
        }
        if (command.count("--criteria") > 0) {
            weather.criteria = arguments.criteria;
        }
        if (command.count("--csv") > 0) {
            if (arguments.csv.empty()) {
                return usageError("--csv needs a file name.");
            }
            weather.csv = arguments.csv;
            // The table would overwrite what the design reads. The test needs weather.criteria and
            // weather.conductorFiles in place, so it has to follow the lines that fill them.
            const bool clobbers =
                (weather.criteria && sameFile(*weather.csv, *weather.criteria)) ||
                std::any_of(weather.conductorFiles.begin(), weather.conductorFiles.end(),
                            [&weather](const std::filesystem::path& file) {
                                return sameFile(*weather.csv, file);
                            });
            if (clobbers) {
                return usageError(
                    "--csv names a file the design reads; give it a file of its "
                    "own.");
            }
        }
    }
    ParsedCommandLine parsed;
    ProgramOptions options;
    options.weather = std::move(weather);
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace

std::string programVersion() {
    return FENNIMAR_VERSION;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CLI::App app{kDescription, "fennimar"};
    app.footer(kFooter);
    app.get_formatter()->column_width(22);

    // The options are bound to these variables by reference and written during app.parse, so the
    // variables must outlive that call.
    ProgramOptions options;
    std::string script;
    FileOptions files;
    app.add_option("--script", script, "Run the script FILE (\"-\": standard input) and exit")
        ->type_name("FILE");
    app.add_flag("--recover", options.recover,
                 "DRAWING is damaged: repair what can be repaired, save it to --output");
    app.add_flag("--fold-progress", options.foldProgress,
                 "With --script: each run of progress lines as one status line");
    addFileOptions(app, files);
    app.set_version_flag("--version", "fennimar " + programVersion());

    std::string survey;
    // SURVEY and --output are both required, so the parser itself refuses a profile without them.
    // The output lands in the shared files.output, where the save target check below finds it.
    CLI::App* profile =
        app.add_subcommand("profile", "Draw the profile of a field survey into a new drawing");
    profile->add_option("SURVEY", survey, "The survey (comma-separated values)")->required();
    profile->add_option("-o,--output", files.output, "The new drawing (a DXF file)")
        ->type_name("FILE")
        ->required();
    // The bounds are inclusive. Feet are divided by the scales to place the profile, so zero must
    // not get through: at 200 ft per unit, station 1200 stands at x = 6.
    profile->add_option("--x-scale", options.xScale, "Feet per drawing unit across (default 200)")
        ->type_name("FT")
        ->check(CLI::Range(1, 1000000));
    profile->add_option("--y-scale", options.yScale, "Feet per drawing unit up (default 20)")
        ->type_name("FT")
        ->check(CLI::Range(1, 1000000));
    profile->add_option("--svg", files.svg, "Also write a picture of the profile (SVG) to FILE")
        ->type_name("FILE");

    CLI::App* serve = app.add_subcommand(
        "serve", "Start the workbench: the command line, the dialog and the drawing in a browser");
    // The callback dereferences decimalPort's result without a test. That holds because the
    // portNumber check runs before it and refuses the texts for which there is no result; removing
    // the check would break it.
    serve
        ->add_option_function<std::string>(
            "--port", [&options](const std::string& text) { options.port = *decimalPort(text); },
            "Listen on this port of 127.0.0.1 (default: any free one)")
        ->type_name("N")
        ->check(portNumber());
    addFileOptions(*serve, files);

    WeatherOptions weather;
    std::vector<std::string> conductorFiles;
    std::string criteria;
    std::string csv;
    std::string span;
    std::string rise;
    std::string spans;
    std::string loading;
    CLI::App* conductors =
        app.add_subcommand("conductors", "List the conductor catalogue, one conductor a line");
    conductors->add_option("FAMILY", weather.family, "Only this family (ACSR, AAC, AAAC, ...)");
    // One file each time the option is given, so that a FAMILY after it stays the family.
    conductors
        ->add_option("--conductors", conductorFiles,
                     "Add this catalogue (or curve-set) file to the shipped one")
        ->type_name("FILE")
        ->allow_extra_args(false);

    CLI::App* sagtension = app.add_subcommand(
        "sagtension", "The sag-tension table of a conductor on a span, and the limit that governs");
    sagtension->add_option("--conductor", weather.conductor, "The conductor's code word")
        ->type_name("NAME")
        ->required();
    CLI::Option* spanOption =
        sagtension->add_option("--span", span, "One span, its length")->type_name("FT");
    sagtension->add_option("--rise", rise, "With --span: the right support above the left one")
        ->type_name("FT");
    CLI::Option* spansOption =
        sagtension
            ->add_option("--spans", spans,
                         "A run of suspension spans, their lengths: designed as its ruling span")
            ->type_name("FT,FT,...");
    // CLI11 applies an exclusion in both directions, so declaring it on one of the two options is
    // enough.
    spanOption->excludes(spansOption);
    CLI::Option* loadingOption =
        sagtension->add_option("--loading", loading, "The NESC loading district's shipped criteria")
            ->type_name("light|medium|heavy");
    CLI::Option* criteriaOption =
        sagtension->add_option("--criteria", criteria, "The weather cases and limits of FILE")
            ->type_name("FILE");
    loadingOption->excludes(criteriaOption);
    // Fills the same vector as the option of that name under conductors, so weatherCommandLine
    // handles one list for both. Repeating the option adds another file.
    sagtension
        ->add_option("--conductors", conductorFiles,
                     "Add this catalogue (or curve-set) file to the shipped one")
        ->type_name("FILE")
        ->allow_extra_args(false);
    sagtension->add_option("--csv", csv, "Also write the table to FILE as comma-separated values")
        ->type_name("FILE");

    // CLI11 takes the first entry for the program's name and skips it, hence the fixed one. The
    // rest point into the caller's strings, which must stay unchanged until parsing is over.
    std::vector<const char*> argv{"fennimar"};
    std::transform(arguments.begin(), arguments.end(), std::back_inserter(argv),
                   [](const std::string& argument) { return argument.c_str(); });

    ParsedCommandLine parsed;
    try {
        // Help and version arrive as exceptions too, and both derive from ParseError. Their
        // handlers must stay ahead of the general one, or asking for help would end as a usage
        // error.
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        parsed.standardOutput = app.help();
        parsed.exitCode = kExitSuccess;
        return parsed;
    } catch (const CLI::CallForVersion& version) {
        parsed.standardOutput = std::string(version.what()) + "\n";
        parsed.exitCode = kExitSuccess;
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.standardError =
            "fennimar: " + std::string(error.what()) + "\nRun with --help for more information.\n";
        parsed.exitCode = kExitUsage;
        return parsed;
    }

    // An option with an empty value, such as --output "", counts as not given. --script is judged
    // by its count instead, so that an empty name can be refused further down rather than silently
    // ignored.
    const auto set = [](const std::string& value) { return !value.empty(); };
    // This has to come before the remaining checks: these two forms open no drawing and have no
    // save target, so they would be refused for lacking one.
    if (conductors->parsed() || sagtension->parsed()) {
        // The values fill WeatherArguments in the order of its fields. Six of them in a row are
        // plain strings, so exchanging two would still compile and would, for example, hand the
        // rise over as the span.
        return weatherCommandLine(
            app, sagtension->parsed(),
            {std::move(weather), std::move(conductorFiles), std::move(criteria), std::move(csv),
             std::move(span), std::move(rise), std::move(spans), std::move(loading)});
    }
    if (profile->parsed()) {
        // Catches what the top-level app accepted before the word profile, as in "fennimar old.dxf
        // profile s.csv --output p.dxf", where old.dxf would otherwise be carried along as the
        // drawing.
        if (set(files.drawing) || app.count("--script") > 0 || set(files.module) ||
            options.foldProgress || set(files.transcript) || options.recover) {
            parsed.standardError =
                "fennimar: profile draws a new drawing from its survey; it takes no DRAWING, "
                "--script, --fold-progress, --transcript, --recover or --module.\n";
            parsed.exitCode = kExitUsage;
            return parsed;
        }
        // Set for the profile form alone; in the other forms the survey stays unset.
        options.survey = survey;
    }
    options.serve = serve->parsed();
    if (options.serve && app.count("--script") > 0) {
        parsed.standardError = "fennimar: serve runs the workbench; it takes no --script.\n";
        parsed.exitCode = kExitUsage;
        return parsed;
    }
    // Both names are demanded so that a repaired drawing goes back over the damaged one just when
    // the user spells that out with --output.
    if (options.recover && (!set(files.drawing) || !set(files.output) || options.serve)) {
        parsed.standardError =
            "fennimar: --recover reads a damaged DRAWING and saves what it can read to "
            "--output FILE; give both (and no serve).\n";
        parsed.exitCode = kExitUsage;
        return parsed;
    }
    if (set(files.drawing)) {
        options.drawing = files.drawing;
    }
    // An empty name is kept here on purpose; the last check needs to see it.
    if (app.count("--script") > 0) {
        options.script = script;
    }
    if (set(files.output)) {
        options.output = files.output;
    }
    if (set(files.svg)) {
        options.svg = files.svg;
    }
    if (set(files.module)) {
        options.module = files.module;
    }
    // Asked once the drawing and the output are in place, since either of them can serve as the
    // target. The profile form passes because its --output is required.
    if (!options.saveTarget()) {
        parsed.standardError =
            "fennimar: give a DRAWING to open or create, or --output FILE to save to.\n"
            "Run with --help for more information.\n";
        parsed.exitCode = kExitUsage;
        return parsed;
    }
    // Comes after the other paths are filled in, because sameFileAsAnother compares the transcript
    // with those already in options.
    if (set(files.transcript)) {
        options.transcript = files.transcript;
        if (const std::optional<std::string> other = sameFileAsAnother(options)) {
            parsed.standardError = "fennimar: --transcript names the same file as " + *other +
                                   "; give it a file of its own.\n";
            parsed.exitCode = kExitUsage;
            return parsed;
        }
    }
    // Tells an empty name from a script that was not asked for, which would start the interactive
    // command line.
    if (options.script && options.script->empty()) {
        parsed.standardError = "fennimar: --script needs a file name (\"-\" for standard input).\n";
        parsed.exitCode = kExitUsage;
        return parsed;
    }
    // Reached when no check has refused, so filled options mean the arguments fit together, not
    // that the files named can be read or written.
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace fennimar
