#include "Kettlemoor/Drift/PawCat/PawCatOverlay.hpp"

#include <random>
#include <set>

#include <QMouseEvent>
#include <QPainter>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {

class PawCatOverlay::Window final : public desktop::OverlayWindow {
public:
    explicit Window(PawCatOverlay& owner) : OverlayWindow(Layer::aboveWindows), owner_(owner) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    std::optional<PawCatDrawing> drawing;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!drawing || !drawing->cache) return;
        QPainter painter(this);
        const QRectF area(0, contentHeight() - drawing->panel.height, drawing->panel.width, drawing->panel.height);
        DriftCatArt::draw(painter, drawing->frame, *drawing->cache, drawing->coat, drawing->paw, drawing->facingLeft, area);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && drawing && drawing->clickable && owner_.onGrab) owner_.onGrab();
    }

private:
    PawCatOverlay& owner_;
};

PawCatOverlay::PawCatOverlay() = default;
PawCatOverlay::~PawCatOverlay() = default;

void PawCatOverlay::show(const PawCatDrawing& drawing) {
    if (shown_ == drawing && window_ && window_->isVisible()) return;
    if (!window_) window_ = std::make_unique<Window>(*this);
    const bool clickableChanged = !shown_ || shown_->clickable != drawing.clickable;
    shown_ = drawing;
    window_->drawing = drawing;
    window_->setFrame(drawing.panel);
    if (clickableChanged) {
        if (drawing.clickable) {
            window_->setInputEverywhere();
        } else {
            window_->setInputRects({});
        }
    }
    if (!window_->isVisible()) window_->showWithoutActivating();
    window_->update();
}

void PawCatOverlay::hide() {
    shown_.reset();
    if (window_) window_->hide();
}

DriftCat& DriftCat::shared() {
    // Never destroyed: its window cannot be taken down once the application has gone.
    static auto* const overlay = new PawCatOverlay;
    DriftCenter& center = DriftCenter::shared();
    static auto randomEngine = std::mt19937(std::random_device{}());
    static DriftCat cat(
        {[&center] { return center.settings().cat; }, [&center] { return center.settings().catPlays; },
         [&center] { return center.wanted(); }, [&center] { return center.settings().coat; },
         [&center] { return center.settings().catSize; },
         [&center] {
             center.setPawUp(false);
             center.show(DriftCardKind::still());
         },
         [&center] { center.slam(); }},
        {[] { return desktop::Screens::shared().space().screens(); },
         [&center](const DriftSample& look) {
             // The look's own process and window, and every running instance of its application.
             std::set<std::int32_t> pids;
             if (look.pid > 0) pids.insert(look.pid);
             for (const DriftApp& running : center.desk().runningApps())
                 if (running.id == look.app) pids.insert(running.pid);
             return DriftCat::frontWindow(desktop::WindowList::onScreen(), look.window, pids);
         },
         [] { return DesktopKit::reduceMotion(); },
         [](double low, double high) { return std::uniform_real_distribution<double>(low, high)(randomEngine); },
         [] { return AppSettings::shared().renderStyle.get(); }},
        *overlay, platform::MainQueue::shared());
    static const platform::Subscription subscriptions[] = {
        center.catPounce.connect([](const DriftSample& sample, double seconds) { cat.pounce(sample, seconds); }),
        center.catLeave.connect([] { cat.leave(); }),
        center.catUpdate.connect([] { cat.update(); }),
    };
    return cat;
}

}  // namespace kettlemoor
