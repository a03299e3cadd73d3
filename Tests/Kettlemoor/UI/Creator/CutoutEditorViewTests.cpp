/*
 * Tests the editor that erases leftover background from a cut-out, mostly by calling the view
 * directly with touch points and the rectangle in which the picture is shown. A touch is mapped to
 * a pixel, the active tool erases from the straight-alpha bitmap, and the premultiplied picture on
 * screen is renewed from it. Erasures are recorded in a limited undo stack, and finish hands the
 * result to a callback unless nothing visible is left. The last two tests go through a ViewHost to
 * check the labels, the canvas coordinates and the buttons.
 */
#include "Kettlemoor/UI/Creator/CutoutEditorView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Making/SpriteFixtures.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using Tool = CutoutEditorView::Tool;

// 'a' background left by the cut-out, 'r' the subject, 'x' a colour far from 'a'; 'h' is half
// transparent.
const test::Key key{{'a', {90, 160, 90, 255}}, {'r', {200, 40, 40, 255}}, {'x', {0, 0, 250, 255}},
                    {'h', {200, 100, 50, 128}}};

// Straight rows as the premultiplied picture the host hands over.
tessel::RGBAImage picture(const std::vector<std::string>& rows) {
    // The width is taken from the first row, so there must be at least one row and all rows must
    // be equally long.
    Bitmap straight;
    straight.width = int(rows.front().size());
    straight.height = int(rows.size());
    straight.px = test::frameFromRows(rows, straight.width, key);
    return straight.image();
}

// The reverse of picture for the editor's straight pixels. Comparing letters makes a failed check
// readable; a dot stands for an erased pixel.
std::vector<std::string> rows(const Bitmap& b) { return test::rowsFromFrame(b.px, b.width, b.height, key); }

// A subject in the middle of leftover background, shown at one point per pixel.
const std::vector<std::string> leftover = {
    "aaaaaaaaaa",
    "aaaarraaaa",
    "aaarrrraaa",
    "aaaarraaaa",
};
// The same size as the picture, so a point such as (3.5, 2.5) is the centre of column 3, row 2.
const QRectF oneToOne(0, 0, 10, 4);

// Both callbacks capture this, so an Editor must stay where it was built. The members they write
// to are declared before view and so exist for the whole life of the view.
struct Editor {
    explicit Editor(const tessel::RGBAImage& image = picture(leftover))
        : view(
              image, [this](const tessel::RGBAImage& done) { handed.push_back(done); }, [this] { ++cancels; }) {}
    // A press and a release at the same point; the last argument of touch is true on release.
    void click(QPointF at, const QRectF& rect = oneToOne) {
        view.touch(at, rect, false);
        view.touch(at, rect, true);
    }
    std::vector<tessel::RGBAImage> handed;
    int cancels = 0;
    CutoutEditorView view;
};

TEST(CutoutEditorView, StartsWithTheSimilarColourToolAndNothingToUndo) {
    Editor editor;
    EXPECT_EQ(editor.view.tool(), Tool::similar);
    EXPECT_EQ(editor.view.tolerance(), 40);
    // The test with the 400-pixel picture below relies on this radius without setting it.
    EXPECT_EQ(editor.view.radius(), 10);
    EXPECT_TRUE(editor.view.undoSteps().items.empty());
    EXPECT_EQ(editor.view.undoSteps().limit, 10u);
    EXPECT_FALSE(editor.view.note().has_value());
    EXPECT_FALSE(editor.view.last().has_value());
    EXPECT_EQ(editor.view.shown(), picture(leftover));
    EXPECT_EQ(rows(editor.view.bitmap()), leftover);
}

// The scale is the smaller of the two ratios and the space left over is split evenly. A 100 x 240
// canvas gives min(10, 60) = 10, so the picture is 100 x 40 and starts at (240 - 40) / 2 = 100. A
// 600 x 120 canvas gives min(60, 30) = 30, so it is 300 wide and starts at 150.
TEST(CutoutEditorView, FitCentresThePictureScaledToTheCanvas) {
    struct Case {
        QSizeF canvas;
        QRectF expected;
    };
    // The picture is 10 x 4 pixels.
    const Case cases[] = {
        {{100, 240}, {0, 100, 100, 40}},
        {{600, 120}, {150, 0, 300, 120}},
        {{10, 4}, {0, 0, 10, 4}},
    };
    Editor editor;
    for (const auto& c : cases) EXPECT_EQ(editor.view.fit(c.canvas), c.expected) << c.canvas.width() << "x" << c.canvas.height();
}

