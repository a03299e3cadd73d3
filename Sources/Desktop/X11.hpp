#pragma once

#include <optional>
#include <string>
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

}  // namespace desktop::x11
