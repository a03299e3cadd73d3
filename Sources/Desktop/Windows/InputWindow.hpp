#pragma once

#include <cstdint>
#include <functional>

#include <QPoint>
#include <QRect>
#include <QRegion>

namespace desktop {

// An invisible X window that only takes the pointer. It is InputOnly, so a compositing manager
// never draws it: moving, resizing or reshaping it makes nothing on screen repaint. It is
// override-redirect, so no window manager frames, focuses or lists it, and it shows on every
// workspace. Its geometry and input shape are in device pixels. Without an X11 display it keeps
// what it was told and receives nothing.
class InputWindow {
public:
    struct PointerEvent {
        enum class Kind { press, release, motion, enter, leave };
        Kind kind = Kind::motion;
        int button = 0;           // of a press or release: 1 left, 2 middle, 3 right, 4 and up the wheel
        QPoint root;              // device pixels on the root window
        std::uint32_t time = 0;   // the server's milliseconds
        std::uint16_t state = 0;  // the X modifier and button mask just before the event
    };

    InputWindow();
    ~InputWindow();
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    // Receives the window's pointer events, on the main thread.
    std::function<void(const PointerEvent&)> onPointer;

    // Moves and resizes in one request, only when the geometry differs.
    void setGeometry(const QRect& pixels);
    const QRect& geometry() const { return geometry_; }

    void map();
    void unmap();
    bool mapped() const { return mapped_; }

    // On top of every window, at the bottom of the stack, or directly above another window (any
    // window: the top-level window that holds it is the sibling, and it follows that window when
    // the window manager frames it or moves it in the stack).
    void raise();
    void lower();
    void stackAbove(std::uint32_t window);

    // The area that takes the pointer, in the window's own pixels; the whole window at first.
    void setInputRegion(const QRegion& pixels);
    const QRegion& inputRegion() const { return input_; }

    std::uint32_t id() const { return id_; }

    // The X11 state masks of the buttons and modifiers this program reads.
    static constexpr std::uint16_t leftButtonMask = 1 << 8;
    static constexpr std::uint16_t controlMask = 1 << 2;
    static constexpr std::uint16_t altMask = 1 << 3;

private:
    class Dispatch;
    void restack(std::uint32_t sibling, std::uint32_t mode);

    std::uint32_t id_ = 0;
    QRect geometry_{0, 0, 1, 1};
    bool mapped_ = false;
    QRegion input_{0, 0, 1 << 15, 1 << 15};
    std::uint32_t sibling_ = 0;   // the window it sits above, if stackAbove put it there
    std::uint32_t topLevel_ = 0;  // the sibling's top-level window, 0 until looked up
};

}  // namespace desktop
