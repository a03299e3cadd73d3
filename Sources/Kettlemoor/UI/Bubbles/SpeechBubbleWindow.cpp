#include "Kettlemoor/UI/Bubbles/SpeechBubbleWindow.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <QCoreApplication>
#include <QGuiApplication>

#include "Desktop/Windows/BubbleWindowPlacement.hpp"
#include "Desktop/Windows/OwnWindows.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"

namespace kettlemoor {
namespace {

constexpr double kFollowEvery = 1.0 / 30;
// How long a bubble stays at least once the pointer leaves it.
constexpr double kAfterHover = 1.5;
// The room a bubble put aside for the pointer leaves above it, and below it, where the pointer's
// picture hangs from its tip.
constexpr double kAbovePointer = 8;
constexpr double kBelowPointer = 24;

}  // namespace

SpeechBubbleWindow::SpeechBubbleWindow(SpeechBubbleCenter& center, platform::MainQueue& queue, Desk desk)
    : center_(center), queue_(queue), desk_(std::move(desk)), follow_(queue, kFollowEvery, kFollowEvery * 0.2) {
    changes_ = center_.didChange.connect([this] { follow(); });
    // A window of the program that takes the keys comes to the front of its layer, the bubble's:
    // a loss the user is to read goes back above it, as the notes' notice above the note typed in.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        focusing_ = QObject::connect(application, &QGuiApplication::focusWindowChanged, [this] { keepLossInFront(); });
    // The shared bubble lives on after the application, and its window cannot be taken down then.
    if (auto* application = QCoreApplication::instance())
        quitting_ = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] {
            hide();
            changes_ = {};
            QObject::disconnect(focusing_);
            window_.reset();
        });
    follow();
}

SpeechBubbleWindow::~SpeechBubbleWindow() {
    QObject::disconnect(quitting_);
    QObject::disconnect(focusing_);
}

void SpeechBubbleWindow::keepLossInFront() {
    const auto& line = center_.current();
    if (showing() && line && line->loss && line->id == shownID_) window_->raiseInLayer();
}

SpeechBubbleWindow& SpeechBubbleWindow::shared() {
    static SpeechBubbleWindow window(SpeechBubbleCenter::shared(), platform::MainQueue::shared(),
                                     {[] { return desktop::Screens::shared().space().screens(); },
                                      [] { return desktop::Pointer::location(); },
                                      // A tray icon's place on screen is not known on this desktop.
                                      [] { return std::optional<desktop::Rect>(); },
                                      PoseCardArt::current,
                                      friendSpeaker,
                                      desktop::ownWindows,
                                      friendSpeakerMoves,
                                      {&desktop::Screens::shared().changed, &desktop::ownWindowsChanged()}});
    return window;
}

void SpeechBubbleWindow::follow() {
    const auto& line = center_.current();
    if (!line) {
        hide();
        return;
    }
    if (shownID_ != line->id) show(*line);
}

SpeechBubbleWindow::Placement SpeechBubbleWindow::placement(const SpeechLine& line, desktop::Size size,
                                                            desktop::Point pointer) const {
    namespace place = desktop::BubbleWindowPlacement;
    const auto screens = desk_.screens();
    const auto icon = desk_.iconFrame();
    if (line.atIcon && icon) return {place::underIcon(size, icon, pointer, screens), true};
    if (const auto point = anchor_ ? anchor_() : std::nullopt) {
        if (line.under) return {place::below(*point, size, screens), true};
        return {place::above(*point, size, 0, screens), false};
    }
    if (icon) return {place::underIcon(size, icon, pointer, screens), true};
    return {place::above(pointer, size, 0, screens), false};
}

desktop::Point SpeechBubbleWindow::clearOfPointer(desktop::Point origin, desktop::Size size, bool tailUp,
                                                  desktop::Point pointer) const {
    namespace place = desktop::BubbleWindowPlacement;
    const auto covers = [&](desktop::Point at) { return desktop::Rect{at.x, at.y, size.width, size.height}.contains(pointer); };
    if (!covers(origin)) return origin;
    // A bubble that would stand on the pointer moves above it, or below it where the screen's top
    // leaves no room, the side its tail points to first.
    const auto screens = desk_.screens();
    const desktop::Point over = place::above(pointer, size, 4 + kAbovePointer, screens);
    const desktop::Point under = place::below({pointer.x, pointer.y - kBelowPointer + 4}, size, screens);
    for (const desktop::Point at : tailUp ? std::array{under, over} : std::array{over, under})
        if (!covers(at)) return at;
    return origin;
}

