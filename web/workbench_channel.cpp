/*
 * Joins the threads that serve pages with the command thread, under one mutex. The driving page's
 * actions and jobs that want an answer go in, signalled on commandWakes_, and waitForAction takes
 * them, jobs first. Transcript, state and scene go out, each with a version; a stream keeps a
 * Cursor of the versions it has seen, so a slow one gets the latest state and skips those between.
 * One client drives at a time, and only its actions are queued.
 */
#include "web/workbench_channel.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace fennimar {

// One job and its answer, shared by the waiting thread and the command thread, so it lasts until
// both have let go. An empty work means the job was taken or given up.
struct WorkbenchChannel::Waiting {
    Job work;
    std::optional<Result<std::string>> result;
    bool done = false;
};

WorkbenchChannel::Posted WorkbenchChannel::post(const std::string& client, PageAction action) {
    const std::lock_guard lock(mutex_);
    if (stopping_) {
        return Posted::stopped;
    }
    if (action.kind == ActionKind::takeOver) {
        // Handled here and not queued, so a page can take over while the command thread is busy.
        if (driver_ != client) {
            driver_ = client;
            ++stateVersion_;
            wakeStreams();
        }
        return Posted::accepted;
    }
    if (driver_ != client) {
        return Posted::notDriving;
    }
    actions_.push_back(std::move(action));
    commandWakes_.notify_all();
    return Posted::accepted;
}

std::optional<Result<std::string>> WorkbenchChannel::runOnCommandThread(
    Job job, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
        return std::nullopt;
    }
    auto waiting = std::make_shared<Waiting>();
    waiting->work = std::move(job);
    jobs_.push_back(waiting);
    commandWakes_.notify_all();
    // The end of a job is signalled on the streams' condition, by wakeStreams. A job already begun
    // when the time runs out still runs to its end, and its result is dropped.
    streamsWake_.wait_for(lock, timeout, [&] { return waiting->done || stopping_; });
    if (!waiting->done) {
        // Too late: the command thread drops it unrun.
        waiting->work = nullptr;
        return std::nullopt;
    }
    return std::move(waiting->result);
}

void WorkbenchChannel::runJobsLocked(std::unique_lock<std::mutex>& lock) {
    while (!jobs_.empty()) {
        const std::shared_ptr<Waiting> job = jobs_.front();
        jobs_.pop_front();
        if (!job->work) {
            continue;
        }
        const Job work = std::move(job->work);
        // Unlocked while the job runs, so that pages can post and streams can read. The work was
        // moved out under the lock, so a waiter that gives up now does not touch the running job.
        lock.unlock();
        std::optional<Result<std::string>> result;
        try {
            result.emplace(work());
        } catch (const std::exception& error) {
            // An exception becomes the job's failure; otherwise it would leave through the command
            // thread's wait, and the waiter would get no answer.
            result.emplace(Failure{error.what()});
        } catch (...) {
            result.emplace(Failure{"The work failed."});
        }
        lock.lock();
        job->result = std::move(result);
        job->done = true;
        wakeStreams();
    }
}

void WorkbenchChannel::runJobs() {
    std::unique_lock lock(mutex_);
    runJobsLocked(lock);
}

std::size_t WorkbenchChannel::actionsWaiting() const {
    const std::lock_guard lock(mutex_);
    return actions_.size();
}

std::optional<PageAction> WorkbenchChannel::waitForAction() {
    std::unique_lock lock(mutex_);
    while (true) {
        runJobsLocked(lock);
        if (stopping_) {
            return std::nullopt;
        }
        if (!actions_.empty()) {
            PageAction action = std::move(actions_.front());
            actions_.pop_front();
            return action;
        }
        commandWakes_.wait(lock, [&] { return stopping_ || !actions_.empty() || !jobs_.empty(); });
    }
}

void WorkbenchChannel::connect(const std::string& client) {
    const std::lock_guard lock(mutex_);
    Streams& streams = openStreams_[client];
    ++streams.open;
    streams.since = ++connections_;
    // A newcomer drives only when the driver has no open stream, as at the start or after the last
    // page left.
    if (openStreams_.find(driver_) == openStreams_.end() || driver_ == client) {
        driver_ = client;
        ++stateVersion_;
        wakeStreams();
    }
}

void WorkbenchChannel::disconnect(const std::string& client) {
    const std::lock_guard lock(mutex_);
    const auto found = openStreams_.find(client);
    if (found == openStreams_.end() || --found->second.open > 0) {
        return;
    }
    openStreams_.erase(found);
    // When nobody is left, driver_ keeps the old client, and the next one to connect drives by
    // connect's test.
    if (client != driver_ || openStreams_.empty()) {
        return;
    }
    // The driving page went: the page that came last drives on.
    const auto latest = std::max_element(
        openStreams_.begin(), openStreams_.end(),
        [](const auto& a, const auto& b) { return a.second.since < b.second.since; });
    driver_ = latest->first;
    ++stateVersion_;
    wakeStreams();
}

