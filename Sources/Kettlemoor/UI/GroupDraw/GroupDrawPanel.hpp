#pragma once

namespace kettlemoor {

class GroupDraw;

// The floating panel of the group draw: made on first show, then only hidden and shown again.
class GroupDrawPanel {
public:
    GroupDrawPanel() = delete;

    // Makes the panel the first time (its frame restored from "draw.panel", else centred), puts a
    // fresh draw view in it and brings it to the front without taking the focus from other
    // programs. Does nothing while HotspotPanel::qaInert is set.
    static void show(GroupDraw& draw);
    static bool visible();
};

}  // namespace kettlemoor
