#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"
#include "Kettlemoor/App/Kit/DesktopSceneLife.hpp"
#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/App/Kit/GroupPlay.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriend.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/App/Meadow/MeadowStrip.hpp"
#include "Kettlemoor/App/Meadow/PetRub.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// The meadow: a click-through strip along the bottom of the first screen's usable area in which
// up to six friends from the meadow's slots stand on a ground line, wander, sit, hop, react to
// clicks and petting, jump rope and dance; never under the bottom of the program's own windows
// while there is room beside them. It rebuilds its friends when what they are made of
// changes, takes them down while the meadow is off or the screens sleep, and runs one timer
// whose rate follows what moves. Main thread only.
class MeadowFriends {
public:
    // What the look of the friends depends on beside their slots.
    struct Look {
        std::optional<SpriteLook> look;
        std::map<std::string, AppSettings::PartColors> colors;
        std::map<std::string, Outfit> outfits;
        friend bool operator==(const Look&, const Look&) = default;
    };

    // What the current friends were built from; a change rebuilds them.
    struct Built {
        std::vector<HangSlot> slots;
        Look look;
        desktop::Rect frame;
        desktop::Rect visibleFrame;
        friend bool operator==(const Built&, const Built&) = default;
    };

    struct Services {
        MeadowStore& store;
        std::shared_ptr<platform::SettingsStore> defaults;  // "friends.dance"
        // The refresh triggers, the queue and the motion setting.
        DesktopSceneLife::Signals life;
        std::function<double()> random;  // uniform in [0, 1)
        std::function<std::optional<desktop::Screen>()> screen;  // the first screen
        std::function<Look()> look;
        // The friend of a slot fitted to a target height in points.
        std::function<MeadowBody(const HangSlot& slot, double targetHeight)> body;
        std::function<tessel::Persona(const std::optional<std::string>& character)> persona;
        // repeats: the line skips the speech bubbles' ten-minute repeat test.
        std::function<void(const std::string& text, std::function<std::optional<desktop::Point>()> anchor, bool repeats)>
            say;
        std::function<void(FriendCry::Kind kind, const std::string& key, const std::optional<std::string>& character)>
            cry;
        std::function<bool()> quickAskOpen;
        std::function<void()> closeQuickAsk;
        // Opens or closes the quick-ask panel beside a friend's click panel.
        std::function<void(QWidget* panel, std::size_t key, std::function<std::optional<desktop::Point>()> anchor)>
            toggleQuickAsk;
        std::function<std::unique_ptr<MeadowStrip>()> makeStrip;
        // The frames of the program's own windows in global points; friends keep out from under them.
        std::function<std::vector<desktop::Rect>()> ownWindows;
    };

    // A running rope round; friends are the scene's own.
    struct RopeRound {
        std::vector<std::shared_ptr<MeadowFriend>> holders;  // leftmost, rightmost
        std::vector<std::shared_ptr<MeadowFriend>> jumpers;  // left to right
        std::vector<double> spots;                           // holders, then jumpers
        std::optional<JumpRope> rope;                        // none while gathering
        double gatherUntil = 0;
        double until = 0;
        RopeStreak streak;
        int hopped = -1;
        int judged = -1;
    };

    struct Dance {
        double start = 0;
        int beat = -1;
    };

    static constexpr double walkSpeed = 45;
    static constexpr double asideSpeed = 180;  // out from under a window
    static constexpr double hopSpeed = 360;
    static constexpr double ground = 4;  // the ground line above the strip's bottom
    static constexpr int maxFriends = 6;
    static constexpr double fastTick = 1.0 / 30;
    static constexpr double slowTick = 0.5;
    static constexpr const char* danceKey = "friends.dance";

    explicit MeadowFriends(Services services);
    ~MeadowFriends();
    MeadowFriends(const MeadowFriends&) = delete;
    MeadowFriends& operator=(const MeadowFriends&) = delete;

    // Over the program's stores, screens and speech bubbles; made on first use.
    static MeadowFriends& shared();

    // Once; later calls do nothing.
    void start();
    void refresh();

    // The point above friend i's head in global points; none while the strip is hidden.
    std::optional<desktop::Point> head(std::size_t i) const;

    // One step of the meadow, as its timer runs it.
    void tick();
    // The celebration: a group dance with a party (when the dance switch is on), else hops one
    // after another.
    void cheer(bool party);

