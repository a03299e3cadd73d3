/*
 * Checks the preview pictures of the security page: first how a scanned report is turned into a
 * sample with made-up findings, then which pictures a render run produces from both. Render
 * replaces the drawing hook, so a picture is written to no file; its name, its height flag and its
 * visible labels are recorded instead. The pages read their report from SecurityCenter::shared()
 * and their height from QARender::fullHeight, which are both global. The render tests therefore
 * also check that the two are reset afterwards, on success and after an exception.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../Dashboard/DashboardFixture.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Security/SecurityQA.hpp"
#include "Support/HostLabels.hpp"

namespace kettlemoor {
namespace {

using Level = SecurityLevel;

ProtectionRow row(std::string id, std::string title, Level level) {
    ProtectionRow r;
    r.id = std::move(id);
    r.title = std::move(title);
    r.level = level;
    r.line = "설명";
    return r;
}

LaunchItem item(std::string label) {
    LaunchItem i;
    i.label = std::move(label);
    // The file lies under /home/u, the same home folder the tests pass to sample().
    i.file = "/home/u/.config/autostart/" + i.label;
    i.target = "/usr/bin/" + i.label;
    return i;
}

TEST(SecurityQA, SampleMarksAutomaticLoginAndPutsThreeSampleItemsBeforeTheScannedOnes) {
    SecurityReport live;
    live.protections = {row("apparmor", "AppArmor", Level::ok), row("autologin", "자동 로그인", Level::ok)};
    live.launchItems = {item("sync")};
    live.scannedAt = 42;
    // The live report must start out calm, or the needsAttention() check at the end would prove
    // nothing about the sample.
    ASSERT_FALSE(live.needsAttention());

    const auto sample = SecurityQA::sample(live, "/home/u");
    // Only the automatic login row may change, so the AppArmor row has to compare equal as a
    // whole.
    EXPECT_EQ(sample.protections[0], live.protections[0]);
    const auto& login = sample.protections[1];
    EXPECT_EQ(login.level, Level::danger);
    EXPECT_EQ(login.line, "marlo 계정이 암호 없이 로그인돼요. 누구나 컴퓨터를 켜면 들어와요 (미리보기 예시)");
    EXPECT_EQ(login.button, "설정 열기");
    EXPECT_EQ(login.pane, std::nullopt) << "the pane stays as scanned";
    EXPECT_EQ(login.title, "자동 로그인");

    ASSERT_EQ(sample.launchItems.size(), 4u);
    std::vector<std::pair<std::string, Level>> heads;
    // The labels and levels are gathered as pairs so that one comparison covers order, text and
    // level of the three added items.
    for (std::size_t i = 0; i < 3; ++i) heads.emplace_back(sample.launchItems[i].label, sample.launchItems[i].level);
    EXPECT_EQ(heads, (std::vector<std::pair<std::string, Level>>{{"com.sample.update (미리보기 예시)", Level::danger},
                                                                  {"com.sample.helper (미리보기 예시)", Level::warn},
                                                                  {"com.sample.old (미리보기 예시)", Level::warn}}));
    EXPECT_TRUE(sample.launchItems[0].interpreter);
    EXPECT_TRUE(sample.launchItems[2].parked);
    EXPECT_EQ(sample.launchItems[2].file, "/home/u/.local/share/Kettlemoor/렌필드가 끈 항목/com.sample.old.desktop");
    // The scanned item follows the three samples unchanged, which gives 3 + 1 = 4 items in all.
    EXPECT_EQ(sample.launchItems[3], live.launchItems[0]);
    EXPECT_EQ(sample.scannedAt, 42);
    EXPECT_TRUE(sample.needsAttention());

    SecurityReport noLogin = live;
    // The login row is the last one, so pop_back() removes it. The sample must then leave the
    // protections alone and not invent a login row.
    noLogin.protections.pop_back();
    EXPECT_EQ(SecurityQA::sample(noLogin, "/home/u").protections, noLogin.protections);
}

// A render run over the dashboard fixture whose pictures are only recorded, with what each showed
// and whether it was drawn at its whole height. Its pages show the program's shared centre.
struct Render : dashtest::Dashboard {
    // files, whole and shown run in parallel: the same index in all three belongs to the same
    // picture, in drawing order.
    std::vector<std::string> files;
    std::vector<bool> whole;
    std::vector<std::vector<std::string>> shown;
    // The file name of the picture whose drawing should fail; while it is empty, none fails.
    std::optional<std::string> failAt;
    DashboardRenderRun run{
        DashboardRenderRun::Shared{*settings, *updater, *drift, DashboardView::Services{speed, queue.clock(), opener}},
        DashboardRenderRun::Hooks{
            [](double) {},
            [](double) {},
            [this](const viewkit::View& view, std::string_view, const std::filesystem::path& to) {
                const std::string name = to.filename().string();
                // Throwing before anything is recorded keeps the failed picture out of all three
                // lists.
                if (failAt == name) throw std::runtime_error("disk full");
                files.push_back(name);
                // The flag is read while the picture is being drawn, because the render changes it
                // between pictures.
                whole.push_back(QARender::fullHeight);
                viewkit::ViewHost host{[view] { return view; }};
                // The host is made tall so that labels far down a long page are laid out and can
                // be read.
                host.setSize({400, 3000});
                shown.push_back(hostlabels::labels(host));
                host.setSize({0, 0});
            },
            [](SystemMonitor&, const std::filesystem::path&) {},
            [this] { return queue.clock().now(); },
            {},
            {},
        }};

    bool showed(std::size_t picture, const std::string& text) const {
        // The text may be any part of a label. An index beyond the recorded pictures makes at()
        // throw, which fails the test instead of reading past the end.
        for (const auto& label : shown.at(picture)) {
            if (label.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

SecurityReport fineReport() {
    SecurityReport live;
    live.protections = {row("autologin", "자동 로그인", Level::ok)};
    live.launchItems = {item("sync")};
    return live;
}

TEST(SecurityQA, DrawsTheLiveReportThenTheSampleAndTheAlertInEachAppearance) {
    Render r;
    SecurityQA::render(r.run, r.monitor, "/out", fineReport());
    EXPECT_EQ(r.files, (std::vector<std::string>{"security-light.png", "security-full-light.png",
                                                 "security-sample-light.png", "dashboard-security-alert-light.png",
                                                 "security-dark.png", "security-full-dark.png", "security-sample-dark.png",
                                                 "dashboard-security-alert-dark.png"}));
    EXPECT_EQ(r.whole, (std::vector<bool>{false, true, true, false, false, true, true, false}));
    // There are four pictures per appearance, so light starts at 0 and dark at 4. From each start,
    // +0 and +1 show the live report, +2 the sample and +3 the dashboard alert; the dark sample,
    // for example, is picture 6.
    for (const std::size_t first : {0u, 4u}) {
        for (const std::size_t live : {first, first + 1}) {
            EXPECT_TRUE(r.showed(live, "sync")) << r.files[live];
            EXPECT_FALSE(r.showed(live, "미리보기 예시")) << r.files[live];
        }
        EXPECT_TRUE(r.showed(first + 2, "com.sample.update (미리보기 예시)"));
        EXPECT_TRUE(r.showed(first + 2, "sync"));
        EXPECT_TRUE(r.showed(first + 3, "보안 점검이 필요해요")) << "the sample report asks for attention";
    }
    // The centre is shared by the whole process, so a report left in it would show up in later
    // tests.
    EXPECT_EQ(SecurityCenter::shared().report.get(), std::nullopt);
    EXPECT_FALSE(QARender::fullHeight);
}

TEST(SecurityQA, APictureThatFailsEndsTheRenderWithTheCentreCleared) {
    Render r;
    // This is the third picture, so exactly the two before it are recorded. It is also drawn at
    // full height with the sample report in use, so both globals need resetting when the exception
    // passes through.
    r.failAt = "security-sample-light.png";
    EXPECT_THROW(SecurityQA::render(r.run, r.monitor, "/out", fineReport()), std::runtime_error);
    EXPECT_EQ(r.files, (std::vector<std::string>{"security-light.png", "security-full-light.png"}));
    EXPECT_EQ(SecurityCenter::shared().report.get(), std::nullopt);
    EXPECT_FALSE(QARender::fullHeight);
}

}  // namespace
}  // namespace kettlemoor
