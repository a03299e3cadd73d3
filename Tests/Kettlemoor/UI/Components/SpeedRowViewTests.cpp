/*
 * Puts a SpeedTest into each state by setting its fields directly, so no measurement has to run,
 * and compares what the row offers to assistive technology, in order. Readings are dated from the
 * manual queue's clock, the same one the row is given, so their ages are exact.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/UI/Components/SpeedRowView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// What the row shows, as assistive technology reads it: "label" for texts, "[label]" for buttons.
std::vector<std::string> shown(const SpeedRowView& row) {
    // body() is laid out through a stack to give the host a single root. The closure refers to
    // `row`, which outlives this local host.
    viewkit::ViewHost host([&] { return viewkit::VStack(0, row.body()); });
    host.setSize({400, 120});
    host.rebuild();
    std::vector<std::string> items;
    for (const auto& item : host.accessibleItems()) {
        items.push_back(item.info.isButton ? "[" + item.info.label + "]" : item.info.label);
    }
    return items;
}

}  // namespace

TEST(SpeedRowView, ShowsTheFormThatFitsTheSpeedTestsState) {
    qtTestApp();
    platform::ManualQueue queue;
    const double now = queue.clock().now();
    struct Case {
        const char* name;
        bool running;
        std::optional<std::string> failed;
        std::optional<SpeedTest::Reading> last;
        std::vector<std::string> expected;
    };
    // 8.4 keeps its decimal while 312.7 reads as 313. An age of 59 s still counts as just now and
    // 600 s reads as 10 minutes. A running test hides the earlier reading, and a failure is added
    // last, after the button.
    const Case cases[] = {
        {"first launch", false, std::nullopt, std::nullopt, {"[인터넷 속도 재기]"}},
        {"failed before any reading", false, "이유", std::nullopt, {"[인터넷 속도 재기]", "측정 실패: 이유"}},
        {"running", true, std::nullopt, SpeedTest::Reading{8.4, 312.7, now}, {"인터넷 속도 재는 중… (약 30초)"}},
        {"fresh reading",
         false,
         std::nullopt,
         SpeedTest::Reading{8.4, 312.7, now - 59},
         {"인터넷 속도 다운로드 8.4 Mbps, 업로드 313 Mbps", "방금 측정", "[다시 재기]"}},
        {"failed after a reading",
         false,
         "이유",
         SpeedTest::Reading{8.4, 312.7, now - 600},
         {"인터넷 속도 다운로드 8.4 Mbps, 업로드 313 Mbps", "10분 전 측정", "[다시 재기]", "측정 실패: 이유"}},
    };
    for (const auto& c : cases) {
        // A new store and speed test for each case, so no state carries over from the one before.
        SpeedTest speed(std::make_shared<platform::MemorySettingsStore>(), queue);
        speed.isRunning.set(c.running);
        speed.failed.set(c.failed);
        speed.last.set(c.last);
        EXPECT_EQ(shown(SpeedRowView(speed, queue.clock())), c.expected) << c.name;
    }
}

TEST(SpeedRowView, AnOlderReadingShowsItsAge) {
    qtTestApp();
    platform::ManualQueue queue;
    SpeedTest speed(std::make_shared<platform::MemorySettingsStore>(), queue);
    // 60 s is the first whole second that no longer counts as just now; the fresh reading above is
    // 59 s old.
    speed.last.set(SpeedTest::Reading{50, 10, queue.clock().now() - 60});
    const auto items = shown(SpeedRowView(speed, queue.clock()));
    // Stops the test here if items are missing, because items[1] is read next.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[1], "방금 측정");
    EXPECT_TRUE(items[1].ends_with(" 측정")) << items[1];
}
