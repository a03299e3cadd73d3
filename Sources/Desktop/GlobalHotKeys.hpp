#pragma once

#include <cstdint>
#include <map>

#include <QAbstractNativeEventFilter>

#include "Platform/Signal.hpp"

namespace desktop {

// Key combinations grabbed on the X11 root window, so they reach the program whatever window has
// the keyboard. Each grab covers the lock-key states too (Caps Lock, Num Lock and both), so a
// combination still fires with either lock on. Grabs go when released or when the object dies.
class GlobalHotKeys final : public QAbstractNativeEventFilter {
public:
    enum class Grab { ok, taken, unavailable };

    // X11 modifier bits (the core protocol's masks).
    static constexpr std::uint16_t shiftMask = 1;
    static constexpr std::uint16_t controlMask = 4;
    static constexpr std::uint16_t altMask = 8;    // Mod1
    static constexpr std::uint16_t superMask = 64;  // Mod4

    // Needs the QGuiApplication; made on first use.
    static GlobalHotKeys& shared();
    GlobalHotKeys();
    ~GlobalHotKeys() override;
    GlobalHotKeys(const GlobalHotKeys&) = delete;
    GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

    // Grabs an X keycode with a modifier mask under an id, replacing that id's earlier grab.
    // taken: another client holds the combination (the server answered BadAccess); nothing stays
    // grabbed then. unavailable: no X11 display (offscreen, native Wayland).
    Grab grab(int id, std::uint8_t keycode, std::uint16_t modifiers);
    void release(int id);
    void releaseAll();

    // The id of a grabbed combination that was pressed; on the main thread.
    platform::Signal<int> pressed;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Combination {
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };
    std::map<int, Combination> grabs_;
};

}  // namespace desktop
