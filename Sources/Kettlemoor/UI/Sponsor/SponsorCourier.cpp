/*
 * Walks a sprite in from a screen edge, stops it under the pointer and takes it back out, driven
 * by calls to step(). enter() works out the stop and the exit, load() fetches the frames, and
 * layout() turns position, direction and gait into the panel's geometry and picture. target_
 * steers the walk: while it holds a value step() moves x_ toward it, and when it is empty the
 * sprite stands. leave() aims the target at the exit, or with reduced motion runs a fade on the
 * queue. step() and leave() do nothing while the panel is hidden, so enter() comes first.
 */
#include "Kettlemoor/UI/Sponsor/SponsorCourier.hpp"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/App/Kit/PixelPicture.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

// The courier's window: the sprite in its bottom half, the marks over it, and every press on it
// reported (also the first one, while another program is in front).
class SponsorCourier::Panel final : public desktop::OverlayWindow {
public:
    Panel(platform::MainQueue& queue, std::function<void()> clicked)
        : OverlayWindow(Layer::aboveWindows), queue_(queue), clicked_(std::move(clicked)),
          sprite(new SpriteView(this)), marks(queue, {}) {
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }

    void mark(const desktop::Rect& over, bool still, double scale) {
        marks.setBounds({0, 0, frame().width, frame().height});
        FriendMark::pop("♥", MarkColor::pink, over, marks, still, scale);
        // The repaint is requested before the check, so the tick that finds the layer empty has
        // still asked for a picture without the mark.
        redraw_ = queue_.every(1.0 / 30, 0.005, [this] {
            update();
            if (marks.marks().empty()) redraw_.cancel();
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (clicked_) clicked_();
    }
    void paintEvent(QPaintEvent*) override {
        if (marks.marks().empty()) return;
        QPainter painter(this);
        marks.paint(painter, queue_.clock().uptime());
    }

private:
    platform::MainQueue& queue_;
    std::function<void()> clicked_;
    platform::Cancellable redraw_;

public:
    SpriteView* sprite;  // a child of the panel
    MarkLayer marks;
};

// All entries but the queue are functions, so the pointer, screens and settings are read afresh at
// each call and a change between visits takes effect.
SponsorCourier::Services SponsorCourier::programServices() {
    return {
        platform::MainQueue::shared(),
        [] { return desktop::Pointer::location(); },
        [] { return desktop::Screens::shared().space(); },
        [] { return DesktopKit::reduceMotion(); },
        [] { return kettlemoor::pixelSize(MotionStore::shared().buddySize.get()); },
        [](double pixel) {
            return BuddyCut::from(
                DogSpriteCache(tessel::DogProfile::defaultDog(), std::nullopt, pixel, RenderStyle::auto_, std::nullopt));
        },
    };
}

SponsorCourier::SponsorCourier() : SponsorCourier(programServices()) {}

SponsorCourier::SponsorCourier(Services services) : services_(std::move(services)) {}

// Defined here because destroying panel_ needs the full Panel type, which the header only
// declares.
SponsorCourier::~SponsorCourier() = default;

desktop::OverlayWindow* SponsorCourier::panel() const { return panel_.get(); }

bool SponsorCourier::panelVisible() const { return panel_ && panel_->isVisible(); }

// Frames are cut again only when the pixel size changes. pixelSize_ starts at 0, so the first
// visit loads at any other size.
void SponsorCourier::load() {
    const double pixel = services_.pixelSize();
    if (pixel == pixelSize_) return;
    pixelSize_ = pixel;
    BuddyCut cut = services_.cut(pixel);
    size_ = cut.size;
    // The cut's frames serve as the right-facing set and are mirrored for the left. A gait missing
    // from the cut gives an empty pair, which layout() handles for standing by using the walk.
    auto pair = [&cut](BuddyGait gait) {
        Pair result;
        const auto it = cut.frames.find(gait);
        if (it == cut.frames.end()) return result;
        result.right = it->second;
        result.left.reserve(result.right.size());
        for (const auto& image : result.right) result.left.push_back(PixelPicture::mirrored(image));
        return result;
    };
    walk_ = pair(BuddyGait::walk);
    stand_ = pair(BuddyGait::stand);
    // New frames: the sprite gets them at the next layout.
    shown_.clear();
}

bool SponsorCourier::enter() {
    const desktop::Point pointer = services_.pointer();
    const desktop::ScreenSpace space = services_.screens();
    std::optional<desktop::Screen> screen = space.screenContaining(pointer);
    // A pointer outside every screen falls back to the first one. With no screens this returns
    // before any state has changed.
    if (!screen) {
        if (space.screens().empty()) return false;
        screen = space.screens().front();
    }
    const desktop::Rect visible = screen->visibleFrame;

    load();
    const bool still = services_.reduceMotion();

    // The middle of the sprite is what lines up with the pointer. With a visible area from 0 to
    // 1000, a pointer at 20 and a width of 68, the centre becomes 60 and the stop 26. The right
    // margin is applied last, so it wins where the area is too narrow for both.
    double centre = std::max(pointer.x, visible.minX() + edgeMargin);
    centre = std::min(centre, visible.maxX() - edgeMargin);
    const double stop = centre - size_.width / 2;

    const bool fromLeft = visible.midX() > pointer.x;
    // Two points past the edge put the sprite wholly outside: for an area from 0 to 1000 and a
    // width of 68, the exit is -70 or 1002.
    exitX_ = fromLeft ? visible.minX() - size_.width - 2 : visible.maxX() + 2;
    facingLeft_ = !fromLeft;
    floorY_ = visible.minY();
    if (still) {
        x_ = stop;
        target_.reset();
    } else {
        x_ = exitX_;
        target_ = stop;
    }
    leaving_ = false;

    makePanel();
    // A fade left over from the last visit would go on lowering the opacity and then hide the new
    // one, so it ends before the opacity is restored.
    fade_.cancel();
    panel_->setWindowOpacity(1);
    layout(!still);
    panel_->showWithoutActivating();
    panel_->raiseInLayer();
    return true;
}

void SponsorCourier::makePanel() {
    if (panel_) return;
    // onClick is looked up at each press, so it can be set or replaced after the panel exists.
    panel_ = std::make_unique<Panel>(services_.queue, [this] {
        if (onClick) onClick();
    });
}

void SponsorCourier::step(double dt) {
    if (!panelVisible()) return;
    bool moving = false;
    if (target_) {
        const double d = *target_ - x_;
        // Within half a point of the target the direction is kept, so a tiny remainder cannot turn
        // the sprite round.
        if (std::abs(d) > 0.5) facingLeft_ = d < 0;
        const double reach = speed * dt;
        // A step that would reach or pass the target lands exactly on it. At a dt of 0.1 the reach
        // is 26 points.
        if (std::abs(d) <= reach) {
            x_ = *target_;
            target_.reset();
            if (leaving_) {
                panel_->hide();
                return;
            }
        } else {
            x_ += d < 0 ? -reach : reach;
            moving = true;
        }
    }
    clock_ += dt;
    // The clock restarts from zero without carrying the remainder, so one call advances at most
    // one frame, even with a dt of 0.25.
    if (clock_ >= frameSeconds) {
        clock_ = 0;
        ++frame_;
    }
    layout(moving);
}

void SponsorCourier::layout(bool moving) {
    if (!panel_) return;
    const Pair& pair = moving || stand_.right.empty() ? walk_ : stand_;
    const SpriteFrames& chosen = facingLeft_ ? pair.left : pair.right;
    // Frames are handed over only when the set differs, since that restarts the count at 0. An
    // unchanged gait and direction keep their place in the cycle.
    if (chosen != shown_) {
        shown_ = chosen;
        panel_->sprite->setFrames(shown_, false);
        frame_ = 0;
    }
    if (!shown_.empty() && !services_.reduceMotion()) panel_->sprite->showFrame(frame_);

    panel_->setFrame({x_, floorY_, size_.width, size_.height * 2});
    // The sprite fills the bottom half, and only it takes clicks.
    const int top = int(std::lround(size_.height));
    // The sprite's rectangle uses Qt's y-down coordinates and the input rectangle y-up ones, so
    // the same bottom half starts at 40 here and at 0 there for a height of 40.
    const QRect spriteRect(0, top, int(std::lround(size_.width)), int(std::lround(size_.height)));
    if (panel_->sprite->geometry() != spriteRect) panel_->sprite->setGeometry(spriteRect);
    panel_->setInputRects({{0, 0, size_.width, size_.height}});
}

void SponsorCourier::leave(bool happy) {
    if (!panelVisible() || leaving_) return;
    leaving_ = true;
    const bool still = services_.reduceMotion();
    if (happy) {
        const double scale = panel_->devicePixelRatioF() > 0 ? panel_->devicePixelRatioF() : 2;
        panel_->mark({0, 0, size_.width, size_.height}, still, scale);
    }
    if (!still) {
        // step() does the rest: it walks to the exit and hides the panel on arrival.
        target_ = exitX_;
        return;
    }
    // A fade of 0.4 s, then out of sight; the handle goes with the courier.
    const double start = services_.queue.clock().uptime();
    fade_ = services_.queue.every(1.0 / 30, 0.005, [this, start] {
        // Progress comes from the clock and not from counted ticks, so late ticks do not lengthen
        // the fade. After 0.1 s the opacity is 0.75.
        const double t = (services_.queue.clock().uptime() - start) / 0.4;
        if (t >= 1) {
            panel_->hide();
            fade_.cancel();
            return;
        }
        panel_->setWindowOpacity(1 - t);
    });
}

}  // namespace kettlemoor
