#include "Kettlemoor/App/Shell/PageMemory.hpp"

#include <algorithm>

namespace kettlemoor {

PopoverMemory& PopoverMemory::shared() {
    static PopoverMemory memory;
    return memory;
}

DashboardPage PopoverMemory::reopen(double now) {
    if (!closedAt || now - *closedAt >= keepFor) *this = PopoverMemory{};
    closedAt.reset();
    keepFor = plainKeep;
    return page;
}

void PopoverMemory::keepAtLeast(double seconds) { keepFor = std::max(keepFor, seconds); }

}  // namespace kettlemoor
