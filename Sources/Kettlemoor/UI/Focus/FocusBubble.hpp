#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QMetaObject>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"
#include "Kettlemoor/UI/Bubbles/FollowClock.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class FirstClickHost;
class FocusCenter;
class FocusWidget;

// The floating panel that carries the focus widget while a session runs: just above the
// character's head, following it twenty times a second, or under the tray icon when no character
// is out; below or beside the character where the screen's top leaves no room above it, so the
// character never stands over its buttons; never over the program's own windows while there is
// room beside them. Over a character that says when it moves, the following rests once the bubble
// has stood still for a second, and the character's next move, a window or a screen change wakes
// it. The focus timer shows and
// hides it; nothing else does. Main thread only.
class FocusBubble {
public:
    // What the bubble reads of the desktop.
    struct Desk {
        std::function<std::vector<desktop::Screen>()> screens;  // [0] is the main screen
        std::function<desktop::Point()> pointer;
        std::function<std::optional<desktop::Rect>()> iconFrame;
        std::function<SpeechAnchor()> speaker;  // read once per show()
        // The box the character is drawn in, read at each placement: used while speaker()
        // points at the middle of its top; none when it is not known (the meadow's friends).
        std::function<std::optional<desktop::Rect>()> speakerBox;
        // What announces the moves of the anchor speaker() gave, read with it; null when nothing
        // does, and the anchor is asked on every tick.
        std::function<platform::Signal<>*()> speakerMoves;
        // Announcements of the rest a placement reads: the screens, the program's own windows.
        std::vector<platform::Signal<>*> surroundingsChanged;
        std::function<bool()> reduceMotion;
        std::function<bool()> dark;
        // The frames of the program's own windows, which the panel keeps off.
        std::function<std::vector<desktop::Rect>()> ownWindows;
    };

    static constexpr double followEvery = 0.05;
    static constexpr double followTolerance = 0.02;
    // How close another panel's anchor must be to the bubble's to stand on top of it.
    static constexpr double liftReach = 24;

    FocusBubble(FocusCenter& center, platform::MainQueue& queue, Desk desk);
    ~FocusBubble();
    FocusBubble(const FocusBubble&) = delete;
    FocusBubble& operator=(const FocusBubble&) = delete;

    // Over FocusCenter::shared() and the real desktop, made on first use and kept. It outlives the
    // application, so its panel goes with the event loop and nothing shows it after that.
    static FocusBubble& shared();

    // Puts a fresh widget into the panel (made at the first call, then reused), reads the anchor
    // again and places it in front; starts following the anchor and the timer's changes.
    void show();
    // Stops following and takes the panel down; harmless before any show().
    void hide();
    // The panel's height when it is shown and its last placement pointed within liftReach of
    // `point`; else 0. Panels aimed at the same spot pass it on to stand above the bubble.
    double lift(desktop::Point point) const;
    static double lift(std::optional<desktop::Point> over, desktop::Point point, double height);

    // Where a panel of `size` goes: above the anchor point, or clear of the character's box when
    // it is known, or under the tray icon without an anchor; stepped off the program's own windows.
    desktop::Point origin(std::optional<desktop::Point> anchor, desktop::Size size,
                          std::optional<desktop::Rect> character = std::nullopt) const;

    bool shown() const;
    bool following() const { return follow_.ticking(); }
    // The panel, once show() made it.
    const FirstClickHost* panel() const { return panel_.get(); }
    FirstClickHost* panel() { return panel_.get(); }

private:
    void fit();
    void place();
    // One tick of the following: places the panel, and answers whether it stood still over its
    // anchor.
    bool placedStill();
    void refresh();

    FocusCenter& center_;
    platform::MainQueue& queue_;
    Desk desk_;
    std::unique_ptr<FocusWidget> widget_;  // outlives the panel's view, which reads it
    std::unique_ptr<FirstClickHost> panel_;
    FollowClock follow_;
    platform::Cancellable clock_;  // redraws the status block and refits once a second
    platform::Cancellable refit_;  // a fit after the timer's change, posted once
    platform::Subscription changes_;
    bool announced_ = false;  // the timer announced a change since the last clock tick
    SpeechAnchor anchor_;
    std::optional<desktop::Point> over_;
    bool ended_ = false;
    QMetaObject::Connection quitting_;
};

}  // namespace kettlemoor