TEST(CutoutEditorView, SimilarColourErasesTheConnectedBackgroundOnReleaseOnly) {
    Editor editor;
    editor.view.touch({0.5, 0.5}, oneToOne, false);
    // This point lies on the subject, at column 3, row 2. It must not matter, as only the pixel
    // under the release picks the colour to erase.
    editor.view.touch({3.5, 2.5}, oneToOne, false);
    EXPECT_EQ(rows(editor.view.bitmap()), leftover) << "nothing happens while the button is down";
    EXPECT_TRUE(editor.view.undoSteps().items.empty());

    editor.view.touch({9.5, 0.5}, oneToOne, true);
    EXPECT_EQ(rows(editor.view.bitmap()), (std::vector<std::string>{
                                                "..........",
                                                "....rr....",
                                                "...rrrr...",
                                                "....rr....",
                                            }));
    EXPECT_EQ(editor.view.undoSteps().items.size(), 1u);
    // The picture on screen has to be renewed after each erasure, or it would still show the old
    // pixels.
    EXPECT_EQ(editor.view.shown().bytes, editor.view.bitmap().cgReady());
    EXPECT_FALSE(editor.view.shown().smooth);
}

TEST(CutoutEditorView, PointsMapToPixelsByTruncationTowardZero) {
    struct Case {
        QPointF at;
        bool erases;
    };
    // Each point is clicked on a fresh 10 x 4 picture of background only, drawn at 2 points per
    // pixel from (10, 10).
    const QRectF rect(10, 10, 20, 8);
    // The column is (x - 10) / 2, cut off toward zero: 9 gives -0.5 and so column 0, while 8 gives
    // exactly -1 and misses. Rounding down would turn -0.5 into -1 and lose the first case. At the
    // other end 29.9 gives 9.95, so column 9, and 30 gives 10.
    const Case cases[] = {
        {{9, 10}, true},      // half a pixel left of the edge: column 0
        {{8, 10}, false},     // a whole pixel left: column -1
        {{29.9, 17.9}, true}, // the last pixel
        {{30, 10}, false},    // column 10, outside
        {{10, 18}, false},    // row 4, outside
    };
    for (const auto& c : cases) {
        Editor editor(picture({"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"}));
        editor.click(c.at, rect);
        // The picture has a single colour, so a click that hits it always erases something, and
        // the number of undo steps tells whether it hit.
        EXPECT_EQ(editor.view.undoSteps().items.size(), c.erases ? 1u : 0u) << c.at.x() << "," << c.at.y();
    }
}

TEST(CutoutEditorView, SimilarColourOnATransparentPixelAddsNoUndoStep) {
    Editor editor;
    editor.click({0.5, 0.5});
    // The first click has already cleared this pixel, so the second changes nothing and must not
    // push an older step off the stack.
    editor.click({0.5, 0.5});
    EXPECT_EQ(editor.view.undoSteps().items.size(), 1u);
}

