/*
 * Hosts a page scaffold whose delayed work goes to a manual queue, so a pending scroll runs only
 * when a test advances the time. A test sets the fields of Page, calls open() and then reads
 * frames, sends input or advances the queue. The host's closure reads those fields whenever it
 * builds, so a change made after open() needs a rebuild() to show. Scroll positions are measured
 * against the nearest clipping ancestor of a view.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
using viewkit::Color;
using viewkit::Rectangle;
using viewkit::View;

namespace {

View block(double height, std::string id) { return Rectangle().fill(Color::red).frame(100, height).id(std::move(id)); }

// Three blocks of 400 points; "third" starts 800 points down.
View tallContent() { return viewkit::VStack(0, {block(400, "first"), block(400, "second"), block(400, "third")}); }

struct Page {
    platform::ManualQueue queue;
    int backs = 0;
    bool shown = true;
    std::optional<View> footer;
    std::optional<std::string> scrollTo;
    View content = block(300, "content");
    // Declared last and so destroyed first, while the queue and the fields that its closure reads
    // through `this` still exist. That captured `this` also means a Page must not be moved once
    // opened.
    std::unique_ptr<viewkit::ViewHost> host;

    Page() { qtTestApp(); }

    void open() {
        host = std::make_unique<viewkit::ViewHost>(
            [this] {
                // Setting `shown` to false takes the scaffold out of the tree, so a test can make
                // it appear a second time.
                return viewkit::when(shown, PageScaffold("설정", [this] { ++backs; }, footer, scrollTo, content));
            },
            viewkit::Environment{}, &queue);
        // Taller than the largest area expected below, 5000, so the scaffold's own cap limits the
        // scroll area and not the window.
        host->setSize({400, 8000});
        host->rebuild();
    }
    viewkit::Element& find(const char* id) {
        viewkit::Element* e = host->find(id);
        if (!e) throw std::runtime_error(std::string("no view with id ") + id);
        return *e;
    }
    // The scroll view around a view of the content.
    QRectF area(const char* id) {
        // Starts at the parent, so a view that clips its own content is not mistaken for the
        // scroll view around it.
        for (viewkit::Element* e = find(id).parent(); e; e = e->parent()) {
            if (e->node().clipsContent()) return e->frame;
        }
        throw std::runtime_error("not inside a scroll view");
    }
    // 0 means the view's top is level with the top of the area; a negative value means it has
    // scrolled above it.
    double offsetInArea(const char* id) { return find(id).frame.top() - area(id).top(); }
};

// Holds a static flag for one scope, so that leaving the scope early cannot carry full height into
// later tests. The destructor sets false and not the earlier value, so two of these must not be
// nested.
struct QARenderFullHeight {
    QARenderFullHeight() { QARender::fullHeight = true; }
    ~QARenderFullHeight() { QARender::fullHeight = false; }
};

}  // namespace

TEST(PageScaffold, TheScrollAreaFollowsItsContentUpToTheCap) {
    struct Case {
        double contentHeight;
        bool footer, fullHeight;
        double area;
    };
    // The cap is 560, or 480 with a footer, and 5000 at full height with or without one. Content
    // below the cap sets the height itself, as 300 does, and empty content still gets an area of
    // 1.
    const Case cases[] = {
        {300, false, false, 300},   {900, false, false, 560},  {900, true, false, 480},
        {6000, false, true, 5000},  {6000, true, true, 5000},  {300, true, true, 300},
        {0, false, false, 1},
    };
    for (const Case& c : cases) {
        Page page;
        page.content = block(c.contentHeight, "content");
        if (c.footer) page.footer = viewkit::Text("아래");
        std::optional<QARenderFullHeight> full;
        // The flag has to be set before open() builds the page, and the guard lives until the end
        // of the iteration, after the area has been measured.
        if (c.fullHeight) full.emplace();
        page.open();
        EXPECT_DOUBLE_EQ(page.area("content").height(), c.area)
            << "content " << c.contentHeight << (c.footer ? " with footer" : "") << (c.fullHeight ? " full height" : "");
    }
}

TEST(PageScaffold, OnlyContentTallerThanTheAreaScrolls) {
    Page page;
    page.content = tallContent();
    page.open();
    const QRectF area = page.area("first");
    EXPECT_TRUE(page.host->wheel(area.center(), {0, -120}));
    EXPECT_DOUBLE_EQ(page.offsetInArea("first"), -120);

    Page shortPage;
    shortPage.open();
    // With nothing to scroll the wheel event is reported as not handled, and the content stays
    // where it was.
    EXPECT_FALSE(shortPage.host->wheel(shortPage.area("content").center(), {0, -120}));
    EXPECT_DOUBLE_EQ(shortPage.offsetInArea("content"), 0);
}

TEST(PageScaffold, TheFooterSitsUnderTheScrollArea) {
    Page page;
    page.content = tallContent();
    page.footer = block(30, "footer");
    page.open();
    EXPECT_GT(page.find("footer").frame.top(), page.area("first").bottom());
}

TEST(PageScaffold, ContentIsInsetTwelvePointsFromTheAreaSides) {
    Page page;
    page.content = Rectangle().fill(Color::red).frame(viewkit::FrameLimits().maxWidth(viewkit::infinity).minHeight(10)).id("wide");
    page.open();
    const QRectF area = page.area("wide"), wide = page.find("wide").frame;
    EXPECT_DOUBLE_EQ(wide.left() - area.left(), 12);
    EXPECT_DOUBLE_EQ(area.right() - wide.right(), 12);
}

TEST(PageScaffold, BackButtonAndEscapeBothRunOnBack) {
    Page page;
    page.open();
    EXPECT_TRUE(hostlabels::press(*page.host, "뒤로", true));
    EXPECT_EQ(page.backs, 1);
    EXPECT_TRUE(page.host->key(viewkit::Key::escape));
    EXPECT_EQ(page.backs, 2);
}

TEST(PageScaffold, ScrollsTheNamedViewToTheTopAMomentAfterAppearing) {
    Page page;
    page.content = tallContent();
    page.scrollTo = "third";
    page.open();
    EXPECT_DOUBLE_EQ(page.offsetInArea("third"), 800);
    // 0.14 s and then 0.01 s bracket the delay: the scroll must still be pending at 0.14 s and
    // done by 0.15 s.
    page.queue.advance(0.14s);
    EXPECT_DOUBLE_EQ(page.offsetInArea("third"), 800);
    page.queue.advance(0.01s);
    // 1200 of content in a 560 area scrolls at most 640.
    EXPECT_DOUBLE_EQ(page.offsetInArea("third"), 800 - 640);

    page.scrollTo = "second";
    page.host->rebuild();  // a rebuild is not a new appearance
    page.queue.advance(1s);
    // The offset of 640 is kept, so "second" stays at 400 - 640 = -240 although the target now
    // names it and a second has passed.
    EXPECT_DOUBLE_EQ(page.offsetInArea("second"), 400 - 640);

    page.shown = false;
    // This rebuild is needed between the two changes of `shown`; without it the host would never
    // see the page go, and showing it would be no new appearance.
    page.host->rebuild();
    page.shown = true;
    page.host->rebuild();
    page.queue.advance(0.15s);
    // "second" starts at 400, within the 640 that can be scrolled, so it reaches the very top,
    // which "third" at 800 could not.
    EXPECT_NEAR(page.offsetInArea("second"), 0, 1e-9) << "each appearance scrolls again";
}

TEST(PageScaffold, NoOrAnUnknownTargetLeavesThePageAtItsTop) {
    Page without;
    without.content = tallContent();
    without.open();
    EXPECT_EQ(without.queue.scheduledCount(), 0u);

    Page unknown;
    unknown.content = tallContent();
    unknown.scrollTo = "nowhere";
    unknown.open();
    unknown.queue.advance(1s);
    EXPECT_DOUBLE_EQ(unknown.offsetInArea("first"), 0);
}

TEST(PageScaffold, AClosedPageDropsItsPendingScroll) {
    Page page;
    page.content = tallContent();
    page.scrollTo = "third";
    page.open();
    page.host.reset();
    // The scheduled scroll must go with the host, since running it later would act on a view tree
    // that no longer exists.
    EXPECT_EQ(page.queue.scheduledCount(), 0u);
    page.queue.advance(1s);
}
