/*
 * Checks the sponsor card from its plain values up to its window. SponsorCardView is a value whose
 * fields set the texts, colours, countdown and actions; CardHost builds its body in a ViewHost, so
 * that labels can be read and buttons and pointer moves tried without the card's window. The
 * closing tests cover where SponsorCardWindow puts its panel and how it follows the pointer, with
 * the pointer, the screens and the queue supplied by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCardView.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCardWindow.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// Each text is a pair, Korean then English, with different words so that a test can tell which one
// was drawn. The paid field is left at its default.
SponsorCard sampleCard(std::string color = "#2B4C7E") {
    SponsorCard card;
    card.id = "notes";
    card.emoji = "📝";
    card.color = std::move(color);
    card.url = "https://example.com/notes";
    card.title = {"메모 친구", "Note Friend"};
    card.pitch = {"생각을 바로 적어 두세요", "Write your thoughts down"};
    card.cta = {"둘러보기", "Take a look"};
    return card;
}

SponsorCardView view(double watched = 0) {
    SponsorCardView v;
    v.card = sampleCard();
    v.watched = watched;
    return v;
}

// Matches any part of a label, so text that a label joins with other words is still found, and a
// false result rules the text out of all the labels.
bool has(const std::vector<std::string>& labels, std::string_view text) {
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The host's closure captures this and reads card whenever the body is built, so a CardHost must
// not be copied or moved: the copy's host would still read the old card. Declaring card before
// host means it is built first and destroyed last.
struct CardHost {
    explicit CardHost(SponsorCardView v) : card(std::move(v)), host([this] { return card.body(); }) {
        qtTestApp();
        host.setSize({SponsorCardView::width, SponsorCardView::height});
    }
    SponsorCardView card;
    viewkit::ViewHost host;
};

}  // namespace

TEST(SponsorCard, RingCountsDownTheWatchingAndIsFullWhenDone) {
    struct Case {
        double watched;
        bool done;
        int remaining;
        double progress;
        const char* label;
    };
    // The whole watch is 15 s. Remaining seconds round up, so 15 - 14.2 = 0.8 still shows 1. Being
    // done fills the ring and changes the label but leaves the seconds alone: after 3 s watched,
    // 12 remain.
    const Case cases[] = {
        {0, false, 15, 0, "선물까지 15초"},
        {14.2, false, 1, 14.2 / 15, "선물까지 1초"},
        {15, false, 0, 1, "선물까지 0초"},
        {3, true, 12, 1, "선물을 받았어요"},
    };
    for (const auto& c : cases) {
        SponsorCardView v = view(c.watched);
        if (c.done) v.done = SponsorCardView::Done{"고마워요", "다음에 또 만나요"};
        EXPECT_EQ(v.remainingSeconds(), c.remaining) << c.watched;
        EXPECT_DOUBLE_EQ(v.progress(), c.progress) << c.watched;
        EXPECT_EQ(v.ringLabel(), c.label) << c.watched;
        CardHost shown(v);
        EXPECT_TRUE(has(hostlabels::labels(shown.host), c.label)) << c.watched;
    }
}

TEST(SponsorCard, StatusLineSaysPausedFirstThenWhetherTheCardIsPaid) {
    struct Case {
        bool paused;
        std::optional<bool> paid;
        const char* status;
    };
    // The paid field has three states, and only true gives the advertisement text; false and unset
    // read the same. While paused, the field makes no difference.
    const Case cases[] = {
        {true, true, "잠깐 멈췄어요. 다시 보면 이어져요"},
        {true, std::nullopt, "잠깐 멈췄어요. 다시 보면 이어져요"},
        {false, true, "광고 · 후원 친구"},
        {false, false, "후원 친구 · 제작자 서비스 소개"},
        {false, std::nullopt, "후원 친구 · 제작자 서비스 소개"},
    };
    for (const auto& c : cases) {
        SponsorCardView v = view();
        v.paused = c.paused;
        v.card.paid = c.paid;
        EXPECT_EQ(v.status(), c.status);
    }
}

TEST(SponsorCard, TextIsWhiteOnDarkCardsAndNearBlackOnLightOrUnreadableColours) {
    struct Case {
        const char* color;
        QColor tint;
        QColor text;
    };
    // Only the hexadecimal form is read: "pink" falls back to mid grey, although Qt knows it as a
    // colour name. That grey already counts as light, so its text is near black.
    const Case cases[] = {
        {"#000000", QColor(0, 0, 0), QColor(255, 255, 255)},
        {"#2B4C7E", QColor(0x2B, 0x4C, 0x7E), QColor(255, 255, 255)},
        {"#FFFFFF", QColor(255, 255, 255), QColor(0x1E, 0x1E, 0x1E)},
        {"#FFF3A0", QColor(0xFF, 0xF3, 0xA0), QColor(0x1E, 0x1E, 0x1E)},
        {"pink", QColor(128, 128, 128), QColor(0x1E, 0x1E, 0x1E)},
    };
    for (const auto& c : cases) {
        SponsorCardView v = view();
        v.card.color = c.color;
        EXPECT_EQ(v.tint().resolve(viewkit::Appearance::light), c.tint) << c.color;
        EXPECT_EQ(v.textColor().resolve(viewkit::Appearance::light), c.text) << c.color;
    }
}

TEST(SponsorCard, ShowsTheCardInTheProgramsLanguageAndTheDoneTextInsteadOfThePitch) {
    SponsorCardView korean = view();
    CardHost ko(korean);
    const auto koLabels = hostlabels::labels(ko.host);
    EXPECT_TRUE(has(koLabels, "메모 친구"));
    EXPECT_TRUE(has(koLabels, "생각을 바로 적어 두세요"));
    EXPECT_TRUE(has(koLabels, "둘러보기"));

    SponsorCardView english = view();
    english.english = true;
    CardHost en(english);
    const auto enLabels = hostlabels::labels(en.host);
    EXPECT_TRUE(has(enLabels, "Note Friend"));
    EXPECT_FALSE(has(enLabels, "메모 친구"));

    // Setting done is enough to swap the texts, even though only 4 of the 15 seconds have been
    // watched.
    SponsorCardView done = view(4);
    done.done = SponsorCardView::Done{"선물이 열렸어요", "방석을 찾아보세요"};
    CardHost finished(done);
    const auto doneLabels = hostlabels::labels(finished.host);
    EXPECT_TRUE(has(doneLabels, "선물이 열렸어요"));
    EXPECT_TRUE(has(doneLabels, "방석을 찾아보세요"));
    EXPECT_FALSE(has(doneLabels, "생각을 바로 적어 두세요"));
}

TEST(SponsorCard, ButtonsCallTheirActionsAndTheDefaultsDoNothing) {
    int closes = 0, visits = 0;
    SponsorCardView v = view();
    v.close = [&closes] { ++closes; };
    v.visit = [&visits] { ++visits; };
    CardHost wired(v);
    EXPECT_TRUE(hostlabels::press(wired.host, "닫기"));
    EXPECT_TRUE(hostlabels::press(wired.host, "둘러보기", true));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(visits, 1);

    CardHost plain(view());  // as screenshots draw it
    EXPECT_TRUE(hostlabels::press(plain.host, "닫기"));
    EXPECT_TRUE(hostlabels::press(plain.host, "둘러보기", true));
    // A drag along the header reaches the default drag action as well. There is nothing to count,
    // so returning normally is the whole check.
    plain.host.pointerDown({60, 20});
    plain.host.pointerMove({90, 30});
    plain.host.pointerUp({90, 30});
}

TEST(SponsorCard, DraggingTheHeaderReportsMovesPastTwoPointsAndTheEnd) {
    std::vector<bool> calls;
    SponsorCardView v = view();
    // The flag is false for a move and true for the end, so two reported moves and a release give
    // false, false, true.
    v.drag = [&calls](bool ended) { calls.push_back(ended); };
    CardHost shown(v);
    shown.host.rebuild();
    shown.host.pointerDown({60, 20});
    shown.host.pointerMove({61, 21});  // under 2 points: not a drag yet
    EXPECT_TRUE(calls.empty());
    // This point is about 10.8 points from the press, against about 1.4 for the move before it.
    // The move that crosses the limit is itself reported, not just those after it.
    shown.host.pointerMove({70, 24});
    shown.host.pointerMove({80, 24});
    shown.host.pointerUp({80, 24});
    EXPECT_EQ(calls, (std::vector<bool>{false, false, true}));

    calls.clear();
    shown.host.pointerDown({60, 100});  // the body is no handle
    shown.host.pointerMove({90, 110});
    shown.host.pointerUp({90, 110});
    EXPECT_TRUE(calls.empty());
}

TEST(SponsorCard, PaintsTheHeaderInTheCardsColour) {
    qtTestApp();
    SponsorCardView v = view();
    v.card.color = "#CC3366";
    // At scale 1 a point is one pixel, so the pixel positions below can be read as positions in
    // the card.
    const QImage image = viewkit::renderToImage(v.body(), {SponsorCardView::width, SponsorCardView::height}, 1,
                                                viewkit::Appearance::light);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(150, 4)), QColor(0xCC, 0x33, 0x66)) << "the header's top, between emoji and ring";
    EXPECT_NE(QColor(image.pixel(150, 120)), QColor(0xCC, 0x33, 0x66)) << "the body is the window background";
}

TEST(SponsorCard, MotionBobsShinesAndAppearsUnlessMotionIsReduced) {
    using Motion = SponsorCardView::Motion;
    // Reduced motion gives the finished state of the entrance, with appear at 1 from the start,
    // not the state at time 0.
    const Motion still = SponsorCardView::motionAt(0.7, true);
    EXPECT_EQ(still.appear, 1);
    EXPECT_EQ(still.bob, 0);
    EXPECT_EQ(still.shine, 0);

    EXPECT_EQ(SponsorCardView::motionAt(0, false).appear, 0);
    EXPECT_NEAR(SponsorCardView::motionAt(3, false).appear, 1, 0.01);
    // One swing lasts 1.1 s and the next one undoes it, so a full bob takes 2.2 s.
    EXPECT_NEAR(SponsorCardView::motionAt(1.1, false).bob, 1, 1e-9) << "up after one swing";
    EXPECT_NEAR(SponsorCardView::motionAt(2.2, false).bob, 0, 1e-9) << "and back down";
    EXPECT_EQ(SponsorCardView::motionAt(0.4, false).shine, 0) << "the shimmer waits 0.4 s";
    // A sweep lasts 2.8 s after the first wait: (1.8 - 0.4) / 2.8 = 0.5. At 3.3 s, 2.9 s have gone
    // by, which is 0.1 s into the second sweep, so the wait is not repeated between sweeps.
    EXPECT_NEAR(SponsorCardView::motionAt(1.8, false).shine, 0.5, 1e-9);
    EXPECT_NEAR(SponsorCardView::motionAt(3.3, false).shine, 0.1 / 2.8, 1e-9) << "and sweeps again";
}

TEST(SponsorCard, WindowSitsCentredAboveTheFrameAndInsideTheVisibleArea) {
    const desktop::Rect visible{0, 25, 1440, 850};
    struct Case {
        const char* name;
        desktop::Rect from;
        desktop::Point origin;
    };
    // The card is 300 by 168 and y grows upward. In the first row x is 600 + 22 - 150 = 472, which
    // centres it, and y is 100 + 36 + 6 = 142, a gap of 6 above the frame. The other rows clamp
    // that result: at the right edge 1292 becomes 1440 - 300 = 1140, and at the top 862 becomes
    // 707.
    const Case cases[] = {
        {"middle", {600, 100, 44, 36}, {472, 142}},
        {"near the left edge", {10, 100, 44, 36}, {0, 142}},
        {"near the right edge", {1420, 100, 44, 36}, {1140, 142}},
        {"near the top", {600, 820, 44, 36}, {472, 875 - 168}},
        {"below the area", {600, -100, 44, 36}, {472, 25}},
    };
    for (const auto& c : cases) EXPECT_EQ(SponsorCardWindow::origin(c.from, visible), c.origin) << c.name;
    // Where the bounds conflict, the far edge wins.
    EXPECT_EQ(SponsorCardWindow::origin({0, 0, 44, 36}, {0, 0, 200, 100}), (desktop::Point{-100, -68}));
}

TEST(SponsorCard, DraggingMovesTheWindowWithThePointerFromWhereEachDragBegan) {
    qtTestApp();
    platform::ManualQueue queue;
    SponsorCenter center(std::make_shared<platform::MemorySettingsStore>(), queue, SponsorStage{},
                         SponsorCenter::Neighbours{});
    desktop::Point pointer{500, 300};
    // The window asks for the pointer through a closure that refers to the local variable, so
    // assigning to pointer moves it for the window. The variable must therefore outlive the
    // window.
    SponsorCardWindow window(center, {600, 100, 44, 36},
                             {queue, [&pointer] { return pointer; },
                              [] { return desktop::ScreenSpace({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}}); },
                              [] { return true; }, [] { return false; }});
    EXPECT_EQ(window.panel().frame(), (desktop::Rect{472, 142, 300, 168}));
    EXPECT_TRUE(window.panel().visible());

    // The first report of a drag only notes where the pointer and the window are. The second moves
    // the window by the pointer's change since then, (30, -20), from (472, 142) to (502, 122).
    window.drag(false);
    pointer = {530, 280};
    window.drag(false);
    EXPECT_EQ(window.panel().frame().origin(), (desktop::Point{502, 122}));
    // The end report drops the noted start. If it were kept, the pointer at (100, 100) would shift
    // the window by (-400, -200) from where the first drag began.
    window.drag(true);

    pointer = {100, 100};  // the next drag grabs the window where it is now
    window.drag(false);
    EXPECT_EQ(window.panel().frame().origin(), (desktop::Point{502, 122}));
    pointer = {110, 90};
    window.drag(false);
    EXPECT_EQ(window.panel().frame().origin(), (desktop::Point{512, 112}));

    // The second drag has had no end report, so hiding the card must by itself stop it from
    // following.
    window.orderOut();
    EXPECT_FALSE(window.visible());
    pointer = {400, 400};
    window.drag(false);  // a hidden card no longer follows
    EXPECT_EQ(window.panel().frame().origin(), (desktop::Point{512, 112}));
}
