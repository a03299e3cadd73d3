#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/Fling.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"
#include "Kettlemoor/Services/Kit/WindowSource.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomSeat.hpp"
#include "Kettlemoor/Social/FriendRoom/ThrowMove.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomEdge.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomLength.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomScreens.hpp"
#include "Kettlemoor/Social/RoomPlace/ScreenSignature.hpp"
#include "Kettlemoor/UI/FriendRoom/SeatBubbleView.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The point of a room panel a speech bubble points at while the panel shows: its top middle, or
// its bottom middle for a bubble below it.
SpeechAnchor panelAnchor(std::weak_ptr<RoomPanel> panel, bool below);

// The friend room: friends' and meet members' characters seated side by side on a strip along
// one edge of one screen, each in a panel of its own. Everything runs on the main thread; times
// are seconds of the uptime unless named dates (seconds since 1970).
class FriendRoom {
public:
    FriendRoom(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue,
               const RoomScreens& screens, RoomPanels& panels);
    FriendRoom(const FriendRoom&) = delete;
    FriendRoom& operator=(const FriendRoom&) = delete;
    // The program's room, made on first use over the settings store, the main queue and the
    // attached screens.
    static FriendRoom& shared();

    // The seats in slot order; index 0 is the first slot of the strip.
    std::vector<std::shared_ptr<RoomSeat>> seats;

    // The first seat with that id, if any.
    std::shared_ptr<RoomSeat> seat(std::string_view id) const;

    // "social.room": false only when it holds the boolean false.
    bool on() const;
    // The stored edge, bottom when missing or unknown.
    RoomEdge edge() const;

    // Arranges every seat that is not flying, held or hanging and has a panel along the strip,
    // then places the talk bubbles.
    void layout();
    // Stores the edge, forgets where the seats landed and lays the room out again.
    void move(RoomEdge to);
    // The edge, the length and the screen choice the last layout used, joined by spaces.
    const std::string& laid() const { return laid_; }

    // Starts the 60 Hz animation timer unless it runs; it stops by itself at the first tick after
    // everything has come to rest.
    void tickOn();
    bool ticking() const { return timer.has_value(); }

    // Placement: the remembered screen, its index among the attached screens (-1 for none), the
    // visible frame of the screen the room lives on and the stored length.
    std::optional<ScreenSignature> screen() const;
    void setScreen(const std::optional<ScreenSignature>& signature);
    int screenChoice() const;
    desktop::Rect visible() const;
    RoomLength length() const;

    // The user's own character flying in after a friend tossed it.
    struct FlyIn {
        std::shared_ptr<RoomPanel> panel;
        Fling fling;
        desktop::Size size;
    };
    // The user's own character walking up to a seat: horizontal centres from and to, the panel's
    // bottom y.
    struct Walker {
        std::shared_ptr<RoomPanel> panel;
        desktop::Size size;
        double from = 0;
        double to = 0;
        double y = 0;
        double start = 0;
        double seconds = 0;
        std::string seat;
        ThrowMove move = ThrowMove::scare;
    };

    static constexpr std::string_view onKey = "social.room";
    static constexpr std::string_view edgeKey = "social.room.edge";
    static constexpr std::string_view lengthKey = "social.room.length";
    static constexpr std::string_view screenKey = "social.room.screen";
    static constexpr std::string_view hangKey = "social.room.hang";
    static constexpr std::string_view throwKey = "social.throw";

private:
    // Whether anything still moves: a rope of an unheld seat, a seat's flight, the fly-in or the
    // walker.
    bool stillMoving() const;
    // The end of every tick: the timer stops once nothing moves.
    void stopWhenResting();

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    const RoomScreens& screens_;
    RoomPanels& panels_;
    std::string laid_;

    std::optional<platform::Cancellable> timer;
    double lastTick = 0;
    std::optional<FlyIn> flown;
    std::optional<Walker> walker;

