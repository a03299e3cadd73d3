// The dashboard's pages for a user who reads English. These cases run in the English process
// (see Tests/CMakeLists.txt).
#include <string>

#include <gtest/gtest.h>

#include "DashboardPages.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/TextCut.hpp"

namespace kettlemoor {
namespace {

// Every label of the host's page that its place cuts short or that lies partly outside the
// window, with the room it was given.
std::string cutLabels(viewkit::ViewHost& host) {
    host.rebuild();
    const double width = host.size().width();
    std::string cut;
    host.root()->visit([&cut, width](viewkit::Element& element) {
        viewkit::AccessibilityInfo info;
        element.node().describe(element, info);
        const QRectF& frame = element.frame;
        const bool outside = !info.label.empty() && (frame.left() < -0.5 || frame.right() > width + 0.5);
        if (!viewkit::isTruncated(element) && !outside) return;
        cut += "  \"" + info.label + "\" in " + std::to_string(frame.width()) + " points from x " +
               std::to_string(frame.left()) + (outside ? ", outside the window" : "") + "\n";
    });
    return cut;
}

// The main page's and the settings page's rows and the segmented controls of the pages beside
// them fit their English texts in the 400-point window, in both text sizes and with every
// description open.
TEST(LabelsEnglish, EveryLabelOfTheDashboardsPagesShowsWhole) {
    if (tessel::Localizer::shared().language() != tessel::Language::english)
        GTEST_SKIP() << "runs with LANGUAGE=en";
    struct Case {
        const char* tile;  // the tile that opens the page, by its Korean title; none: the main page
        bool large;
        bool open;
    };
    const Case cases[] = {
        {nullptr, false, false},      {"설정", false, false},    {"설정", true, true},     {"설정", false, true},
        {"캐릭터 선택", false, false}, {"꾸미기", false, false}, {"펫 키우기", false, false}, {"AI 비서", false, false},
    };
    for (const Case& c : cases) {
        dashtest::Pages p;
        for (AppSettings* settings : {p.d.settings.get(), &p.stores.desk.settings}) {
            settings->settingsTextLarge.set(c.large);
            settings->expandDetails.set(c.open);
        }
        if (c.tile) p.press(tessel::L(c.tile));
        const std::string page = std::string(c.tile ? tessel::L(c.tile) : "the main page") +
                                 (c.large ? ", large text" : "") + (c.open ? ", descriptions open" : "");
        const std::string cut = cutLabels(p.window);
        EXPECT_TRUE(cut.empty()) << page << " cuts:\n" << cut;
    }
}

}  // namespace
}  // namespace kettlemoor