desktop::Point SpeechBubbleWindow::offOwnWindows(const SpeechLine& line, desktop::Point origin, desktop::Size size) const {
    if (!desk_.ownWindows) return origin;
    const desktop::Point off = desktop::BubbleWindowPlacement::outside(origin, size, desk_.ownWindows(), desk_.screens());
    // A loss must be read where it points at what it stands for: off the windows only over or
    // under it, no further from it than the bubble is tall. Where the only room is elsewhere (the
    // character stands in front of the window), it stays at its place, over the window.
    const auto point = line.loss && anchor_ ? anchor_() : std::nullopt;
    if (!point) return off;
    const bool pointsAtIt = point->x >= off.x && point->x <= off.x + size.width && std::abs(off.y - origin.y) <= size.height;
    return pointsAtIt ? off : origin;
}

desktop::Point SpeechBubbleWindow::origin(const SpeechLine& line, desktop::Size size, desktop::Point pointer) {
    const Placement placed = placement(line, size, pointer);
    const desktop::Point at = offOwnWindows(line, placed.origin, size);
    // The pointer may come to a bubble, which then follows its anchor under it, standing off its
    // place as it stood when the pointer came: a bubble that stood aside for the pointer does not
    // drop back to its place from under the pointer about to click it. A bubble never comes to
    // the pointer.
    const bool pointerOnBubble =
        !appearing_ && window_ && window_->isVisible() && window_->frame().contains(pointer);
    if (pointerOnBubble) return at + aside_;
    const desktop::Point clear = clearOfPointer(at, size, placed.tailUp, pointer);
    // Standing aside for the pointer keeps off the windows too, unless that brings it back under it.
    const desktop::Point aside = clear == at ? at : offOwnWindows(line, clear, size);
    const desktop::Point shown =
        clear != at && desktop::Rect{aside.x, aside.y, size.width, size.height}.contains(pointer) ? clear : aside;
    aside_ = shown - at;
    return shown;
}

void SpeechBubbleWindow::present(const SpeechLine& line, bool tailUp, desktop::Point pointer) {
    tailUp_ = tailUp;
    SpeechBubbleView bubble;
    bubble.text = line.text;
    bubble.tailUp = tailUp;
    bubble.closable = line.closable;
    bubble.tailDown = !tailUp;
    bubble.card = line.card;
    if (line.card && desk_.art) {
        if (auto art = desk_.art(*line.card)) {
            bubble.art = std::move(art->image);
            bubble.smooth = art->smooth;
        }
    }
    bubble.fortune = line.fortune;
    if (line.photo) bubble.photo = *line.photo;
    if (!window_) {
        window_ = std::make_unique<desktop::BubbleWindow>();
        window_->onClick = [this] { click(); };
        window_->onHover = [this](bool inside) { hover(inside); };
    }
    window_->present(bubble.body(), [this, line, pointer](desktop::Size size) { return origin(line, size, pointer); });
}

