#pragma once

namespace kettlemoor {

class Lunch;

// The floating panel "점심 뽑기" around the lunch lever: made on first show (its frame restored
// from "lunch.lever", else centred) and only hidden when closed. Each show puts a fresh lever in
// it and brings it to the front; every pick asks the desktop characters to celebrate. Does
// nothing while HotspotPanel::qaInert is set.
class LunchPanel {
public:
    LunchPanel() = delete;

    static void show(Lunch& lunch);
    static bool visible();
};

}  // namespace kettlemoor
