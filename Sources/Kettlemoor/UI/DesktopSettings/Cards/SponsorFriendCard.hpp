#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class SponsorCenter;

// The sponsor friend's card: its switch, how often it comes, stopping it for today or calling it
// now, the eight gifts as tiles with how many are open, and the offers counted on this machine.
class SponsorFriendCard {
public:
    struct Services {
        SponsorCenter& sponsor;
        const SponsorGifts& gifts;
        // Today's day text, in the form the sponsor friend stores the day it was stopped on.
        std::function<std::string()> today;
    };

    SponsorFriendCard(CardKit& kit, Services services);

    viewkit::View body();
    // One gift's tile in the grid: open in the accent, or greyed with a question mark.
    viewkit::View giftTile(SponsorGift gift, const viewkit::Color& accent) const;

    // Whether the user stopped the sponsor friend for the rest of today.
    bool stoppedToday() const;
    // A locked tile's name: "다음 선물" for the gift that opens next, else "잠겨 있어요".
    static std::string lockedName(SponsorGift gift, std::optional<SponsorGift> next);

private:
    viewkit::View rows();
    viewkit::View grid() const;
    void setOn(bool on);

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