bool WorkbenchChannel::driving(const std::string& client) const {
    const std::lock_guard lock(mutex_);
    return driver_ == client;
}

std::string WorkbenchChannel::stateFor(const std::string& client) const {
    // Needs the mutex held and a state published. With the members "a":1 the driver gets
    // {"a":1,"driving":true}.
    return "{" + *state_ + R"(,"driving":)" + (driver_ == client ? "true" : "false") + "}";
}

WorkbenchChannel::News WorkbenchChannel::waitForNews(const std::string& client, Cursor& cursor,
                                                     std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto hasNews = [&] {
        // Before the first publishState there is no state to send; the cursor then stays behind,
        // so the first one is not missed.
        return ended_ || (cursor.state != stateVersion_ && state_) ||
               cursor.scene != sceneVersion_ || cursor.transcript != transcriptRevision_;
    };
    if (!hasNews()) {
        streamsWake_.wait_for(lock, timeout, hasNews);
    }
    News news;
    if (cursor.transcript != transcriptRevision_) {
        // The page has the lines not changed since, as they are: the first ones. The rest, the
        // lines changed or added since, replace its lines from there (lines that went, too). A
        // page behind the kept lines has none of them and gets them all.
        std::size_t unchanged = lines_.size();
        // Changes touch only the last line, so revisions rise from front to back and the scan can
        // stop at the first old one. With linesFrom_ 10, revisions 4, 5 and 6 and a cursor at 5,
        // two lines are unchanged and the third is sent with the place 12.
        while (unchanged > 0 && lines_[unchanged - 1].revision > cursor.transcript) {
            --unchanged;
        }
        Lines sent{linesFrom_ + unchanged, {}};
        for (std::size_t i = unchanged; i < lines_.size(); ++i) {
            sent.lines.push_back(lines_[i].text);
        }
        news.transcript = std::move(sent);
        cursor.transcript = transcriptRevision_;
    }
    if (cursor.state != stateVersion_ && state_) {
        news.state = stateFor(client);
        cursor.state = stateVersion_;
    }
    if (cursor.scene != sceneVersion_) {
        news.scene = sceneVersion_;
        cursor.scene = sceneVersion_;
    }
    news.ended = ended_;
    return news;
}

void WorkbenchChannel::wakeStreams() {
    // Callers hold the mutex. The count lets waitForChange notice a change that came between two
    // of its calls, when nobody was waiting.
    ++changes_;
    streamsWake_.notify_all();
}

std::uint64_t WorkbenchChannel::waitForChange(std::uint64_t seen,
                                              std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    streamsWake_.wait_for(lock, timeout, [&] { return changes_ != seen; });
    return changes_;
}

bool WorkbenchChannel::wouldDrive(const std::string& client) const {
    const std::lock_guard lock(mutex_);
    return driver_ == client || openStreams_.find(driver_) == openStreams_.end();
}

void WorkbenchChannel::followTranscript(FoldChange change, std::string_view line) {
    const std::lock_guard lock(mutex_);
    ++transcriptRevision_;
    switch (change) {
        case FoldChange::lineAdded:
            lines_.push_back({std::string(line), transcriptRevision_});
            if (lines_.size() > kKeptLines) {
                lines_.pop_front();
                // Keeps linesFrom_ the transcript place of the first kept line, so a line's place
                // stays the same when older ones go.
                ++linesFrom_;
            }
            break;
        case FoldChange::lastLineReplaced:
            lines_.back() = {std::string(line), transcriptRevision_};
            break;
        case FoldChange::lastLineRemoved:
            // Only a line after a status line is ever removed, so one is always left.
            if (lines_.size() > 1) {
                lines_.pop_back();
            }
            break;
    }
    wakeStreams();
}

void WorkbenchChannel::publishState(std::string stateMembers) {
    const std::lock_guard lock(mutex_);
    if (stateMembers == state_) {
        return;
    }
    state_ = std::move(stateMembers);
    ++stateVersion_;
    wakeStreams();
}

void WorkbenchChannel::publishSceneVersion(std::uint64_t version) {
    const std::lock_guard lock(mutex_);
    if (version == sceneVersion_) {
        return;
    }
    sceneVersion_ = version;
    wakeStreams();
}

void WorkbenchChannel::requestStop() {
    const std::lock_guard lock(mutex_);
    // Stops the command side alone: post refuses and waitForAction returns nothing, while streams
    // still get news until end() sets ended_.
    stopping_ = true;
    commandWakes_.notify_all();
    wakeStreams();
}

bool WorkbenchChannel::stopping() const {
    const std::lock_guard lock(mutex_);
    return stopping_;
}

void WorkbenchChannel::end() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    stopping_ = true;
    commandWakes_.notify_all();
    wakeStreams();
}

}  // namespace fennimar
