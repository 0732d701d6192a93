/*
 * Checks the channel between the pages of a browser and the command thread. Actions go one way: a
 * page posts them, and waitForAction hands them over if that page is the one driving. News goes
 * the other way: transcript, state and scene version are published, and waitForNews gives a page's
 * stream what its cursor has not yet seen. While waitForAction waits it also runs the jobs other
 * threads hand in, until requestStop ends it all. A wait of 0ms for news just looks, which lets
 * most tests run on one thread.
 */
#include "web/workbench_channel.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace fennimar {
namespace {

using namespace std::chrono_literals;

// The kind is left at its default, which the channel takes as an ordinary action.
PageAction lineAction(std::string text) {
    PageAction action;
    action.text = std::move(text);
    return action;
}

TEST(WorkbenchChannel, OnePageDrivesAndAnotherTakesOverOnlyOnRequest) {
    WorkbenchChannel channel;
    channel.connect("first");
    channel.connect("second");
    EXPECT_TRUE(channel.driving("first"));
    EXPECT_EQ(channel.post("second", lineAction("Sag")), WorkbenchChannel::Posted::notDriving);
    EXPECT_EQ(channel.post("first", lineAction("Sag")), WorkbenchChannel::Posted::accepted);

    PageAction takeOver;
    takeOver.kind = ActionKind::takeOver;
    EXPECT_EQ(channel.post("second", takeOver), WorkbenchChannel::Posted::accepted);
    EXPECT_TRUE(channel.driving("second"));
    EXPECT_EQ(channel.post("first", lineAction("QUIT")), WorkbenchChannel::Posted::notDriving);
    // Only the driver's action reached the command thread.
    EXPECT_EQ(channel.waitForAction()->text, "Sag");
}

TEST(WorkbenchChannel, APageThatComesBackOrComesAfterTheDriverLeftDrives) {
    WorkbenchChannel channel;
    channel.connect("tab");
    channel.disconnect("tab");
    channel.connect("tab");  // reloaded
    EXPECT_TRUE(channel.driving("tab"));
    channel.connect("watcher");
    EXPECT_FALSE(channel.driving("watcher"));
    channel.disconnect("tab");  // closed: the watcher drives on
    EXPECT_TRUE(channel.driving("watcher"));
    channel.disconnect("watcher");
    // No page is left by now, so the next one to connect drives at once.
    channel.connect("reopened");
    EXPECT_TRUE(channel.driving("reopened"));
}

TEST(WorkbenchChannel, AStreamSendsNoStateBeforeTheFirstIsPublished) {
    WorkbenchChannel channel;
    channel.connect("early");
    WorkbenchChannel::Cursor cursor;
    EXPECT_EQ(channel.waitForNews("early", cursor, 0ms).state, std::nullopt);
    // The state is published as the inside of a JSON object, without braces; each stream gets it
    // closed with its own driving flag added.
    channel.publishState(R"("prompt":"Command: ")");
    EXPECT_EQ(channel.waitForNews("early", cursor, 0ms).state,
              R"({"prompt":"Command: ","driving":true})");
}

// The command line's text as the face hands it over: folded, change by change.
class FoldedInto {
  public:
    // The callback keeps a reference to the channel, so the channel must outlive this object; the
    // tests declare it first. A write goes through the folding, which calls back for each change
    // to a line.
    explicit FoldedInto(WorkbenchChannel& channel)
        : folding_([&channel](FoldChange change, const FoldedLine& line) {
              channel.followTranscript(change, line.text);
          }) {}
    void write(std::string_view text) { folding_.write(text); }

  private:
    // Kept between writes, so that a line arriving in several pieces is still folded as one.
    ProgressRuns folding_;
};

// A page's lines, kept from its stream's news as the page keeps them.
struct PageLines {
    std::vector<std::string> lines;
    // The channel's number for lines[0]; it is above 0 once older lines have been dropped.
    std::size_t from = 0;

