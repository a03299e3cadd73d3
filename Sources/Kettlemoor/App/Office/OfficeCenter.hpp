#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Published.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

class QAction;

namespace kettlemoor {

class SocialBus;

// The virtual office: a board of the seats of the user and the friends online, up to its
// capacity, which celebrates once every seat is taken, and the rule that sets the user's status
// by itself while the user has not chosen one by hand. Main thread only.
class OfficeCenter {
public:
    // What the automatic status reads of the desktop.
    struct Desk {
        std::function<bool()> meetingInFront;
        std::function<bool()> focusRunning;
        std::function<std::optional<double>()> idleSeconds;
    };

    OfficeCenter(std::shared_ptr<platform::SettingsStore> store, SocialBus& bus, platform::MainQueue& queue, Desk desk);
    OfficeCenter(const OfficeCenter&) = delete;
    OfficeCenter& operator=(const OfficeCenter&) = delete;
    static OfficeCenter& shared();

    static constexpr std::string_view onKey = "office.on";
    static constexpr std::string_view capacityKey = "office.capacity";
    static constexpr double awaySeconds = 300;
    static constexpr double checkSeconds = 30;
    static constexpr int defaultCapacity = 4;

    // "office.on", off when absent.
    platform::Published<bool> on{false};
    // Every seat of the board is taken.
    platform::Published<bool> celebrating{false};
    // While true the board sets the user's status by itself.
    bool autoSet = true;

    // The stored capacity when it is 2, 4 or 8, else 4.
    int capacity() const;
    static int capacity(std::optional<std::int64_t> stored);
    // The user and the friends online.
    int present() const;

    // The automatic status for what the desktop shows.
    static OfficeStatus automatic(bool meetingInFront, bool focusRunning, std::optional<double> idleSeconds);
    // Runs the automatic status rule once: nothing while the board is off, nor while a status
    // chosen by hand other than working stands; otherwise the automatic status takes over.
    void check();
    // Reads the switch and the capacity again and brings the party state and the rule's timer in
    // line with them.
    void refresh();

    // Opens the board's panel while the board is on.
    void show();
    std::function<void()> openBoard;

    // The friend menu's items: none while the board is off, else the status submenu "내 상태"
    // and "가상 오피스 열기".
    std::vector<QAction*> menuItems();

private:
    std::shared_ptr<platform::SettingsStore> store_;
    SocialBus& bus_;
    platform::MainQueue& queue_;
    Desk desk_;
    std::vector<platform::Subscription> watch_;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
