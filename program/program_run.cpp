#include "program/program_run.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "editor/progress_runs.h"
#include "editor/script_line_source.h"
#include "framework/dialog_framework.h"
#include "program/conductors_run.h"
#include "program/drawing_files.h"
#include "program/drawing_session.h"
#include "program/profile_run.h"
#include "program/recovery_file.h"
#include "program/sagtension_run.h"
#include "program/stop_signals.h"
#include "program/strict_script.h"
#include "program/transcript_outputs.h"
#include "program/workbench_run.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"
#include "runtime/module_loader.h"
#include "svg/drawing_picture.h"
#include "terminal/terminal_dialog_presenter.h"
#include "terminal/terminal_line_source.h"
#include "terminal/terminal_screen.h"

namespace fennimar {
namespace {

constexpr std::string_view kModuleFileName = "libfennimar.so";

// Flushes standard output first so that the message appears after the text already printed. The
// view need not end in a null character, hence the length given to the format.
void reportError(std::string_view message) {
    std::fflush(stdout);
    std::fprintf(stderr, "fennimar: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

void writeToStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Where the transcript goes as it grows. A script run's goes to standard output, flushed at once
// only where someone may be watching or answering (a terminal, or a script read from standard
// input); into a file or a pipe the standard buffering saves a write for every prompt and
// progress line, and every message for standard error flushes it first.
TranscriptOutputs::Choice transcriptChoice(const ProgramOptions& options) {
    TranscriptOutputs::Choice choice;
    choice.toStandardOutput = options.script.has_value() || options.recover;
    choice.foldProgress = options.foldProgress;
    choice.flushEachPiece =
        (options.script && *options.script == "-") || isatty(STDOUT_FILENO) != 0;
    choice.file = options.transcript;
    return choice;
}

// Looks beside the executable, found through its /proc link on Linux, so the working directory
// does not matter. If the link cannot be read, the bare file name is what is left to try.
std::filesystem::path defaultModulePath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return kModuleFileName;
    }
    return program.parent_path() / kModuleFileName;
}

// Messages for standard error, kept until the transcript has ended its last line.
using Errors = std::vector<std::string>;

// True when no picture was asked for, so callers can join the result to others. Has to run before
// finishOutputs, since its message goes into the transcript as well.
bool writePicture(HostContext& host, const ProgramOptions& options, Errors& errors) {
    if (!options.svg) {
        return true;
    }
    const Result<void> written = writeSvgFile(host.drawing(), *options.svg);
    if (!written) {
        host.transcript().write("\n" + written.error());
        errors.push_back(written.error());
        return false;
    }
    host.transcript().write("\nPicture written to " + options.svg->string() + ".");
    return true;
}

// Ends the transcript's outputs; false (with the message) when its file was not written whole.
bool finishOutputs(TranscriptOutputs& outputs, Errors& errors) {
    const std::string problem = outputs.finish();
    if (!problem.empty()) {
        errors.push_back(problem);
        return false;
    }
    return true;
}

int runScript(HostContext& host, Session& session, const ProgramOptions& options,
              const StrictScript& script, Errors& errors) {
    CommandLine commandLine(host);
    session.addHostCommands(commandLine);
    const RunResult result = commandLine.run();
    if (result.status != RunStatus::completed) {
        // The strict script's own refusal, when there is one, takes the place of the command
        // line's message.
        errors.push_back(script.refusal().empty() ? result.message : script.refusal());
        errors.emplace_back("the script did not run to its end; nothing was saved.");
        return kExitFailure;
    }
    // A script that ends without QUIT leaves the ending at running and still gets its save.
    // Endings other than these two are not saved here.
    const bool toSave =
        session.ending() == Ending::running || session.ending() == Ending::quitUnchanged;
    if (toSave && !session.upToDate()) {
        if (!session.save()) {
            errors.push_back("the drawing could not be saved to " + session.target().string() +
                             ".");
            return kExitFailure;
        }
    }
    return writePicture(host, options, errors) ? kExitSuccess : kExitFailure;
}

// Takes the terminal back from the host before the screen goes, whatever happens. The screen's
// history is the transcript with its progress runs folded.
class TerminalBinding {
  public:
    TerminalBinding(HostContext& host, TerminalScreen& screen, LineSource& source,
                    TranscriptOutputs& outputs)
        : host_(host), folding_([&screen](FoldChange change, const FoldedLine& line) {
              screen.follow(change, line);
          }) {
        folding_.write(host.transcript().text());
        host.transcript().setListener([this, &outputs](std::string_view text) {
            outputs.write(text);
            folding_.write(text);
        });
        host.setLineSource(&source);
        previous_ =
            host.dialogFramework().setPresenter(std::make_unique<TerminalDialogPresenter>(screen));
    }
    ~TerminalBinding() {
        host_.dialogFramework().setPresenter(std::move(previous_));
        host_.setLineSource(nullptr);
        host_.transcript().setListener(nullptr);
    }
    TerminalBinding(const TerminalBinding&) = delete;
    TerminalBinding& operator=(const TerminalBinding&) = delete;
    TerminalBinding(TerminalBinding&&) = delete;
    TerminalBinding& operator=(TerminalBinding&&) = delete;