    void follow(const WorkbenchChannel::News& news) {
        if (!news.transcript) {
            return;
        }
        const WorkbenchChannel::Lines& sent = *news.transcript;
        // News that starts before the first line held, or leaves a gap after the last, cannot be
        // joined on, so the page starts over with what was sent.
        if (sent.from < from || sent.from > from + lines.size()) {
            lines = sent.lines;
            from = sent.from;
            return;
        }
        // After the check above, sent.from - from lies between 0 and the number of lines held, so
        // this can only shorten the list.
        lines.resize(sent.from - from);
        lines.insert(lines.end(), sent.lines.begin(), sent.lines.end());
    }
    [[nodiscard]] std::string text() const {
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += (i == 0 ? "" : "\n") + lines[i];
        }
        return joined;
    }
};

TEST(WorkbenchChannel, AStreamGetsEverythingItMissedAndTheStateWithItsOwnDrivingFlag) {
    WorkbenchChannel channel;
    FoldedInto transcript(channel);
    transcript.write("New drawing.");
    channel.publishState(R"("prompt":"Command: ")");
    channel.publishSceneVersion(3);
    channel.connect("a");
    channel.connect("b");
    WorkbenchChannel::Cursor cursor;
    const WorkbenchChannel::News news = channel.waitForNews("b", cursor, 0ms);
    ASSERT_TRUE(news.transcript);
    EXPECT_EQ(news.transcript->from, 0U);
    EXPECT_EQ(news.transcript->lines, std::vector<std::string>{"New drawing."});
    EXPECT_EQ(news.state, R"({"prompt":"Command: ","driving":false})");
    EXPECT_EQ(news.scene, 3U);
    // The cursor moved on with the first look, so there is nothing left to tell.
    EXPECT_TRUE(channel.waitForNews("b", cursor, 0ms).empty());
    // Only what changed comes again: the line a prompt was added to, and the prompt.
    transcript.write(" Sag ready.\nCommand: Sag");
    const WorkbenchChannel::News more = channel.waitForNews("b", cursor, 0ms);
    ASSERT_TRUE(more.transcript);
    EXPECT_EQ(more.transcript->from, 0U);
    EXPECT_EQ(more.transcript->lines,
              (std::vector<std::string>{"New drawing. Sag ready.", "Command: Sag"}));
    transcript.write("\nPick a point: ");
    const WorkbenchChannel::News last = channel.waitForNews("b", cursor, 0ms);
    ASSERT_TRUE(last.transcript);
    EXPECT_EQ(last.transcript->from, 2U);
    EXPECT_EQ(last.transcript->lines, std::vector<std::string>{"Pick a point: "});
    // A line that went is told as the page's lines ending before it.
    channel.followTranscript(FoldChange::lastLineRemoved, "");
    const WorkbenchChannel::News removed = channel.waitForNews("b", cursor, 0ms);
    ASSERT_TRUE(removed.transcript);
    EXPECT_EQ(removed.transcript->from, 2U);
    EXPECT_TRUE(removed.transcript->lines.empty());
}

// However often a page's stream looks, the page ends with the command line's text folded, its
// runs of progress lines each one status line that grew in place.
TEST(WorkbenchChannel, PagesFollowTheFoldedLinesHoweverOftenTheyLook) {
    // One progress line is split over two pieces, so its folded line has to be rewritten when the
    // rest arrives. The three progress lines before "Span 1 designed." become one; the later
    // "iteration 300" starts a run of its own.
    const std::vector<std::string> pieces = {
        "Command: Sag",
        "\nPick leftmost control span attachment point: 3.8,2.75",
        "\niteration 100",
        "\nAttach point trial height difference at iteration 100: 0.001234",
        "\nAttach point trial height",
        " difference at iteration 200: 0.000100",
        "\nSpan 1 designed.",
        "\niteration 300",
        "\nCommand: "};
    WorkbenchChannel channel;
    FoldedInto transcript(channel);
    std::string written;
    PageLines eager;
    PageLines late;
    WorkbenchChannel::Cursor eagerCursor;
    WorkbenchChannel::Cursor lateCursor;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        transcript.write(pieces[i]);
        written += pieces[i];
        eager.follow(channel.waitForNews("eager", eagerCursor, 0ms));
        // The expected text folds everything written so far in one go, so folding piece by piece
        // must give the same after each piece.
        EXPECT_EQ(eager.text(), foldProgressRuns(written)) << "after piece " << i;
        // The late page looks after pieces 2, 5 and 8, counted from 0, and so gets several changes
        // at once.
        if (i % 3 == 2) {
            late.follow(channel.waitForNews("late", lateCursor, 0ms));
        }
    }
    late.follow(channel.waitForNews("late", lateCursor, 0ms));
    EXPECT_EQ(late.text(), foldProgressRuns(written));
    EXPECT_NE(late.text().find("[3 progress lines] Attach point trial height difference at "
                               "iteration 200: 0.000100\nSpan 1 designed."),
              std::string::npos);
}

