/*
 * Reduces a finished report to a yes-or-no alert and a count of warnings. Parked items count in
 * neither.
 */
#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"

#include <algorithm>

namespace kettlemoor {

bool SecurityReport::needsAttention() const {
    const bool rows = std::any_of(protections.begin(), protections.end(), [](const ProtectionRow& row) {
        // A warning counts only on a key row, so an unencrypted disk adds to warnings() without
        // raising the alert.
        return row.level == SecurityLevel::danger || (row.key && row.level == SecurityLevel::warn);
    });
    const bool items = std::any_of(launchItems.begin(), launchItems.end(), [](const LaunchItem& item) {
        return item.level == SecurityLevel::danger && !item.parked;
    });
    return rows || items;
}

std::size_t SecurityReport::warnings() const {
    const auto rows = std::count_if(protections.begin(), protections.end(),
                                    [](const ProtectionRow& row) { return row.level >= SecurityLevel::warn; });
    const auto items = std::count_if(launchItems.begin(), launchItems.end(), [](const LaunchItem& item) {
        return item.level >= SecurityLevel::warn && !item.parked;
    });
    return static_cast<std::size_t>(rows + items);
}

}  // namespace kettlemoor