    // Clicks, petting and the menu.
    void mouse(const HotspotPanel::MouseEvent& event, const std::shared_ptr<MeadowFriend>& friendPtr);
    void handle(const ClickRecognizer::Gestures& gestures);
    void react(const std::shared_ptr<MeadowFriend>& f, MeadowReaction r, double now,
               const std::optional<std::string>& line = {});
    std::shared_ptr<MeadowFriend> friendAt(desktop::Point global);
    void rubbed(desktop::Point pointer);
    std::vector<MeadowMenuItem> menuItems(const std::shared_ptr<MeadowFriend>& f);

    // The games.
    void games(double now);
    bool startRope(double now);
    void endGames();

    // Poses the friends for a still picture; returns the posed friends' box in strip points.
    desktop::Rect qaStage(const std::vector<MeadowReaction>& poses, bool still);
    static inline bool qaHidden = false;

    const std::vector<std::shared_ptr<MeadowFriend>>& friends() const { return friends_; }
    const std::optional<RopeRound>& ropeRound() const { return ropeRound_; }
    const std::optional<Dance>& dance() const { return dance_; }
    const std::optional<MeadowRopeCurve>& rope() const { return rope_; }
    double interval() const { return interval_; }
    double gameAt() const { return gameAt_; }
    bool still() const { return still_; }
    MeadowStrip* strip() const { return strip_.get(); }

private:
    platform::MainQueue& queue() const { return services_.life.queue; }
    bool reduceMotion() const { return services_.life.reduceMotion && services_.life.reduceMotion(); }
    double now() const;
    double uniform(double lo, double hi) const;
    bool awakeAndOn() const;
    void scheduleFast();
    void schedule(double interval);
    void stopTimer();
    // Runs work that many seconds later on the main queue, unless the scene is gone by then.
    void later(double seconds, std::function<void()> work);
    void teardown();
    void build(const Built& built, const desktop::Screen& screen);
    std::shared_ptr<MeadowFriend> makeFriend(std::size_t i, const HangSlot& slot, double width, double target);
    std::optional<std::size_t> indexOf(const MeadowFriend& f) const;
    std::shared_ptr<MeadowFriend> friendForKey(std::size_t key) const;

    void think(MeadowFriend& f, double now);
    // The stretches of the ground that the program's own windows reach down over, in strip points.
    std::vector<MeadowWalk::Span> underWindows() const;
    // A friend under one of them hurries out to the nearer side with room; a walk stops before one.
    void keepClear(MeadowFriend& f, const std::vector<MeadowWalk::Span>& blocked) const;
    void separate();
    // Poses one friend's sprite and places its click panel, then draws the strip.
    void layout(MeadowFriend& f, double now);
    // The same without drawing, for a caller that poses every friend and then draws once.
    void arrange(MeadowFriend& f, double now);
    void place(MeadowFriend& f);
    void redraw();
    void pop(std::string_view text, MarkColor color, const MeadowFriend& f, double lift = 0, double shift = 0);

    void stepRope(double now);
    void drawRope(const RopeRound& round, double now);
    void stepDance(double now);

    void neighbourLooks(const std::shared_ptr<MeadowFriend>& f, bool worried);
    void showMenu(const HotspotPanel::MouseEvent& event, const std::shared_ptr<MeadowFriend>& f);
    void quickAsk(const std::shared_ptr<MeadowFriend>& f);
    void sayLine(std::size_t index, const std::string& text, bool repeats);
    std::function<std::optional<desktop::Point>()> headAnchor(std::size_t index) const;
    // The click mask of a picture, made once while the scene lives.
    const std::optional<AlphaHit>& hitOf(const SpriteImage* image);

    Services services_;
    std::unique_ptr<MeadowStrip> strip_;
    std::vector<std::shared_ptr<MeadowFriend>> friends_;
    std::map<const SpriteImage*, std::optional<AlphaHit>> hits_;
    platform::Timer timer_;
    double interval_ = 0;
    std::vector<platform::Subscription> bag_;
    DesktopSceneLife life_;
    bool still_ = false;
    double lastTick_ = 0;
    ClickRecognizer clicks_;
    std::shared_ptr<MeadowFriend> pressed_;
    desktop::Vector grab_;
    PetRub rub_;
    double talkAfter_ = 0;
    std::optional<RopeRound> ropeRound_;
    std::optional<Dance> dance_;
    double gameAt_ = 0;
    std::optional<MeadowRopeCurve> rope_;
    std::optional<Built> built_;
    std::vector<platform::Cancellable> later_;
    // Delayed work holds the scene through this, weakly.
    std::shared_ptr<MeadowFriends*> self_;
};

}  // namespace kettlemoor
