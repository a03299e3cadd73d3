#pragma once

#include <functional>

#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class MotionStore;

// The cursor buddy's card: the buddy's switch and, while it is out, its size, how much it grows
// when the pointer is fast, playing alone, and its cry with a volume and a sample to listen to.
// Every control writes the motion store; the buddy follows the store by itself.
class CursorCard {
public:
    // sampleCry plays one cry of the shown character, even while the buddy's cry is off.
    CursorCard(CardKit& kit, MotionStore& store, const AppSettings& settings, std::function<void()> sampleCry);

    viewkit::View body() const;

private:
    viewkit::View rows() const;

    CardKit& kit_;
    MotionStore& store_;
    const AppSettings& settings_;
    std::function<void()> sampleCry_;
};

}  // namespace kettlemoor
