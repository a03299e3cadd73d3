#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"
#include "Kettlemoor/Eds/EdsSession.hpp"
#include "Kettlemoor/Eds/ICalItems.hpp"
#include "Platform/Signal.hpp"

namespace platform {
class MainQueue;
}

namespace kettlemoor::eds {

// The user's calendars and task lists in Evolution Data Server, as the program reads and writes
// them. It keeps a week of events and every task in memory, filled once and then kept current by
// the calendar factory's change signals (nothing is polled), so reads are memory reads that never
// wait. An item's id is its source's uid, "/" and the component's UID.
//
// Threads: the operations marked "waits" talk to Evolution Data Server and wait for it, so they
// are for workers; the others may be called from any thread, the main thread included.
class EdsCalendar {
public:
    struct Event {
        std::string id, calendarID;
        EventItem item;
    };
    struct Task {
        std::string id, calendarID;
        TaskItem item;
    };
    struct Calendar {
        std::string id, title;
        bool writable = true;
        bool local = false;  // in the computer's own account, where new calendars can be made
    };
    struct Item {
        bool task = false;
        std::string calendarID;
        bool completed = false;
        bool byProgram = false;
    };

    EdsCalendar(EdsSession& session, platform::MainQueue& queue);
    ~EdsCalendar();
    EdsCalendar(const EdsCalendar&) = delete;
    EdsCalendar& operator=(const EdsCalendar&) = delete;

    // Over the program's session and main queue, made on first use.
    static EdsCalendar& shared();

    // Connects when not connected yet; then `done` runs on the main queue.
    void connect(std::function<void()> done);
    // Connects when not connected yet, and makes sure the events of [from, to) and the tasks have
    // been read; then `done` runs on the main queue (also when nothing could be read).
    void whenRead(double from, double to, std::function<void()> done);
    // Evolution Data Server answered and has a switched-on source of the kind.
    bool linked(CalendarEntity type) const;

    // From memory: the events overlapping [from, to) within the week read last, and the tasks.
    std::vector<Event> events(double from, double to) const;
    std::vector<Task> tasks() const;

    // Waits. The events overlapping [from, to): from memory when that week is read, else asked
    // for; none when not linked or when a calendar failed to answer (it went away meanwhile).
    std::optional<std::vector<Event>> readEvents(double from, double to);
    // Waits. Every task; none when not linked.
    std::optional<std::vector<Task>> readTasks();

    std::vector<Calendar> calendars(CalendarEntity type) const;
    std::optional<Calendar> calendar(const std::string& id) const;
    std::optional<Calendar> defaultCalendar(CalendarEntity type) const;
    // A task from memory at once; an event waits unless it is in memory.
    std::optional<Item> item(const std::string& id);

    // Waits. Each gives the new id, or none when it failed.
    std::optional<std::string> createCalendar(CalendarEntity type, const std::string& title, const std::string& beside);
    std::optional<std::string> createEvent(const std::string& calendarID, const std::string& title, double start,
                                           double end, const std::optional<std::string>& location,
                                           const std::optional<std::string>& notes);
    std::optional<std::string> createTask(const std::string& calendarID, const std::string& title,
                                          const std::optional<std::string>& notes,
                                          const std::optional<CalendarStore::Due>& due, std::optional<double> alarm);
    // Waits. False when it failed.
    bool remove(const std::string& id);
    bool setCompleted(const std::string& id, bool completed);
    // Marks a task done (or open) on the EDS thread; `done` gets whether it worked, on the main queue.
    void setCompleted(const std::string& id, bool completed, std::function<void(bool)> done);

    // After the events or tasks in memory changed, on the main queue; a burst of changes is
    // announced once.
    platform::Signal<> changed;

private:
    struct Client;

    // All of these run on the EDS thread.
    bool start();
    void sourcesChanged();
    Client* open(const std::string& uid, CalendarEntity type);
    // Saves a component made for the calendar, which the caller keeps.
    std::optional<std::string> create(const std::string& calendarID, CalendarEntity type, ICalComponent* component);
    void close(const std::string& uid);
    void watch(Client& client);
    bool fill(Client& client);
    void cover(double from, double to);
    std::optional<std::vector<EventItem>> group(Client& client, const std::string& uid, double from, double to);
    void replace(Client& client, const std::string& uid, std::vector<EventItem> occurrences);
    void replaceTask(Client& client, ICalComponent* component);
    void eraseUID(const std::string& source, const std::string& uid);
    Reading reading(const Client& client) const;
    Client* clientOf(const std::string& id, std::string* uid);
    // Any thread: announces `changed` on the main queue unless an announcement is on its way.
    void changedSoon();
    // Any thread: done on the main queue, unless the program is ending.
    void answer(std::function<void()> done);
    std::optional<std::vector<Event>> query(double from, double to);

    static void added(void* view, void* components, void* client);
    static void removed(void* view, void* ids, void* client);

    EdsSession& session_;
    platform::MainQueue& queue_;
    std::map<std::string, std::unique_ptr<Client>> clients_;  // EDS thread
    std::optional<int> listening_;                              // EDS thread
    std::atomic<bool> announcing_ = false;
    std::shared_ptr<EdsCalendar*> alive_;  // null once this calendar is gone

    mutable std::mutex mutex_;  // guards what follows
    double from_ = 0, to_ = 0;  // the week in memory
    std::map<std::string, std::map<std::string, std::vector<EventItem>>> events_;  // source, UID
    std::map<std::string, std::map<std::string, TaskItem>> tasks_;                 // source, UID
    std::map<std::string, bool> writable_;                                         // source
};

}  // namespace kettlemoor::eds
