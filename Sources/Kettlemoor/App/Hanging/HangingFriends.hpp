#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"
#include "Kettlemoor/App/Buddy/CursorMotion.hpp"
#include "Kettlemoor/App/Kit/DesktopSceneLife.hpp"
#include "Kettlemoor/App/Hanging/HangFigure.hpp"
#include "Kettlemoor/App/Hanging/HangMotion.hpp"
#include "Kettlemoor/App/Hanging/HangPanel.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Platform/Cancellable.hpp"
#include "TesselCore/Models.hpp"

class QAction;

namespace kettlemoor {
class AppSettings;
}

namespace kettlemoor {

// The hanging friends on the desktop: one clear panel over the upper half of every screen, one
// friend per shown slot of the preferences on its rope from the screen's top edge, swinging in
// the wind at 30 Hz while anything moves, rung, pushed, dragged, thrown and hung elsewhere with
// the mouse. Follows its store, the look of the characters and the screens; hides while switched
// off or while the screens sleep. Main thread.
class HangingFriends {
public:
    // A screen's number as stored in a slot: its place in the system's list plus one (0: none).
    using DisplayID = std::uint32_t;

    // The frames a slot shows.
    struct Look {
        SpriteFrames frames;
        bool smooth = false;
    };

    // What the scene reads and reaches of the desktop; shared() fills in the real one.
    struct Environment {
        HangingStore& store;
        platform::MainQueue& queue;
        std::function<std::vector<desktop::Screen>()> screens;  // the system's order, main first
        std::function<std::unique_ptr<HangPanel>()> makePanel;
        std::function<std::unique_ptr<HotspotPanel>()> makeHot;
        std::function<Look(const HangSlot&)> look;
        std::function<const AppSettings&()> settings;  // the user's look, colours and outfits
        std::function<double()> roll;  // uniform in [0, 1)
        std::function<void(int note, double volume)> chime;
        std::function<desktop::Point()> pointer;
        std::function<void(const std::vector<QAction*>&, desktop::Point)> popMenu;
    };

    // What the friends were built from: any change rebuilds them.
    struct Built {
        std::vector<HangSlot> slots;
        SpriteLook look;
        std::map<std::string, std::map<std::string, tessel::RGBColor>> colors;
        std::map<std::string, Outfit> outfits;
        std::vector<desktop::Rect> screens;  // each screen's frame, then its visible frame
        bool fromTop = true;
        StringFeel feel = StringFeel::taut;
        friend bool operator==(const Built&, const Built&) = default;
    };

    struct Friend {
        HangFigure figure;
        SpriteFrames frames;
        bool smooth = false;
        std::vector<std::optional<AlphaHit>> hits;
        std::shared_ptr<const tessel::RGBAImage> charm;
        RopeStroke rope;
        RopeStroke edge;
        bool carried = false;
        bool inside = false;
        std::unique_ptr<HotspotPanel> hot;
        // What the click panel was last placed with, its frame on the body's pixels: while it
        // stays, the panel is left as it is.
        struct Placement {
            desktop::Rect frame;
            int shown = 0;
            double turn = 0;
            int level = 0;
            std::optional<WId> above;
            friend bool operator==(const Placement&, const Placement&) = default;
        };
        std::optional<Placement> placed;
    };

    HangingFriends(Environment environment, DesktopSceneLife::Signals signals);
    ~HangingFriends();
    HangingFriends(const HangingFriends&) = delete;
    HangingFriends& operator=(const HangingFriends&) = delete;

    static HangingFriends& shared();
    // Panels made while set are never seen, though they draw as usual (the screenshot scenes).
    static inline bool qaHidden = false;

    void start();
    // The main screen's panel, none without one.
    HangPanel* qaPanel() const;

    // Where a rope is tied on a screen for a wanted x: on the panel's top edge.
    desktop::Point anchorPoint(const desktop::Screen& screen, double x) const;

    const std::vector<std::unique_ptr<Friend>>& friends() const { return friends_; }
    bool animating() const { return timer_.pending(); }
    const Breeze& breeze() const { return breeze_; }

    // One animation step, as the timer runs it.
    void tick();
    // The mouse events of a friend's click panel.
    void mouse(const HotspotPanel::MouseEvent& event, Friend& f);

private:
    void refresh();
    void build(const Built& built);
    void teardown();
    void wake();
    void cheer();
    void settle();
    void updateWind();
    std::unique_ptr<Friend> makeFriend(int index, const HangSlot& slot);
    void fit(Friend& f);
    void layout(Friend& f);
    void draw(DisplayID display);
    void place(Friend& f, double angle);
    void hideHot(Friend& f);
    std::optional<desktop::Screen> screen(DisplayID display) const;
    DisplayID displayOf(desktop::Point p) const;

    // Clicks.
    void mouseDown(Friend& f);
    void mouseUp();
    void brush(Friend& f, double t);
    void handle(const ClickRecognizer::Gestures& gestures);
    void carry(Friend& f, desktop::Point p);
    void rehang(Friend& f, std::optional<desktop::Point> drop);
    void ring(Friend& f);
    void showMenu(const HotspotPanel::MouseEvent& event);

    Environment env_;
    DesktopSceneLife life_;
    std::map<DisplayID, std::unique_ptr<HangPanel>> panels_;
    std::vector<std::unique_ptr<Friend>> friends_;
    platform::Cancellable timer_;
    platform::Cancellable windTimer_;
    std::vector<platform::Cancellable> cheers_;
    bool still_ = false;
    Breeze breeze_;
    double lastTick_ = 0;
    ClickRecognizer clicks_;
    bool dragging_ = false;
    Friend* pressed_ = nullptr;
    std::optional<Built> built_;
    desktop::Vector grabOffset_;
    double lastMove_ = 0;
    CursorMotion motion_;
};

}  // namespace kettlemoor
