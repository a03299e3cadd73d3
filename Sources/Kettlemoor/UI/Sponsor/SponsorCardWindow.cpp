/*
 * Shows the open sponsor card in a floating panel and keeps it in step with the SponsorCenter. The
 * panel's content closure builds a fresh SponsorCardView at each rebuild from the center's values,
 * while Live holds what must outlast a rebuild: the appearance time, the drag gate and the ring's
 * animation. Rebuilds are asked for by the center's change signal and, unless motion is reduced,
 * by a 30-per-second ticker. Clicks go from the view back to the center, and header drags come to
 * drag(), which moves the panel. After orderOut() these paths are closed for good.
 */
#include "Kettlemoor/UI/Sponsor/SponsorCardWindow.hpp"

#include <algorithm>

#include <QWindow>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCardView.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

constexpr double gap = 6;             // between the frame's top and the card
constexpr double ringCatchUp = 0.1;   // seconds the ring takes to reach a new watching time
constexpr double motionFrame = 1.0 / 30;

}  // namespace

// The live binding: the card view rebuilt from the center's values, with its motion advanced
// from the moment the card appeared.
struct SponsorCardWindow::Live {
    // Holds references only, so the center and the queue must outlive it. The motion's clock
    // starts here.
    Live(SponsorCenter& c, platform::MainQueue& q) : center(c), queue(q), appearedAt(q.clock().uptime()) {}

    SponsorCenter& center;
    platform::MainQueue& queue;
    double appearedAt;
    std::shared_ptr<SponsorCardView::DragGate> gate = std::make_shared<SponsorCardView::DragGate>();
    double ringFrom = 0;
    double ringTo = 0;
    // Negative until a first value has been shown, which makes ring() start at that value and not
    // run up from 0.
    double ringAt = -1;
    platform::Cancellable ticker;
    platform::Subscription changes;

    double now() const { return queue.clock().uptime(); }

    // The ring runs linearly to each new value.
    double ring(double target, bool still) {
        // Going from 0.40 to 0.50, the ring shows 0.45 after 0.05 seconds and stays at 0.50 from
        // 0.1 seconds on. A new target arriving midway starts from the value shown at that moment,
        // so the ring does not jump. Each call only computes the current value; later rebuilds are
        // what carry it to the target, so with reduced motion it goes there at once.
        const double t = now();
        if (still || ringAt < 0) {
            ringFrom = ringTo = target;
            ringAt = t;
            return target;
        }
        const double shown = ringFrom + (ringTo - ringFrom) * std::min(1.0, (t - ringAt) / ringCatchUp);
        if (target != ringTo) {
            ringFrom = shown;
            ringTo = target;
            ringAt = t;
        }
        return shown;
    }
};

// The values are functions, asked again at each use, so a change of language shows at the next
// rebuild.
SponsorCardWindow::Services SponsorCardWindow::programServices() {
    return {
        platform::MainQueue::shared(),
        [] { return desktop::Pointer::location(); },
        [] { return desktop::Screens::shared().space(); },
        [] { return DesktopKit::reduceMotion(); },
        [] { return appIsEnglish(); },
    };
}

SponsorCardWindow::SponsorCardWindow(SponsorCenter& center, const desktop::Rect& from)
    : SponsorCardWindow(center, from, programServices()) {}

