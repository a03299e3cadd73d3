// UI/FriendNotes holds friend cards, doodle pads and notes, their floating panels.
#include "Kettlemoor/UI/FriendNotes/DoodleCenter.hpp"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyRun.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendNotes/FloatingPanel.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleNoteView.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodlePadView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Node.hpp"

namespace kettlemoor {
namespace {

constexpr std::int64_t kDoodleVersion = 2;

// The pad's panel. Drags inside the drawing area draw; everything else goes to the view.
class PadPanel final : public FloatingPanel {
public:
    // The view's lambda refers to pad_ through this, so the pad lives inside the panel that shows
    // it. Observing pad_.changed is what brings new points on screen, and the event filter lets
    // the panel see mouse events before the host does.
    PadPanel(const std::string& name, platform::MainQueue& queue, DoodlePadView::Send send)
        : FloatingPanel(tessel::L("%@에게 낙서 쪽지", name), queue), pad_(std::move(send)) {
        resize(240, 290);
        host_ = &host([this] { return pad_.body(); });
        host_->host().observe(pad_.changed);
        host_->installEventFilter(this);
    }

protected:
    // Returning true keeps an event from the view; returning false lets it through, which is how
    // the pad's buttons still get their clicks.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != host_) return false;
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
            return false;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The id is the one DoodlePadView::body() gives the drawing square. It is looked up on
        // each mouse event, so the frame follows the current layout.
        const viewkit::Element* area = host_->host().find("doodle.area");
        if (!area) return false;
        // Changes host coordinates into the square's own, as dragChanged() expects: with the
        // square's corner at (24, 12), a mouse at (34, 20) becomes (10, 8).
        const QPointF at = mouse->position() - area->frame.topLeft();
        if (type == QEvent::MouseButtonPress) {
            if (mouse->button() != Qt::LeftButton || !area->frame.contains(mouse->position())) return false;
            drawing_ = true;
            pad_.dragChanged({at.x(), at.y()}, true);
            return true;
        }
        // Only a left press inside the square sets drawing_. From then on moves are passed on even
        // outside it, so coordinates can be negative or above the side length. Releasing another
        // button is swallowed without ending the line.
        if (!drawing_) return false;
        if (type == QEvent::MouseMove) {
            pad_.dragChanged({at.x(), at.y()}, false);
        } else if (mouse->button() == Qt::LeftButton) {
            drawing_ = false;
            pad_.dragEnded();
        }
        return true;
    }

private:
    DoodlePadView pad_;
    viewkit::HostWidget* host_ = nullptr;
    bool drawing_ = false;
};

// The received doodle: a click-through bubble above the other windows.
class NotePanel final : public desktop::OverlayWindow {
public:
    NotePanel(const Doodle& doodle, const std::string& name, platform::MainQueue& queue)
        : OverlayWindow(Layer::aboveWindows), view_{doodle, name} {
        auto* host = new viewkit::HostWidget([this] { return view_.body(); }, {}, &queue, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        // The empty list leaves the panel no area that takes input, which is what makes it
        // click-through.
        setInputRects({});
    }

private:
    DoodleNoteView view_;
};

// With no seat anchor, received() falls back to the speaker. Quiet mode counts as off while its
// setting is not stored, and the first screen in the list supplies the visible area.
DoodleCenter::Hooks programHooks() {
    return {
        .quiet = [] { return AppDefaults::store()->boolean("quiet.mode").value_or(false); },
        // The friend room's seats have no panels of their own yet.
        .seatAnchor = [](const std::string&) { return std::optional<desktop::Point>(); },
        .speaker = [] { return HotkeyTargets::shared().speaker(); },
        .visibleArea =
            []() -> std::optional<desktop::Rect> {
            const auto& screens = desktop::Screens::shared().space().screens();
            if (screens.empty()) return std::nullopt;
            return screens.front().visibleFrame;
        },
    };
}

}  // namespace

DoodleCenter::DoodleCenter(SocialBus& bus, platform::MainQueue& queue, Hooks hooks)
    : bus_(bus), queue_(queue), hooks_(std::move(hooks)) {}

// Qt widgets must not be destroyed once the application object is gone, hence the early return.
// The QPointers read null for panels already deleted, and deleting null does nothing.
DoodleCenter::~DoodleCenter() {
    if (!QCoreApplication::instance()) return;  // the program's center outlives the application
    delete pad_.data();
    delete shown_.data();
}

DoodleCenter& DoodleCenter::shared() {
    static DoodleCenter center(SocialBus::shared(), platform::MainQueue::shared(), programHooks());
    return center;
}

void DoodleCenter::open(const DoodleTarget& target, const std::string& name) {
    // deleteLater() leaves the old pad alive until control is back in the event loop, in case one
    // of its own handlers is still running.
    if (pad_) {
        pad_->close();
        pad_->deleteLater();
    }
    // target is captured by value because the reference ends with this call. On success the pad is
    // closed but not deleted: sendPressed() still writes to it after this callback returns.
    auto* panel = new PadPanel(name, queue_, [this, target](const Doodle& doodle) {
        const bool sent = send(doodle, target);
        if (sent && pad_) pad_->close();
        return sent;
    });
    pad_ = panel;
    panel->present();
}

// The gap is measured in uptime, so changing the wall clock has no effect: after a send at 100.0,
// one at 102.9 is refused and one at 103.0 may go. lastSend_ starts at minus infinity, so the
// first send passes. Each refusal returns before lastSend_ is set.
bool DoodleCenter::send(const Doodle& doodle, const DoodleTarget& target) {
    const double now = queue_.clock().uptime();
    if (now - lastSend_ < sendGap) return false;
    if (target.friendID) {
        if (!bus_.speaks(*target.friendID, kDoodleVersion)) return false;
        bus_.send(SocialMessage::Doodle{doodle}, *target.friendID);
    } else if (!bus_.meet().doodle || !bus_.meet().doodle(doodle)) {
        return false;
    }
    lastSend_ = now;
    return true;
}

// y grows upwards. In a 1440 by 900 area at the origin, no anchor gives the point (720, 760) and
// the corner (662, 762). An anchor at x = 1430 would give 1372 and is pulled back to 1440 - 116 =
// 1324.
desktop::Point DoodleCenter::noteOrigin(std::optional<desktop::Point> anchor, const desktop::Rect& area) {
    const desktop::Point at = anchor.value_or(desktop::Point{area.x + area.width / 2, area.maxY() - 140});
    double x = std::max(at.x - noteWidth / 2, area.minX());
    x = std::min(x, area.maxX() - noteWidth);  // the right edge wins
    const double y = std::min(at.y + 2, area.maxY() - noteHeight);
    return {x, y};
}

// The anchor is sought in order: the sender's seat, then the speaker, then the fallback in
// noteOrigin(). An unset hook is skipped as if it had no answer.
void DoodleCenter::received(const Doodle& doodle, const std::string& name, const std::optional<std::string>& seat) {
    if (hooks_.quiet && hooks_.quiet()) return;
    std::optional<desktop::Point> anchor;
    if (seat && hooks_.seatAnchor) anchor = hooks_.seatAnchor(*seat);
    if (!anchor && hooks_.speaker) anchor = hooks_.speaker();
    const desktop::Rect area = (hooks_.visibleArea ? hooks_.visibleArea() : std::nullopt).value_or(desktop::Rect{});

    // The old note is hidden before the new one appears, so two are never seen together. It is
    // deleted only after shown_ points to the new panel.
    if (shown_) shown_->hide();
    auto* panel = new NotePanel(doodle, name, queue_);
    const desktop::Point origin = noteOrigin(anchor, area);
    panel->setFrame({origin.x, origin.y, noteWidth, noteHeight});
    panel->showWithoutActivating();
    panel->raiseInLayer();
    QWidget* previous = shown_;
    shown_ = panel;
    if (previous) previous->deleteLater();

    hide_.cancel();
    // The timer holds a weak pointer to its own panel, so it cannot hide a newer note: with one
    // note at 0 s and another at 4 s, the second stays until 9 s.
    hide_ = queue_.after(showSeconds, [this, weak = QPointer<QWidget>(panel)] {
        if (!weak) return;
        weak->hide();
        // If another note has taken over, received() has already scheduled this panel's deletion.
        if (shown_ == weak) {
            shown_ = nullptr;
            weak->deleteLater();
        }
    });
}

}  // namespace kettlemoor
