#pragma once

#include <string_view>

namespace kettlemoor {

// The file managers whose windows folder friends sit on, known by the class their windows give:
// Nautilus, Nemo, Caja, Thunar, PCManFM (GTK and Qt) and Dolphin, in any letter case.
struct FileManagers {
    static bool recognises(std::string_view windowClass);
};

}  // namespace kettlemoor