    // Each section below holds one part of the room's behaviour: its operations and the state only
    // it uses, defined in its own files. A section starts public; it may use private: inside.

public:
    // Motion and hanging
    // The animation step the timer runs (then stopWhenResting()).
    void tick();
    // Throws a seat that has a panel, from its bottom centre; a hanging seat lets go of its rope.
    void fly(RoomSeat& seat, desktop::Vector velocity);
    // The user's own character walks up beside a seat that has a panel; one walk at a time.
    void walk(RoomSeat& seat, ThrowMove move);
    // The user's own character flies across the screen after the friend named `name` tossed it.
    void flyIn(const std::string& name);
    // Shows, moves or hides the rope of a hanging seat.
    void drawBand(RoomSeat& seat);
    // How the room's own lines are said: the speech-bubble service unless replaced.
    std::function<bool(std::string text, SpeechOptions options)> sayLine;

private:
    // Bonks, once per flight, the seats at rest that a flying seat's frame passes over.
    void collide(RoomSeat& seat, const desktop::Rect& frame);
    void stepWalker(double now);
    platform::Cancellable flownGone;
    std::vector<platform::Cancellable> walkersLeaving;

public:
    // Hanging on other windows
    // The other programs' windows seats hang on: none unless given; the program's room asks X11.
    WindowSource windows;
    // "social.room.hang": seats may hang on other windows (false unless it holds true).
    bool hangingAllowed() const;
    // A seat let go slowly takes hold of the frontmost window whose top or side it lies at, while
    // hanging is allowed; false when it took hold of none.
    bool hangOn(RoomSeat& seat);
    // A hanging seat lets go of its window and falls.
    void letGo(RoomSeat& seat);
    // A seat's rope comes off where it is, its band hidden; the windows stop being followed once
    // no seat hangs.
    void untie(RoomSeat& seat);
    // Following, run after each change of the windows while any seat hangs and when hanging is
    // switched: each rope's anchor moves with its window, a seat whose window went falls, a seat
    // whose tie point another window covers hides until it is uncovered, and every seat lets go
    // once hanging is switched off. Nothing is asked of the windows while none changes.
    void followWindows(const desktop::WindowChanges& changes);
    bool following() const { return windowsChanged.active(); }

private:
    void lookForCovers();
    void stopFollowingWhenFree();
    platform::Subscription windowsChanged;
    platform::Subscription hangSwitch;

public:
    // Talk bubbles
    // Places the talk bubbles of the seats that have one.
    void placeBubbles();
    // Shows a line a member said over the member's seat; false when it was not shown (quiet, no
    // such seat, or its panel missing or hidden), so that the caller can show it another way.
    bool said(std::string_view id, const std::string& text);
    // Brings every bubble in line with its seat's talk and schedules the next refresh.
    void updateTalk();
    // The quiet rule and the bubbles' look (the season's colour, the desktop's wish for less
    // motion): the program's own unless replaced.
    std::function<bool()> quietTest;
    std::function<SeatBubbleView(const SeatTalk::Show& show, bool tailUp)> bubbleLook;

private:
    bool quiet() const;
    SeatBubbleView bubbleView(const SeatTalk::Show& show, bool tailUp) const;
    platform::Cancellable talkTurn;    // the one pending refresh
    platform::Cancellable typingDots;  // redraws moving typing dots while any are shown

public:
    // Emotes, tosses and knock-outs
    // What the emotes reach outside the room; each hook left empty uses the program's own.
    struct EmoteHooks {
        class SocialBus* hub = nullptr;  // the friends, who is online, the friend messages
        std::function<void(std::int64_t wire, const std::string& member)> meetHit;
        std::function<void()> reward;  // a group emote's coins while the season is on
        std::function<bool(const std::string& id, const std::string& line)> visit;
        std::function<double()> tossSpeed;  // points per second, 900 to 1400
        // The throwing game: where the user's character throws from, what it throws (a wire
        // number), the sound of a hit by wire number and the picture of a thrown item.
        std::function<std::optional<desktop::Point>()> head;
        std::function<std::int64_t()> throwWire;
        std::function<void(std::int64_t wire)> hitSound;
        std::function<viewkit::View(std::int64_t wire, double turn)> itemView;
    };
    EmoteHooks emoteHooks;
    static constexpr double emoteGap = 2;
    static constexpr double effectSeconds = 3;
    static constexpr double bonkSeconds = 0.4;

    // The group emotes the friends submenu offers, in order; none without a friend to send them to.
    std::vector<EmoteKind> groupEmotes() const;
    // Sends a kiss or a poop to every friend that takes emotes, at most once every 2 seconds, and
    // plays it here; true when at least one friend's link took it.
    bool sendAll(EmoteKind kind);
    // Shows the effect on every seat for 3 seconds; nothing while quiet.
    void play(RoomEffect effect);
    // An emote from a paired friend: a toss flies the user's own character in; a kiss or a poop
    // plays over the friend's seat, or the friend visits when it has no seat with a panel.
    void received(EmoteKind kind, const std::string& from);
    // Throws the friend's seat toward the screen's centre and tells the friend.
    void toss(const std::string& id);
    // "social.throw": the throwing game is on.
    bool throwing() const;
    // Throws the chosen item from the user's character at the seat, or walks the chosen move up
    // to it; nothing while the game is off or quiet, without an aim, or with six items in flight.
    void throwAt(RoomSeat& seat);
    std::size_t shotsInFlight() const { return shots.size(); }
    static constexpr std::size_t mostShots = 6;
    static constexpr double shotSize = 24;
    static constexpr double shotSpeed = 1600;  // points per second, plus a fixed 0.18 s
    // A friend's or member's character was knocked out: stars on its seat for 1 to 10 seconds
    // while the throwing game is on. A negative length is refused.
    void knockedOut(const std::string& id, std::int64_t seconds);
    // A seat hit by the item of that wire number: a bonk (except the walking kiss), then the hit
    // goes to the friend or the meet member.
    void landed(RoomSeat& seat, std::int64_t wire);
    // The walking move arriving at the seat: a kiss shows hearts, a scare makes the walker shout.
    void walkedUp(RoomSeat& seat, ThrowMove move, const std::shared_ptr<RoomPanel>& walker);

private:
    // A thrown item in flight towards a seat.
    struct Shot {
        std::shared_ptr<RoomPanel> panel;
        std::int64_t wire = 0;
        desktop::Point from;
        std::string seat;
        double start = 0;
        double seconds = 0;
    };
    // The middle of a seat's character, a little above half its height; none without a panel.
    std::optional<desktop::Point> aim(const RoomSeat& seat) const;
    // Moves the items in flight along their arcs; an item that arrives hits its seat.
    void stepShots(double now);
    std::vector<Shot> shots;

    SocialBus& hub() const;
    void sendToss(const std::string& id);
    void sayRoomLine(std::string line, SpeechOptions options);
    // Runs a seat's delayed reset while the seat still exists.
    void later(double seconds, const RoomSeat& seat, std::function<void(RoomSeat&)> reset);
    double lastSend = -std::numeric_limits<double>::infinity();
    platform::Cancellable clear;
    std::vector<platform::Cancellable> seatResets;
};

}  // namespace kettlemoor
