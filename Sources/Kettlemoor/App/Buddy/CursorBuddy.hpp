#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/Services/Kit/AlphaHit.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyGait.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddySurface.hpp"
#include "Kettlemoor/App/Buddy/BuddyToy.hpp"
#include "Kettlemoor/App/Buddy/ButterflyStory.hpp"
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"
#include "Kettlemoor/App/Buddy/CursorMotion.hpp"
#include "Kettlemoor/App/Kit/Dangle.hpp"
#include "Kettlemoor/Services/Kit/Fling.hpp"
#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Kit/PixelPicture.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"
#include "Kettlemoor/Models/BatteryStats.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/RGBAImage.hpp"

class QWidget;

namespace kettlemoor {

class MotionStore;

// The pet of the cursor friend: the chosen character in a small click-through panel that follows
// the mouse pointer, eats while the machine is on power, sleeps while the user is away, studies
// during a focus session, perches on the front window, hangs from the pointer, can be thrown, and
// plays short scenes. All times are seconds of the uptime clock; geometry is in global points
// (origin at the bottom left of the first screen, y up). Main thread only.
class CursorBuddy {
public:
    // What the buddy does now.
    struct Mode {
        struct Act {  // one gait in place until a time
            BuddyGait gait;
            double until;
        };
        struct Hang {  // on a spring from the pointer: dragged, or clinging on its own until a time
            Dangle dangle;
            bool byHand;
            double until;
        };
        struct Drop {  // falls straight down; vy up-positive points per second, land where it ends
            double vy;
            double land;
        };
        struct Perch {  // on the top edge of a window; checked: when that window was last verified
            desktop::Rect window;
            double checked;
        };
        struct Story {
            ButterflyStory story;
            double start;
        };
        struct Fly {
            Fling fling;
        };
        struct React {
            Reaction reaction;
            double start;
        };
        struct Toy {  // since: when the play began, none while walking there
            std::string id;
            ToyKind kind;
            std::optional<double> since;
        };
        struct Deliver {  // carries `carried` to a point and drops it
            desktop::Point to;
            std::optional<double> dropped;
        };
        struct Kick {  // kicks the bundle in direction dir (-1 or 1) from a point
            double start;
            double dir;
            desktop::Point from;
        };
        struct Push {  // pushes at the front window while the machine is busy
            std::optional<desktop::Rect> window;
            double checked;
        };
        struct Sponsor {
            double since;
        };
        struct Type {  // types beside a sticky note, then walks back home
            desktop::Rect note;
            desktop::Point home;
            double lastKey;
            bool back;
        };
        struct Follow {};

        std::variant<Follow, Act, Hang, Drop, Perch, Story, Fly, React, Toy, Deliver, Kick, Push, Sponsor, Type>
            value;

        template <class Case>
        bool is() const {
            return std::holds_alternative<Case>(value);
        }
        template <class Case>
        const Case* as() const {
            return std::get_if<Case>(&value);
        }
        template <class Case>
        Case* as() {
            return std::get_if<Case>(&value);
        }
    };

