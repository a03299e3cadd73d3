/*
 * Connects the quick ask store to the running program and desktop. shared() and sample() hand the
 * store the main queue together with two bundles of functions: systemHooks() for settings,
 * calendar, persona and sound, and systemDesk() for screens, presses and the view. The functions
 * capture nothing and look up their singletons when they are called, so a setting changed later is
 * seen at the next call.
 */
#include <chrono>
#include <cmath>
#include <ctime>

#include <QCursor>
#include <QGuiApplication>

#include "Desktop/DesktopPresses.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/Focus/FocusBubble.hpp"
#include "Kettlemoor/UI/QuickAsk/FriendQuickAskView.hpp"
#include <fmt/format.h>

namespace kettlemoor {

namespace {

tessel::Persona persona() { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); }

// A key with no stored value counts as off.
bool stored(std::string_view key) { return AppDefaults::store()->boolean(key).value_or(false); }

}  // namespace

FriendQuickAsk& FriendQuickAsk::shared() {
    // Never destroyed: its panel cannot be taken down once the application has gone.
    static auto* const store = new FriendQuickAsk(platform::MainQueue::shared(), systemHooks(), systemDesk());
    return *store;
}

// Gets the same hooks and desk as the shared store, but the caller owns the result and may destroy
// it.
std::unique_ptr<FriendQuickAsk> FriendQuickAsk::sample(TodoProgress progress) {
    return sample(progress, platform::MainQueue::shared(), systemHooks(), systemDesk());
}

FriendQuickAsk::Hooks FriendQuickAsk::systemHooks() {
    Hooks hooks;
    hooks.polite = [] { return persona().style == tessel::PersonaStyle::polite; };
    hooks.remindersOn = [] { return stored("assistant.reminders"); };
    hooks.calendarOn = [] { return stored("assistant.calendar"); };
    hooks.whenRead = [](double now, std::function<void()> then) { CalendarLink::shared().ready(now, std::move(then)); };
    hooks.remindersAccess = [] { return CalendarLink::shared().store().fullAccess(CalendarEntity::reminders); };
    hooks.eventsAccess = [] { return CalendarLink::shared().store().fullAccess(CalendarEntity::events); };
    // The answer is already there, so done runs before this call returns.
    hooks.todayProgress = [](double now, bool enabled, std::function<void(std::optional<TodoProgress>)> done) {
        done(CalendarLink::shared().todayProgress(now, enabled));
    };
    hooks.todayTodos = [](double now, std::function<void(std::vector<std::string>)> done) {
        std::vector<std::string> titles;
        for (const auto& todo : CalendarLink::shared().todayTodos(now, true)) titles.push_back(todo.title);
        done(std::move(titles));
    };
    // Takes the first entry as it comes, so the order of todayEvents() decides which event is
    // next. An event without a title is passed on with an empty one.
    hooks.nextEvent = [](double now) -> std::optional<Event> {
        const auto events = CalendarLink::shared().todayEvents(now);
        if (events.empty()) return std::nullopt;
        return Event{events.front().start, events.front().title.value_or("")};
    };
    hooks.exclaim = [](std::string_view line) { return persona().exclaim(line, std::chrono::system_clock::now()); };
    hooks.celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); };
    hooks.sound = [] { return MotionStore::shared().quickAskSound.get(); };
    hooks.chime = [] { ChimeSound::shared().play(2, 0.25); };
    // Rounds down before the cast, which alone would cut towards zero: -0.5 has to become -1, not
    // 0. Five past nine reads 09:05.
    hooks.clockText = [](double date) {
        const auto seconds = static_cast<std::time_t>(std::floor(date));
        std::tm local{};
        localtime_r(&seconds, &local);
        return fmt::format("{:02d}:{:02d}", local.tm_hour, local.tm_min);
    };
    return hooks;
}

FriendQuickAsk::Desk FriendQuickAsk::systemDesk() {
    return {
        .screens = [] { return desktop::Screens::shared().space().screens(); },
        .lift = [](desktop::Point point) { return FocusBubble::shared().lift(point); },
        .watchPresses = [](std::function<void(int)> pressed) -> std::shared_ptr<void> {
            // The watch lives as long as the returned handle. The handle hides the type, yet its
            // last release still runs the destructor of DesktopPresses.
            return std::make_shared<desktop::DesktopPresses>(std::move(pressed));
        },
        .pointerOverProgram = [] { return QGuiApplication::topLevelAt(QCursor::pos()) != nullptr; },
        .host = [](FirstClickHost& panel, FriendQuickAsk& store) -> std::shared_ptr<void> {
            // The caller gets a share in the view through the untyped handle and keeps it alive by
            // holding on to that.
            auto view = std::make_shared<FriendQuickAskView>(store, MotionStore::shared(), FriendQuickAskView::systemServices());
            view->host(panel);
            return view;
        },
    };
}

}  // namespace kettlemoor
