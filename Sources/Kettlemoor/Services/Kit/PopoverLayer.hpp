#pragma once

#include <functional>

namespace kettlemoor {

// Hooks that the program's own dialogs call around themselves so they can come in front of the
// dashboard popover; set by the status item controller while its popover is open.
struct PopoverLayer {
    inline static std::function<void()> lower;
    inline static std::function<void()> restore;
};

}  // namespace kettlemoor