    // Everything the buddy reads of the desktop, the settings and other features. Each hook must
    // be set; the program's set comes from systemEnvironment().
    struct Environment {
        std::function<double()> uptime;
        std::function<desktop::Point()> pointer;
        // The place the tick follows, read on every frame: it may be a frame old.
        std::function<desktop::Point()> tickPointer;
        std::function<bool()> leftButtonHeld;
        std::function<const desktop::ScreenSpace&()> screens;
        // The front window of another program (see frontWindowFrame()).
        std::function<std::optional<desktop::Rect>()> frontWindow;
        // The frame of the program's own window the user works in (its dashboard, a page, a
        // dialog) that is seen at a point, in global points; none over another program's window.
        // Read on every frame.
        std::function<std::optional<desktop::Rect>(desktop::Point)> ownWindowAt;
        // The frames of all the program's windows the user works in, which the buddy's spot keeps
        // off. Read on every frame.
        std::function<std::vector<desktop::Rect>()> ownWindows;
        // Seconds since the user's last input; none when unknown.
        std::function<std::optional<double>()> systemIdle;
        // The machine's battery, read again at most every 10 s.
        std::function<std::optional<BatteryStats>()> battery;
        // A focus session runs and is not paused.
        std::function<bool()> studying;
        // A character's right-click menu is open.
        std::function<bool()> menuOpen;
        std::function<bool()> reduceMotion;
        // The "friends.dance" switch: celebrations make the buddy cheer 10 s instead of 2.5 s.
        std::function<bool()> longCheer;
        // The sponsor gift "party" is open, which adds the party reaction to the pool.
        std::function<bool()> partyOpen;
        // The shown character's cry words, and a line in its voice (flair on, today).
        std::function<std::vector<std::string>()> cries;
        std::function<std::string(const std::string&)> dress;
        // A line through the speech service (system source, read aloud, no repeats).
        std::function<void(const std::string&)> say;
        // The user sent the buddy to rest from its menu.
        std::function<void()> rested;
        std::function<void(FriendCry::Kind)> cry;
        // Frames for the look the settings select at a pixel size; none when neither the look
        // nor the size changed since the last cut.
        std::function<std::optional<BuddyCut>(double pixelSize)> cut;
        // Uniform in [0, 1).
        std::function<double()> random;
        // The user's working hours hold now.
        std::function<bool()> working;
        // The friend-visit quiet rule: quiet mode, a meeting program in front or a screen recorder.
        std::function<bool()> quiet;
        // The desktop toys (none are ever placed in this program).
        std::function<std::optional<ToyPick>(desktop::Point near, double reach)> pickToy;
        std::function<std::optional<desktop::Rect>(const std::string& id)> toyFrame;
        std::function<void(const std::string& id, double dir)> toyPlayed;
        // Where a character of a width stands to use a toy of a kind, coming from an x.
        std::function<desktop::Point(ToyKind, const desktop::Rect& frame, double width, double fromX)> toySpot;

        // Announcements the buddy follows; null ones are not watched.
        std::vector<platform::Signal<>*> settingsChanged;  // debounced 150 ms together
        platform::Signal<>* screensDidSleep = nullptr;
        platform::Signal<>* screensDidWake = nullptr;
        platform::Signal<>* sessionDidResignActive = nullptr;
        platform::Signal<>* sessionDidBecomeActive = nullptr;
        platform::Signal<>* displayOptionsChanged = nullptr;
        platform::Signal<PoseCard>* celebrate = nullptr;
        // One of the program's own windows was shown, hidden, moved or resized.
        platform::Signal<>* ownWindowsChanged = nullptr;
    };

    CursorBuddy(platform::MainQueue& queue, MotionStore& motion, Environment environment,
                std::unique_ptr<BuddySurface> surface);
    CursorBuddy(const CursorBuddy&) = delete;
    CursorBuddy& operator=(const CursorBuddy&) = delete;
    ~CursorBuddy();

    // The program's buddy over the real desktop, made on first use.
    static CursorBuddy& shared();
    static Environment systemEnvironment(MotionStore& motion);
    // For the screenshot renderer: the panel is made fully transparent.
    static inline bool qaHidden = false;

    // Lifecycle.
    void start();
    void refresh();
    void makeWindow();
    void schedule(double interval);
    void stop();
    void tick();

    // Top and bottom centre of the drawn sprite; none unless the buddy runs and is drawn.
    std::optional<desktop::Point> head() const;
    std::optional<desktop::Point> feet() const;
    // What a panel standing on the character places itself by may have changed: the sprite is
    // drawn at another place or size, the buddy stopped, or its tick saw the pointer move. Such
    // panels wait for it instead of asking every frame while everything stands still.
    platform::Signal<> stirred;