// services_ is declared first and so is filled before panel_ and live_, which both take their
// queue from it; the parameter has already been moved from by then.
SponsorCardWindow::SponsorCardWindow(SponsorCenter& center, const desktop::Rect& from, Services services)
    : services_(std::move(services)),
      panel_(std::make_unique<FirstClickHost>(services_.queue)),
      live_(std::make_unique<Live>(center, services_.queue)) {
    panel_->setContent([this]() -> viewkit::View {
        const SponsorCenter& c = live_->center;
        // The center may have no card left when a rebuild comes, and the lines below read from it.
        if (!c.card()) return viewkit::View();
        const bool still = services_.reduceMotion();
        SponsorCardView view;
        view.card = *c.card();
        view.watched = c.watched();
        view.paused = c.paused();
        if (const auto& done = c.doneText()) view.done = SponsorCardView::Done{done->title, done->detail};
        view.close = [this] {
            if (!hidden_) live_->center.close();
        };
        view.visit = [this] {
            if (!hidden_) live_->center.visit();
        };
        view.drag = [this](bool ended) { drag(ended); };
        // The gate from Live replaces the new one each view makes for itself; otherwise a rebuild
        // in the middle of a drag would forget where the press began.
        view.gate = live_->gate;
        view.reduceMotion = still;
        view.english = services_.english();
        view.motion = SponsorCardView::motionAt(live_->now() - live_->appearedAt, still);
        view.motion.ring = live_->ring(view.progress(), still);
        return view.body();
    });
    // Not the host's own observe(): a hidden card must stop asking for rebuilds at once, as the
    // center may drop it on its next turn.
    live_->changes = center.didChange.connect([this] {
        if (!hidden_) panel_->host().invalidate();
    });
    // Decided once, when the window is built. Without the ticker the card is redrawn on the
    // center's changes alone.
    if (!services_.reduceMotion()) {
        live_->ticker = services_.queue.every(motionFrame, 0.005, [this] { panel_->host().invalidate(); });
    }

    const desktop::ScreenSpace space = services_.screens();
    // The screen under the middle of the opened frame is used, or the first one if that point lies
    // on none.
    std::optional<desktop::Screen> screen = space.screenContaining({from.midX(), from.midY()});
    if (!screen && !space.screens().empty()) screen = space.screens().front();
    const desktop::Rect visible = screen ? screen->visibleFrame : desktop::Rect{};
    const desktop::Point at = origin(from, visible);
    // Placed before it is shown, so the card does not appear elsewhere first.
    panel_->setFrame({at.x, at.y, SponsorCardView::width, SponsorCardView::height});
    panel_->window()->setInputEverywhere();
    panel_->orderFront();
}

// Defined here because the header only declares Live and FirstClickHost, and unique_ptr needs the
// full types to delete them. Live goes before the panel, being declared after it.
SponsorCardWindow::~SponsorCardWindow() = default;

// Here y grows upwards. A frame with its middle at 700 and its top at 300 gives (550, 306) on a
// roomy screen. With the top at 800 and the visible area ending at 900, y is held at 900 - 168 =
// 732, so the card then overlaps the frame.
desktop::Point SponsorCardWindow::origin(const desktop::Rect& from, const desktop::Rect& visible) {
    double x = std::max(from.midX() - SponsorCardView::width / 2, visible.minX());
    x = std::min(x, visible.maxX() - SponsorCardView::width);
    double y = std::max(from.maxY() + gap, visible.minY());
    y = std::min(y, visible.maxY() - SponsorCardView::height);
    return {x, y};
}

void SponsorCardWindow::drag(bool ended) {
    if (hidden_) return;
    if (ended) {
        grab_.reset();
        return;
    }
    // Uses the pointer's place on the screen, since positions inside the panel shift as the panel
    // moves. The grab is taken at the first counted move and not at the press, so the card does
    // not jump by the threshold. A pointer going from (600, 460) to (610, 455) takes an origin of
    // (550, 306) to (560, 301).
    const desktop::Point mouse = services_.pointer();
    if (!grab_) grab_ = Grab{mouse, panel_->frame().origin()};
    panel_->setOrigin(grab_->origin + (mouse - grab_->mouse));
}

bool SponsorCardWindow::visible() const {
    if (!panel_->visible()) return false;
    // The handle can be null while no native window has been created, hence the test before
    // isExposed().
    const QWindow* window = panel_->window()->windowHandle();
    return window && window->isExposed();
}

void SponsorCardWindow::orderOut() {
    // Set first, so that callbacks arriving during the steps below already find the card hidden.
    // Nothing sets it back, so showing a card again takes a new object.
    hidden_ = true;
    live_->ticker.cancel();
    live_->changes = {};
    panel_->orderOut();
}

}  // namespace kettlemoor
