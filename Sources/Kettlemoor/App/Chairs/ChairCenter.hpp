#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Sprite/Chairs/ChairArt.hpp"
#include "Kettlemoor/App/Chairs/ChairPanel.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

class QAction;

namespace kettlemoor {

class MotionStore;

// The chosen chair on the desktop along the bottom of the main screen's visible area, in a
// panel the user drags sideways, and the user's character sitting on it: while it sits, the
// cursor buddy is switched off and the panel shows the character on the chair. Nothing watches
// the look, the owned season items or the screens: the panel changes only through apply(), which
// the operations below run. Main thread only.
class ChairCenter {
public:
    struct Services {
        std::shared_ptr<platform::SettingsStore> defaults;
        MotionStore& motion;
        // The ids of the season items the user has won.
        std::function<std::vector<std::string>()> owned;
        // A new sprite cache of the user's character at the chair's pixel size.
        std::function<std::shared_ptr<const DogSpriteCache>()> ownCache;
        // The main screen's visible frame in global points; empty without screens.
        std::function<desktop::Rect()> visibleFrame;
        std::function<std::unique_ptr<ChairPanel>()> makePanel;
    };

    static constexpr const char* idKey = "chair.id";
    static constexpr const char* xKey = "chair.x";
    static constexpr const char* sittingKey = "chair.sitting";
    static constexpr const char* buddyWasOutKey = "chair.buddyWasOut";
    static constexpr double pixelSize = 2;
    // Without a stored position the chair's left edge stands this far left of the visible right edge.
    static constexpr double defaultInset = 220;

    explicit ChairCenter(Services services);
    ChairCenter(const ChairCenter&) = delete;
    ChairCenter& operator=(const ChairCenter&) = delete;

    // Over AppDefaults::store(), the motion store, the season board and the screens; made on first use.
    static ChairCenter& shared();

    // The stored chair while the user may have it (a season chair only when owned); else none.
    const ChairArt* chair() const;
    bool sitting() const;

    // Brings the panel in line with the store: hidden without a chair, else rebuilt at its place.
    void apply();
    void sit(bool on);
    // Every choice of a chair goes here; none stands the character up first and removes the chair.
    void choose(const std::optional<std::string>& id);
    // At launch: a character left sitting is shown on its chair again, and one whose chair no
    // longer counts stands up, so the cursor buddy is never lost.
    void restore();

    // The panel's mouse events.
    void mouse(const HotspotPanel::MouseEvent& event);
    // The chair's own menu items, before the shared ones.
    std::vector<QAction*> menuItems();

    ChairPanel* panel() const { return panel_.get(); }

    // After every operation that changed the chair or the sitting state: what friends see of the
    // character (its seat) may have changed.
    platform::Signal<> lookChanged;

private:
    bool storedSitting() const;
    // The stored sitting state of a chair that no longer counts is cleared and the buddy comes
    // back as when standing up.
    void standUpFromLostChair();
    void restoreBuddy();

    Services services_;
    std::unique_ptr<ChairPanel> panel_;
    double grab_ = 0;
    // Menu items hold the center through this, weakly.
    std::shared_ptr<ChairCenter*> self_;
};

}  // namespace kettlemoor