    // Clicks, hanging and throwing.
    void mouse(const HotspotPanel::MouseEvent& event);
    void handle(const ClickRecognizer::Gesture& gesture);
    void hang(bool byHand, desktop::Point cursor, double now);
    void fling(desktop::Vector velocity, bool hop);
    void hop();
    void land(const Fling& fling, double now);
    // How the sprite is drawn turned: a rotation and scaling about the point at its middle, pivot
    // of its height up.
    struct Turn {
        double angle = 0;
        double sx = 1;
        double sy = 1;
    };
    // The click panel over the sprite as it is drawn: at origin, lifted by rise over the spot it
    // rose from, turned as the picture is.
    void takeClicks(desktop::Point origin, desktop::Size box, double rise, Turn turn, double pivot);
    void takeClicks(desktop::Point origin, desktop::Size box, double rise) { takeClicks(origin, box, rise, Turn(), 0); }
    void showMenu(const HotspotPanel::MouseEvent& event);
    double idleSeconds(double now);
    bool has(BuddyGait gait) const;
    void mark(std::string_view text, MarkColor color);

    // Reactions.
    void react(Reaction reaction, double now);
    void sayDizzy();

    // Idle life, the butterfly story and props.
    void idleLife(double now, desktop::Size box, const desktop::Rect& bounds);
    void showButterfly(std::optional<desktop::Point> point, double t);
    void endStory();
    void showProp(const tessel::RGBAImage* picture, const desktop::Rect& rect, double angle, double alpha, bool smooth);
    void hearts();
    static SpriteImagePtr mirrored(const SpriteImagePtr& image);

    // Services to other features.
    std::optional<desktop::Rect> lendForPlay();
    void giveBackFromPlay(desktop::Point feet);
    bool holdForSponsor();
    bool isHeldForSponsor() const;
    void cheerForSponsor();
    void releaseFromSponsor();
    void typeAlong(const desktop::Rect& note);
    void cheer(double until);

    // Screenshot poses: lay the buddy out off screen and hand back its content view.
    QWidget* qaPose(double k, bool dizzy, bool windup, std::optional<double> fly);
    QWidget* qaPose(Reaction reaction, double t);
    // Takes the marks of the last reaction pose off its view.
    void qaClearMarks();

    // The frame of the front window of another program on the real desktop: the first window of
    // the active program in front-to-back order, else the frontmost of any other program.
    static std::optional<desktop::Rect> frontWindowFrame();

    // Read access, and replacing the mode (other features check first that the buddy is free).
    const Mode& mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = std::move(mode); }
    desktop::Point position() const { return position_; }
    void setPosition(desktop::Point p) { position_ = p; }
    desktop::Size size() const { return size_; }
    double scale() const { return scale_; }
    bool running() const { return timer_.pending(); }
    double interval() const { return interval_; }
    bool parked() const { return parked_; }
    bool isRunningFast() const { return running_; }
    bool facingLeft() const { return facingLeft_; }
    const desktop::Rect& drawn() const { return drawn_; }
    const SpriteFrames& showing() const { return showing_; }
    int frame() const { return frame_; }
    bool still() const { return still_; }
    bool playing() const { return playing_; }

    // The quick ask's "더 물어보기": opens the assistant's chat; set at launch.
    std::function<void()> openAssistant;

private:
    struct GaitFrames {
        SpriteFrames right;
        SpriteFrames left;
    };
    // What one tick knows before the mode step.
    struct TickInput {
        double now;
        double dt;
        desktop::Point pointer;
        bool pointerMoved;
        bool play;
        desktop::Size box;
        desktop::Rect area;
        bool still;
        double grow;  // how far the buddy has grown toward its largest size, 0 to 1
        // The program's own window the pointer is in, unless a menu is open.
        std::optional<desktop::Rect> own;
        // All the program's windows the user works in.
        std::vector<desktop::Rect> owns;
    };
    // What a mode step hands back to the tick.
    struct Draw {
        desktop::Point origin;
        BuddyGait gait = BuddyGait::walk;
        Turn turn;
        double pivot = 0;
        double rise = 0;
        bool moving = false;
        bool animating = false;
        bool keyDriven = false;
        double walkPeriod = 0.12;
    };