TEST(WorkbenchChannel, KeepsOnlyTheNewestLinesAndSaysWhereTheyStart) {
    WorkbenchChannel channel;
    FoldedInto transcript(channel);
    PageLines early;
    WorkbenchChannel::Cursor earlyCursor;
    transcript.write("line 0");
    early.follow(channel.waitForNews("early", earlyCursor, 0ms));
    constexpr std::size_t kLines = WorkbenchChannel::kKeptLines + 1000;
    for (std::size_t i = 1; i < kLines; ++i) {
        transcript.write("\nline " + std::to_string(i));
    }
    WorkbenchChannel::Cursor cursor;
    const WorkbenchChannel::News news = channel.waitForNews("late", cursor, 0ms);
    ASSERT_TRUE(news.transcript);
    EXPECT_EQ(news.transcript->from, kLines - WorkbenchChannel::kKeptLines);
    ASSERT_EQ(news.transcript->lines.size(), WorkbenchChannel::kKeptLines);
    EXPECT_EQ(news.transcript->lines.back(), "line " + std::to_string(kLines - 1));
    // A page that fell behind the kept lines starts again from them.
    early.follow(channel.waitForNews("early", earlyCursor, 0ms));
    EXPECT_EQ(early.from, kLines - WorkbenchChannel::kKeptLines);
    EXPECT_EQ(early.lines, news.transcript->lines);
}

// A job's outcome as a page's request sees it.
std::string outcome(const std::optional<Result<std::string>>& result) {
    if (!result) {
        return "not run";
    }
    return *result ? **result : "failed: " + result->error();
}

TEST(WorkbenchChannel, JobsRunOnTheCommandThreadWhileItWaits) {
    WorkbenchChannel channel;
    // Taken before the page's thread starts, so that the job can compare the thread it runs on
    // with this one.
    const std::thread::id commandThread = std::this_thread::get_id();
    std::thread page([&] {
        EXPECT_EQ(outcome(channel.runOnCommandThread(
                      [&]() -> Result<std::string> {
                          return std::string(
                              std::this_thread::get_id() == commandThread ? "here" : "elsewhere");
                      },
                      10s)),
                  "here");
        // A job that cannot make its text says why; one that throws fails with what it threw.
        EXPECT_EQ(outcome(channel.runOnCommandThread(
                      []() -> Result<std::string> { return Failure{"no room"}; }, 10s)),
                  "failed: no room");
        // The exception is turned into a failure for the caller and does not escape from
        // waitForAction, which goes on waiting.
        EXPECT_EQ(
            outcome(channel.runOnCommandThread(
                []() -> Result<std::string> { throw std::runtime_error("out of memory"); }, 10s)),
            "failed: out of memory");
        // The page has to be connected, and so driving, for its post to be accepted; that action
        // is what ends the wait below and lets the thread be joined.
        channel.connect("page");
        channel.post("page", lineAction("done"));
    });
    EXPECT_EQ(channel.waitForAction()->text, "done");
    page.join();
}

TEST(WorkbenchChannel, StoppingEndsTheWaitsAndRefusesWork) {
    WorkbenchChannel channel;
    std::thread stopper([&] {
        // Gives the other thread time to enter its wait, so that the stop usually has to wake it.
        std::this_thread::sleep_for(20ms);
        channel.requestStop();
    });
    EXPECT_EQ(channel.waitForAction(), std::nullopt);
    stopper.join();
    // Connected first, so that the refusal comes from the stop and not from a page that does not
    // drive.
    channel.connect("page");
    EXPECT_EQ(channel.post("page", lineAction("Sag")), WorkbenchChannel::Posted::stopped);
    EXPECT_EQ(outcome(channel.runOnCommandThread(
                  []() -> Result<std::string> { return std::string("x"); }, 1s)),
              "not run");
}

}  // namespace
}  // namespace fennimar
