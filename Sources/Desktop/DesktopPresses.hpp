#pragma once

#include <functional>
#include <memory>

namespace desktop {

// Reports every press of a mouse button anywhere on the desktop, however short, as the X server
// saw it: raw button events of the X input extension, read on a connection of its own whenever
// the server has written. Nothing is grabbed: the press goes on to its window as ever. Main thread.
class DesktopPresses {
public:
    // button: 1 left, 2 middle, 3 right, as the server numbers them.
    explicit DesktopPresses(std::function<void(int button)> pressed);
    ~DesktopPresses();
    DesktopPresses(const DesktopPresses&) = delete;
    DesktopPresses& operator=(const DesktopPresses&) = delete;

    // False without an X server that offers raw input events: then nothing is reported.
    bool watching() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace desktop
