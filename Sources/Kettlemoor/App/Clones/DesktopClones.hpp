#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/AlphaHit.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"
#include "Kettlemoor/App/Clones/Clone.hpp"
#include "Kettlemoor/App/Clones/CloneBehaviour.hpp"
#include "Kettlemoor/App/Clones/ClonePanel.hpp"
#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/Clones/CloneWorld.hpp"
#include "Kettlemoor/App/Kit/DesktopSceneLife.hpp"
#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The desktop clones: one clear panel over the first screen's visible frame with every clone
// drawn in it, a click panel per clone, and clone objects kept in step with the stored spots.
// Main thread.
class DesktopClones {
public:
    // What the clones' sprites depend on besides the screen.
    struct Look {
        SpriteLook look;
        std::map<std::string, AppSettings::PartColors> colors;
        std::map<std::string, Outfit> outfits;
        double pixelSize = 2;
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Screen {
        desktop::Rect frame;
        desktop::Rect visible;
        friend bool operator==(const Screen&, const Screen&) = default;
    };
    // The signature the clones were built for; any change rebuilds them all.
    struct Built {
        Look look;
        Screen screen;
        friend bool operator==(const Built&, const Built&) = default;
    };

    // One item of a clone's right-click menu; with playWith, the play submenu for that clone.
    struct MenuEntry {
        std::string title;
        std::function<void()> run;
        bool checked = false;
        std::optional<std::string> playWith;
    };

    // What the clones read of the program and the desktop; shared() fills it with the real ones.
    struct Environment {
        platform::MainQueue& queue;
        CloneStore& store;
        // Where "friends.dance" is read.
        std::shared_ptr<platform::SettingsStore> settings;
        DesktopSceneLife::Signals signals;
        platform::Signal<>* willTerminate = nullptr;
        std::function<std::optional<Screen>()> firstScreen;
        std::function<Look()> look;
        // The catalogue id of the user's own character when it is one; none for the dog, a cat or
        // a photo character, which new clones then follow.
        std::function<std::optional<std::string>()> ownCatalogueCharacter;
        std::function<BuddyCut(const std::optional<std::string>& character, double pixelSize)> sprites;
        std::function<std::unique_ptr<ClonePanel>()> makePanel;
        std::function<std::unique_ptr<HotspotPanel>()> makeHot;
        std::function<desktop::Point()> pointer;  // screen
        std::function<bool()> leftButtonDown;
        // A clone's cry under its friend key, in the character of its spot.
        std::function<void(FriendCry::Kind, const std::string& friendKey, const std::optional<std::string>& character)>
            cry;
        // The party reaction joins a click's reactions while the party gift is open.
        std::function<bool()> partyOpen;
        // The clone's right-click menu: its own items, then the common ones, at a screen point.
        std::function<void(const std::vector<MenuEntry>& items, desktop::Point at)> popMenu;
        // The behaviour's hooks into the rest of the program (random, say, the rug, the toy box,
        // the cursor buddy); the scene fills the rest.
        CloneWorld program;
    };

    static constexpr double fastFrame = 1.0 / 30;
    static constexpr double hopStagger = 0.12;
    static constexpr int panelLevel = 2;  // just above the desktop, below ordinary windows

    explicit DesktopClones(Environment environment);
    ~DesktopClones();
    DesktopClones(const DesktopClones&) = delete;
    DesktopClones& operator=(const DesktopClones&) = delete;

    // The program's scene, made on first use (needs the QApplication).
    static DesktopClones& shared();
    // Set before the panel is made: it is made fully transparent (screenshot runs).
    static inline bool qaHidden = false;

    void start();
    void refresh();
    // Writes the feet of these clones into their spots; nothing when no fraction changed.
    void save(const std::vector<const Clone*>& list);
    void schedule(double interval);
    void tick();

