#pragma once
// Where the command thread and the server's threads meet. The commands run on the command
// thread, which alone touches the drawing; the server's threads only hand over what the pages
// send and pass on what the command thread published:
//   - the inbox: the driving page's actions, and jobs (such as writing the drawing for a
//     download) that must run on the command thread, which runs them whenever it waits for the
//     user or prints;
//   - the outbox: the command line's lines as the pages show them (its text with every run of
//     progress lines folded into one status line, editor/progress_runs.h), the face's state (the
//     prompt, the dialog, a message), and the scene's version; each page's stream follows them
//     with a cursor of its own, so that a page that connects late or again gets everything it
//     needs;
//   - which page drives: the first to connect, or the one that took over; the others watch.
// Everything is behind one mutex.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/progress_runs.h"
#include "result/result.h"
#include "web/page_action.h"

namespace fennimar {

class WorkbenchChannel {
  public:
    // The newest lines of the command line kept for pages that connect later.
    static constexpr std::size_t kKeptLines = 5000;

    // ---- The pages' side (server threads) ----------------------------------------------

    enum class Posted { accepted, notDriving, stopped };
    // An action of a page; only the driving page's reach the command thread. takeOver makes the
    // page the driver.
    Posted post(const std::string& client, PageAction action);
    // A job's text (a download's), or why it could not make it.
    using Job = std::function<Result<std::string>()>;
    // Runs a job on the command thread and gives its result (a job that throws fails with what
    // it threw); nothing when the command thread did not come to it in time, or the workbench is
    // stopping.
    std::optional<Result<std::string>> runOnCommandThread(Job job,
                                                          std::chrono::milliseconds timeout);

    // A page's stream opens or closes. The first page drives, and so does a page that comes
    // while the driving page has no stream open; when the driving page's last stream closes,
    // the page that came last among those still open drives on.
    void connect(const std::string& client);
    void disconnect(const std::string& client);
    [[nodiscard]] bool driving(const std::string& client) const;
    // Whether a stream of that page, opened now, would drive: it is the driving page's, or the
    // driving page has no stream open.
    [[nodiscard]] bool wouldDrive(const std::string& client) const;

    // Where a stream is in the outbox.
    struct Cursor {
        std::uint64_t transcript = 0;  // the command line's revision the page has
        std::uint64_t state = 0;
        std::uint64_t scene = 0;
    };
    // The command line's lines from `from` on (counted among all its lines since the start),
    // which take the place of the page's lines from there.
    struct Lines {
        std::size_t from = 0;
        std::vector<std::string> lines;
    };
    // What a stream has not sent yet.
    struct News {
        std::optional<Lines> transcript;
        std::optional<std::string> state;  // the state's JSON, with "driving" for this page
        std::optional<std::uint64_t> scene;
        bool ended = false;
        [[nodiscard]] bool empty() const { return !transcript && !state && !scene && !ended; }
    };
    // Waits until there is news for the cursor (or the timeout passes, giving none) and moves
    // the cursor past it.
    News waitForNews(const std::string& client, Cursor& cursor, std::chrono::milliseconds timeout);
    // Waits until anything a stream may send has changed since `seen` (what the last call gave;
    // 0 at first), or the timeout passes, and gives the count of changes now.
    std::uint64_t waitForChange(std::uint64_t seen, std::chrono::milliseconds timeout);

    // ---- The command thread's side -----------------------------------------------------

    // The next action of the driving page, running jobs while it waits; nothing once the
    // workbench is stopping.
    std::optional<PageAction> waitForAction();
    // Runs the jobs waiting, if any.
    void runJobs();
    // The driving page's actions not yet taken.
    [[nodiscard]] std::size_t actionsWaiting() const;

    // A change of the command line's folded lines.
    void followTranscript(FoldChange change, std::string_view line);
    // The face's state as a JSON object's members, without the braces ("driving" is added for
    // each page). A stream sends no state before the first.
    void publishState(std::string stateMembers);
    void publishSceneVersion(std::uint64_t version);

    // ---- Stopping ------------------------------------------------------------------------

    // The workbench is to end: the command thread's waits give nothing from now on, and
    // jobs are refused.
    void requestStop();
    [[nodiscard]] bool stopping() const;
    // The command line has ended: every stream sends its last news and closes.
    void end();

  private:
    struct Waiting;

    void runJobsLocked(std::unique_lock<std::mutex>& lock);
    // With the mutex held: something a stream may send changed.
    void wakeStreams();
    [[nodiscard]] std::string stateFor(const std::string& client) const;

    mutable std::mutex mutex_;
    std::condition_variable commandWakes_;
    std::condition_variable streamsWake_;

    std::deque<PageAction> actions_;
    std::deque<std::shared_ptr<Waiting>> jobs_;
    bool stopping_ = false;
    bool ended_ = false;
    std::uint64_t changes_ = 0;  // what wakeStreams counts

    struct Line {
        std::string text;
        std::uint64_t revision = 0;  // the transcript's revision when it last changed
    };
    // The folded lines, which start as one empty line; only the last ones ever change, so their
    // revisions grow from the first to the last.
    std::deque<Line> lines_{Line{}};
    std::size_t linesFrom_ = 0;  // the lines dropped from the front
    std::uint64_t transcriptRevision_ = 0;
    std::optional<std::string> state_;  // nothing until the face publishes its first
    std::uint64_t stateVersion_ = 0;
    std::uint64_t sceneVersion_ = 0;

    struct Streams {
        int open = 0;
        std::uint64_t since = 0;  // when the page's latest stream opened
    };
    std::map<std::string, Streams> openStreams_;
    std::uint64_t connections_ = 0;
    std::string driver_;  // kept while its page is away, until another page comes
};

}  // namespace fennimar
