/*
 * Checks the update card against a real updater run by a test harness, from the texts it shows to
 * the work its controls start. Some tests set the updater's published values by hand to reach a
 * state directly; others press a button and let the harness finish the work. The card keeps no
 * result of its own that these tests read: they look at the hosted items, the updater, the store
 * and the counts kept by the installer.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/UI/Plugins/UpdateCard.hpp"
#include "Kettlemoor/Updates/Release/UpdaterHarness.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using namespace updatertest;

namespace {

// The card hosted over the harness's updater, rebuilt whenever the updater publishes.
struct CardHost {
    // Built from top to bottom: the card refers to the harness's updater and the host draws the
    // card, so this order must stay.
    Harness harness;
    UpdateCard card{*harness.updater};
    viewkit::ViewHost host{[this] { return card.body(); }};

    CardHost() {
        qtTestApp();
        host.setSize({360, 400});
        host.observe(harness.updater->changed);
    }

    // What the card shows, as assistive technology reads it: "[label]" for buttons.
    std::vector<std::string> shown() {
        // Rebuilt here so the list reflects values set just before the call. The items keep their
        // order, and the tests compare it.
        host.rebuild();
        std::vector<std::string> items;
        for (const auto& item : host.accessibleItems()) {
            items.push_back(item.info.isButton ? "[" + item.info.label + "]" : item.info.label);
        }
        return items;
    }

    // Clicks the switch, which is the row's control of that name (the row's label is a text).
    void pressSwitch() {
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            // The row's text has the same label as its switch, so the label alone would match
            // twice.
            if (!item.info.isButton || item.info.label != "자동 업데이트") continue;
            host.pointerDown(item.frame.center());
            host.pointerUp(item.frame.center());
            return;
        }
        // Reached only when no control matched, since a click returns; the test then fails here
        // instead of at a later, less telling check.
        ADD_FAILURE() << "no switch";
    }
};

}  // namespace

TEST(UpdateCard, ShowsWhatTheUpdaterPublishes) {
    const std::string current = "지금 버전 " + AppInfo::version();
    ReleaseManifest offered = release();
    // The tags, the %@ and the lone percent sign would come out changed if the notes passed
    // through rich text or a format string.
    offered.notes = "<b>빨라졌어요</b> %@ 100%";  // shown exactly as the maker wrote it
    struct Case {
        const char* name;
        std::optional<ReleaseManifest> available;
        std::optional<std::string> status;
        bool busy;
        std::vector<std::string> expected;
    };
    // The status takes the place of the current version line: the two never appear together. Being
    // busy adds a progress item after the status and leaves the buttons in the list. The notes and
    // the install button need an available release.
    const Case cases[] = {
        {"idle", std::nullopt, std::nullopt, false, {"자동 업데이트", "[자동 업데이트]", current, "[업데이트 확인]"}},
        {"checking", std::nullopt, "업데이트를 확인하는 중…", true,
         {"자동 업데이트", "[자동 업데이트]", "업데이트를 확인하는 중…", "업데이트 진행 중", "[업데이트 확인]"}},
        {"up to date", std::nullopt, "최신 버전이에요 (3.9.0)", false,
         {"자동 업데이트", "[자동 업데이트]", "최신 버전이에요 (3.9.0)", "[업데이트 확인]"}},
        {"a new version", offered, std::nullopt, false,
         {"자동 업데이트", "[자동 업데이트]", "새 버전 4.0.0 나왔어요", "<b>빨라졌어요</b> %@ 100%", "[지금 업데이트]", current,
          "[업데이트 확인]"}},
        {"installing", offered, "받은 파일을 확인하는 중…", true,
         {"자동 업데이트", "[자동 업데이트]", "새 버전 4.0.0 나왔어요", "<b>빨라졌어요</b> %@ 100%", "[지금 업데이트]",
          "받은 파일을 확인하는 중…", "업데이트 진행 중", "[업데이트 확인]"}},
    };
    for (const auto& c : cases) {
        CardHost h;
        h.harness.updater->available.set(c.available);
        h.harness.updater->status.set(c.status);
        h.harness.updater->busy.set(c.busy);
        EXPECT_EQ(h.shown(), c.expected) << c.name;
    }
}

TEST(UpdateCard, ButtonsStartTheUpdatersWorkAndDoNothingWhileItIsBusy) {
    CardHost h;
    h.harness.offered = [] { return release("4.0.0", 5); };
    ASSERT_TRUE(hostlabels::press(h.host, "업데이트 확인"));
    // Busy and the first status are already set when the press returns; settle() then lets the
    // check run to its end.
    EXPECT_TRUE(h.harness.updater->busy.get());
    EXPECT_EQ(h.harness.updater->status.get(), "업데이트를 확인하는 중…");
    h.harness.settle();
    EXPECT_EQ(h.harness.updater->status.get(), "최신 버전이에요 (3.9.0)");

    h.harness.updater->available.set(release());
    h.harness.updater->busy.set(true);
    // Cleared after the values are set by hand, so any status recorded from here on must come from
    // the two presses.
    h.harness.statuses.clear();
    ASSERT_TRUE(hostlabels::press(h.host, "지금 업데이트"));
    ASSERT_TRUE(hostlabels::press(h.host, "업데이트 확인"));
    EXPECT_TRUE(h.harness.statuses.empty());
    EXPECT_EQ(h.harness.installer.prepared, 0);

    h.harness.updater->busy.set(false);
    // The same button now leads to one prepared and one terminated installation, which shows that
    // busy was what held it back before.
    ASSERT_TRUE(hostlabels::press(h.host, "지금 업데이트"));
    h.harness.settle();
    EXPECT_EQ(h.harness.installer.prepared, 1);
    EXPECT_EQ(h.harness.installer.terminated, 1);
}

TEST(UpdateCard, TheSwitchStoresTheChoiceEvenWhileTheUpdaterIsBusy) {
    CardHost h;
    h.harness.updater->busy.set(true);
    ASSERT_TRUE(h.harness.updater->autoUpdate.get());
    h.pressSwitch();
    EXPECT_FALSE(h.harness.updater->autoUpdate.get());
    // Both the published value and the stored one must change, or the choice would not outlast the
    // updater object.
    EXPECT_EQ(h.harness.store.boolean(Updater::autoUpdateKey), false);
}

// A copy that cannot replace itself shows the switch off, takes no turn of it and says why, in
// the tray's words; the stored choice stays as it was.
TEST(UpdateCard, ACopyThatCannotUpdateItselfShowsTheSwitchOffAndSaysWhy) {
    for (const char* why : {"이 설치는 새 버전을 저절로 받지 못해요", "새 버전은 새로 만든 .deb 패키지를 설치해서 받아요"}) {
        Harness harness;
        qtTestApp();
        ASSERT_TRUE(harness.updater->autoUpdate.get());
        UpdateCard card(*harness.updater, why);
        viewkit::ViewHost host([&card] { return card.body(); });
        host.setSize({360, 400});
        host.rebuild();
        // A copy is kept, so its value and frame can still be used after the loop.
        std::optional<viewkit::AccessibleItem> toggle;
        bool said = false;
        for (const auto& item : host.accessibleItems()) {
            if (item.info.isButton && item.info.label == "자동 업데이트") toggle = item;
            said = said || item.info.label == why;
        }
        ASSERT_TRUE(toggle.has_value()) << why;
        // Shown off although the updater's own setting is on, as asserted above. The click below
        // must leave that setting alone.
        EXPECT_EQ(toggle->info.value, "0") << why;
        EXPECT_TRUE(said) << why;
        host.pointerDown(toggle->frame.center());
        host.pointerUp(toggle->frame.center());
        EXPECT_TRUE(harness.updater->autoUpdate.get()) << why;
    }
}
