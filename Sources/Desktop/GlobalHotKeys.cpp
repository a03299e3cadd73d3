/*
 * Grabs key combinations on the root window and turns their presses into ids. grab records a
 * combination in grabs_ unless the server reports it taken; nativeEventFilter, installed by the
 * constructor, looks presses up in that map and emits pressed.
 */
#include "Desktop/GlobalHotKeys.hpp"

#include <array>
#include <cstdlib>

#include <QCoreApplication>

#include "Desktop/X11.hpp"

namespace desktop {
namespace {

constexpr std::uint16_t kLockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kNumLockMask = XCB_MOD_MASK_2;
// X matches a grab's modifiers exactly, so each lock state needs its own grab: Control (4) is
// grabbed as 4, 6, 20 and 22.
constexpr std::array<std::uint16_t, 4> kLockVariants{0, kLockMask, kNumLockMask, kLockMask | kNumLockMask};
constexpr std::uint8_t kBadAccess = 10;

void ungrab(xcb_connection_t* c, std::uint8_t keycode, std::uint16_t modifiers) {
    for (const std::uint16_t locks : kLockVariants) {
        xcb_ungrab_key(c, keycode, x11::root(), static_cast<std::uint16_t>(modifiers | locks));
    }
}

}  // namespace

GlobalHotKeys& GlobalHotKeys::shared() {
    static GlobalHotKeys keys;
    return keys;
}

GlobalHotKeys::GlobalHotKeys() {
    if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

GlobalHotKeys::~GlobalHotKeys() {
    releaseAll();
    // The shared instance is a function static and may be destroyed after the application, hence
    // the null check.
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

GlobalHotKeys::Grab GlobalHotKeys::grab(int id, std::uint8_t keycode, std::uint16_t modifiers) {
    // The id's old combination goes first, so a refused grab leaves the id with nothing rather
    // than its earlier keys.
    release(id);
    xcb_connection_t* c = x11::connection();
    if (!c) return Grab::unavailable;
    bool taken = false;
    for (const std::uint16_t locks : kLockVariants) {
        const auto cookie = xcb_grab_key_checked(c, 1, x11::root(), static_cast<std::uint16_t>(modifiers | locks),
                                                 keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The check waits for the server's verdict on this one request; the error it returns
        // belongs to the caller.
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            taken = taken || error->error_code == kBadAccess;
            std::free(error);
            if (taken) break;
        }
    }
    if (taken) {
        // Undo the variants that did go through, so a refused combination holds nothing.
        ungrab(c, keycode, modifiers);
        xcb_flush(c);
        return Grab::taken;
    }
    grabs_[id] = {keycode, modifiers};
    xcb_flush(c);
    return Grab::ok;
}

void GlobalHotKeys::release(int id) {
    const auto found = grabs_.find(id);
    if (found == grabs_.end()) return;
    if (xcb_connection_t* c = x11::connection()) {
        ungrab(c, found->second.keycode, found->second.modifiers);
        xcb_flush(c);
    }
    // The entry goes even without a connection, which lets the loop in releaseAll end.
    grabs_.erase(found);
}

void GlobalHotKeys::releaseAll() {
    while (!grabs_.empty()) release(grabs_.begin()->first);
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (grabs_.empty() || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Presses reported to other windows are left to Qt.
    if (key->event != x11::root()) return false;
    // Only the modifier bits count; pointer buttons held at the time do not.
    const auto state = static_cast<std::uint16_t>(key->state & 0xff & ~(kLockMask | kNumLockMask));
    for (const auto& [id, combination] : grabs_) {
        // With Num Lock on, Control arrives as 20; clearing the lock bits gives 4, the mask stored
        // by grab.
        if (combination.keycode == key->detail && combination.modifiers == state) {
            pressed.emit(id);
            // Returning true keeps Qt from handling the press as well.
            return true;
        }
    }
    return false;
}

}  // namespace desktop
