#pragma once
// The drawing being worked on and what the host's own commands SAVE and QUIT do to it, for every
// face of the program.

#include <cstdint>
#include <filesystem>
#include <string>

namespace fennimar {

class CommandLine;
class DrawingDatabase;
class HostContext;

// Whether the drawing changed since it was opened or last saved: the database names its content
// by a revision, which UNDO and REDO give back, so that a drawing undone to what was saved counts
// as unchanged.
class ChangeTracker {
  public:
    explicit ChangeTracker(const DrawingDatabase& drawing);
    [[nodiscard]] bool changed(const DrawingDatabase& drawing) const;
    void markSaved(const DrawingDatabase& drawing);

  private:
    std::uint64_t saved_;
};

// How the run ends, once a QUIT (or the end of the input) has decided it.
enum class Ending { running, quitSaved, quitDiscarded, quitUnchanged, inputGone };

class Session {
  public:
    Session(HostContext& host, std::filesystem::path target);

    [[nodiscard]] Ending ending() const { return ending_; }
    [[nodiscard]] const std::filesystem::path& target() const { return target_; }
    [[nodiscard]] bool changed() const;

    // Saves the drawing, telling the transcript how it went.
    bool save();
    // Whether the file holds the drawing as it is now: saved in this run, and unchanged since.
    [[nodiscard]] bool upToDate() const { return saved_ && !changed(); }

    // QUIT: ends at once when nothing changed; else asks whether to save the changes first
    // (Yes, the default, saves; No ends without saving; Cancel goes back to the command line).
    // True when the run should end.
    bool quit();

    void addHostCommands(CommandLine& commandLine);

  private:
    HostContext& host_;
    std::filesystem::path target_;
    ChangeTracker tracker_;
    bool saved_ = false;
    Ending ending_ = Ending::running;
};

}  // namespace fennimar
