// Agent/Native holds native acts over the calendar seam, and the calendar module's loader.
#include "Kettlemoor/Agent/Native/AgentCalendar.hpp"

#include <chrono>
#include <ctime>

#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

std::exception_ptr failure(const char* text) { return std::make_exception_ptr(NativeActionError::message(L(text))); }

std::exception_ptr noteFailure(const std::string& note) {
    return std::make_exception_ptr(NativeActionError::message(note));
}

std::string_view keyOf(CalendarEntity type) {
    return type == CalendarEntity::events ? AgentCalendar::calendarKey : AgentCalendar::reminderListKey;
}

double seconds(AgentDate date) { return std::chrono::duration<double>(date.time_since_epoch()).count(); }

CalendarStore::Due dueParts(AgentDate date) {
    const std::time_t moment = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    localtime_r(&moment, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

}  // namespace

AgentCalendar::AgentCalendar(CalendarBook& book, Access access, std::shared_ptr<platform::SettingsStore> defaults,
                             Offload offload)
    : book_(book), access_(std::move(access)), defaults_(std::move(defaults)), offload_(std::move(offload)) {}

AgentCalendar AgentCalendar::program() {
    return AgentCalendar(
        CalendarBook::program(),
        [](CalendarEntity type, std::function<void(std::optional<std::string>)> done) {
            CalendarLink::shared().request(type, std::move(done));
        },
        AppDefaults::store(),
        [](std::function<void()> work, std::function<void()> then) {
            auto& queue = platform::MainQueue::shared();
            platform::WorkerPool::shared().run([&queue, work = std::move(work), then = std::move(then)]() mutable {
                work();
                queue.post(std::move(then));
            });
        });
}

std::optional<CalendarBook::Calendar> AgentCalendar::existing(CalendarEntity type) const {
    const auto key = keyOf(type);
    if (const auto remembered = defaults_->string(key)) {
        if (auto calendar = book_.calendar(*remembered); calendar && calendar->writable) return calendar;
    }
    const std::string title = L("AI 비서");
    for (auto& calendar : book_.calendars(type)) {
        if (calendar.title != title || !calendar.writable) continue;
        defaults_->set(key, calendar.id);
        return calendar;
    }
    return std::nullopt;
}

std::optional<CalendarBook::Calendar> AgentCalendar::target(CalendarEntity type, bool agentOnly) const {
    if (auto own = existing(type)) return own;
    const auto fallback = book_.defaultCalendar(type);
    const auto orFallback = agentOnly ? std::nullopt : fallback;
    if (!fallback || !fallback->hasSource) return orFallback;
    const std::string title = L("AI 비서");
    const auto made = book_.createCalendar(type, title, fallback->id);
    if (!made) return orFallback;
    defaults_->set(keyOf(type), *made);
    return CalendarBook::Calendar{*made, title, true, true};
}

void AgentCalendar::act(CalendarEntity type, std::function<Outcome()> work, Done done) const {
    access_(type, [self = *this, work = std::move(work), done = std::move(done)](std::optional<std::string> note) mutable {
        if (note) return done(std::nullopt, noteFailure(*note));
        auto outcome = std::make_shared<Outcome>();
        self.offload_([outcome, work = std::move(work)] { *outcome = work(); },
                      [outcome, done = std::move(done)] { done(outcome->undoID, outcome->failure); });
    });
}

void AgentCalendar::addEvent(const EventDraft& draft, bool agentOnly, Done done) const {
    act(CalendarEntity::events, [self = *this, draft, agentOnly] { return self.eventAdded(draft, agentOnly); }, std::move(done));
}

void AgentCalendar::addReminder(const ReminderDraft& draft, bool agentOnly, Done done) const {
    act(CalendarEntity::reminders, [self = *this, draft, agentOnly] { return self.reminderAdded(draft, agentOnly); },
        std::move(done));
}

void AgentCalendar::completeReminder(const std::string& id, bool agentOnly, Done done) const {
    act(CalendarEntity::reminders, [self = *this, id, agentOnly] { return self.reminderCompleted(id, agentOnly); },
        std::move(done));
}

AgentCalendar::Outcome AgentCalendar::eventAdded(const EventDraft& draft, bool agentOnly) const {
    const auto calendar = target(CalendarEntity::events, agentOnly);
    if (!calendar) {
        return {std::nullopt, agentOnly ? failure("'AI 비서' 캘린더를 만들지 못해서 규칙으로는 넣지 않았어요.")
                                        : failure("일정을 넣을 캘린더가 없어요. 캘린더 앱에서 캘린더를 하나 만들어 주세요.")};
    }
    const auto saved = book_.save(CalendarBook::NewEvent{calendar->id, draft.title, seconds(draft.start),
                                                         seconds(draft.end), draft.location, draft.notes});
    if (!saved) return {std::nullopt, failure("캘린더에 저장하지 못했어요.")};
    return {"e:" + *saved, nullptr};
}

AgentCalendar::Outcome AgentCalendar::reminderAdded(const ReminderDraft& draft, bool agentOnly) const {
    const auto list = target(CalendarEntity::reminders, agentOnly);
    if (!list) {
        return {std::nullopt, agentOnly ? failure("'AI 비서' 목록을 만들지 못해서 규칙으로는 넣지 않았어요.")
                                        : failure("미리알림을 넣을 할 일 목록이 없어요. 할 일 앱(Evolution, GNOME 할 일 등)에서 목록을 하나 만들어 주세요.")};
    }
    CalendarBook::NewReminder reminder{list->id, draft.title, draft.notes, std::nullopt, std::nullopt};
    if (draft.due) {
        reminder.due = dueParts(*draft.due);
        reminder.alarm = seconds(*draft.due);
    }
    const auto saved = book_.save(reminder);
    if (!saved) return {std::nullopt, failure("미리알림에 저장하지 못했어요.")};
    return {"r:" + *saved, nullptr};
}

AgentCalendar::Outcome AgentCalendar::reminderCompleted(const std::string& id, bool agentOnly) const {
    const auto item = book_.item(id);
    if (!item || !item->reminder) return {std::nullopt, failure("그 미리알림을 찾지 못했어요.")};
    if (agentOnly && !inAgentList(id)) return {std::nullopt, failure("'AI 비서' 목록 밖의 미리알림은 규칙으로 완료하지 않아요.")};
    if (item->completed) return {std::nullopt, nullptr};
    if (!book_.setCompleted(id, true)) return {std::nullopt, failure("미리알림을 완료하지 못했어요.")};
    return {"d:" + id, nullptr};
}

void AgentCalendar::undo(const std::string& undoID, Undone done) const {
    const std::string prefix = undoID.substr(0, 2), id = undoID.size() > 2 ? undoID.substr(2) : std::string();
    if (prefix != "e:" && prefix != "r:" && prefix != "d:") return done(failure("되돌릴 수 없는 일이에요."));
    const auto type = prefix == "e:" ? CalendarEntity::events : CalendarEntity::reminders;
    act(type, [self = *this, prefix, id] { return Outcome{std::nullopt, self.undone(prefix, id)}; },
        [done = std::move(done)](std::optional<std::string>, std::exception_ptr failed) { done(failed); });
}

std::exception_ptr AgentCalendar::undone(const std::string& prefix, const std::string& id) const {
    const auto item = book_.item(id);
    if (prefix == "e:") {
        if (!item || item->reminder) return nullptr;
        // Only what the agent wrote is removed; an id that now names the owner's own event is not.
        if (!item->byProgram || !book_.remove(id)) return failure("일정을 지우지 못했어요.");
        return nullptr;
    }
    const bool reminder = item && item->reminder;
    if (prefix == "r:") {
        if (!reminder) return nullptr;
        if (!item->byProgram || !book_.remove(id)) return failure("미리알림을 지우지 못했어요.");
        return nullptr;
    }
    if (!reminder) return failure("그 미리알림을 찾지 못했어요.");
    return book_.setCompleted(id, false) ? nullptr : failure("미리알림을 되돌리지 못했어요.");
}

bool AgentCalendar::inAgentList(const std::string& reminderID) const {
    const auto list = existing(CalendarEntity::reminders);
    if (!list) return false;
    const auto item = book_.item(reminderID);
    return item && item->reminder && item->calendarID == list->id;
}

}  // namespace kettlemoor
