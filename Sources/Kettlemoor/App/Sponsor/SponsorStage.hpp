#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

class SponsorCenter;

// What the sponsor centre drives on the desktop, as the centre sees it. Every point and rectangle
// is in the desktop's global y-up coordinates (Desktop/Geometry.hpp).
struct SponsorStage {
    // The small character that walks the covered frame in when the cursor buddy cannot.
    class Courier {
    public:
        virtual ~Courier() = default;
        // Starts walking in with the frame; false when it cannot.
        virtual bool enter() = 0;
        // Advances the walk (and a walk off) by dt seconds.
        virtual void step(double dt) = 0;
        // Walks off the screen: happy after the card opened, sad when the scene was abandoned.
        virtual void leave(bool happy) = 0;
        // Its window exists and is on screen.
        virtual bool visible() const = 0;
        // It still walks towards its stop.
        virtual bool walking() const = 0;
        virtual bool leaving() const = 0;
        // The top centre of its sprite, on which the frame rests.
        virtual desktop::Point head() const = 0;
        // What a click on the courier does.
        virtual void onClick(std::function<void()> action) = 0;
    };

    // The cloth-covered picture frame.
    class Frame {
    public:
        virtual ~Frame() = default;
        virtual void show() = 0;
        // Lets the cloth fall.
        virtual void reveal() = 0;
        // Seconds the cloth takes to fall.
        virtual double revealTime() const = 0;
        // The window's bottom-left corner; none while it has no window.
        virtual std::optional<desktop::Point> origin() const = 0;
        virtual void moveTo(desktop::Point origin) = 0;
        virtual void hide() = 0;
    };

    // The open card's window. After hide() the centre may keep it for one more turn of the main
    // queue (its close button may be what called the centre); it must not call the centre then.
    class Card {
    public:
        virtual ~Card() = default;
        // Whether the user can see it now: shown, on the current workspace and not covered, as
        // far as the desktop tells.
        virtual bool seen() const = 0;
        virtual void hide() = 0;
    };

    // The cursor buddy as a carrier of the frame.
    class Buddy {
    public:
        virtual ~Buddy() = default;
        // Whether the character shown may carry the frame.
        virtual bool mayCarry() const = 0;
        // Takes the frame over its head; false, changing nothing, when the buddy is busy or not out.
        virtual bool hold() = 0;
        // Still holding it (the user may have grabbed or thrown the buddy since).
        virtual bool holding() const = 0;
        // A short cheer after the card opened; only while holding.
        virtual void cheer() = 0;
        // Back to following the pointer; only while holding.
        virtual void release() = 0;
        // The top centre of its drawn sprite; none while it is not running or not drawn.
        virtual std::optional<desktop::Point> head() const = 0;
    };

    std::unique_ptr<Courier> courier;
    std::unique_ptr<Frame> frame;
    std::unique_ptr<Buddy> buddy;
    // Opens the card of center.card() just above anchor (the frame's box on the screen).
    std::function<std::unique_ptr<Card>(SponsorCenter& center, const desktop::Rect& anchor)> openCard;
};

}  // namespace kettlemoor
