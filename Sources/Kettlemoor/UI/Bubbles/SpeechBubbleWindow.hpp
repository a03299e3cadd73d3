#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QMetaObject>

#include "Desktop/Windows/BubbleWindow.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Bubbles/PoseCardArt.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/UI/Bubbles/FollowClock.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// Shows the speech service's current line in a bubble on the desktop: above the point its anchor
// gives (below it for a line placed under); a line without an anchor of its own is said by the
// character on screen, else it goes under the tray icon, else above the pointer. The tail always
// points at what the bubble stands for, and the bubble goes when the anchor it follows does. It
// never comes up or moves under the pointer: it stands aside, above or below it, and stays so off
// its place once the pointer comes onto it; nor over the program's own windows, while there is
// room beside them (for a loss, room from which it still points at what it stands for). It goes
// after the line's seconds (else the service's duration rule), a clock that stands still while
// the pointer rests on it, and a click runs the line's tap or takes it down. A loss stays until it
// is closed, above the program's other windows: one of them brought to the front leaves the loss
// above it.
class SpeechBubbleWindow {
public:
    struct Desk {
        std::function<std::vector<desktop::Screen>()> screens;
        std::function<desktop::Point()> pointer;
        std::function<std::optional<desktop::Rect>()> iconFrame;
        // The picture of a line's pose card for the current character; may be empty.
        std::function<std::optional<PoseCardPicture>(PoseCard)> art;
        // The character that says lines without an anchor of their own; none when none is shown.
        std::function<SpeechAnchor()> speaker;
        // The frames of the program's own windows, which bubbles keep off.
        std::function<std::vector<desktop::Rect>()> ownWindows;
        // What announces the moves of the anchor speaker() gave and of the pointer, read with it;
        // null when nothing does. A bubble over an announced speaker stops asking where it and the
        // pointer are while they stand still.
        std::function<platform::Signal<>*()> speakerMoves;
        // Announcements of the rest a placement reads: the screens, the program's own windows.
        std::vector<platform::Signal<>*> surroundingsChanged;
    };

    SpeechBubbleWindow(SpeechBubbleCenter& center, platform::MainQueue& queue, Desk desk);
    ~SpeechBubbleWindow();

    // The program's bubble over the shared service, made and started on first use.
    static SpeechBubbleWindow& shared();

    // The panel, once a line was shown.
    desktop::BubbleWindow* window() { return window_.get(); }
    bool showing() const { return window_ && window_->isVisible(); }
    // Whether the shown bubble's tail is on top, pointing up; else it is below, pointing down.
    bool tailUp() const { return tailUp_; }

    // When the shown bubble is due to go, and whether the pointer rests on it.
    struct Deadline {
        double at = 0;
        bool hovering = false;
    };

private:
    void follow();
    void show(const SpeechLine& line);
    void hide();
    void hover(bool inside);
    void click();
    // Where the bubble goes and which way its tail points.
    struct Placement {
        desktop::Point origin;
        bool tailUp = false;
    };
    // `pointer` is read once for each placing: each read is a round trip to the window server.
    Placement placement(const SpeechLine& line, desktop::Size size, desktop::Point pointer) const;
    // The placement's origin, moved off the pointer unless the pointer is on the bubble already.
    desktop::Point origin(const SpeechLine& line, desktop::Size size, desktop::Point pointer);
    desktop::Point clearOfPointer(desktop::Point origin, desktop::Size size, bool tailUp, desktop::Point pointer) const;
    desktop::Point offOwnWindows(const SpeechLine& line, desktop::Point origin, desktop::Size size) const;
    void present(const SpeechLine& line, bool tailUp, desktop::Point pointer);
    void hideAfter(double seconds);
    // Puts a shown loss on top of the windows of its layer again.
    void keepLossInFront();
    // One tick of the following; answers whether nothing the bubble's place follows moved.
    bool followTick();

    // What a bubble's place follows, besides the pointer.
    struct Ground {
        desktop::Point anchor;
        std::optional<desktop::Rect> icon;
        std::vector<desktop::Rect> windows;
        std::vector<desktop::Screen> screens;
        friend bool operator==(const Ground&, const Ground&) = default;
    };

    SpeechBubbleCenter& center_;
    platform::MainQueue& queue_;
    Desk desk_;
    std::unique_ptr<desktop::BubbleWindow> window_;
    std::optional<Deadline> deadline_;
    std::optional<std::uint64_t> shownID_;
    SpeechAnchor anchor_;  // the shown line's, or the speaker's
    bool tailUp_ = false;
    bool appearing_ = false;  // a new line's bubble is being put up
    desktop::Vector aside_;   // how far the bubble last stood off its place, for the pointer
    std::optional<Ground> placedOn_;  // what the last follow tick that placed the bubble found
    std::optional<desktop::Point> asideOf_;  // where that tick found the pointer
    double pausedLeft_ = 0;  // the seconds that were left when the pointer came onto the bubble
    platform::Cancellable hideTimer_;
    FollowClock follow_;
    platform::Subscription changes_;
    QMetaObject::Connection quitting_;
    QMetaObject::Connection focusing_;
};

}  // namespace kettlemoor
