#pragma once

#include <functional>

#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class StickyStore;

// The sticky notes card: how many notes are stuck out of the store's limit and a button that
// sticks one more. Its tint is faded while there is no note.
class StickyCard {
public:
    // addNote sticks a note and brings it up for typing.
    StickyCard(CardKit& kit, const StickyStore& stickies, std::function<void()> addNote);

    viewkit::View body() const;

private:
    CardKit& kit_;
    const StickyStore& stickies_;
    std::function<void()> addNote_;
};

}  // namespace kettlemoor
