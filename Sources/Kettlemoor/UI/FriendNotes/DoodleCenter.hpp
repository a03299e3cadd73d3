#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

class QWidget;

namespace kettlemoor {

class SocialBus;

// Doodle notes: the one pad a doodle is drawn on, the sending with its gap, and the one received
// doodle on screen, shown for five seconds above the sender's seat or near the character.
// Main thread only.
class DoodleCenter {
public:
    static constexpr double sendGap = 3;      // seconds of uptime between two sends, whatever the target
    static constexpr double showSeconds = 5;
    static constexpr double noteWidth = 116;
    static constexpr double noteHeight = 132;

    // Where a received doodle points, in global points (y up).
    struct Hooks {
        std::function<bool()> quiet;  // doodles are dropped while this holds
        // The top centre of the panel of a friend-room seat.
        std::function<std::optional<desktop::Point>(const std::string& seat)> seatAnchor;
        std::function<std::optional<desktop::Point>()> speaker;  // the character's speech-bubble anchor
        std::function<std::optional<desktop::Rect>()> visibleArea;  // of the main screen
    };

    DoodleCenter(SocialBus& bus, platform::MainQueue& queue, Hooks hooks);
    DoodleCenter(const DoodleCenter&) = delete;
    DoodleCenter& operator=(const DoodleCenter&) = delete;
    ~DoodleCenter();

    // The program's center over SocialBus::shared() and the main queue.
    static DoodleCenter& shared();

    // Opens the pad for a target, closing the open one; name goes in the title.
    void open(const DoodleTarget& target, const std::string& name);
    // Sends to a nearby friend who is online with version 2 or more, or to the meet; false when
    // it did not go out (then the gap is not restarted).
    bool send(const Doodle& doodle, const DoodleTarget& target);
    // Shows a received doodle from name, pointing at the seat when it has a panel.
    void received(const Doodle& doodle, const std::string& name, const std::optional<std::string>& seat);

    // The note panel's bottom-left corner: 58 left of and 2 above the anchor, kept inside the
    // area; without an anchor, centred 140 below the area's top.
    static desktop::Point noteOrigin(std::optional<desktop::Point> anchor, const desktop::Rect& area);

    QWidget* pad() const { return pad_; }
    QWidget* shown() const { return shown_; }

private:
    SocialBus& bus_;
    platform::MainQueue& queue_;
    Hooks hooks_;
    double lastSend_ = -std::numeric_limits<double>::infinity();
    QPointer<QWidget> pad_;
    QPointer<QWidget> shown_;
    platform::Cancellable hide_;
};

}  // namespace kettlemoor
