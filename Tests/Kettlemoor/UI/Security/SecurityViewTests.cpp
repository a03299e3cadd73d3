/*
 * Tests the security page against a real SecurityCenter whose scan simply returns a report chosen
 * by the test. The centre gets a worker pool and a manual queue, so a scan that was started is
 * finished by calling landed(), which runs the queue until the centre stops scanning. Tests then
 * look for texts among the labels of the hosted page or press its buttons. One test follows a scan
 * from start to finish; the other sets reports directly and checks the wording they lead to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Security/SecurityView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using Level = SecurityLevel;

ProtectionRow row(std::string id, std::string title, Level level, std::string line = "설명") {
    ProtectionRow r;
    r.id = std::move(id);
    r.title = std::move(title);
    r.level = level;
    r.line = std::move(line);
    return r;
}

LaunchItem item(std::string label, Level level, std::string reason, bool parked = false, bool mine = false) {
    LaunchItem i;
    i.label = std::move(label);
    i.file = "/home/u/.config/autostart/" + i.label;
    i.target = "/usr/bin/" + i.label;
    i.level = level;
    i.reason = std::move(reason);
    i.parked = parked;
    i.mine = mine;
    return i;
}

// The page over a centre whose scans return the report the test gives, hosted at its full length.
struct Page {
    // The queue, the pool and the report come before the centre, which uses them, so they are also
    // destroyed after it.
    platform::ManualQueue queue;
    platform::WorkerPool pool{1};
    // What the next scan returns. Set it before the scan starts, since the scan function reads it
    // when it runs.
    SecurityReport next;
    int scans = 0;
    SecurityCenter center{[this] {
                              ++scans;
                              return next;
                          },
                          pool, queue};
    int backs = 0;
    std::unique_ptr<SecurityView> view;
    std::unique_ptr<viewkit::ViewHost> host;

    Page() {
        qtTestApp();
        // The flag is global: it is set before the view is built and cleared in the destructor, so
        // that a later test does not inherit it.
        QARender::fullHeight = true;
        view = std::make_unique<SecurityView>(center, [this] { ++backs; });
        host = std::make_unique<viewkit::ViewHost>([this] { return view->body(); });
        // Without this the host would not hear of changes in the view, and a landed report would
        // not redraw the page.
        host->observe(view->changed);
        host->setSize({400, 3000});
    }
    ~Page() {
        host->setSize({0, 0});
        QARender::fullHeight = false;
    }

    std::vector<std::string> labels() { return hostlabels::labels(*host); }
    bool shows(const std::string& text) {
        const auto all = labels();
        return std::any_of(all.begin(), all.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    bool landed() {
        // Waits up to 60,000 rounds of at least 1 ms, so about a minute or more, and then gives up
        // with false instead of hanging. The queue is manual, so it must be run in every round for
        // work posted to it to happen.
        for (int i = 0; i < 60'000 && center.scanning.get(); ++i) {
            queue.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !center.scanning.get();
    }
};

TEST(SecurityView, WithoutAReportItScansOnceAndShowsTheReportWhenItLands) {
    Page p;
    p.next.protections = {row("apparmor", "AppArmor", Level::ok, "앱마다 할 수 있는 일을 제한해요")};
    // Building the page without a report is what starts the scan; the test itself does not ask for
    // one.
    p.host->rebuild();
    // The queue has not been run since the rebuild, so the page still shows the waiting text.
    EXPECT_TRUE(p.shows("보안 상태를 살펴보는 중이에요"));
    EXPECT_TRUE(p.center.scanning.get());
    ASSERT_TRUE(p.landed());
    EXPECT_EQ(p.scans, 1);
    EXPECT_FALSE(p.shows("보안 상태를 살펴보는 중이에요"));
    EXPECT_TRUE(p.shows("AppArmor"));
    EXPECT_TRUE(p.shows("앱마다 할 수 있는 일을 제한해요"));

    p.host->rebuild();
    EXPECT_EQ(p.scans, 1) << "a page with a report does not scan by itself";
    ASSERT_TRUE(hostlabels::press(*p.host, "다시 점검"));
    // The press has to be followed by a completed scan before the counter is compared.
    ASSERT_TRUE(p.landed());
    EXPECT_EQ(p.scans, 2);

    ASSERT_TRUE(hostlabels::press(*p.host, "뒤로"));
    EXPECT_EQ(p.backs, 1);
}

TEST(SecurityView, ShowsEachFindingWithItsReasonAndTheSummaryFollowsTheReport) {
    struct Case {
        const char* name;
        SecurityReport report;
        std::vector<std::string> shown, hidden;
    };
    // A copy of the plain row with a button and a pane added, so that the button's text can be
    // looked for on the page.
    auto dangerRow = row("autologin", "자동 로그인", Level::danger, "marlo 계정이 암호 없이 로그인돼요");
    dangerRow.button = "설정 열기";
    dangerRow.pane = "/etc/gdm3/custom.conf";
    // The summary depends on how grave the findings are. A row or an item at danger gives the
    // attention headline, while two plain warnings are only counted, here as 2. Each case also
    // names texts that must be absent, so two summaries cannot appear together unnoticed.
    const Case cases[] = {
        {"all fine",
         {{row("firewall", "방화벽(ufw)", Level::ok)}, {item("sync", Level::ok, "")}, 0, 0},
         {"큰 문제는 없어요", "방화벽(ufw)", "sync", "/usr/bin/sync", "로그인·백그라운드 항목 1개",
          "[서명 안 된 앱] 이 시스템의 앱에는 확인할 서명이 없어요"},
         {"살펴볼 항목이 있어요", "설정 열기", "꺼 둠"}},
        {"two warnings that are no key",
         {{row("firewall", "방화벽(ufw)", Level::warn), row("updates", "자동 보안 업데이트", Level::warn)}, {}, 0, 0},
         {"큰 문제는 없지만 확인해 볼 항목이 2개 있어요"},
         {"큰 문제는 없어요", "살펴볼 항목이 있어요"}},
        {"a danger row with its button",
         {{dangerRow}, {}, 0, 0},
         {"살펴볼 항목이 있어요", "marlo 계정이 암호 없이 로그인돼요", "설정 열기", "로그인할 때 켜지는 항목이 없어요"},
         {"큰 문제는 없어요"}},
        {"items: a parked one, one at danger, this program's own",
         {{},
          {item("old", Level::warn, "실행 파일이 없어요", true), item("fetch", Level::danger, "인터넷에서 받은 스크립트를 바로 실행해요"),
           item("kettlemoor.desktop", Level::ok, "", false, true)},
          0,
          0},
         {"꺼 둠 · 실행 파일이 없어요", "인터넷에서 받은 스크립트를 바로 실행해요", "렌필드 항목", "살펴볼 항목이 있어요"},
         {}},
    };
    for (const auto& c : cases) {
        Page p;
        // Setting the report directly skips the scan. The page then has something to show and must
        // not start one, which the count of 0 confirms below.
        p.center.report.set(c.report);
        for (const auto& text : c.shown) EXPECT_TRUE(p.shows(text)) << c.name << ": " << text;
        for (const auto& text : c.hidden) EXPECT_FALSE(p.shows(text)) << c.name << ": " << text;
        EXPECT_EQ(p.scans, 0) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
