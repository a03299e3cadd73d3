/*
 * Provides in-memory versions of the clipboard, the app opener and the calendar book, plus a
 * helper for fixed local dates. Their state is public: a test fills it in before calling the code
 * under test and reads it afterwards. In the book, calendars, defaults and items are linked by id
 * alone, so a test can also set up items whose calendar is not in the book.
 */
#pragma once

#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Native/CalendarBook.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"

namespace kettlemoor::testsupport {

// October 2026, on that day at the local hour and minute.
inline AgentDate localTime(int day, int hour, int minute) {
    // The year counts from 1900 and the month from 0, so 126 and 9 give October 2026; localTime(6,
    // 14, 5) is 6 October, 14:05.
    std::tm parts{};
    parts.tm_year = 126;
    parts.tm_mon = 9;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies. A fixed 0 would be an
    // hour off in zones that observe it on that date.
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

struct FakePasteboard final : Pasteboard {
    std::string text;
    int clears = 0;
    void clearContents() override {
        ++clears;
        text.clear();
    }
    // Replaces the text without counting as a clear, so a test can tell the two calls apart.
    void setString(std::string_view value) override { text = value; }
};

// Records what it was asked to open; opens succeed while `opens` is set.
struct FakeOpener final : AppOpener {
    bool opens = true;
    std::vector<std::string> apps, urls;
    bool openApplication(std::string_view id) override {
        // Recorded before the result is returned, so refused opens are listed too.
        apps.emplace_back(id);
        return opens;
    }
    bool openURL(std::string_view url) override {
        urls.emplace_back(url);
        return opens;
    }
};

// Calendars and items in memory; each kind of write can be made to fail.
struct FakeBook final : CalendarBook {
    // Saving fills in either the event or the reminder. Items that a test places by hand may have
    // neither, so only the item part can be relied on.
    struct Stored {
        Item item;
        std::optional<NewEvent> event;
        std::optional<NewReminder> reminder;
    };

    std::vector<std::pair<CalendarEntity, Calendar>> all;
    std::map<CalendarEntity, std::string> defaults;
    std::map<std::string, Stored> items;
    // One switch per kind of write: creates for new calendars, saves for both save overloads,
    // writes for removing and for changing completion.
    bool creates = true, saves = true, writes = true;
    int made = 0;

    std::vector<Calendar> calendars(CalendarEntity type) const override {
        std::vector<Calendar> found;
        for (const auto& [kind, calendar] : all)
            if (kind == type) found.push_back(calendar);
        return found;
    }
    std::optional<Calendar> calendar(const std::string& id) const override {
        for (const auto& [kind, calendar] : all)
            if (calendar.id == id) return calendar;
        return std::nullopt;
    }
    std::optional<Calendar> defaultCalendar(CalendarEntity type) const override {
        const auto it = defaults.find(type);
        // A default whose id is not among the calendars also comes back empty.
        return it == defaults.end() ? std::nullopt : calendar(it->second);
    }
    std::optional<std::string> createCalendar(CalendarEntity type, const std::string& title,
                                              const std::string&) override {
        if (!creates) return std::nullopt;
        // Numbering starts at made-1, and a refused creation uses up no number.
        const std::string id = "made-" + std::to_string(++made);
        all.emplace_back(type, Calendar{id, title, true, true});
        return id;
    }
    std::optional<std::string> save(const NewEvent& event) override {
        if (!saves) return std::nullopt;
        // The number is the current item count plus one: item-1 in an empty book, item-2 when one
        // item is there. Events and reminders share the numbering.
        const std::string id = "item-" + std::to_string(items.size() + 1);
        // The last value marks the item as written by the agent, which is what allows undo to
        // remove it.
        items[id] = Stored{Item{false, event.calendarID, false, true}, event, std::nullopt};
        return id;
    }
    std::optional<std::string> save(const NewReminder& reminder) override {
        if (!saves) return std::nullopt;
        const std::string id = "item-" + std::to_string(items.size() + 1);
        items[id] = Stored{Item{true, reminder.calendarID, false, true}, std::nullopt, reminder};
        return id;
    }
    std::optional<Item> item(const std::string& id) const override {
        const auto it = items.find(id);
        return it == items.end() ? std::nullopt : std::optional<Item>(it->second.item);
    }
    // With writes off the erase is never reached, so the item stays. An unknown id erases nothing
    // and returns false.
    bool remove(const std::string& id) override { return writes && items.erase(id) > 0; }
    bool setCompleted(const std::string& id, bool completed) override {
        // The id is checked first because indexing the map with an unknown one would add an empty
        // item.
        if (!writes || !items.count(id)) return false;
        items[id].item.completed = completed;
        return true;
    }
};

}  // namespace kettlemoor::testsupport
