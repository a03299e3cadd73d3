#pragma once

#include <vector>

#include "Kettlemoor/App/Buddy/BuddyToy.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class SponsorGifts;
class ToyStore;
struct ToyPrefs;

// The toy box's card: the switch and, while the toys are out, one row per offered kind (a switch
// that puts one out or takes them all in, and "하나 더"), the count of toys with "정리하기", and
// the explanations. Every control writes a copy of the toy box's preferences back at once; the
// card keeps nothing of its own.
class ToyBoxCard {
public:
    struct Services {
        ToyStore& store;
        const SponsorGifts& gifts;  // the cloud is offered once its gift is open
    };

    ToyBoxCard(CardKit& kit, Services services);

    viewkit::View body();
    bool on() const;

    // In kind order: every kind with a toy out, and every other kind but the cloud, which needs
    // its sponsor gift.
    static std::vector<ToyKind> offered(const ToyPrefs& prefs, const SponsorGifts& gifts);

private:
    viewkit::View kindRow(ToyKind kind, const ToyPrefs& prefs) const;
    viewkit::View countRow(const ToyPrefs& prefs) const;

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
