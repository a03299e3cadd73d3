/*
 * Runs AgentCalendar against an in-memory calendar book, an in-memory settings store and an access
 * check that answers at once. An act passes the access check, picks a calendar, writes to the book
 * and reports either an undo id or a failure; the undo tests feed that id back in. An undo id is a
 * letter for the kind of act, a colon and the item's id in the book: e for an added event, r for
 * an added reminder, d for a completion. Everything runs synchronously, so results can be read
 * right after each call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Agent/Native/AgentCalendar.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "NativeFakes.hpp"

namespace kettlemoor {
namespace {

using testsupport::FakeBook;
using testsupport::localTime;
using Calendar = CalendarBook::Calendar;

// A null pointer means success and has to be caught first, because rethrowing a null exception_ptr
// is undefined. An exception of another type becomes "(other)", so it shows up as a text mismatch
// in the test.
std::string messageOf(std::exception_ptr failure) {
    if (!failure) return "(none)";
    try {
        std::rethrow_exception(failure);
    } catch (const NativeActionError& error) {
        return error.what();
    } catch (...) {
        return "(other)";
    }
}

// The calendar member is declared after the book, the store and the access state because members
// are built in that order and its constructor arguments refer to them. GoogleTest builds a new
// fixture for each test, so nothing carries over between tests.
struct AgentCalendarTest : testing::Test {
    FakeBook book;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    // Empty means access is granted; a text means it is refused and becomes the failure message of
    // the act.
    std::optional<std::string> accessNote;
    // Counts access requests, so a test can show that a call was turned down before asking.
    int asks = 0;
    // The access callback answers before it returns, and the runner does the work and then the
    // follow-up on the calling thread. That is why the tests need no waiting.
    AgentCalendar calendar{book,
                           [this](CalendarEntity, std::function<void(std::optional<std::string>)> done) {
                               ++asks;
                               done(accessNote);
                           },
                           store, [](std::function<void()> work, std::function<void()> then) {
                               work();
                               then();
                           }};

    struct Outcome {
        std::optional<std::string> undoID;
        std::string failure;
    };
    Outcome outcome;
    // Each report replaces the whole outcome, so a failure also wipes the undo id left by an
    // earlier success.
    AgentCalendar::Done record() {
        return [this](std::optional<std::string> undoID, std::exception_ptr failure) {
            outcome = {std::move(undoID), messageOf(failure)};
        };
    }
    std::string undo(const std::string& id) {
        // Stays "not called" if the callback never runs, which no expected text equals. Capturing
        // the local by reference works because the callback runs before undo returns.
        std::string failure = "not called";
        calendar.undo(id, [&](std::exception_ptr failed) { failure = messageOf(failed); });
        return failure;
    }

    // Appends to the book, so calling it twice on the same book would list both calendars twice.
    void withDefaults(bool hasSource = true) {
        book.all.emplace_back(CalendarEntity::events, Calendar{"home", "집", true, hasSource});
        book.all.emplace_back(CalendarEntity::reminders, Calendar{"todo", "할 일", true, hasSource});
        book.defaults = {{CalendarEntity::events, "home"}, {CalendarEntity::reminders, "todo"}};
    }
    EventDraft meeting() const { return EventDraft{"회의", localTime(6, 14, 0), localTime(6, 15, 0), "3층", "준비물", true}; }
};

TEST_F(AgentCalendarTest, TheFirstActMakesTheOwnCalendarAndTheNextFindsItByTheRememberedID) {
    withDefaults();
    calendar.addEvent(meeting(), true, record());
    ASSERT_EQ(outcome.failure, "(none)");
    ASSERT_EQ(book.made, 1);
    EXPECT_EQ(store->string(AgentCalendar::calendarKey), "made-1");
    // Cutting two characters drops the "e:" prefix, so "e:item-1" finds "item-1" in the book.
    const auto& first = book.items.at(outcome.undoID->substr(2));
    EXPECT_EQ(*outcome.undoID, "e:item-1");
    EXPECT_EQ(first.event->calendarID, "made-1");
    EXPECT_EQ(first.event->title, "회의");
    EXPECT_EQ(first.event->location, "3층");

    // The second act finds made-1 through the stored id: the counter stays at 1 and item-2 lands
    // in the same calendar.
    calendar.addEvent(meeting(), true, record());
    EXPECT_EQ(book.made, 1);
    EXPECT_EQ(book.items.at("item-2").event->calendarID, "made-1");
}

TEST_F(AgentCalendarTest, WithoutTheOwnCalendarOnlyAConfirmedActFallsBackToTheDefault) {
    struct Case {
        bool agentOnly;
        bool hasSource;
        const char* failure;
    };
    // The second argument of addEvent marks an act done under a rule. With creation switched off,
    // such an act writes nothing and a confirmed one goes to "home", whether or not the default
    // calendar has a source.
    const Case cases[] = {
        {false, true, "(none)"},
        {true, true, "'AI 비서' 캘린더를 만들지 못해서 규칙으로는 넣지 않았어요."},
        {false, false, "(none)"},
        {true, false, "'AI 비서' 캘린더를 만들지 못해서 규칙으로는 넣지 않았어요."},
    };
    for (const auto& c : cases) {
        FakeBook fresh;
        // The calendar under test works on this very object, so the book is reset by assignment.
        // Without the reset, items from earlier rounds would break the expected size of 0 or 1.
        book = fresh;
        withDefaults(c.hasSource);
        book.creates = false;
        calendar.addEvent(meeting(), c.agentOnly, record());
        EXPECT_EQ(outcome.failure, c.failure) << c.agentOnly << c.hasSource;
        EXPECT_EQ(book.items.size(), c.agentOnly ? 0u : 1u);
        if (!c.agentOnly) {
            EXPECT_EQ(book.items.begin()->second.event->calendarID, "home");
        }
        // The store is not reset between rounds, so this also shows that falling back to "home"
        // never records it as the agent's own calendar.
        EXPECT_FALSE(store->string(AgentCalendar::calendarKey));
    }
}

TEST_F(AgentCalendarTest, NoCalendarAtAllAndFailedSavesSayWhat) {
    // The book has no calendars or defaults here. Creation is still switched on, yet no own
    // calendar comes about, and the message depends on whether the act was confirmed or done under
    // a rule.
    calendar.addEvent(meeting(), false, record());
    EXPECT_EQ(outcome.failure, "일정을 넣을 캘린더가 없어요. 캘린더 앱에서 캘린더를 하나 만들어 주세요.");
    calendar.addReminder(ReminderDraft{"우유", std::nullopt, std::nullopt, true}, false, record());
    EXPECT_EQ(outcome.failure, "미리알림을 넣을 할 일 목록이 없어요. 할 일 앱(Evolution, GNOME 할 일 등)에서 목록을 하나 만들어 주세요.");
    calendar.addReminder(ReminderDraft{"우유", std::nullopt, std::nullopt, true}, true, record());
    EXPECT_EQ(outcome.failure, "'AI 비서' 목록을 만들지 못해서 규칙으로는 넣지 않았어요.");

    // With calendars in place, only the save itself can fail, and events and reminders each have
    // their own text for that.
    withDefaults();
    book.saves = false;
    calendar.addEvent(meeting(), false, record());
    EXPECT_EQ(outcome.failure, "캘린더에 저장하지 못했어요.");
    calendar.addReminder(ReminderDraft{"우유", std::nullopt, std::nullopt, true}, false, record());
    EXPECT_EQ(outcome.failure, "미리알림에 저장하지 못했어요.");
    EXPECT_FALSE(outcome.undoID);
}

TEST_F(AgentCalendarTest, RefusedAccessFailsWithTheNoteAndWritesNothing) {
    withDefaults();
    accessNote = "허용해 주세요";
    calendar.addEvent(meeting(), false, record());
    EXPECT_EQ(outcome.failure, "허용해 주세요");
    // The reminder "x" does not exist, so getting the access note and not the "not found" text
    // shows that access is checked before the lookup. The same goes for the undo below, which
    // would succeed for a missing event.
    calendar.completeReminder("x", false, record());
    EXPECT_EQ(outcome.failure, "허용해 주세요");
    EXPECT_EQ(undo("e:x"), "허용해 주세요");
    EXPECT_TRUE(book.items.empty());
    EXPECT_EQ(book.made, 0);
}

TEST_F(AgentCalendarTest, ARememberedReadOnlyCalendarGivesWayToAWritableOneFoundByTitle) {
    // The third value tells whether the calendar can be written to. Both share the title, so only
    // that flag separates them.
    book.all.emplace_back(CalendarEntity::events, Calendar{"old", "AI 비서", false, true});
    book.all.emplace_back(CalendarEntity::events, Calendar{"mine", "AI 비서", true, true});
    store->set(AgentCalendar::calendarKey, "old");
    const auto found = calendar.existing(CalendarEntity::events);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "mine");
    // The id found by title replaces the remembered one, so the next lookup can go straight to it.
    EXPECT_EQ(store->string(AgentCalendar::calendarKey), "mine");
    // Nothing usable: the remembered id stays as it was.
    store->set(AgentCalendar::calendarKey, "old");
    // Removes "mine", leaving only the read-only calendar.
    book.all.pop_back();
    EXPECT_FALSE(calendar.existing(CalendarEntity::events));
    EXPECT_EQ(store->string(AgentCalendar::calendarKey), "old");
}

TEST_F(AgentCalendarTest, AReminderWithADueDateGetsItsDayAndMinuteAndOneAlarm) {
    withDefaults();
    const AgentDate due = localTime(6, 9, 41);
    calendar.addReminder(ReminderDraft{"약", due, "식후", true}, false, record());
    ASSERT_EQ(outcome.undoID, "r:item-1");
    const auto& saved = *book.items.at("item-1").reminder;
    ASSERT_TRUE(saved.due);
    EXPECT_EQ(saved.due->year, 2026);
    // Months count from 1 here, while the tm struct behind localTime counts them from 0.
    EXPECT_EQ(saved.due->month, 10);
    EXPECT_EQ(saved.due->day, 6);
    EXPECT_EQ(saved.due->hour, 9);
    EXPECT_EQ(saved.due->minute, 41);
    // The alarm is an absolute time in seconds since the clock's epoch. Comparing doubles exactly
    // works because localTime yields whole seconds.
    EXPECT_EQ(saved.alarm, std::chrono::duration<double>(due.time_since_epoch()).count());
    EXPECT_EQ(saved.notes, "식후");

    calendar.addReminder(ReminderDraft{"물", std::nullopt, std::nullopt, true}, false, record());
    const auto& plain = *book.items.at("item-2").reminder;
    EXPECT_FALSE(plain.due);
    EXPECT_FALSE(plain.alarm);
}

TEST_F(AgentCalendarTest, CompletingARemindersStaysInsideTheOwnListUnderARule) {
    book.all.emplace_back(CalendarEntity::reminders, Calendar{"own", "AI 비서", true, true});
    // The item's values are whether it is a reminder, its calendar's id and whether it is
    // completed. "event" sits in the own list but is no reminder, so it must count as outside it.
    book.items["in"] = {CalendarBook::Item{true, "own", false}, std::nullopt, std::nullopt};
    book.items["out"] = {CalendarBook::Item{true, "other", false}, std::nullopt, std::nullopt};
    book.items["done"] = {CalendarBook::Item{true, "own", true}, std::nullopt, std::nullopt};
    book.items["event"] = {CalendarBook::Item{false, "own", false}, std::nullopt, std::nullopt};
    EXPECT_TRUE(calendar.inAgentList("in"));
    EXPECT_FALSE(calendar.inAgentList("out"));
    EXPECT_FALSE(calendar.inAgentList("event"));

    calendar.completeReminder("out", true, record());
    EXPECT_EQ(outcome.failure, "'AI 비서' 목록 밖의 미리알림은 규칙으로 완료하지 않아요.");
    EXPECT_FALSE(book.items["out"].item.completed);
    // The same reminder that a rule may not touch is completed once the act is confirmed.
    calendar.completeReminder("out", false, record());
    EXPECT_EQ(outcome.undoID, "d:out");
    EXPECT_TRUE(book.items["out"].item.completed);

    // A reminder that is already completed counts as success but gives no undo id, since undoing
    // would reopen something this act did not complete.
    calendar.completeReminder("done", true, record());
    EXPECT_EQ(outcome.failure, "(none)");
    EXPECT_FALSE(outcome.undoID);

    for (const char* missing : {"gone", "event"}) {
        calendar.completeReminder(missing, false, record());
        EXPECT_EQ(outcome.failure, "그 미리알림을 찾지 못했어요.");
    }
    book.writes = false;
    calendar.completeReminder("in", false, record());
    EXPECT_EQ(outcome.failure, "미리알림을 완료하지 못했어요.");
}

TEST_F(AgentCalendarTest, UndoTakesEachActBackAndAGoneItemOnlyMattersForACompletion) {
    withDefaults();
    calendar.addEvent(meeting(), false, record());
    const auto event = *outcome.undoID;
    calendar.addReminder(ReminderDraft{"우유", std::nullopt, std::nullopt, true}, false, record());
    const auto reminder = *outcome.undoID;
    // The reminder is item-2, so "r:item-2" and "d:item-2" now both point at it.
    calendar.completeReminder(reminder.substr(2), false, record());
    const auto completion = *outcome.undoID;

    // The completion is undone first because it needs the reminder to exist; removing the reminder
    // first would make this fail.
    EXPECT_EQ(undo(completion), "(none)");
    EXPECT_FALSE(book.items.at(reminder.substr(2)).item.completed);
    EXPECT_EQ(undo(event), "(none)");
    EXPECT_EQ(undo(reminder), "(none)");
    EXPECT_TRUE(book.items.empty());

    // Repeating the undo of an added item succeeds, as the item being gone is the wanted result. A
    // completion cannot be taken back on a missing reminder, so that one reports a failure.
    EXPECT_EQ(undo(event), "(none)");
    EXPECT_EQ(undo(reminder), "(none)");
    EXPECT_EQ(undo(completion), "그 미리알림을 찾지 못했어요.");

    const int asked = asks;
    // An unknown letter, an empty id and a letter without a colon are turned down before access is
    // asked for, so the count stays the same.
    for (const char* unknown : {"x:1", "", "e"}) EXPECT_EQ(undo(unknown), "되돌릴 수 없는 일이에요.");
    EXPECT_EQ(asks, asked);
}

TEST_F(AgentCalendarTest, FailedUndoWritesSayWhichOne) {
    // The fourth value marks the item as written by the agent. It is set here so that only the
    // switched-off writes can cause the failures.
    book.items["e"] = {CalendarBook::Item{false, "c", false, true}, std::nullopt, std::nullopt};
    book.items["r"] = {CalendarBook::Item{true, "c", true, true}, std::nullopt, std::nullopt};
    book.writes = false;
    EXPECT_EQ(undo("e:e"), "일정을 지우지 못했어요.");
    EXPECT_EQ(undo("r:r"), "미리알림을 지우지 못했어요.");
    EXPECT_EQ(undo("d:r"), "미리알림을 되돌리지 못했어요.");
}

TEST_F(AgentCalendarTest, UndoRemovesOnlyWhatTheAgentWrote) {
    // With the fourth value false, removal is refused although writes work, and the text is the
    // same as for a failed delete.
    book.items["mine"] = {CalendarBook::Item{false, "c", false, false}, std::nullopt, std::nullopt};
    book.items["list"] = {CalendarBook::Item{true, "c", false, false}, std::nullopt, std::nullopt};
    book.items["done"] = {CalendarBook::Item{true, "c", true, false}, std::nullopt, std::nullopt};
    EXPECT_EQ(undo("e:mine"), "일정을 지우지 못했어요.");
    EXPECT_EQ(undo("r:list"), "미리알림을 지우지 못했어요.");
    EXPECT_TRUE(book.items.count("mine") && book.items.count("list")) << "the owner's own items stay";
    EXPECT_EQ(undo("d:done"), "(none)") << "a completion is taken back whoever wrote the reminder";
    EXPECT_FALSE(book.items["done"].item.completed);
}

}  // namespace
}  // namespace kettlemoor
