#pragma once

#include <optional>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Services/Draws/SplitMix64.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The slot-machine lever over a lunch picker: the reel window with the pick (or question marks
// before the first pull), the lever, the pull button, and the kinds and own menus the pool draws
// from. A preset pick shows as already drawn, with the lever down.
class LunchLeverView {
public:
    static constexpr double width = 320;

    LunchLeverView(Lunch& lunch, std::optional<LunchPick> preset = std::nullopt);

    viewkit::View body();

    // Pulls the lever now; the pick shows at once (nothing shows when the pool is empty).
    void pull();
    const std::optional<LunchPick>& shown() const { return shown_; }

    // After the shown pick changed; the host rebuilds on it.
    platform::Signal<> changed;

private:
    viewkit::View reel() const;
    viewkit::View lever() const;
    viewkit::View sources() const;

    Lunch& lunch_;
    std::optional<LunchPick> shown_;
    SplitMix64 generator_;
};

}  // namespace kettlemoor