  private:
    HostContext& host_;
    ProgressRuns folding_;
    std::unique_ptr<DialogPresenter> previous_;
};

int runInteractive(HostContext& host, Session& session, const ProgramOptions& options,
                   TranscriptOutputs& outputs) {
    // Before the screen, so that curses leaves SIGINT and SIGTERM to it.
    const StopSignals signals;
    {
        TerminalScreen screen("fennimar " + programVersion() + "  -  " + session.target().string());
        screen.setStopCheck([&signals] { return signals.received().has_value(); });
        TerminalLineSource terminal(screen);
        StoppableInput source(terminal, signals);
        const TerminalBinding binding(host, screen, source, outputs);
        while (session.ending() == Ending::running) {
            CommandLine commandLine(host);
            session.addHostCommands(commandLine);
            commandLine.run();
            if (session.ending() != Ending::running || signals.received()) {
                break;
            }
            // The input ended (Ctrl-D, or the terminal went): as QUIT, when it can still ask.
            host.input().clearEndedInsideRequest();
            if (!session.quit()) {
                host.input().clearEndedInsideRequest();
            }
        }
    }
    // The screen is gone: the command line's text stays on the terminal, its progress folded.
    writeToStandardOutput(foldProgressRuns(host.transcript().text()));
    host.transcript().setListener([&outputs](std::string_view text) {
        writeToStandardOutput(text);
        outputs.write(text);
    });
    const std::optional<int> signal = signals.received();
    // The terminal went away (its input ends, often before its hang-up arrives): the changes are
    // kept as a signal keeps them, never lost.
    const bool inputGoneUnsaved =
        !signal && session.ending() == Ending::inputGone && hasUnsavedChanges(session);
    Errors errors;
    const bool pictured = writePicture(host, options, errors);
    const bool transcribed = finishOutputs(outputs, errors);
    writeToStandardOutput("\n");
    for (const std::string& error : errors) {
        reportError(error);
    }
    if (signal && hasUnsavedChanges(session)) {
        return keepInRecoveryFile(host, session, *signal);
    }
    if (inputGoneUnsaved) {
        return keepInRecoveryFileAfterInputEnded(host, session);
    }
    return pictured && transcribed ? kExitSuccess : kExitFailure;
}

// The workbench, then the picture and the end of the transcript's outputs, as after a terminal's
// run.
int runServe(HostContext& host, Session& session, const ProgramOptions& options,
             TranscriptOutputs& outputs) {
    const Transcript::Listener toOutputs = [&outputs](std::string_view text) {
        outputs.write(text);
    };
    const int served = runWorkbench(host, session, options.port, toOutputs,
                                    options.drawing ? *options.drawing : session.target());
    host.transcript().setListener(toOutputs);
    Errors errors;
    const bool pictured = writePicture(host, options, errors);
    const bool transcribed = finishOutputs(outputs, errors);
    for (const std::string& error : errors) {
        reportError(error);
    }
    return served == kExitSuccess && pictured && transcribed ? kExitSuccess : kExitFailure;
}

}  // namespace

int runProgram(const ProgramOptions& options) {
    if (options.survey) {
        return runProfile(options);
    }
    if (options.weather) {
        return options.weather->face == WeatherOptions::Face::conductors
                   ? runConductors(*options.weather)
                   : runSagtension(*options.weather);
    }
    const std::filesystem::path target = *options.saveTarget();
    if (const Result<void> savable = checkSaveTarget(target); !savable) {
        reportError(savable.error());
        return kExitFailure;
    }

    std::unique_ptr<ScriptLineSource> script;
    // A recovery without a script saves what it read straight away.
    std::istringstream noScript;
    if (options.recover && !options.script) {
        script = std::make_unique<ScriptLineSource>(noScript, "the recovery");
    } else if (options.script) {
        std::string error;
        script = ScriptLineSource::open(*options.script, error);
        if (!script) {
            reportError(error);
            return kExitFailure;
        }
    } else if (!options.serve && !TerminalScreen::isInteractive()) {
        reportError(
            "standard input and output are not a terminal; give --script FILE to run a script "
            "(\"-\" reads it from standard input).");
        return kExitUsage;
    }

    OpenedDrawing opened;
    if (options.drawing) {
        Result<OpenedDrawing> read = openOrCreateDrawing(
            *options.drawing, options.recover ? ReadMode::recover : ReadMode::strict);
        if (!read) {
            reportError(read.error());
            return kExitFailure;
        }
        opened = std::move(read).value();
    } else {
        opened = {std::make_unique<DrawingDatabase>(), true, 0, {}};
    }

    TranscriptOutputs outputs(transcriptChoice(options));
    if (const std::string problem = outputs.openFile(); !problem.empty()) {
        reportError(problem);
        return kExitFailure;
    }
    HostContext host(std::move(opened.drawing), target.string());
    host.transcript().setListener([&outputs](std::string_view text) { outputs.write(text); });
    const ScopedHostContext current(host);
    const std::string shownName = options.drawing ? options.drawing->string() : target.string();
    host.transcript().write((opened.created ? "New drawing " : "Opened ") + shownName + ".");
    for (const std::string& note : openingNotes(opened, shownName)) {
        host.transcript().write("\n" + note);
    }

    ModuleLoader modules(host);
    const Result<void> loaded =
        modules.load(options.module ? *options.module : defaultModulePath());
    if (!loaded) {
        Errors errors;
        finishOutputs(outputs, errors);
        writeToStandardOutput(script ? "\n" : "");
        reportError(loaded.error());
        for (const std::string& error : errors) {
            reportError(error);
        }
        return kExitFailure;
    }

    Session session(host, target);
    if (script) {
        const StopSignals signals;
        // The host shows dialogs from its input: the script's lines.
        StrictScript strict(*script, host.transcript());
        StoppableInput input(strict, signals);
        host.setLineSource(&input);
        Errors errors;
        int code = runScript(host, session, options, strict, errors);
        host.setLineSource(nullptr);
        modules.unloadAll();
        if (!finishOutputs(outputs, errors)) {
            code = kExitFailure;
        }
        writeToStandardOutput("\n");
        for (const std::string& error : errors) {
            reportError(error);
        }
        // A script stopped part-way is not saved over the drawing; its changes go beside it.
        if (const std::optional<int> signal = signals.received();
            signal && hasUnsavedChanges(session)) {
            code = keepInRecoveryFile(host, session, *signal);
        }
        return code;
    }
    const int code = options.serve ? runServe(host, session, options, outputs)
                                   : runInteractive(host, session, options, outputs);
    modules.unloadAll();
    return code;
}

}  // namespace fennimar
