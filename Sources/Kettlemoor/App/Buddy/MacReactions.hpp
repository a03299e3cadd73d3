#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

class SystemMonitor;

// The record through which the cursor buddy would react to what the machine does: a busy
// machine, files arriving in Downloads, a full Trash. Nothing watches the machine yet, so the
// record keeps its initial values; the buddy's tick reads `busy`.
class MacReactions {
public:
    // A busy spell of the machine.
    struct BusySpell {
        bool busy = false;
        std::optional<double> since;
        std::optional<double> last;
        friend bool operator==(const BusySpell&, const BusySpell&) = default;
    };

    // Downloads entries seen so far, and those still growing: last size and since when it held.
    struct DownloadSettle {
        struct Growing {
            std::int64_t size = 0;
            double since = 0;
            friend bool operator==(const Growing&, const Growing&) = default;
        };
        std::set<std::string> known;
        std::map<std::string, Growing> pending;
        friend bool operator==(const DownloadSettle&, const DownloadSettle&) = default;
    };

    static MacReactions& shared();

    bool busy = false;
    std::weak_ptr<SystemMonitor> monitor;
    BusySpell spell;
    int beat = 0;
    double busySaid = -std::numeric_limits<double>::infinity();
    DownloadSettle settle;
    bool opening = false;
    bool looking = false;
    bool lookAgain = false;
    bool denied = false;
    std::optional<int> trash;
};

// Where the buddy stands to push at a window, and the way it pushes (+1 right, -1 left).
struct MacPushSpot {
    desktop::Point origin;
    double dir = 1;
    friend bool operator==(const MacPushSpot&, const MacPushSpot&) = default;
};

namespace MacPush {

// Beside the window's bottom edge, overlapping it by 2 points: the left side when the box fits
// there inside the bounds, else the right side; none when it fits beside neither. Global points,
// y up; size is the buddy's box.
std::optional<MacPushSpot> spot(const desktop::Rect& window, const desktop::Size& size, const desktop::Rect& bounds);

}  // namespace MacPush
}  // namespace kettlemoor