    void observe();
    void rebuild(BuddyCut cut);
    desktop::Rect screenArea(desktop::Point pointer) const;
    void stepMode(const TickInput& in, Draw& draw);
    void stepFollow(const TickInput& in, Draw& draw);
    // Sends a buddy resting or playing on the program's window under the pointer off it.
    void leaveOwnWindow(const TickInput& in);
    void stepAct(const Mode::Act& act, const TickInput& in, Draw& draw);
    void stepHang(Mode::Hang hang, const TickInput& in, Draw& draw);
    void stepDrop(const Mode::Drop& drop, const TickInput& in, Draw& draw);
    void stepPerch(const Mode::Perch& perch, const TickInput& in, Draw& draw);
    void stepStory(const Mode::Story& story, const TickInput& in, Draw& draw);
    void stepFly(Mode::Fly fly, const TickInput& in, Draw& draw);
    void stepReact(const Mode::React& react, const TickInput& in, Draw& draw);
    void stepToy(const Mode::Toy& toy, const TickInput& in, Draw& draw);
    void stepDeliver(const Mode::Deliver& deliver, const TickInput& in, Draw& draw);
    void stepKick(const Mode::Kick& kick, const TickInput& in, Draw& draw);
    void stepPush(const Mode::Push& push, const TickInput& in, Draw& draw);
    void stepSponsor(const Mode::Sponsor& sponsor, const TickInput& in, Draw& draw);
    void stepType(const Mode::Type& type, const TickInput& in, Draw& draw);
    // Travels toward a target at a speed; true when the position changed.
    bool travel(desktop::Point target, double speed, double dt, bool face);
    void face(double oldX, double newX);
    double framePeriod(BuddyGait gait, const Draw& draw, double grow) const;
    void layout(desktop::Point origin, desktop::Size box, Turn turn, double pivot, double lines, double rise);
    void countClick(double now);
    bool errandFree() const;
    void resetClicks() { clicks_ = ClickRecognizer{}; }

    platform::MainQueue& queue_;
    MotionStore& settings_;
    Environment env_;
    std::unique_ptr<BuddySurface> surface_;

    bool propped_ = false;
    std::optional<tessel::RGBAImage> carried_;
    double sweatAt_ = 0;
    platform::Cancellable timer_;
    double interval_ = 0;
    std::vector<platform::Subscription> bag_;
    std::unique_ptr<platform::Debouncer> settingsDebounce_;
    bool started_ = false;
    double pixelSize_ = 0;
    std::map<BuddyGait, GaitFrames> frames_;
    desktop::Size size_{68, 40};
    bool smooth_ = false;
    std::map<const SpriteImage*, AlphaHit> hits_;
    Mode mode_;
    int keys_ = 0;
    desktop::Point position_;
    double lastTick_ = 0;
    int frame_ = 0;
    double frameClock_ = 0;
    bool facingLeft_ = false;
    bool running_ = false;
    bool parked_ = false;
    double scale_ = 1;
    SpriteFrames showing_;
    bool asleep_ = false;
    CursorMotion motion_;
    ClickRecognizer clicks_;
    ClickCombo combo_{0, -10};
    desktop::Point lastCursor_;
    double stillSince_ = 0;
    double landed_ = -1;
    double dizzyAfter_ = 0;
    double clingAfter_ = 0;
    double perchAfter_ = 0;
    double playAt_ = 0;
    double storyAt_ = 0;
    double toyAt_ = 0;
    int toyBeat_ = -1;
    struct IdleReading {
        double read = -10;
        double seconds = 0;
    } idle_;
    bool reperch_ = false;
    std::optional<double> pressAt_;
    bool still_ = false;
    desktop::Rect drawn_;
    bool playing_ = false;
    std::optional<desktop::Point> resumeAt_;
    bool deskShown_ = false;
    desktop::Rect spriteFrame_;  // the sprite's box inside the panel, as last laid out
    // The click shape, rebuilt only when the frame image, the box or the rise changes.
    HotspotShape clickShape_;
    const SpriteImage* clickImage_ = nullptr;
};

}  // namespace kettlemoor
