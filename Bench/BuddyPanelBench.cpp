// What the cursor buddy's panel costs the X server and the compositor, which redraw a moving
// window's whole area where it was and where it goes, and every pixel it repaints. Counters, per
// frame of a buddy following the pointer:
//   panelShare:       the panel's area over its drawing's window (the window keeps a margin for
//                     turns and speed lines); the panel covers what is painted, so at most 1.
//   repaintedPixels:  pixels painted again; 0 while the pose stays and only the place changes.
// A leaning buddy, whose pixels change every frame, is measured beside it as the baseline.
#include <benchmark/benchmark.h>

#include <QPaintEvent>
#include <QWidget>

#include "Kettlemoor/App/BuddyFrames/BuddyWindow.hpp"
#include "Platform/ManualQueue.hpp"

#include "OffscreenApplication.hpp"

namespace {

using namespace kettlemoor;

// Adds up the pixels of every paint the panel receives.
class PaintCounter final : public QObject {
public:
    double pixels = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) pixels += double(r.width()) * r.height();
        }
        return false;
    }
};

// A 68 x 40 buddy in a 110 x 82 window with its margin, shown, and a counter on its panel.
struct Rig {
    Rig() {
        window.make([](const HotspotPanel::MouseEvent&) {});
        auto picture = *tessel::RGBAImage::blank(68, 40);
        picture.smooth = false;
        window.setFrames({SpriteImage::bitmaps(68, 40, {picture})}, false);
        drawing.window = {300, 300, 110, 82};
        drawing.sprite = {21, 21, 68, 40};
        window.draw(drawing);
        window.orderFront();
        QApplication::processEvents();
        window.view()->installEventFilter(&counter);
    }

    void frame(bool lean) {
        drawing.window.x = drawing.window.x > 900 ? 300 : drawing.window.x + 3;
        if (lean) {
            const double angle = drawing.turn.isIdentity() ? 0.2 : 0;
            drawing.turn = desktop::AffineTransform::translation(55, 21)
                               .after(desktop::AffineTransform::rotation(angle))
                               .after(desktop::AffineTransform::translation(-55, -21));
        }
        window.draw(drawing);
        QApplication::processEvents();
        QWidget* panel = window.view();
        area += double(panel->width()) * panel->height();
    }

    void report(benchmark::State& state) const {
        const double frames = double(state.iterations());
        state.counters["panelShare"] = area / frames / (drawing.window.width * drawing.window.height);
        state.counters["repaintedPixels"] = counter.pixels / frames;
    }

    struct App {
        App() { offscreenApplication(); }
    } app;  // before the window's panels
    platform::ManualQueue queue;
    BuddyWindow window{queue};
    BuddyDrawing drawing;
    PaintCounter counter;
    double area = 0;
};

void BM_FollowingInOnePose(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.frame(false);
    rig.report(state);
}
BENCHMARK(BM_FollowingInOnePose);

void BM_FollowingLeaningEveryFrame(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.frame(true);
    rig.report(state);
}
BENCHMARK(BM_FollowingLeaningEveryFrame);

}  // namespace
