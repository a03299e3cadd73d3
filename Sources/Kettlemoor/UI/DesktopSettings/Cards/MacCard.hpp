#pragma once

#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class MotionStore;

// The card of the character's reactions to the machine: a switch each for the download
// delivery, the emptied trash and the busy machine. It counts as on while any switch is.
class MacCard {
public:
    MacCard(CardKit& kit, MotionStore& store);

    viewkit::View body() const;
    bool on() const;

private:
    CardKit& kit_;
    MotionStore& store_;
};

}  // namespace kettlemoor
