#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Handing memory the program no longer uses back to the system.
namespace platform::ResidentMemory {

// The heap's free pages, and this process's mappings of program code (its own and its
// libraries'): code that ran once, at start or for a window that has closed, stops counting as
// resident, and what runs again is mapped again from the page cache on its next use.
void handBack();

struct CodeRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool operator==(const CodeRange&) const = default;
};

// The ranges of a /proc/<pid>/smaps text that can be dropped without losing anything: executable
// mappings of a file that hold no private copy of a page (a patched page would be lost).
std::vector<CodeRange> droppableCode(std::string_view smaps);

}  // namespace platform::ResidentMemory
