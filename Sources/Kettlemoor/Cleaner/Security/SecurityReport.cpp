#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"

#include <algorithm>

namespace kettlemoor {

bool SecurityReport::needsAttention() const {
    const bool rows = std::any_of(protections.begin(), protections.end(), [](const ProtectionRow& row) {
        return row.level == SecurityLevel::danger || (row.key && row.level == SecurityLevel::warn);
    });
    const bool items = std::any_of(launchItems.begin(), launchItems.end(), [](const LaunchItem& item) {
        return item.level == SecurityLevel::danger && !item.parked;
    });
    return rows || items;
}

}  // namespace kettlemoor
