#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class BreathCenter;
class FocusCenter;
class SponsorGifts;

// The focus timer's and the breathing break's card: a button that starts or ends a session, the
// widget's colour, goal and size, the menu-bar clock, a breathing break now with today's count,
// and whether a session's end offers a break and whether the break rings its bowl. The card has
// no switch of its own and keeps no state.
class FocusCard {
public:
    struct Services {
        FocusCenter& focus;
        BreathCenter& breath;
        const SponsorGifts& gifts;  // which gift colours of the widget are offered
    };

    FocusCard(CardKit& kit, Services services);

    viewkit::View body();

    // The goal picker's choices: "끄기" for none, then 15, 25 and 50 minutes.
    static std::vector<std::pair<std::string, std::int64_t>> goalChoices();

private:
    viewkit::View rows();

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
