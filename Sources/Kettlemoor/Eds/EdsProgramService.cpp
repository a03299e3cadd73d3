/*
 * Fills an EdsService with pointers to two static objects and with closures that forward to the
 * shared calendar, contacts and session. The closures that read events and tasks reshape the
 * calendar's items into the program's own types, and pass a failed read on as nullopt, which is
 * not the same as an empty list.
 */
#include "Kettlemoor/Eds/EdsProgramService.hpp"

#include "Kettlemoor/Eds/EdsCalendarBook.hpp"
#include "Kettlemoor/Eds/EdsCalendarStore.hpp"
#include "Kettlemoor/Eds/EdsContacts.hpp"
#include "Kettlemoor/Eds/EdsMailStores.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor::eds {

EdsService programService() {
    // Static, because the service carries bare pointers to both objects and is used long after
    // this function has returned.
    static EdsCalendarStore store(EdsCalendar::shared());
    static EdsCalendarBook book(EdsCalendar::shared());
    auto& contacts = EdsContacts::shared();
    EdsService service;
    service.store = &store;
    service.book = &book;
    service.contacts = {[&contacts] { return contacts.linked(); }, [&contacts] { return contacts.undecided(); },
                        [&contacts](std::function<void(bool)> done) {
                            // The answer travels through the main queue, so done is run by that
                            // queue and not directly by contacts.
                            contacts.connect([done = std::move(done)](bool linked) {
                                platform::MainQueue::shared().post([done, linked] { done(linked); });
                            });
                        },
                        [&contacts] { return contacts.cards(); }};
    service.events = [](double start, double end) -> std::optional<std::vector<PersonalReads::Event>> {
        auto found = EdsCalendar::shared().readEvents(start, end);
        if (!found) return std::nullopt;
        std::vector<PersonalReads::Event> events;
        // Events lose their id here, while tasks keep theirs.
        for (auto& [id, calendar, item] : *found)
            events.push_back({item.start, item.end, std::move(item.title), std::move(item.location), item.allDay});
        return events;
    };
    service.tasks = []() -> std::optional<std::vector<CalendarStore::Reminder>> {
        auto found = EdsCalendar::shared().readTasks();
        if (!found) return std::nullopt;
        std::vector<CalendarStore::Reminder> tasks;
        for (auto& [id, list, item] : *found) tasks.push_back({id, std::move(item.title), item.due, item.completed});
        return tasks;
    };
    service.mailStores = [] { return mailStores(EdsSession::shared()); };
    return service;
}

}  // namespace kettlemoor::eds
