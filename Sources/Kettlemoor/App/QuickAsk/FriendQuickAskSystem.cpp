#include <chrono>
#include <cmath>
#include <ctime>

#include <QCursor>
#include <QGuiApplication>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/App/Kit/DesktopKit.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/Focus/FocusBubble.hpp"
#include "Kettlemoor/UI/QuickAsk/FriendQuickAskView.hpp"
#include <fmt/format.h>

namespace kettlemoor {

namespace {

tessel::Persona persona() { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); }

bool stored(std::string_view key) { return AppDefaults::store()->boolean(key).value_or(false); }

}  // namespace

FriendQuickAsk& FriendQuickAsk::shared() {
    static FriendQuickAsk store(platform::MainQueue::shared(), systemHooks(), systemDesk());
    return store;
}

std::unique_ptr<FriendQuickAsk> FriendQuickAsk::sample(TodoProgress progress) {
    return sample(progress, platform::MainQueue::shared(), systemHooks(), systemDesk());
}

FriendQuickAsk::Hooks FriendQuickAsk::systemHooks() {
    Hooks hooks;
    hooks.polite = [] { return persona().style == tessel::PersonaStyle::polite; };
    hooks.remindersOn = [] { return stored("assistant.reminders"); };
    hooks.calendarOn = [] { return stored("assistant.calendar"); };
    // This desktop has no reminders or calendar store to read, so neither is ever linked.
    hooks.remindersAccess = [] { return false; };
    hooks.eventsAccess = [] { return false; };
    hooks.todayProgress = [](double, bool, std::function<void(std::optional<TodoProgress>)> done) {
        done(std::nullopt);
    };
    hooks.todayTodos = [](double, std::function<void(std::vector<std::string>)> done) { done({}); };
    hooks.nextEvent = [](double) { return std::optional<Event>(); };
    hooks.exclaim = [](std::string_view line) { return persona().exclaim(line, std::chrono::system_clock::now()); };
    hooks.celebrate = [](PoseCard card) { DesktopKit::celebrate().emit(card); };
    hooks.sound = [] { return MotionStore::shared().quickAskSound.get(); };
    hooks.chime = [] { ChimeSound::shared().play(2, 0.25); };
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
        .pressedButtons = desktop::Pointer::pressedButtons,
        .pointerOverProgram = [] { return QGuiApplication::topLevelAt(QCursor::pos()) != nullptr; },
        .host = [](FirstClickHost& panel, FriendQuickAsk& store) -> std::shared_ptr<void> {
            auto view = std::make_shared<FriendQuickAskView>(store, MotionStore::shared(), FriendQuickAskView::systemServices());
            view->host(panel);
            return view;
        },
    };
}

}  // namespace kettlemoor
