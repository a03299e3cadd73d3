/*
 * Tests the sheet that shows a problem report and lets the user copy or mail it. Desk stands in
 * for both the clipboard and the URL opener and also listens for the popover's close signal, so
 * one list holds all effects in order. Comparing that whole list proves what happened and also
 * that nothing else did. Help hosts the sheet and redraws it when it announces a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/ProblemReport.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "Kettlemoor/UI/Settings/HelpSheet.hpp"
#include "../Components/SheetHost.hpp"

namespace kettlemoor {
namespace {

// What the sheet did to the world, in order.
struct Desk final : Pasteboard, AppOpener {
    // Declared before the subscription, whose callback appends to it.
    std::vector<std::string> events;
    platform::Subscription closing = marloClosePopover().connect([this] { events.push_back("close popover"); });

    void clearContents() override { events.push_back("clear"); }
    void setString(std::string_view text) override { events.push_back("write " + std::string(text)); }
    bool openApplication(std::string_view) override { return false; }
    bool openURL(std::string_view url) override {
        events.push_back("open " + std::string(url));
        return true;
    }
};

struct Help {
    // The sheet is given references to desk, so desk must be declared first and outlive it.
    Desk desk;
    int closed = 0;
    HelpSheet sheet;
    sheettest::SheetHost page{[this] { return sheet.body(); }};

    // The same desk is passed twice, once as the clipboard and once as the opener.
    explicit Help(std::string report) : sheet(std::move(report), [this] { ++closed; }, desk, desk) {
        page.host.observe(sheet.changed);
    }
};

std::string longReport() {
    std::string report;
    // Adds whole lines until the text has at least 4000 bytes. size() counts bytes, and a Korean
    // syllable takes three in UTF-8.
    for (int line = 0; report.size() < 4000; ++line) report += "line " + std::to_string(line) + ": 상태 좋음\n";
    return report;
}

TEST(HelpSheet, CopyClearsThenWritesTheWholeReportEveryTimeAndSaysSo) {
    const std::string report = longReport();
    Help help(report);
    EXPECT_TRUE(help.page.item("복사"));
    help.page.click("복사");
    EXPECT_FALSE(help.page.item("복사"));
    // After the first copy the button carries the confirmation as its label, so the second click
    // has to look for that text.
    help.page.click("복사했어요");
    EXPECT_EQ(help.desk.events, (std::vector<std::string>{"clear", "write " + report, "clear", "write " + report}));
    EXPECT_TRUE(help.page.item("복사했어요"));
    EXPECT_EQ(help.closed, 0);
}

// The dashboard window stays as it was: only the mail link is opened.
TEST(HelpSheet, MailOpensTheReportsMailLinkAndLeavesTheWindowAndTheSheetOpen) {
    const std::string report = longReport();
    Help help(report);
    help.page.click("메일로 보내기");
    // The exact list also rules out a "close popover" event.
    EXPECT_EQ(help.desk.events, (std::vector<std::string>{"open " + Diagnostics::mailURL(report)}));
    EXPECT_EQ(help.closed, 0);
    EXPECT_TRUE(help.page.item("문제 보내기"));
}

TEST(HelpSheet, ShowsTheWholeReportIn170PointsWhateverItsLength) {
    const std::string shortReport = "app: Bramblewick 3.8.1";
    for (const std::string& report : {shortReport, longReport()}) {
        Help help(report);
        EXPECT_TRUE(help.page.item(report)) << "shown verbatim";
        const QRectF notice = help.page.frame("보내는 내용은 아래가 전부예요. 대화·메모·메일·일정 내용과 키는 넣지 않아요.");
        const QRectF buttons = help.page.frame("메일로 보내기");
        // The gap between the notice and the buttons is a spacing of 10, the report box of 170 and
        // another 10, so 190 for the short and the long report alike. A box that grew with its
        // text would fail here.
        EXPECT_DOUBLE_EQ(buttons.top() - notice.bottom(), 10 + 170 + 10) << report.size() << " characters";
    }
}

}  // namespace
}  // namespace kettlemoor
