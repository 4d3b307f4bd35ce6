/*
 * Exercises the platform layer's building blocks: an auto-reset event that releases one wait per
 * Set and times out otherwise, a millisecond clock whose elapsed time survives the counter
 * wrapping and whose now and sleep can be replaced for tests, and a dialog seam whose scripted
 * answers are used and recorded in order. Messages asked for from a worker thread are queued for
 * the user interface thread instead of blocking the worker.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/AutoResetEvent.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"

namespace {

TEST(AutoResetEventTest, ReleasesOneWaitPerSetAndTimesOut) {
    platform::AutoResetEvent event;
    // Without a Set, a 10 ms wait times out. After one Set, the first zero wait takes the signal
    // and the next finds it reset.
    EXPECT_FALSE(event.Wait(10));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(0)) << "resets itself";
    // A thread sets the event 20 ms later and releases a wait already blocked with a long
    // time-out.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Set();
    });
    EXPECT_TRUE(event.Wait(5000));
    setter.join();
}

TEST(ClockTest, ElapsedTimeSurvivesTheCounterWrapping) {
    // From 0xFFFFFFF0 to 0x10 is 0x10 steps before the wrap plus 0x10 after, 0x20 in all.
    EXPECT_EQ(platform::ElapsedMs(0xFFFFFFF0u, 0x10u), 0x20u);
    std::vector<uint32_t> slept;
    // Starting at the counter's maximum, the fake SleepMs(10) wraps now round to 9, yet the
    // elapsed time is still 10 and the sleep hook saw 10.
    uint32_t now = 0xFFFFFFFFu;
    platform::SetClockForTesting([&] { return now; }, [&](uint32_t ms) {
        slept.push_back(ms);
        now += ms;
    });
    const uint32_t start = platform::NowMs();
    platform::SleepMs(10);
    EXPECT_EQ(platform::ElapsedMs(start, platform::NowMs()), 10u);
    EXPECT_EQ(slept, std::vector<uint32_t>{10});
    // Passing null restores the real clock, so later tests are not left on this fake one.
    platform::SetClockForTesting(nullptr, nullptr);
    const uint32_t real = platform::NowMs();
    platform::SleepMs(5);
    EXPECT_GE(platform::ElapsedMs(real, platform::NowMs()), 4u);
}

TEST(DialogSeamTest, ScriptedAnswersAreRecordedInOrder) {
    platform::ScriptedDialogs dialogs;
    // One answer of each kind is scripted. The second question and the second file dialog fall
    // back to No and no file, yet all four are recorded.
    dialogs.AnswerMessage(platform::MessageAnswer::Yes);
    dialogs.AnswerFile(std::string("/tmp/a.djvu"));
    EXPECT_EQ(platform::ShowMessage("Sure?", "Quillfern", platform::MessageButtons::YesNo), platform::MessageAnswer::Yes);
    EXPECT_EQ(platform::ShowMessage("Again?", "Quillfern", platform::MessageButtons::YesNo), platform::MessageAnswer::No)
        << "an unscripted question is answered No";
    platform::FileRequest request;
    request.pattern = "*.djvu";
    EXPECT_EQ(platform::AskFile(request), std::optional<std::string>("/tmp/a.djvu"));
    EXPECT_EQ(platform::AskFile(request), std::nullopt) << "an unscripted dialog is cancelled";
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Quillfern");
    EXPECT_EQ(dialogs.MessageTexts()[1], "Again?");
    EXPECT_EQ(dialogs.FileDialogs().size(), 2u);
}

// The worker's ShowMessage returns Ok at once. The box appears in the record only after the main
// thread processes events.
TEST(DialogSeamTest, ABoxAskedForByAWorkerIsShownOnTheUserInterfaceThread) {
    platform::ScriptedDialogs dialogs;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        EXPECT_EQ(platform::ShowMessage("from a worker", "error"), platform::MessageAnswer::Ok);
        returned = true;
    });
    worker.join();
    EXPECT_TRUE(returned.load()) << "the worker does not wait for the box";
    EXPECT_TRUE(dialogs.Messages().empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"from a worker"});
}

}  // namespace
