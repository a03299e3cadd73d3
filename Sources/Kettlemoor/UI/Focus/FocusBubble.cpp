#include "Kettlemoor/UI/Focus/FocusBubble.hpp"

#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

#include "Desktop/Windows/BubbleWindowPlacement.hpp"
#include "Desktop/Windows/OwnWindows.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Kettlemoor/UI/Focus/FocusWidget.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

FocusBubble::FocusBubble(FocusCenter& center, platform::MainQueue& queue, Desk desk)
    : center_(center), queue_(queue), desk_(std::move(desk)), follow_(queue, followEvery, followTolerance) {
    // The panel's window cannot be taken down once the application has gone.
    if (auto* application = QCoreApplication::instance())
        quitting_ = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] {
            hide();
            ended_ = true;
            panel_.reset();
            widget_.reset();
        });
}

FocusBubble::~FocusBubble() { QObject::disconnect(quitting_); }

FocusBubble& FocusBubble::shared() {
    static FocusBubble bubble(
        FocusCenter::shared(), platform::MainQueue::shared(),
        {
            .screens = [] { return desktop::Screens::shared().space().screens(); },
            .pointer = [] { return desktop::Pointer::location(); },
            // A tray icon's place on screen is not known on this desktop.
            .iconFrame = [] { return std::optional<desktop::Rect>(); },
            .speaker = friendSpeaker,
            // The cursor buddy is the speaker whenever it is drawn.
            .speakerBox = []() -> std::optional<desktop::Rect> {
                const CursorBuddy& buddy = CursorBuddy::shared();
                if (!buddy.head()) return std::nullopt;
                return buddy.drawn();
            },
            .speakerMoves = friendSpeakerMoves,
            .surroundingsChanged = {&desktop::Screens::shared().changed, &desktop::ownWindowsChanged()},
            .reduceMotion = [] { return DesktopKit::reduceMotion(); },
            .dark = [] { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; },
            .ownWindows = desktop::ownWindows,
        });
    return bubble;
}

void FocusBubble::show() {
    if (ended_) return;
    if (!panel_) panel_ = std::make_unique<FirstClickHost>(queue_);
    auto widget = std::make_unique<FocusWidget>(center_, desk_.reduceMotion);
    panel_->setContent([view = widget.get()] { return view->body(); },
                       viewkit::Environment::forAppearance(desk_.dark() ? viewkit::Appearance::dark
                                                                        : viewkit::Appearance::light));
    // Each second only the clock's digits and the dot change: the screen is sent those pixels.
    panel_->widget()->setRepaintsChangesOnly(true);
    widget_ = std::move(widget);  // the old widget goes only once the panel no longer reads it
    panel_->observe(center_.willChange);
    anchor_ = desk_.speaker();
    platform::Signal<>* anchorMoves = anchor_ && desk_.speakerMoves ? desk_.speakerMoves() : nullptr;
    fit();
    panel_->orderFront();

    // Changes arrive before they are made: fit once they are, on the next turn of the queue.
    changes_ = center_.willChange.connect([this] {
        announced_ = true;
        if (!refit_.pending()) refit_ = queue_.after(0, [this] { fit(); });
    });
    follow_.start([this] { return placedStill(); }, anchorMoves, desk_.surroundingsChanged);
    clock_ = queue_.every(1, 0.1, [this] { refresh(); });
}

bool FocusBubble::placedStill() {
    if (!panel_) return false;
    const std::optional<desktop::Point> before = over_;
    const desktop::Point origin = panel_->frame().origin();
    place();
    return over_ && over_ == before && panel_->frame().origin() == origin;
}

void FocusBubble::hide() {
    follow_.stop();
    clock_.cancel();
    refit_.cancel();
    changes_.cancel();
    if (panel_) panel_->orderOut();
    anchor_ = nullptr;
    over_.reset();
}

void FocusBubble::fit() {
    if (!panel_ || !panel_->hasContent()) return;
    const desktop::Size fitting = panel_->fittingSize();
    if (fitting != panel_->frame().size()) panel_->fit();
    place();
}

void FocusBubble::place() {
    if (!panel_) return;
    over_ = anchor_ ? anchor_() : std::nullopt;
    const desktop::Rect frame = panel_->frame();
    // The box counts only while it is the anchor's: the meadow's friend that speaks has none.
    std::optional<desktop::Rect> character = over_ && desk_.speakerBox ? desk_.speakerBox() : std::nullopt;
    if (character && desktop::Point{character->midX(), character->maxY()} != *over_) character.reset();
    const desktop::Point next = origin(over_, frame.size(), character);
    if (next != frame.origin()) panel_->setOrigin(next);
    // Hanging below the character, the card points up at it.
    const bool under = character && next.y + frame.height <= character->minY();
    if (widget_ && widget_->pointsUp() != under) {
        widget_->pointUp(under);
        panel_->host().invalidate();
    }
}

// One redraw a second: the clock, the mood line and the dot's beat, which swaps its size with the
// second rather than easing between the two (an animation would redraw the card sixty times a
// second). While the menu-bar clock runs, the timer announces a change every second and that
// redraws the card already.
void FocusBubble::refresh() {
    if (!panel_ || !panel_->hasContent()) return;
    if (std::exchange(announced_, false)) return;
    panel_->host().invalidate();
    // The clock and the mood line change width without the timer announcing anything when the
    // menu-bar clock is off (59:59 to 1:00:00, say): measure again so the card is never cut.
    fit();
}

desktop::Point FocusBubble::origin(std::optional<desktop::Point> anchor, desktop::Size size,
                                   std::optional<desktop::Rect> character) const {
    namespace place = desktop::BubbleWindowPlacement;
    const auto screens = desk_.screens();
    const desktop::Point at = !anchor      ? place::underIcon(size, desk_.iconFrame(), desk_.pointer(), screens)
                              : character ? place::offBox(*character, size, screens)
                                          : place::above(*anchor, size, 0, screens);
    return desk_.ownWindows ? place::outside(at, size, desk_.ownWindows(), screens) : at;
}

double FocusBubble::lift(desktop::Point point) const {
    if (!shown()) return 0;
    return lift(over_, point, panel_->frame().height);
}

double FocusBubble::lift(std::optional<desktop::Point> over, desktop::Point point, double height) {
    if (!over || desktop::distance(*over, point) >= liftReach) return 0;
    return height;
}

bool FocusBubble::shown() const { return panel_ && panel_->visible(); }

}  // namespace kettlemoor
