/*
 * Checks when a security report asks for attention, and how the centre runs a scan and hands over
 * its result. The report half is a plain table of verdicts. The centre half holds a scan on a
 * worker until the test sets a flag, then serves the main queue by hand, so the overlap of two
 * scan calls is certain and does not depend on timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {
namespace {

using Level = SecurityLevel;

ProtectionRow row(Level level, bool key) {
    ProtectionRow r;
    r.id = "x";
    r.level = level;
    r.key = key;
    return r;
}

LaunchItem item(Level level, bool parked) {
    LaunchItem i;
    i.label = "x";
    i.level = level;
    i.parked = parked;
    return i;
}

TEST(SecurityReport, NeedsAttentionForKeyWarningsAnyDangerAndDangerousItemsStillOn) {
    struct Case {
        const char* name;
        SecurityReport report;
        bool attention;
    };
    // The same warning row gives false without key and true with it, whereas a row at danger needs
    // no key. Launch items count from danger upwards, and parking takes them out of the verdict.
    const Case cases[] = {
        {"empty", {}, false},
        {"all fine", {{row(Level::ok, true), row(Level::info, false)}, {item(Level::ok, false)}, 0, 0}, false},
        {"a warning of a plain row", {{row(Level::warn, false)}, {}, 0, 0}, false},
        {"a warning of a key row", {{row(Level::warn, true)}, {}, 0, 0}, true},
        {"a plain row at danger", {{row(Level::danger, false)}, {}, 0, 0}, true},
        {"an item at warning", {{}, {item(Level::warn, false)}, 0, 0}, false},
        {"an item at danger", {{}, {item(Level::danger, false)}, 0, 0}, true},
        {"a parked item at danger", {{}, {item(Level::danger, true)}, 0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.report.needsAttention(), c.attention) << c.name;
}

// A centre whose scan waits for the test to let it finish.
struct Centre {
    // These fields stand before center because its initialiser takes pool and queue and its scan
    // uses both atomics. They are built earlier and destroyed later than it.
    platform::ManualQueue queue;
    platform::WorkerPool pool{1};
    std::atomic<int> scans = 0;
    std::atomic<bool> release = false;
    SecurityCenter center{[this] {
                              while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              SecurityReport report;
                              // The time field carries the number of the scan, so a test can tell
                              // the first report (1) from the second (2).
                              report.scannedAt = ++scans;
                              return report;
                          },
                          pool, queue};

    // Serves the main queue until the scan has landed.
    bool landed() {
        // Gives up after 60,000 rounds of at least a millisecond each, so a scan that never lands
        // fails the test after a minute or more and does not hang it.
        for (int i = 0; i < 60'000 && center.scanning.get(); ++i) {
            queue.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !center.scanning.get();
    }
};

TEST(SecurityCenter, ScansOnAWorkerAndPublishesOnTheMainQueueOneScanAtATime) {
    Centre c;
    int published = 0;
    auto watch = c.center.report.didChange.connect([&] {
        EXPECT_TRUE(c.queue.isMainThread());
        ++published;
    });
    c.center.scan();
    EXPECT_TRUE(c.center.scanning.get());
    c.center.scan();  // already running: ignored
    // Set only after the second call, so the first scan cannot have finished when that call is
    // made.
    c.release = true;
    ASSERT_TRUE(c.landed());
    EXPECT_EQ(c.scans, 1);
    EXPECT_EQ(published, 1);
    ASSERT_TRUE(c.center.report.get().has_value());
    EXPECT_EQ(c.center.report.get()->scannedAt, 1);

    // The flag is still set, so this scan runs through without waiting.
    c.center.scan();  // a later scan replaces the report
    ASSERT_TRUE(c.landed());
    EXPECT_EQ(c.center.report.get()->scannedAt, 2);
}

}  // namespace
}  // namespace kettlemoor
