/*
 * Checks how large a speech bubble comes out, without putting a window on screen. A ViewHost lays
 * the bubble or its text out, and the tests read the fitted size or the number of lines back.
 * Padding, card and tail are checked as differences between two bubbles with the same words, so
 * the results don't hang on the font's own measures. Tests that lay text out call qtTestApp()
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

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
// The lines the bubble's words take in a box of that width.
long linesAt(const std::string& text, double width) {
    const viewkit::Font font = viewkit::Font::system(12);
    viewkit::ViewHost host([&] { return viewkit::Text(text).font(font); });
    // The height is far beyond need, so only the width decides where the text wraps.
    host.setSize({width, 1e6});
    return std::lround(host.root()->frame.height() / font.lineHeight());
}
}  // namespace

TEST(SpeechBubbleView, AShortLineIsItsOwnWidthAndALongerOneIsBalancedUnder240) {
    qtTestApp();
    viewkit::ViewHost hello([] { return viewkit::Text("안녕").font(viewkit::Font::system(12)); });
    // The width is the text's own, rounded up to a whole point, plus 2 to spare.
    EXPECT_EQ(SpeechBubbleView::width("안녕"), std::ceil(hello.fittingSize().width()) + 2);
    EXPECT_EQ(linesAt("안녕", SpeechBubbleView::width("안녕")), 1);

    // Each ends in a short word that a greedy 240-point box leaves alone on the last line.
    const std::string texts[] = {
        "두더지잡기! 30초 동안 튀어나오는 친구를 콕 눌러요",
        "오늘은 날씨가 정말 좋아서 산책하기에 딱 좋은 날이에요. 같이 나가 볼까요?",
        "Whack-a-mole! Tap the friends popping up for 30 seconds",
        "Hide and seek! I'm hiding somewhere on your desktop. Can you find me?",
    };
    for (const std::string& text : texts) {
        const double width = SpeechBubbleView::width(text);
        const long lines = linesAt(text, 240);
        ASSERT_GE(lines, 2) << text;
        EXPECT_LE(width, 240) << text;
        EXPECT_EQ(linesAt(text, width), lines) << text << ": no more lines than at 240";
        // One point less must cost another line, so a width that merely fits is not enough.
        EXPECT_GT(linesAt(text, width - 1), lines) << text << ": the narrowest such width";
        // Cutting at the last space drops the final word. Had it stood alone on its line, the rest
        // would take one line fewer.
        const std::string withoutLastWord = text.substr(0, text.rfind(' '));
        EXPECT_EQ(linesAt(withoutLastWord, width), lines) << text << ": the last line holds more than its last word";
    }
}

TEST(SpeechBubbleView, PhotosFitInto160WithoutEnlarging) {
    // The longer side sets the scale: 400 x 1000 shrinks by 0.16 to 64 x 160, and 333 x 999 gives
    // 53.3, rounded to 53. A photo of no width gets the full square.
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