    // Adds a spot at a screen point, turning the clones on; false at the limit of eight (which is
    // said) or without a screen.
    bool add(desktop::Point at);
    void remove(const std::set<std::string>& ids);
    struct Lent {
        desktop::Rect rect;  // screen
        std::optional<std::string> character;
    };
    std::optional<Lent> lendForPlay(const std::string& id);
    void giveBackFromPlay(const std::string& id, desktop::Point feet);
    void cheer();
    // The top middle of the clone's head on screen; none while the panel is not shown.
    std::optional<desktop::Point> head(const std::string& id) const;
    void pop(std::string_view text, MarkColor color, const Clone& over);
    // A point for the settings page's "one more" button: x within [minX + 80, maxX - 80], y in the
    // lowest 40 per cent of the visible frame.
    static desktop::Point randomAddPoint(const desktop::Rect& visible, const std::function<double()>& random);

    // The clone whose visible pixels, or whose ground spot while it hops or reacts, lie under a
    // screen point; the last drawn first.
    Clone* cloneAt(desktop::Point p);
    // A mouse event of a clone's click panel.
    void mouse(const HotspotPanel::MouseEvent& event, Clone& clone);
    // The items of a clone's right-click menu.
    std::vector<MenuEntry> menuItems(const Clone& clone);

    // Poses the first five clones for a screenshot; the area to capture in panel points, or an
    // empty rectangle with fewer than five clones.
    desktop::Rect qaStage();

    // What the scene holds, for its owner's checks.
    const std::vector<std::unique_ptr<Clone>>& clones() const { return clones_; }
    const ClonePanel* panel() const { return panel_.get(); }
    bool enabled() const;
    bool social() const;
    bool motion() const;
    double interval() const { return interval_; }
    double lastTick() const { return lastTick_; }
    const DesktopSceneLife& life() const { return life_; }
    CloneBehaviour& behaviour() { return behaviour_; }

private:
    void build(const Screen& screen);
    void sync(bool fresh);
    std::unique_ptr<Clone> makeClone(const CloneSpot& spot);
    void teardown();
    // At willTerminate: keeps where the clones stand and takes their windows down while the
    // application still runs (the program's scene outlives it); nothing is built after that.
    void end();
    void stopTimer();
    void paceBob();
    void stepBob();
    void release(Clone& clone);
    void layout(Clone& clone, double now);
    void place(Clone& clone);
    void redraw();
    const AlphaHit* hit(const SpriteImagePtr& image);
    Clone* find(const std::string& id) const;
    desktop::Rect panelBounds() const;
    double scale() const;  // the panel's device pixels per point
    CloneWorld world();
    void handle(const ClickRecognizer::Gestures& gestures);
    void pollClicks(double now, desktop::Point pointer);
    void endPress(desktop::Point pointer);
    void click(Clone& clone, double now);
    void showMenu(Clone& clone, desktop::Point at);
    // Opens the quick-ask panel above the clone's head, or closes it for the same clone.
    void quickAsk(Clone& clone);
    std::optional<std::string> characterOf(const std::string& id) const;

    Environment env_;
    std::unique_ptr<ClonePanel> panel_;
    std::vector<std::unique_ptr<Clone>> clones_;
    std::map<const SpriteImage*, std::pair<SpriteImagePtr, std::optional<AlphaHit>>> hits_;
    platform::Cancellable timer_;
    platform::Cancellable bobStep_;
    double interval_ = 0;
    double lastTick_;
    ClickRecognizer clicks_;
    Clone* pressed_ = nullptr;
    double pressStart_ = 0;
    bool dragging_ = false;
    desktop::Vector grab_;
    std::optional<Built> built_;
    bool qaPosed_ = false;
    DesktopSceneLife life_;
    CloneBehaviour behaviour_;
    platform::Subscription terminating_;
    bool ended_ = false;
    std::vector<platform::Cancellable> delayed_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // delayed hops hold it weakly
};

}  // namespace kettlemoor
