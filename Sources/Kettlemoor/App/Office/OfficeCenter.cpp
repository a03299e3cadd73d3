// App/Office holds the office corner: its centre, its menu and the sticky notes.
#include "Kettlemoor/App/Office/OfficeCenter.hpp"

#include "Desktop/IdleTime.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Office/OfficeBoardPanel.hpp"

namespace kettlemoor {

// Keeps the office's published flags in line with two stored settings and the bus's list of online
// friends. A change to any of them runs refresh, which also starts or cancels the repeating check.
// That check turns the desk callbacks into a status and writes it to the bus for as long as
// autoSet allows.
OfficeCenter::OfficeCenter(std::shared_ptr<platform::SettingsStore> store, SocialBus& bus, platform::MainQueue& queue,
                           Desk desk)
    : store_(std::move(store)), bus_(bus), queue_(queue), desk_(std::move(desk)) {
    watch_.push_back(store_->observe(std::string(onKey), [this] { refresh(); }));
    watch_.push_back(store_->observe(std::string(capacityKey), [this] { refresh(); }));
    watch_.push_back(bus_.online.didChange.connect([this] { refresh(); }));
    refresh();
}

OfficeCenter& OfficeCenter::shared() {
    static OfficeCenter center(AppDefaults::store(), SocialBus::shared(), platform::MainQueue::shared(),
                               {.meetingInFront = [] { return SpeechBubbleCenter::meetingInFront(); },
                                .focusRunning = [] { return FocusCenter::shared().running(); },
                                .idleSeconds = [] { return desktop::idleSeconds(); }});
    // A static initialiser runs once, so later calls leave openBoard as it is.
    static const bool wired = [] {
        center.openBoard = [] { OfficeBoardPanel::show(); };
        return true;
    }();
    (void)wired;
    return center;
}

int OfficeCenter::capacity(std::optional<std::int64_t> stored) {
    if (stored == 2 || stored == 4 || stored == 8) return static_cast<int>(*stored);
    return defaultCapacity;
}

int OfficeCenter::capacity() const { return capacity(store_->integer(capacityKey)); }

int OfficeCenter::present() const { return 1 + static_cast<int>(bus_.online.get().size()); }

// The order is the precedence: a meeting with 400 s of idle time is still a meeting. Exactly 300 s
// counts as away, and an unknown idle time as working.
OfficeStatus OfficeCenter::automatic(bool meetingInFront, bool focusRunning, std::optional<double> idleSeconds) {
    if (meetingInFront) return OfficeStatus::meeting;
    if (focusRunning) return OfficeStatus::focus;
    if (idleSeconds && *idleSeconds >= awaySeconds) return OfficeStatus::away;
    return OfficeStatus::working;
}

void OfficeCenter::check() {
    if (!on.get()) return;
    // A status picked by hand blocks the rule until it is working again, which hands control back.
    // An automatic away does not block, because autoSet is still true.
    if (!autoSet && bus_.myStatus.get() != OfficeStatus::working) return;
    autoSet = true;
    // A callback left unset reads as false, or as no idle time, instead of being called.
    const OfficeStatus status = automatic(desk_.meetingInFront && desk_.meetingInFront(),
                                          desk_.focusRunning && desk_.focusRunning(),
                                          desk_.idleSeconds ? desk_.idleSeconds() : std::nullopt);
    if (bus_.myStatus.get() != status) bus_.myStatus.set(status);
}

void OfficeCenter::refresh() {
    const bool switched = store_->boolean(onKey).value_or(false);
    if (on.get() != switched) on.set(switched);
    // The user counts too, so a capacity of 4 is full with three friends online.
    const bool full = switched && present() >= capacity();
    if (celebrating.get() != full) celebrating.set(full);
    if (!switched) {
        timer_.cancel();
    } else if (!timer_.pending()) {
        timer_ = queue_.every(checkSeconds, checkSeconds / 5, [this] { check(); });
    }
}

void OfficeCenter::show() {
    if (on.get() && openBoard) openBoard();
}

}  // namespace kettlemoor
