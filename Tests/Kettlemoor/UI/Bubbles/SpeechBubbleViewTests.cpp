#include <gtest/gtest.h>

#include <cmath>

#include <QFontMetricsF>

#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/ViewHost.hpp"

using namespace kettlemoor;

namespace {
SpeechBubbleView saying(std::string text) {
    SpeechBubbleView bubble;
    bubble.text = std::move(text);
    return bubble;
}
QSizeF fitting(const SpeechBubbleView& bubble) {
    viewkit::ViewHost host([&] { return bubble.body(); });
    return host.fittingSize();
}
}  // namespace

TEST(SpeechBubbleView, WordsBoxWidthIsTheMeasuredLineCappedAt240) {
    qtTestApp();
    const double measured = QFontMetricsF(viewkit::Font::system(12).qfont()).horizontalAdvance(QString::fromUtf8("안녕"));
    EXPECT_EQ(SpeechBubbleView::width("안녕"), std::ceil(measured) + 2);
    EXPECT_EQ(SpeechBubbleView::width("오늘은 날씨가 정말 좋아서 산책하기에 딱 좋은 날이에요. 같이 나가 볼까요?"), 240);
}

TEST(SpeechBubbleView, PhotosFitInto160WithoutEnlarging) {
    const std::tuple<double, double, QSizeF> cases[] = {
        {800, 400, {160, 80}}, {100, 50, {100, 50}}, {400, 1000, {64, 160}}, {333, 999, {53, 160}}, {0, 50, {160, 160}}};
    for (const auto& [w, h, size] : cases) EXPECT_EQ(SpeechBubbleView::photoSize(w, h), size) << w << " x " << h;
}

TEST(SpeechBubbleView, ACardWithoutArtShowsNothingButKeepsTheWidePadding) {
    qtTestApp();
    const SpeechBubbleView plain = saying("안녕");
    SpeechBubbleView carded = plain;
    carded.card = PoseCard::wave;
    const QSizeF without = fitting(plain), with = fitting(carded);
    EXPECT_DOUBLE_EQ(with.width() - without.width(), 28);
    EXPECT_DOUBLE_EQ(with.height() - without.height(), 28);

    carded.art = tessel::RGBAImage::blank(34, 20);
    EXPECT_GT(fitting(carded).height(), with.height() + 96) << "the 96-point card with its top padding";
}

TEST(SpeechBubbleView, TailsAddTheirHeightAboveOrBelow) {
    qtTestApp();
    const SpeechBubbleView plain = saying("안녕");
    SpeechBubbleView up = plain, down = plain;
    up.tailUp = true;
    down.tailDown = true;
    EXPECT_DOUBLE_EQ(fitting(up).height() - fitting(plain).height(), 7);
    EXPECT_DOUBLE_EQ(fitting(down).height() - fitting(plain).height(), 7);
}
