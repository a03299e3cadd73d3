#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"
#include "Kettlemoor/App/Buddy/CursorMotion.hpp"
#include "Kettlemoor/App/Meadow/MeadowReaction.hpp"
#include "Kettlemoor/App/Meadow/MeadowStrip.hpp"
#include "Kettlemoor/App/Meadow/MeadowWalk.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor {

// What a meadow friend is made of: its animations, its own lines and how to scale its art.
struct MeadowBody {
    std::map<BuddyGait, SpriteFrames> frames;  // a gait without frames is absent
    std::map<BuddyGait, std::vector<std::string>> says;
    bool smooth = false;
    bool picture = false;  // a framed picture instead of a character
};

// One friend on the meadow strip.
struct MeadowFriend {
    struct Playing {
        MeadowReaction r;
        double start = 0;
    };

    std::size_t slot = 0;
    MeadowWalk walk;
    std::map<BuddyGait, SpriteFrames> frames;
    BuddyGait rest = BuddyGait::stand;
    std::map<BuddyGait, std::vector<std::string>> says;
    std::optional<std::string> character;
    desktop::Size size;
    bool smooth = false;
    double phase = 0;
    int frame = 0;
    double clock = 0;
    double think = 0;
    double sitUntil = 0;
    bool facingLeft = false;
    bool held = false;
    std::optional<Playing> react;
    ClickCombo combo{0, -10};
    MeadowSprite sprite;  // what the strip shows of it
    // What its click panel was last placed with; none while the panel is down.
    struct Placement {
        const SpriteImage* image = nullptr;
        desktop::Rect frame;
        desktop::Rect drawn;
        std::optional<desktop::Rect> extra;
        bool flipped = false;
        int level = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    std::optional<Placement> placed;
    HotspotShape clicks;  // the outline it was last placed with

    bool has(BuddyGait g) const;
    // The animation it shows now: the reaction's (when it has it, else stand), else walk while
    // walking or in the air, sleep while sitting, else its rest gait.
    BuddyGait gait() const;
    // Puts it down where it is: idle on the ground line at walking speed.
    void stop();
};

}  // namespace kettlemoor