TEST(CutoutEditorView, EraserStampsEveryHalfRadiusEndingAtTheNewPoint) {
    struct Case {
        const char* name;
        QPointF from, to;
        double radius;
        std::vector<QPointF> expected;
    };
    // The spacing is half the radius but at least one point: radius 3 gives 1.5, while radius 1
    // would give 0.5 and is raised to 1. The start is left out because the touch before has
    // stamped it. The end is always stamped, so a move shorter than the spacing, or none at all,
    // still gives one stamp.
    const Case cases[] = {
        {"radius 10 over 30 points", {0, 0}, {30, 0}, 10, {{5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}, {30, 0}}},
        {"radius 3 spaces 1.5 points", {0, 0}, {0, 4.5}, 3, {{0, 1.5}, {0, 3}, {0, 4.5}}},
        {"spacing is at least a point", {0, 0}, {2, 0}, 1, {{1, 0}, {2, 0}}},
        {"less than one spacing", {0, 0}, {4, 0}, 10, {{4, 0}}},
        {"a stroke's first point", {7, 7}, {7, 7}, 10, {{7, 7}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutoutEditorView::stampPoints(c.from, c.to, c.radius), c.expected) << c.name;
    }
}

TEST(CutoutEditorView, AnEraserStrokeOfAnyLengthIsOneUndoStep) {
    Editor editor;
    editor.view.setTool(Tool::brush);
    editor.view.setRadius(3);
    editor.view.touch({0, 0}, oneToOne, false);
    // The last point is kept while the button is down, so that the next move can fill the gap from
    // there.
    EXPECT_EQ(editor.view.last(), QPointF(0, 0));
    editor.view.touch({5, 0}, oneToOne, false);
    editor.view.touch({9, 3}, oneToOne, false);
    editor.view.touch({9, 3}, oneToOne, true);
    // Release forgets the point; otherwise the next stroke would be joined to the end of this one.
    EXPECT_FALSE(editor.view.last().has_value());
    EXPECT_EQ(editor.view.undoSteps().items.size(), 1u);
    EXPECT_NE(rows(editor.view.bitmap()), leftover);
    EXPECT_EQ(editor.view.shown().bytes, editor.view.bitmap().cgReady());

    editor.view.undo();
    EXPECT_EQ(rows(editor.view.bitmap()), leftover);
    EXPECT_TRUE(editor.view.undoSteps().items.empty());
}

TEST(CutoutEditorView, TheEraserRadiusIsInPointsOfTheShownPicture) {
    // 400 pixels shown 200 points wide: radius 10 points clears a disc of 20 pixels.
    Bitmap big(400, 400);
    // Sets only the fourth byte of each pixel, its alpha, which makes the whole picture opaque
    // black.
    for (std::size_t i = 3; i < big.px.size(); i += 4) big.px[i] = 255;
    Editor editor(big.image());
    editor.view.setTool(Tool::brush);
    // Two pixels per point, so the click lands on pixel (200, 200) with a radius of 10 * 2 = 20
    // pixels.
    editor.click({100, 100}, QRectF(0, 0, 200, 200));
    const auto alpha = [&](int x, int y) { return editor.view.bitmap().px[4 * std::size_t(y * 400 + x) + 3]; };
    EXPECT_EQ(alpha(200, 200), 0);
    EXPECT_EQ(alpha(220, 200), 0);
    EXPECT_EQ(alpha(221, 200), 255);
    // The edge of the disc is included: 20 to the right is erased and 21 is not. On the diagonal
    // 14 * 14 * 2 = 392 is within 20 * 20 = 400, while 15 * 15 * 2 = 450 is outside.
    EXPECT_EQ(alpha(214, 214), 0);
    EXPECT_EQ(alpha(215, 215), 255);
}

TEST(CutoutEditorView, AnEraserStrokeOffThePictureStillCostsAnUndoStep) {
    Editor editor;
    editor.view.setTool(Tool::brush);
    editor.click({-100, -100});
    // The brush records its step for the stroke itself, whether or not a pixel changes, unlike the
    // similar-colour tool, which adds none when it has nothing to erase.
    EXPECT_EQ(editor.view.undoSteps().items.size(), 1u);
    EXPECT_EQ(rows(editor.view.bitmap()), leftover);
}

TEST(CutoutEditorView, OnlyTheTenNewestErasuresCanBeUndone) {
    // Eleven pixels of alternating colours: each click erases one of them.
    Editor editor(picture({"axaxaxaxaxa"}));
    const QRectF rect(0, 0, 11, 1);
    // Each click hits the centre of one column, and its neighbours differ too much in colour to go
    // with it. Eleven erasures meet a limit of ten, so the state before the first click is dropped
    // and undoing ends with that one pixel still erased.
    for (int i = 0; i < 11; ++i) editor.click({i + 0.5, 0.5}, rect);
    EXPECT_EQ(editor.view.undoSteps().items.size(), 10u);
    for (int i = 0; i < 10; ++i) editor.view.undo();
    EXPECT_EQ(rows(editor.view.bitmap()), std::vector<std::string>{".xaxaxaxaxa"});
    // With no steps left, undo does nothing.
    editor.view.undo();
    EXPECT_EQ(rows(editor.view.bitmap()), std::vector<std::string>{".xaxaxaxaxa"});
}

TEST(CutoutEditorView, SwitchingToolsKeepsThePixelsTheStepsAndBothSliders) {
    Editor editor;
    editor.click({0.5, 0.5});
    editor.view.setTolerance(90);
    editor.view.setTool(Tool::brush);
    editor.view.setRadius(25);
    editor.view.setTool(Tool::similar);
    EXPECT_EQ(editor.view.undoSteps().items.size(), 1u);
    // Byte 3 is the alpha of the top-left pixel, erased by the click before the tools were
    // switched.
    EXPECT_EQ(editor.view.bitmap().px[3], 0);
    EXPECT_EQ(editor.view.tolerance(), 90);
    EXPECT_EQ(editor.view.radius(), 25);
}

TEST(CutoutEditorView, DoneHandsBackThePremultipliedPictureAtItsSize) {
    Editor editor(picture({"hha", "aaa"}));
    // Clicks the third pixel of the top row. The background connected to it runs along the whole
    // lower row, but the two half transparent pixels differ too much to be erased.
    editor.click({2.5, 0.5}, QRectF(0, 0, 3, 2));
    editor.view.finish();
    ASSERT_EQ(editor.handed.size(), 1u);
    const auto& done = editor.handed.front();
    EXPECT_EQ(done.width, 3);
    EXPECT_EQ(done.height, 2);
    EXPECT_FALSE(done.smooth);
    // The half transparent pixel comes back premultiplied; the erased background is clear.
    const Bitmap& pixels = editor.view.bitmap();
    EXPECT_EQ(done.bytes, pixels.cgReady());
    EXPECT_EQ(done.bytes[3], 128);
    // Premultiplying scales the red of 200 by 128 / 255 to about 100 and leaves the alpha at 128.
    EXPECT_LT(done.bytes[0], pixels.px[0]);
    // Byte 11 is the alpha of the third pixel, 2 * 4 + 3.
    EXPECT_EQ(done.bytes[11], 0);
}

TEST(CutoutEditorView, DoneWithEverythingErasedWarnsUntilTheNextTouch) {
    Editor editor(picture({"aaa"}));
    const QRectF rect(0, 0, 3, 1);
    editor.click({0.5, 0.5}, rect);
    editor.view.finish();
    // With no visible pixel left, finish keeps the picture and sets the note instead of calling
    // back.
    EXPECT_TRUE(editor.handed.empty());
    EXPECT_EQ(editor.view.note(), "모두 지워졌어요. 되돌리기로 돌아가 주세요");

    editor.view.undo();
    EXPECT_TRUE(editor.view.note().has_value()) << "undo leaves the warning";
    // The press alone clears the note; no release is needed.
    editor.view.touch({0.5, 0.5}, rect, false);
    EXPECT_FALSE(editor.view.note().has_value());
}

TEST(CutoutEditorView, ThePageShowsTheActiveToolsSliderAndHint) {
    // The two tests that lay out a page set up the Qt test application before they build a
    // ViewHost; the others call the view directly.
    qtTestApp();
    struct Case {
        Tool tool;
        std::string slider, hint;
    };
    const Case cases[] = {
        {Tool::similar, "비슷한 정도", "남은 배경을 누르면 이어진 비슷한 색이 한 번에 지워져요"},
        {Tool::brush, "지우개 크기", "문질러서 지워요. 잘못 지우면 되돌리기를 눌러 주세요"},
    };
    for (const auto& c : cases) {
        Editor editor;
        editor.view.setTool(c.tool);
        viewkit::ViewHost host([&] { return editor.view.body(); });
        host.setSize({360, 560});
        const auto labels = hostlabels::labels(host);
        const auto has = [&](const std::string& text) { return std::find(labels.begin(), labels.end(), text) != labels.end(); };
        EXPECT_TRUE(has("배경 다듬기"));
        EXPECT_TRUE(has("다듬는 그림"));
        EXPECT_TRUE(has(c.slider)) << c.slider;
        EXPECT_TRUE(has(c.hint)) << c.hint;
    }
}

TEST(CutoutEditorView, TheCanvasTakesClicksInItsOwnCoordinatesAndTheButtonsAct) {
    qtTestApp();
    Editor editor;
    viewkit::ViewHost host([&] { return editor.view.body(); });
    // Connects the host to the view's change signal, so that the page it shows can follow the
    // edits made below.
    host.observe(editor.view.changed);
    host.setSize({360, 560});
    host.rebuild();
    auto* canvas = host.find("trim.canvas");
    ASSERT_NE(canvas, nullptr);
    // fit answers in the coordinates of the canvas, while the host takes pointer positions in its
    // own, so the rectangle is moved by the origin of the canvas.
    const QRectF picture = editor.view.fit(canvas->frame.size()).translated(canvas->frame.topLeft());
    // The top-left pixel of the picture is leftover background.
    const QPointF corner = picture.topLeft() + QPointF(1, 1);
    host.pointerDown(corner);
    host.pointerUp(corner);
    EXPECT_EQ(rows(editor.view.bitmap())[0], "..........");

    EXPECT_TRUE(hostlabels::press(host, "완료"));
    EXPECT_EQ(editor.handed.size(), 1u);
    // Done hands over the picture but keeps the undo steps, so the erasure can still be taken back
    // after it.
    EXPECT_TRUE(hostlabels::press(host, "되돌리기"));
    EXPECT_EQ(rows(editor.view.bitmap()), leftover);
    EXPECT_TRUE(hostlabels::press(host, "뒤로", true));
    EXPECT_EQ(editor.cancels, 1);
}

}  // namespace
}  // namespace kettlemoor
