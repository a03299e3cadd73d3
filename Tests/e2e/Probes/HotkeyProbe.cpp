// Registers the default hot keys on the X11 desktop and prints a line for each one that fires,
// so a script can press them with xdotool. Prints "ready" with the refused actions first.
#include <iostream>

#include <QGuiApplication>

#include "Desktop/GlobalHotKeys.hpp"
#include "Kettlemoor/App/Hotkeys/HotkeyGrabs.hpp"
#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/qt/QtMainQueue.hpp"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    platform::QtMainQueue queue;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("hotkeys.on", true);
    kettlemoor::HotkeyGrabs grabs(desktop::GlobalHotKeys::shared());
    kettlemoor::Hotkeys keys(store, grabs, queue, [](kettlemoor::HotkeyAction action) {
        std::cout << "fired " << rawValue(action) << std::endl;
    });
    std::cout << "ready failed=";
    for (const auto action : keys.failed.get()) std::cout << rawValue(action) << ' ';
    std::cout << std::endl;
    return app.exec();
}
