/*
 * Drives TextWatch with a manual queue and checks that the flush callback runs once per elapsed
 * round while the messages switch is on, even though the probe finds nothing to read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/Phone/TextWatch.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

TEST(TextWatch, EachRoundWhileTheSwitchIsOnLetsTheInboxSayWhatItStillHolds) {
    // The queue is both clock and executor, and background work runs inline, so a round is
    // complete when advance returns.
    platform::ManualQueue queue;
    int flushes = 0;
    // No session bus here: each look finds no KDE Connect.
    TextWatch watch(queue.clock(), queue, [](std::function<void()> work) { work(); }, [](InboxItem) {},
                    [&flushes] { ++flushes; });
    InboxMemory memory;
    InboxSettings settings(std::make_shared<platform::MemorySettingsStore>(), memory);
    watch.follow(settings);
    // One second over the interval, so each advance passes one due time.
    const auto round = std::chrono::duration<double>(TextWatch::interval + 1);
    queue.advance(round);
    EXPECT_EQ(flushes, 0) << "the switch is off";
    settings.setMessages(true);
    queue.advance(round);
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(watch.probe(), InboxAccess::missing);
    settings.setMessages(false);
    queue.advance(round);
    EXPECT_EQ(flushes, 1);
}

}  // namespace