void SpeechBubbleWindow::show(const SpeechLine& line) {
    shownID_ = line.id;
    anchor_ = line.anchor;
    if (!anchor_ && desk_.speaker && !(line.atIcon && desk_.iconFrame())) anchor_ = desk_.speaker();
    // A speaker that is not on screen when the line is said (a resting character) gives the bubble
    // no one to follow: it stays where it is put.
    if (anchor_ && !anchor_()) anchor_ = nullptr;
    platform::Signal<>* anchorMoves = !line.anchor && anchor_ && desk_.speakerMoves ? desk_.speakerMoves() : nullptr;
    // Where the tail points depends on what the bubble stands for, not on its size, so the
    // bubble is drawn once.
    appearing_ = true;
    const desktop::Point pointer = desk_.pointer();
    present(line, placement(line, {}, pointer).tailUp, pointer);
    appearing_ = false;
    keepLossInFront();
    if (HotspotPanel::qaLog) {
        const QRect shown = window_->geometry();
        std::string text = line.text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        HotspotPanel::qaLog("bubble shown " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + "+" +
                            std::to_string(shown.x()) + "+" + std::to_string(shown.y()) + " " + text);
        // What the tail points at, on the screen as the window stands (the frame's top is the
        // window's top).
        if (const auto point = anchor_ ? anchor_() : std::nullopt) {
            const desktop::Rect frame = window_->frame();
            HotspotPanel::qaLog("bubble points at " + std::to_string(std::lround(shown.x() + point->x - frame.x)) + " " +
                                std::to_string(std::lround(shown.y() + frame.maxY() - point->y)));
        }
    }

    // A loss stays until the user closes it.
    if (!line.loss) {
        const double seconds = line.duration();
        deadline_ = Deadline{queue_.clock().now() + seconds, false};
        hideAfter(seconds);
    } else {
        hideTimer_.cancel();
        deadline_.reset();
    }
    placedOn_.reset();
    asideOf_.reset();
    if (anchor_) {
        follow_.start([this] { return followTick(); }, anchorMoves, desk_.surroundingsChanged);
    } else {
        follow_.stop();
    }
}

bool SpeechBubbleWindow::followTick() {
    const auto& current = center_.current();
    if (!window_ || !current || current->id != shownID_) return false;
    // The bubble goes with its speaker: it does not stay where the speaker was. A loss stays where
    // it stands until the speaker is back.
    const auto point = anchor_();
    if (!point) {
        if (!current->loss) hide();
        return false;
    }
    // A bubble at its place stays there while what its place follows stands still, wherever the
    // pointer goes: a pointer that comes onto the bubble keeps it where it is, and one elsewhere is
    // not on its place. Only a bubble standing aside asks where the pointer is, to go back once
    // the pointer has left its place; it stands still while the pointer does.
    Ground ground{*point, desk_.iconFrame(), desk_.ownWindows ? desk_.ownWindows() : std::vector<desktop::Rect>{},
                  desk_.screens()};
    const bool sameGround = placedOn_ == ground;
    if (aside_ == desktop::Vector{} && sameGround) return true;
    placedOn_ = std::move(ground);
    const desktop::Point pointer = desk_.pointer();
    const bool pointerStill = asideOf_ == pointer;
    asideOf_ = pointer;
    if (placement(*current, window_->frame().size(), pointer).tailUp != tailUp_) {
        present(*current, !tailUp_, pointer);
    } else {
        window_->replace([this, &current, pointer](desktop::Size size) { return origin(*current, size, pointer); });
    }
    return sameGround && pointerStill;
}

void SpeechBubbleWindow::hideAfter(double seconds) {
    hideTimer_ = queue_.after(seconds, [this] {
        if (deadline_ && !deadline_->hovering) hide();
    });
}

void SpeechBubbleWindow::hide() {
    hideTimer_.cancel();
    follow_.stop();
    deadline_.reset();
    if (!window_ || !window_->isVisible()) return;
    window_->hide();
    if (HotspotPanel::qaLog) HotspotPanel::qaLog("bubble gone");
}

// While the pointer rests on the bubble its clock stands still; it runs on when the pointer leaves.
void SpeechBubbleWindow::hover(bool inside) {
    if (!deadline_ || deadline_->hovering == inside) return;
    const double now = queue_.clock().now();
    deadline_->hovering = inside;
    if (inside) {
        hideTimer_.cancel();
        pausedLeft_ = std::max(deadline_->at - now, 0.0);
        return;
    }
    const double left = std::max(pausedLeft_, kAfterHover);
    deadline_->at = now + left;
    hideAfter(left);
}

void SpeechBubbleWindow::click() {
    const auto& line = center_.current();
    if (line && line->id == shownID_ && line->tap) {
        const auto tap = line->tap;
        hide();
        tap();
        return;
    }
    center_.dismiss();
}

}  // namespace kettlemoor
