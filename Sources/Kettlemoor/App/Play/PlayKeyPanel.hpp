#pragma once

#include <functional>

#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"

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

    explicit PlayKeyPanel(Hooks hooks);

    // Shows the strip at the top middle of a visible frame (global points) and takes the keyboard.
    void open(const desktop::Rect& visibleFrame, const desktop::ScreenSpace& space);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    Hooks hooks_;
    bool held_ = false;  // had the keyboard since it opened
};

}  // namespace kettlemoor
