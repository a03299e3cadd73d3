#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/App/FolderFriends/FolderPanel.hpp"
#include "Kettlemoor/App/FolderFriends/SceneLayer.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Meadow/MeadowReaction.hpp"
#include "Kettlemoor/App/Meadow/MeadowWalk.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor {

// One friend perched on a window's top edge. walk.x counts from the window's left edge and
// walk.y from the rest line.
struct FolderFriend {
    struct Lean {
        double dir = 0;    // -1 left, 1 right
        double until = 0;  // uptime seconds
    };
    struct Playing {
        MeadowReaction r;
        double start = 0;  // uptime seconds
    };

    // The friend stands idle at x on the window, drawn into host.
    FolderFriend(desktop::ListedWindow window, std::shared_ptr<SceneLayer> host, double x, double phase);

    desktop::ListedWindow window;
    std::shared_ptr<FolderPanel> panel;  // the strip over the window top, when shown on the desktop
    std::shared_ptr<SceneLayer> host;
    std::shared_ptr<SceneLayer> layer = std::make_shared<SceneLayer>();
    MeadowWalk walk;
    std::map<BuddyGait, SpriteFrames> frames;  // a gait without frames is absent
    std::map<BuddyGait, std::vector<std::string>> says;
    desktop::Size size;
    double sink = 0;  // how deep the sprite sits into the window's top edge
    Lean lean;
    double phase = 0;  // radians; offsets the bob
    int frame = 0;
    bool facingLeft = false;
    std::optional<Playing> react;
    SpriteImagePtr shown;
    std::optional<double> leaving;  // uptime seconds
    bool hidden = false;
    std::unique_ptr<HotspotPanel> hot;  // the click panel, made when first placed

    bool has(BuddyGait g) const;
    // The reaction's gait (stand when it has no frames for it), walk while walking, in the air or
    // leaving, sleep while sitting when it has sleep frames, else stand.
    BuddyGait gait() const;
};

}  // namespace kettlemoor
