#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Eds/EdsThread.hpp"

typedef struct _ESourceRegistry ESourceRegistry;
typedef struct _ICalTimezone ICalTimezone;

namespace kettlemoor::eds {

// The kinds of data source Evolution Data Server keeps.
enum class SourceKind : std::uint8_t { calendar, tasks, contacts, mail };

// The program's connection to Evolution Data Server's source registry on the session bus: which
// calendars, task lists, address books and mail accounts are switched on, which are the defaults, and the
// user's own addresses. Connecting starts the registry by D-Bus activation when it is installed.
// The lists are kept current by the registry's signals and may be read from any thread; the
// registry itself belongs to the EDS thread.
class EdsSession {
public:
    struct Source {
        std::string uid, title;
        std::string parent;   // the account it belongs to
        std::string backend;  // "local" for the computer's own
        friend bool operator==(const Source&, const Source&) = default;
    };

    EdsSession();
    ~EdsSession();
    EdsSession(const EdsSession&) = delete;
    EdsSession& operator=(const EdsSession&) = delete;

    // The program's session, made on first use.
    static EdsSession& shared();

    EdsThread& thread() { return thread_; }

    // On the EDS thread: connects to the registry unless it is connected; false when Evolution
    // Data Server does not answer. A failed connection is tried again at the next call.
    bool connect();
    // On the EDS thread; null until connected.
    ESourceRegistry* registry() const { return registry_; }
    // The user's own zone, for floating times and dates. On the EDS thread.
    ICalTimezone* localZone() const;

    // Any thread. The registry has answered at least once.
    bool answered() const;
    // The switched-on sources of the kind, in the registry's order.
    std::vector<Source> sources(SourceKind kind) const;
    std::optional<std::string> defaultSource(SourceKind kind) const;
    // The addresses of the user's mail identities, lower case.
    std::set<std::string> identities() const;

    // Called on the EDS thread after the sources changed, until the returned key is dropped.
    int onChange(std::function<void()> listener);
    void dropListener(int key);

private:
    void refresh();

    EdsThread thread_;
    ESourceRegistry* registry_ = nullptr;
    std::map<int, std::function<void()>> listeners_;  // EDS thread
    int nextListener_ = 0;

    mutable std::mutex mutex_;  // guards what follows
    bool answered_ = false;
    std::vector<Source> calendars_, tasks_, contacts_, mail_;
    std::optional<std::string> defaultCalendar_, defaultTasks_, defaultContacts_;
    std::set<std::string> identities_;
};

}  // namespace kettlemoor::eds
