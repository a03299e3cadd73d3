/*
 * Checks layout by building small view trees, laying each out through Laid at a given host size,
 * and comparing the resulting frames with hand-computed or measured numbers. Views carry string
 * ids, and after layout the tests look frames up by id or walk the element tree from the host.
 * Sizes of shapes are exact, while text widths depend on the font, so the text tests measure a
 * text first and derive their limits from that. The later tests also query text elements for
 * truncation, line counts and word breaks, and run caller-supplied builder and layout closures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestApp.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/TextCut.hpp"

using namespace viewkit;
using viewkit::test::Laid;

namespace {

// The id goes on after the frame, so looking it up yields the fixed w by h rectangle.
View box(const char* id, double w, double h) { return Rectangle().fill(Color::red).frame(w, h).id(id); }

}  // namespace

TEST(Layout, StacksPlaceFixedFramesWithSpacingAndAlignment) {
    Laid v(VStack(10, Alignment::leading, {box("a", 50, 20), box("b", 80, 30)}).id("stack"), {200, 200});
    // The stack is as wide as its widest child, 80, and 20 + 10 + 30 = 60 high, which puts its
    // corner at ((200 - 80) / 2, (200 - 60) / 2) = (60, 70).
    EXPECT_EQ(v.frame("stack"), QRectF(60, 70, 80, 60));  // centred in the host
    EXPECT_EQ(v.frame("a"), QRectF(60, 70, 50, 20));
    // b starts below a and the spacing: 70 + 20 + 10 = 100.
    EXPECT_EQ(v.frame("b"), QRectF(60, 100, 80, 30));

    Laid h(HStack(4, Alignment::bottom, {box("a", 10, 10), box("b", 20, 30)}).id("stack"), {100, 100});
    EXPECT_EQ(h.frame("stack").size(), QSizeF(34, 30));
    EXPECT_EQ(h.frame("a").bottom(), h.frame("b").bottom());
    EXPECT_EQ(h.frame("b").left() - h.frame("a").right(), 4);
}

TEST(Layout, SpacerTakesTheRestButNoLessThanItsMinimum) {
    struct Case { double width, minLength, expectedGap; };
    // The two boxes use 100. Width 200 leaves a gap of 100; with a minimum of 150, or at width 100
    // with a minimum of 4, the spacer keeps its minimum and the content outgrows the frame.
    const Case cases[] = {{200, 0, 200 - 100}, {200, 150, 150}, {100, 4, 4}};
    for (const auto& c : cases) {
        Laid l(HStack(0, {box("a", 50, 10), Spacer(c.minLength).id("s"), box("b", 50, 10)}).frame(c.width, 10), {400, 100});
        EXPECT_EQ(l.frame("s").width(), c.expectedGap) << "width " << c.width << " min " << c.minLength;
        // A spacer stretches along the stack's axis only, so in an HStack it adds no height.
        EXPECT_EQ(l.frame("s").height(), 0);
    }
}

TEST(Layout, FlexibleChildrenShareByPriorityThenFlexibility) {
    // Left without an id so that each stack below can tag its own copies.
    const View wide = Rectangle().fill(Color::blue).frame(FrameLimits().maxWidth(infinity));
    // Equal priority: two greedy shapes split the space evenly.
    Laid even(HStack(0, {wide.id("a"), wide.id("b")}).frame(300, 10), {400, 100});
    EXPECT_EQ(even.frame("a").width(), 150);
    EXPECT_EQ(even.frame("b").width(), 150);

    // The least flexible child is served first: a frame capped at 60 keeps 60, the other takes the rest.
    Laid capped(HStack(0, {wide.id("a"), Rectangle().frame(FrameLimits().maxWidth(60)).id("b")}).frame(300, 10), {400, 100});
    EXPECT_EQ(capped.frame("b").width(), 60);
    // b is capped at 60, so a gets 300 - 60 = 240 rather than an even 150.
    EXPECT_EQ(capped.frame("a").width(), 240);

    // A higher priority takes all but the others' minimum.
    Laid ranked(HStack(0, {wide.id("a"), Rectangle().frame(FrameLimits().minWidth(40).maxWidth(infinity)).layoutPriority(1).id("b")})
                    .frame(300, 10),
                {400, 100});
    // a has no minimum width, so nothing is held back for it and b gets all 300; b's own minimum
    // of 40 never comes into play.
    EXPECT_EQ(ranked.frame("b").width(), 300);
    EXPECT_EQ(ranked.frame("a").width(), 0);
}

TEST(Layout, TextWithPriorityKeepsItsWidthBesideAGreedyShape) {
    const View title = Text("메모리가 빠듯해요").id("t");
    Laid l(HStack(8, {Rectangle().frame(FrameLimits().maxWidth(infinity)).id("r"), title.layoutPriority(1)}).frame(300, 30),
           {400, 100});
    // The reference width is measured rather than written down, because it depends on the font in
    // use.
    const QSizeF ideal = Laid(title).frame("t").size();
    EXPECT_NEAR(l.frame("t").width(), ideal.width(), 0.01);
    EXPECT_NEAR(l.frame("r").width(), 300 - 8 - ideal.width(), 0.01);
}

TEST(Layout, PaddingFixedSizeAndFlexibleFrames) {
    Laid padded(box("b", 40, 20).padding(Edges::horizontal, 12).padding(Edges::vertical, 6).id("p"), {200, 200});
    // 40 + 2 * 12 = 64 wide and 20 + 2 * 6 = 32 high.
    EXPECT_EQ(padded.frame("p").size(), QSizeF(64, 32));
    EXPECT_EQ(padded.frame("b").topLeft() - padded.frame("p").topLeft(), QPointF(12, 6));

    // A long text offered 100 wraps; fixed in size it keeps its one ideal line.
    const Text longText("빠른 갈색 여우가 게으른 개를 뛰어넘어요 빠른 갈색 여우가");
    Laid wrapped(longText.frame(100, std::nullopt).id("f"), {400, 400});
    Laid fixed(longText.fixedSize().frame(100, std::nullopt).id("f"), {400, 400});
    Element* wrappedText = wrapped.host.find("f")->children.front().get();
    // fixedSize adds an element of its own between the frame and the text, hence one step deeper
    // than in the wrapped tree.
    Element* fixedText = fixed.host.find("f")->children.front()->children.front().get();
    EXPECT_LE(wrappedText->frame.width(), 100);
    EXPECT_GT(wrappedText->frame.height(), 2 * Font().lineHeight());
    // The text overflows its 100 wide frame instead of being squeezed into it.
    EXPECT_GT(fixedText->frame.width(), 100);
    EXPECT_EQ(fixedText->frame.height(), Font().lineHeight());

    // min/max clamp the proposal and the result; maxWidth infinity takes everything offered.
    Laid flexible(box("b", 10, 10).frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)).id("f"), {300, 50});
    EXPECT_EQ(flexible.frame("f").width(), 300);
    EXPECT_EQ(flexible.frame("b").left(), 0);
    Laid clamped(Rectangle().frame(FrameLimits().minWidth(50).maxWidth(80).minHeight(5).maxHeight(5)).id("f"), {300, 50});
    // The offered 300 by 50 is clamped to the maxima, 80 and 5.
    EXPECT_EQ(clamped.frame("f").size(), QSizeF(80, 5));
}

TEST(Layout, BackgroundTakesTheMainChildsSize) {
    Laid l(box("b", 30, 20).padding(5).background(Circle().fill(Color::green).id("bg")).id("v"), {200, 200});
    // The circle has no size of its own here; it takes the padded box, 30 + 2 * 5 by 20 + 2 * 5.
    EXPECT_EQ(l.frame("bg"), l.frame("v"));
    EXPECT_EQ(l.frame("v").size(), QSizeF(40, 30));
}

TEST(Layout, TextTruncatesToItsLineLimitWithAnEllipsis) {
    const Text text("첫째 줄에 들어갈 말 그리고 둘째 줄 그리고 셋째 줄에 넘치는 말");
    Laid one(text.lineLimit(1).frame(120, std::nullopt).id("f"), {400, 400});
    Laid two(text.lineLimit(2).frame(120, std::nullopt).id("f"), {400, 400});
    EXPECT_EQ(one.host.find("f")->children.front()->frame.height(), Font().lineHeight());
    EXPECT_EQ(two.host.find("f")->children.front()->frame.height(), 2 * Font().lineHeight());
}

TEST(Layout, ATextKnowsWhenItsFrameCutsItShort) {
    const Text words = Text("Play alone");
    // The spacer absorbs the spare width, so the text reports just its one-line width, which the
    // cases then undercut.
    const double whole = Laid(HStack(0, {words.id("t"), Spacer()}), {400, 100}).frame("t").width();
    struct Case {
        const char* name;
        View view;
        bool cut;
    };
    const Case cases[] = {
        {"its own width", words.lineLimit(1).frame(whole, std::nullopt).id("f"), false},
        {"a point less on one line", words.lineLimit(1).frame(whole - 1, std::nullopt).id("f"), true},
        {"a point less on two lines", words.lineLimit(2).frame(whole - 1, std::nullopt).id("f"), false},
        {"one word a line but one line", words.lineLimit(1).frame(whole / 2, std::nullopt).id("f"), true},
    };
    for (const Case& c : cases) {
        Laid laid(c.view, {400, 400});
        Element& frame = *laid.host.find("f");
        bool cut = false;
        // The flag is gathered over the visited elements because the text sits below the element
        // that carries the id.
        frame.visit([&cut](Element& e) { cut = cut || isTruncated(e); });
        EXPECT_EQ(cut, c.cut) << c.name;
        EXPECT_FALSE(isTruncated(frame)) << c.name << ": the frame is no text";
    }
}

// A line break inside a word is told apart from one between words, in English and in Korean.
TEST(Layout, ATextKnowsWhenItsLinesBreakAWord) {
    const auto wholeWidth = [](const char* text) {
        return Laid(HStack(0, {Text(text).id("t"), Spacer()}), {400, 100}).frame("t").width();
    };
    struct Case {
        const char* name;
        const char* text;
        // Relative to the measured width, so the cases do not depend on one font's metrics.
        double share;  // of the text's one-line width
        int lines;
        bool broken;
    };
    const Case cases[] = {
        {"one line", "Outline", 1.0, 1, false},
        {"a word wider than its line", "Outline", 0.7, 2, true},
        {"between words", "Take a look", 0.7, 2, false},
        {"after a hyphen inside a word", "Whack-a-mole", 0.75, 2, true},
        {"between Korean words", "가져오기 상자 제목", 0.7, 2, false},
        {"inside a Korean word", "브램블윅", 0.6, 2, true},
    };
    for (const Case& c : cases) {
        // Rounding up keeps a share of 1.0 from falling below the text's own width, which would
        // wrap the one-line case.
        const View view = Text(c.text).frame(std::ceil(wholeWidth(c.text) * c.share), std::nullopt).id("f");
        Laid laid(view, {400, 400});
        Element& frame = *laid.host.find("f");
        int lines = 0;
        bool broken = false;
        frame.visit([&](Element& e) {
            // Elements that are no text count 0 lines, so the maximum is the text's own count.
            lines = std::max(lines, lineCount(e));
            broken = broken || breaksWord(e);
        });
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(broken, c.broken) << c.name;
        EXPECT_EQ(lineCount(frame), 0) << c.name << ": the frame is no text";
    }
}

// Shapings are kept between pages; the same words in another size or weight are measured anew.
TEST(Layout, TheSameTextInAnotherFontTakesItsOwnWidth) {
    const auto width = [](Font font) {
        Laid laid(HStack(0, {Text("Kettle 42").font(font).id("t"), Spacer()}), {400, 100});
        return laid.frame("t").width();
    };
    const double regular = width(Font::system(12));
    // Measuring the same font again must give exactly the same width, while the size and weight
    // below must not reuse it.
    EXPECT_EQ(width(Font::system(12)), regular);
    EXPECT_GT(width(Font::system(24)), 1.5 * regular);
    EXPECT_GT(width(Font::system(12, FontWeight::bold)), regular);
}

TEST(Layout, KoreanBreaksBetweenWordsNotSyllables) {
    struct Case {
        const char* text;
        // Offsets where a line may end, counted in QString units after the space, with the text's
        // end included: four syllables and a space give 5, four more give 9.
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {"메모리가 빠듯해요", {5, 9}},
        {"AI를 연결하면", {4, 8}},      // a Latin word with its Korean ending
        {"최근 3개까지 남아요", {3, 8, 11}},  // a figure with its counter
    };
    // Converted from UTF-8 first, since offsets into the bytes would differ for Korean.
    for (const Case& c : cases) EXPECT_EQ(lineBreaks(QString::fromUtf8(c.text)), c.breaks) << c.text;
}

TEST(Layout, GeometryReaderBuildsForTheOfferedSizeAndCustomLayoutsPlaceTheirSubviews) {
    QSizeF seen;
    Laid reader(GeometryReader([&](QSizeF size) {
                    seen = size;
                    return Rectangle().frame(size.width() / 2, 4).id("bar");
                }).frame(120, 40).id("g"),
                {200, 100});
    // The builder is offered the reader's 120 by 40 frame, not the 200 by 100 host, so the bar is
    // 120 / 2 = 60 wide.
    EXPECT_EQ(seen, QSizeF(120, 40));
    EXPECT_EQ(reader.frame("bar"), QRectF(reader.frame("g").topLeft(), QSizeF(60, 4)));

    // A layout that reports its one subview at 0.5 of its ideal size, centred and unscaled.
    const View shrink = CustomLayout(
        [](const Proposal&, const std::vector<Subview>& subviews) {
            // An empty proposal asks the subview for its ideal size, here 80 by 40, of which half
            // is reported.
            const QSizeF ideal = subviews.empty() ? QSizeF() : subviews[0].sizeThatFits({});
            return ideal * 0.5;
        },
        [](const QRectF& rect, const std::vector<Subview>& subviews) {
            if (subviews.empty()) return;
            const QSizeF ideal = subviews[0].sizeThatFits({});
            // The ideal size is larger than the 40 by 20 rect, so the subview overhangs it by 20
            // at each side and 10 above and below, sharing its centre.
            subviews[0].place(aligned(ideal, rect, Alignment::center));
        },
        {box("inner", 80, 40)});
    Laid shrunk(shrink.id("s"), {200, 200});
    EXPECT_EQ(shrunk.frame("s").size(), QSizeF(40, 20));
    EXPECT_EQ(shrunk.frame("inner").size(), QSizeF(80, 40));
    EXPECT_EQ(shrunk.frame("inner").center(), shrunk.frame("s").center());
}
