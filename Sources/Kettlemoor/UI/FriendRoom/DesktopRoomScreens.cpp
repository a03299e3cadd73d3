/*
 * Describes the attached monitors by pairing Qt's screens with the entries of the desktop's screen
 * space by index. The pairing holds only while monitors() lists them in the same order as
 * desktop::Screens, so the two must change together.
 */
#include "Kettlemoor/UI/FriendRoom/DesktopRoomScreens.hpp"

#include <QGuiApplication>
#include <QScreen>

#include "Desktop/Screens.hpp"

namespace kettlemoor {
namespace {

// The order of desktop::Screens: the primary monitor, then the others in Qt's order.
std::vector<QScreen*> monitors() {
    std::vector<QScreen*> list;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) list.push_back(primary);
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) list.push_back(screen);
    }
    return list;
}

// 32-bit FNV-1a. Unlike qHash or std::hash, its result is fixed by the algorithm and stays the
// same from run to run.
std::uint32_t fnv1a(const QByteArray& bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        // Without the cast, a signed char above 127 would extend its sign into the upper bits and
        // change the hash.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

ScreenSignature signatureOf(const QScreen& screen, const desktop::Rect& globalFrame) {
    const QString maker = (screen.manufacturer() + " " + screen.model()).trimmed();
    const QString name = maker.isEmpty() ? screen.name() : maker;
    // The line break keeps the two parts apart: "A" with "BC" and "AB" with "C" hash different
    // text.
    return {fnv1a((screen.name() + "\n" + screen.serialNumber()).toUtf8()), name.toStdString(), globalFrame,
            screen.devicePixelRatio()};
}

std::vector<RoomScreen> DesktopRoomScreens::screens() const {
    if (!qGuiApp) return {};
    const std::vector<QScreen*> qtScreens = monitors();
    const auto& space = desktop::Screens::shared().space().screens();
    std::vector<RoomScreen> list;
    // Stops at the shorter list, so a monitor known to only one side is left out.
    for (std::size_t i = 0; i < qtScreens.size() && i < space.size(); ++i) {
        list.push_back({signatureOf(*qtScreens[i], space[i].frame), space[i].visibleFrame});
    }
    return list;
}

std::optional<std::size_t> DesktopRoomScreens::mainScreen() const {
    if (!qGuiApp || !QGuiApplication::primaryScreen()) return std::nullopt;
    // monitors() puts the primary screen first, so its index is 0 whenever there is one.
    return 0;
}

}  // namespace kettlemoor
