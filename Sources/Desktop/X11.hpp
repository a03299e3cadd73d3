#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace desktop::x11 {

// The X server connection Qt opened, when the program runs on X11 (not under the offscreen or a
// Wayland platform). Every X11 helper of the desktop layer goes through these.
xcb_connection_t* connection();
xcb_window_t root();
// The window manager's hints over that connection, set up once; none without X11.
xcb_ewmh_connection_t* ewmh();

xcb_atom_t atom(const char* name);
// A CARDINAL or WINDOW list property of a window; empty when absent.
std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

// The child of the root window that holds `window`: the window manager's frame, or the window
// itself when it has none.
xcb_window_t topLevel(xcb_window_t window);
// Adds events to those the program already asked of a window: the server keeps one set per
// program and window, so a set given outright would drop what Qt or another part asked for.
void addEvents(xcb_window_t window, std::uint32_t mask);

// Sends the requests made so far, or leaves them to the batch that holds them.
void send();
// Makes sure the server answers a request sent after those made so far, so that the answer's
// arrival says they are done: the batch's last question does, else a small question of its own
// that the batch asks at its end (at once without a batch), whose answer is dropped.
void answerFollows();

// Requests sent while a batch lives leave in one write when the last batch ends: a frame that
// moves, reshapes, restacks and paints windows wakes the server, and the compositor after it, once.
// Batches are for the main thread.
class Batch {
public:
    // Has `work` done when the last batch ends, just before its write, so that what it sends
    // leaves with the rest; false, and nothing kept, while no batch lives.
    static bool atEnd(std::function<void()> work);
    // Has `ask` send one request that the server answers when the last batch ends, after all of
    // its work: the answer then also says that everything before it is done. False, and nothing
    // kept, while no batch lives.
    static bool askLast(std::function<void()> ask);

    Batch();
    Batch(Batch&& other) noexcept : live_(std::exchange(other.live_, false)) {}
    ~Batch();
    Batch& operator=(Batch&&) = delete;

private:
    bool live_ = true;
};

}  // namespace desktop::x11
