#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Platform/Cancellable.hpp"

namespace platform {
class MainQueue;
}

namespace kettlemoor {

// The small strip that holds the keyboard while play mode runs: it names the keys, hands every
// key to play mode and says when the keyboard went elsewhere (a click on another window, another
// program brought forward). Nothing else of the desktop sees the keys of the game.
class PlayKeyPanel final : public QWidget {
public:
    struct Hooks {
        std::function<bool(int key, bool repeat)> press;  // false: not a key of the game
        std::function<void(int key)> release;
        std::function<void()> focusLeft;
    };

    // The queue times the moment a release waits (see pending_).
    PlayKeyPanel(Hooks hooks, platform::MainQueue& queue);

    // Shows the strip at the top middle of a visible frame (global points) and takes the keyboard.
    void open(const desktop::Rect& visibleFrame, const desktop::ScreenSpace& space);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A release of a key, by the X server's time of it.
    struct Release {
        int key = 0;
        unsigned long time = 0;
    };
    // Hands over the release held back, if any.
    void letGo();

    Hooks hooks_;
    bool held_ = false;  // had the keyboard since it opened
    // The X server repeats a held key as a release and a press at one time, and the toolkit marks
    // the pair as a repeat only when the press has come in before it hands over the release. On a
    // busy desktop it may come later: each release waits a moment here, and a press of the same
    // key at the same time takes it back, so a held key never reads as a quick second press.
    std::optional<Release> pending_;
    platform::MainQueue& queue_;
    platform::Cancellable letGoLater_;
};

}  // namespace kettlemoor
