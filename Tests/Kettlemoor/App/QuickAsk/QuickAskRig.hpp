#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Stack.hpp"

namespace quickask {

// A quick ask over switches, reminders and a desktop the test sets: one 1440 x 900 screen, a
// character's head at (700, 400), replies from the reminders held until the test hands them over.
struct Rig {
    platform::ManualQueue queue;
    bool polite = false;
    bool remindersOn = false, calendarOn = false;
    bool remindersAccess = false, eventsAccess = false;
    std::vector<std::function<void(std::optional<kettlemoor::TodoProgress>)>> progressReplies;
    std::vector<std::function<void(std::vector<std::string>)>> todoReplies;
    // With holdReads the calendar-reading chips wait here until the test lets the first
    // reading of the calendar finish.
    bool holdReads = false;
    std::vector<std::function<void()>> readWaits;
    std::optional<kettlemoor::FriendQuickAsk::Event> event;
    std::vector<kettlemoor::PoseCard> celebrated;
    bool sound = false;
    int chimes = 0;
    std::optional<desktop::Point> head{desktop::Point{700, 400}};
    double lift = 0;
    std::function<void(int button)> pressAnywhere;  // while the panel watches the desktop's presses
    bool overProgram = false;
    int hosted = 0;
    kettlemoor::FriendQuickAsk store{queue, hooks(), desk()};

    Rig() { qtTestApp(); }

    kettlemoor::FriendQuickAsk::Hooks hooks() {
        kettlemoor::FriendQuickAsk::Hooks h;
        h.polite = [this] { return polite; };
        h.remindersOn = [this] { return remindersOn; };
        h.calendarOn = [this] { return calendarOn; };
        h.whenRead = [this](double, std::function<void()> then) {
            if (!holdReads) return then();
            readWaits.push_back(std::move(then));
        };
        h.remindersAccess = [this] { return remindersAccess; };
        h.eventsAccess = [this] { return eventsAccess; };
        h.todayProgress = [this](double, bool, auto done) { progressReplies.push_back(std::move(done)); };
        h.todayTodos = [this](double, auto done) { todoReplies.push_back(std::move(done)); };
        h.nextEvent = [this](double) { return event; };
        h.exclaim = [](std::string_view line) { return "냥 (" + std::string(line) + ")"; };
        h.celebrate = [this](kettlemoor::PoseCard card) { celebrated.push_back(card); };
        h.sound = [this] { return sound; };
        h.chime = [this] { ++chimes; };
        // Seconds into the day, so the tests do not depend on the machine's time zone.
        h.clockText = [](double date) {
            const long long minutes = static_cast<long long>(date) / 60;
            return fmt::format("{:02d}:{:02d}", minutes / 60 % 24, minutes % 60);
        };
        return h;
    }

    kettlemoor::FriendQuickAsk::Desk desk() {
        return {
            .screens = [] { return std::vector<desktop::Screen>{{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}}; },
            .lift = [this](desktop::Point) { return lift; },
            .watchPresses = [this](std::function<void(int)> pressed) -> std::shared_ptr<void> {
                pressAnywhere = std::move(pressed);
                return std::shared_ptr<void>(nullptr, [this](void*) { pressAnywhere = nullptr; });
            },
            .pointerOverProgram = [this] { return overProgram; },
            .host = [this](kettlemoor::FirstClickHost& panel, kettlemoor::FriendQuickAsk&) -> std::shared_ptr<void> {
                ++hosted;
                panel.setContent([] { return viewkit::Spacer(0).frame(300, 120); });
                return nullptr;
            },
        };
    }

    kettlemoor::FriendQuickAsk::Anchor anchor() {
        return [this] { return head; };
    }
};

}  // namespace quickask
