#include "web/workbench_channel.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace fennimar {
namespace {

using namespace std::chrono_literals;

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
    channel.connect("reopened");
    EXPECT_TRUE(channel.driving("reopened"));
}

TEST(WorkbenchChannel, AStreamSendsNoStateBeforeTheFirstIsPublished) {
    WorkbenchChannel channel;
    channel.connect("early");
    WorkbenchChannel::Cursor cursor;
    EXPECT_EQ(channel.waitForNews("early", cursor, 0ms).state, std::nullopt);
    channel.publishState(R"("prompt":"Command: ")");
    EXPECT_EQ(channel.waitForNews("early", cursor, 0ms).state,
              R"({"prompt":"Command: ","driving":true})");
}

TEST(WorkbenchChannel, AStreamGetsEverythingItMissedAndTheStateWithItsOwnDrivingFlag) {
    WorkbenchChannel channel;
    channel.appendTranscript("New drawing.");
    channel.publishState(R"("prompt":"Command: ")");
    channel.publishSceneVersion(3);
    channel.connect("a");
    channel.connect("b");
    WorkbenchChannel::Cursor cursor;
    const WorkbenchChannel::News news = channel.waitForNews("b", cursor, 0ms);
    EXPECT_EQ(news.transcriptFrom, 0U);
    EXPECT_EQ(news.transcript, "New drawing.");
    EXPECT_EQ(news.state, R"({"prompt":"Command: ","driving":false})");
    EXPECT_EQ(news.scene, 3U);
    EXPECT_TRUE(channel.waitForNews("b", cursor, 0ms).empty());
    channel.appendTranscript("\nCommand: Sag");
    const WorkbenchChannel::News more = channel.waitForNews("b", cursor, 0ms);
    EXPECT_EQ(more.transcriptFrom, 12U);
    EXPECT_EQ(more.transcript, "\nCommand: Sag");
}

TEST(WorkbenchChannel, KeepsOnlyTheNewestTranscriptAndSaysWhereItStarts) {
    WorkbenchChannel channel;
    const std::string line(1000, 'x');
    for (int i = 0; i < 3000; ++i) {
        channel.appendTranscript("\n" + line);
    }
    WorkbenchChannel::Cursor cursor;
    const WorkbenchChannel::News news = channel.waitForNews("late", cursor, 0ms);
    EXPECT_LE(news.transcript.size(), 2 * WorkbenchChannel::kKeptTranscriptBytes);
    EXPECT_EQ(news.transcriptFrom + news.transcript.size(), 3000U * 1001U);
    EXPECT_EQ(news.transcript.front(), '\n');
}

TEST(WorkbenchChannel, JobsRunOnTheCommandThreadWhileItWaits) {
    WorkbenchChannel channel;
    const std::thread::id commandThread = std::this_thread::get_id();
    std::thread page([&] {
        const std::optional<std::string> result = channel.runOnCommandThread(
            [&] { return std::this_thread::get_id() == commandThread ? "here" : "elsewhere"; },
            10s);
        EXPECT_EQ(result, "here");
        channel.connect("page");
        channel.post("page", lineAction("done"));
    });
    EXPECT_EQ(channel.waitForAction()->text, "done");
    page.join();
}

TEST(WorkbenchChannel, StoppingEndsTheWaitsAndRefusesWork) {
    WorkbenchChannel channel;
    std::thread stopper([&] {
        std::this_thread::sleep_for(20ms);
        channel.requestStop();
    });
    EXPECT_EQ(channel.waitForAction(), std::nullopt);
    stopper.join();
    channel.connect("page");
    EXPECT_EQ(channel.post("page", lineAction("Sag")), WorkbenchChannel::Posted::stopped);
    EXPECT_EQ(channel.runOnCommandThread([] { return std::string("x"); }, 1s), std::nullopt);
}

}  // namespace
}  // namespace fennimar
