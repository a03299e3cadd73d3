#include "Kettlemoor/Eds/EdsCalendar.hpp"

#include <libecal/libecal.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

#include <fmt/format.h>

#include "Kettlemoor/Eds/GLibRef.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::eds {

struct EdsCalendar::Client {
    EdsCalendar* owner = nullptr;
    std::string uid;
    CalendarEntity type = CalendarEntity::events;
    GRef<ECalClient> client;
    GRef<ECalClientView> view;
    std::set<std::string> me;
    std::map<std::string, ICalTimezone*> zones;  // owned by the client; null: no such zone
};

namespace {

std::string iso(double moment) {
    const auto seconds = static_cast<std::time_t>(std::floor(moment));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04d}{:02d}{:02d}T{:02d}{:02d}{:02d}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

std::string inRange(double from, double to) {
    return fmt::format("(occur-in-time-range? (make-time \"{}\") (make-time \"{}\"))", iso(from), iso(to));
}

constexpr const char* everything = "#t";

std::string idOf(const std::string& source, const std::string& uid) { return source + "/" + uid; }

// The source and the UID of an id; none when it is no id of ours.
std::optional<std::pair<std::string, std::string>> split(const std::string& id) {
    const auto slash = id.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == id.size()) return std::nullopt;
    return std::pair{id.substr(0, slash), id.substr(slash + 1)};
}

// The components of a list, grouped by UID in the order each UID first came.
std::vector<std::pair<std::string, std::vector<ICalComponent*>>> byUID(GSList* components) {
    std::vector<std::pair<std::string, std::vector<ICalComponent*>>> groups;
    for (GSList* at = components; at; at = at->next) {
        ICalComponent* component = e_cal_component_get_icalcomponent(E_CAL_COMPONENT(at->data));
        const char* uid = component ? i_cal_component_get_uid(component) : nullptr;
        if (!uid) continue;
        auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == uid; });
        if (found == groups.end()) {
            groups.emplace_back(uid, std::vector<ICalComponent*>{});
            found = std::prev(groups.end());
        }
        found->second.push_back(component);
    }
    return groups;
}

struct ComponentList {
    GSList* list = nullptr;
    ~ComponentList() { g_slist_free_full(list, g_object_unref); }
};

}  // namespace

EdsCalendar::EdsCalendar(EdsSession& session, platform::MainQueue& queue)
    : session_(session), queue_(queue), alive_(std::make_shared<EdsCalendar*>(this)) {}

EdsCalendar::~EdsCalendar() {
    session_.thread().call([this] {
        // Nothing is announced from here on: the main queue may be gone already at exit.
        *alive_ = nullptr;
        if (listening_) session_.dropListener(*listening_);
        while (!clients_.empty()) close(clients_.begin()->first);
    });
}

EdsCalendar& EdsCalendar::shared() {
    // Never destroyed, as the session: it goes quiet when the session's thread stops.
    static auto* const calendar = new EdsCalendar(EdsSession::shared(), platform::MainQueue::shared());
    return *calendar;
}

void EdsCalendar::answer(std::function<void()> done) {
    // Once the thread stops, the program is ending and its main queue may go at any moment.
    if (!session_.thread().stopping()) queue_.post(std::move(done));
}

// --- reads from memory -------------------------------------------------------------------------

bool EdsCalendar::linked(CalendarEntity type) const {
    return session_.answered() &&
           !session_.sources(type == CalendarEntity::events ? SourceKind::calendar : SourceKind::tasks).empty();
}

std::vector<EdsCalendar::Event> EdsCalendar::events(double from, double to) const {
    std::vector<Event> found;
    const std::lock_guard lock(mutex_);
    for (const auto& [source, groups] : events_)
        for (const auto& [uid, occurrences] : groups)
            for (const auto& item : occurrences)
                if (overlaps(item.start, item.end, from, to)) found.push_back({idOf(source, uid), source, item});
    return found;
}

std::vector<EdsCalendar::Task> EdsCalendar::tasks() const {
    std::vector<Task> found;
    const std::lock_guard lock(mutex_);
    for (const auto& [source, items] : tasks_)
        for (const auto& [uid, item] : items) found.push_back({idOf(source, uid), source, item});
    return found;
}

std::vector<EdsCalendar::Calendar> EdsCalendar::calendars(CalendarEntity type) const {
    std::vector<Calendar> found;
    const auto sources = session_.sources(type == CalendarEntity::events ? SourceKind::calendar : SourceKind::tasks);
    const std::lock_guard lock(mutex_);
    for (const auto& source : sources) {
        const auto writable = writable_.find(source.uid);
        found.push_back({source.uid, source.title, writable == writable_.end() || writable->second, source.backend == "local"});
    }
    return found;
}

std::optional<EdsCalendar::Calendar> EdsCalendar::calendar(const std::string& id) const {
    for (const auto type : {CalendarEntity::events, CalendarEntity::reminders})
        for (auto& found : calendars(type))
            if (found.id == id) return found;
    return std::nullopt;
}

std::optional<EdsCalendar::Calendar> EdsCalendar::defaultCalendar(CalendarEntity type) const {
    const auto uid = session_.defaultSource(type == CalendarEntity::events ? SourceKind::calendar : SourceKind::tasks);
    if (!uid) return std::nullopt;
    for (auto& found : calendars(type))
        if (found.id == *uid) return found;
    return std::nullopt;
}

std::optional<EdsCalendar::Item> EdsCalendar::item(const std::string& id) {
    const auto parts = split(id);
    if (!parts) return std::nullopt;
    const auto& [source, uid] = *parts;
    {
        const std::lock_guard lock(mutex_);
        if (const auto list = tasks_.find(source); list != tasks_.end()) {
            if (const auto found = list->second.find(uid); found != list->second.end())
                return Item{true, source, found->second.completed.has_value(), found->second.byProgram};
        }
        if (const auto list = events_.find(source); list != events_.end()) {
            if (const auto found = list->second.find(uid); found != list->second.end() && !found->second.empty())
                return Item{false, source, false, found->second.front().byProgram};
        }
    }
    // An event outside the week in memory has to be asked for, which the main thread must not wait for.
    if (queue_.isMainThread()) return std::nullopt;
    return session_.thread().call([&]() -> std::optional<Item> {
        std::string key;
        Client* client = clientOf(id, &key);
        if (!client) return std::nullopt;
        ICalComponent* raw = nullptr;
        ErrorSlot slot;
        if (!e_cal_client_get_object_sync(client->client.get(), key.c_str(), nullptr, &raw, session_.thread().cancellable(),
                                          slot.out()))
            return std::nullopt;
        GRef<ICalComponent> component(raw);
        const bool task = i_cal_component_isa(component.get()) == I_CAL_VTODO_COMPONENT;
        const auto read = task ? eds::task(component.get(), reading(*client)) : std::nullopt;
        return Item{task, client->uid, read && read->completed.has_value(), byProgram(component.get())};
    });
}

// --- reads that wait ---------------------------------------------------------------------------

void EdsCalendar::connect(std::function<void()> done) {
    session_.thread().post([this, done = std::move(done)]() mutable {
        start();
        answer(std::move(done));
    });
}

void EdsCalendar::whenRead(double from, double to, std::function<void()> done) {
    session_.thread().post([this, from, to, done = std::move(done)]() mutable {
        if (start()) cover(from, to);
        answer(std::move(done));
    });
}

std::optional<std::vector<EdsCalendar::Event>> EdsCalendar::readEvents(double from, double to) {
    return session_.thread().call([&]() -> std::optional<std::vector<Event>> {
        if (!start() || !linked(CalendarEntity::events)) return std::nullopt;
        if (from >= from_ && to <= to_) return events(from, to);
        return query(from, to);
    });
}

std::optional<std::vector<EdsCalendar::Task>> EdsCalendar::readTasks() {
    return session_.thread().call([&]() -> std::optional<std::vector<Task>> {
        if (!start() || !linked(CalendarEntity::reminders)) return std::nullopt;
        return tasks();
    });
}

std::optional<std::vector<EdsCalendar::Event>> EdsCalendar::query(double from, double to) {
    std::vector<Event> found;
    for (auto& [uid, client] : clients_) {
        if (client->type != CalendarEntity::events) continue;
        ComponentList list;
        ErrorSlot slot;
        if (!e_cal_client_get_object_list_as_comps_sync(client->client.get(), inRange(from, to).c_str(), &list.list,
                                                        session_.thread().cancellable(), slot.out()))
            return std::nullopt;
        for (auto& [key, components] : byUID(list.list)) {
            std::vector<EventItem> occurrences;
            if (std::any_of(components.begin(), components.end(), recurring)) {
                auto all = group(*client, key, from, to);
                if (!all) return std::nullopt;
                occurrences = std::move(*all);
            } else {
                occurrences = eds::occurrences(components, from, to, reading(*client));
            }
            for (auto& item : occurrences) found.push_back({idOf(uid, key), uid, std::move(item)});
        }
    }
    return found;
}

// --- writes ------------------------------------------------------------------------------------

std::optional<std::string> EdsCalendar::createCalendar(CalendarEntity type, const std::string& title,
                                                       const std::string& beside) {
    return session_.thread().call([&]() -> std::optional<std::string> {
        if (!start()) return std::nullopt;
        GRef<ESource> like(e_source_registry_ref_source(session_.registry(), beside.c_str()));
        if (!like) return std::nullopt;
        const char* extension = type == CalendarEntity::events ? E_SOURCE_EXTENSION_CALENDAR : E_SOURCE_EXTENSION_TASK_LIST;
        ErrorSlot slot;
        GRef<ESource> made(e_source_new(nullptr, nullptr, slot.out()));
        if (!made) return std::nullopt;
        e_source_set_parent(made.get(), e_source_get_parent(like.get()));
        e_source_set_display_name(made.get(), title.c_str());
        auto* backend = static_cast<ESourceBackend*>(e_source_get_extension(made.get(), extension));
        e_source_backend_set_backend_name(
            backend, e_source_backend_get_backend_name(static_cast<ESourceBackend*>(e_source_get_extension(like.get(), extension))));
        if (!e_source_registry_commit_source_sync(session_.registry(), made.get(), session_.thread().cancellable(), slot.out()))
            return std::nullopt;
        session_.connect();  // the new source is listed and opened before anyone writes into it
        return std::string(e_source_get_uid(made.get()));
    });
}

std::optional<std::string> EdsCalendar::createEvent(const std::string& calendarID, const std::string& title,
                                                    double start, double end, const std::optional<std::string>& location,
                                                    const std::optional<std::string>& notes) {
    return session_.thread().call([&] {
        const GRef<ICalComponent> event(newEvent(title, start, end, location, notes));
        return create(calendarID, CalendarEntity::events, event.get());
    });
}

std::optional<std::string> EdsCalendar::createTask(const std::string& calendarID, const std::string& title,
                                                   const std::optional<std::string>& notes,
                                                   const std::optional<CalendarStore::Due>& due, std::optional<double> alarm) {
    return session_.thread().call([&] {
        const GRef<ICalComponent> task(newTask(title, notes, due, alarm, session_.localZone()));
        return create(calendarID, CalendarEntity::reminders, task.get());
    });
}

std::optional<std::string> EdsCalendar::create(const std::string& calendarID, CalendarEntity type,
                                               ICalComponent* component) {
    Client* client = start() ? open(calendarID, type) : nullptr;
    if (!client) return std::nullopt;
    gchar* uid = nullptr;
    ErrorSlot slot;
    if (!e_cal_client_create_object_sync(client->client.get(), component, E_CAL_OPERATION_FLAG_NONE, &uid,
                                         session_.thread().cancellable(), slot.out()))
        return std::nullopt;
    const std::string key = uid ? uid : "";
    g_free(uid);
    // Into memory at once, before the view tells of it.
    i_cal_component_set_uid(component, key.c_str());
    if (type == CalendarEntity::reminders) {
        replaceTask(*client, component);
    } else {
        replace(*client, key, occurrences({component}, from_, to_, reading(*client)));
    }
    return idOf(calendarID, key);
}

bool EdsCalendar::remove(const std::string& id) {
    return session_.thread().call([&] {
        std::string uid;
        Client* client = start() ? clientOf(id, &uid) : nullptr;
        if (!client) return false;
        ErrorSlot slot;
        if (!e_cal_client_remove_object_sync(client->client.get(), uid.c_str(), nullptr, E_CAL_OBJ_MOD_ALL,
                                             E_CAL_OPERATION_FLAG_NONE, session_.thread().cancellable(), slot.out()))
            return false;
        eraseUID(client->uid, uid);
        return true;
    });
}

bool EdsCalendar::setCompleted(const std::string& id, bool completed) {
    return session_.thread().call([&] {
        std::string uid;
        Client* client = start() ? clientOf(id, &uid) : nullptr;
        if (!client || client->type != CalendarEntity::reminders) return false;
        ICalComponent* raw = nullptr;
        ErrorSlot slot;
        if (!e_cal_client_get_object_sync(client->client.get(), uid.c_str(), nullptr, &raw, session_.thread().cancellable(),
                                          slot.out()))
            return false;
        GRef<ICalComponent> component(raw);
        if (i_cal_component_isa(component.get()) != I_CAL_VTODO_COMPONENT) return false;
        eds::setCompleted(component.get(), completed, queue_.clock().now());
        if (!e_cal_client_modify_object_sync(client->client.get(), component.get(), E_CAL_OBJ_MOD_THIS,
                                             E_CAL_OPERATION_FLAG_NONE, session_.thread().cancellable(), slot.out()))
            return false;
        replaceTask(*client, component.get());  // read back at once, before the view tells of it
        return true;
    });
}

void EdsCalendar::setCompleted(const std::string& id, bool completed, std::function<void(bool)> done) {
    session_.thread().post([this, id, completed, done = std::move(done)]() mutable {
        const bool saved = setCompleted(id, completed);
        answer([done = std::move(done), saved] { done(saved); });
    });
}

// --- the EDS thread ----------------------------------------------------------------------------

bool EdsCalendar::start() {
    if (!session_.connect()) return false;
    if (!listening_) {
        listening_ = session_.onChange([this] { sourcesChanged(); });
        sourcesChanged();
    }
    return true;
}

void EdsCalendar::sourcesChanged() {
    std::set<std::string> wanted;
    for (const auto type : {CalendarEntity::events, CalendarEntity::reminders}) {
        for (const auto& source : session_.sources(type == CalendarEntity::events ? SourceKind::calendar : SourceKind::tasks)) {
            wanted.insert(source.uid);
            open(source.uid, type);
        }
    }
    std::vector<std::string> gone;
    for (const auto& [uid, client] : clients_)
        if (!wanted.count(uid)) gone.push_back(uid);
    for (const auto& uid : gone) close(uid);
}

EdsCalendar::Client* EdsCalendar::open(const std::string& uid, CalendarEntity type) {
    if (const auto found = clients_.find(uid); found != clients_.end()) return found->second->type == type ? found->second.get() : nullptr;
    GRef<ESource> source(e_source_registry_ref_source(session_.registry(), uid.c_str()));
    if (!source) return nullptr;
    ErrorSlot slot;
    // (guint32)-1: do not wait for a remote account to come online; its cached copy answers.
    EClient* connected = e_cal_client_connect_sync(
        source.get(), type == CalendarEntity::events ? E_CAL_CLIENT_SOURCE_TYPE_EVENTS : E_CAL_CLIENT_SOURCE_TYPE_TASKS,
        static_cast<guint32>(-1), session_.thread().cancellable(), slot.out());
    if (!connected) return nullptr;
    auto client = std::make_unique<Client>();
    client->owner = this;
    client->uid = uid;
    client->type = type;
    client->client.reset(E_CAL_CLIENT(connected));
    client->me = session_.identities();
    gchar* address = nullptr;
    if (e_client_get_backend_property_sync(connected, E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &address,
                                           session_.thread().cancellable(), nullptr) &&
        address && *address)
        client->me.insert(tessel::text::lowered(address));
    g_free(address);
    {
        const std::lock_guard lock(mutex_);
        writable_[uid] = !e_client_is_readonly(connected);
    }
    Client& made = *clients_.emplace(uid, std::move(client)).first->second;
    watch(made);
    fill(made);
    return &made;
}

void EdsCalendar::close(const std::string& uid) {
    const auto found = clients_.find(uid);
    if (found == clients_.end()) return;
    if (ECalClientView* view = found->second->view.get()) {
        g_signal_handlers_disconnect_by_data(view, found->second.get());
        e_cal_client_view_stop(view, nullptr);
    }
    {
        const std::lock_guard lock(mutex_);
        events_.erase(uid);
        tasks_.erase(uid);
        writable_.erase(uid);
    }
    clients_.erase(found);  // last: uid may be this client's own key
    changedSoon();
}

void EdsCalendar::watch(Client& client) {
    if (ECalClientView* old = client.view.get()) {
        g_signal_handlers_disconnect_by_data(old, &client);
        e_cal_client_view_stop(old, nullptr);
        client.view.reset();
    }
    if (client.type == CalendarEntity::events && to_ <= from_) return;  // no week asked for yet
    const std::string sexp = client.type == CalendarEntity::events ? inRange(from_, to_) : everything;
    ECalClientView* view = nullptr;
    ErrorSlot slot;
    if (!e_cal_client_get_view_sync(client.client.get(), sexp.c_str(), &view, session_.thread().cancellable(), slot.out()))
        return;
    client.view.reset(view);
    // The list read by fill() is the start; the view tells only what changes after it.
    e_cal_client_view_set_flags(view, E_CAL_CLIENT_VIEW_FLAGS_NONE, nullptr);
    g_signal_connect(view, "objects-added", G_CALLBACK(added), &client);
    g_signal_connect(view, "objects-modified", G_CALLBACK(added), &client);
    g_signal_connect(view, "objects-removed", G_CALLBACK(removed), &client);
    e_cal_client_view_start(view, slot.out());
}

bool EdsCalendar::fill(Client& client) {
    if (client.type == CalendarEntity::events && to_ <= from_) return true;
    const std::string sexp = client.type == CalendarEntity::events ? inRange(from_, to_) : everything;
    ComponentList list;
    ErrorSlot slot;
    if (!e_cal_client_get_object_list_as_comps_sync(client.client.get(), sexp.c_str(), &list.list,
                                                    session_.thread().cancellable(), slot.out()))
        return false;
    if (client.type == CalendarEntity::reminders) {
        std::map<std::string, TaskItem> items;
        const Reading read = reading(client);
        for (GSList* at = list.list; at; at = at->next) {
            if (auto item = task(e_cal_component_get_icalcomponent(E_CAL_COMPONENT(at->data)), read))
                items[item->uid] = std::move(*item);
        }
        {
            const std::lock_guard lock(mutex_);
            tasks_[client.uid] = std::move(items);
        }
        changedSoon();
        return true;
    }
    std::map<std::string, std::vector<EventItem>> groups;
    for (auto& [uid, components] : byUID(list.list)) {
        if (std::any_of(components.begin(), components.end(), recurring)) {
            if (auto all = group(client, uid, from_, to_)) groups[uid] = std::move(*all);
        } else {
            groups[uid] = occurrences(components, from_, to_, reading(client));
        }
    }
    {
        const std::lock_guard lock(mutex_);
        events_[client.uid] = std::move(groups);
    }
    changedSoon();
    return true;
}

void EdsCalendar::cover(double from, double to) {
    if (from >= from_ && to <= to_) return;
    // Local midnight of the first day, and of the day a week later, by the wall clock.
    ICalTimezone* local = session_.localZone();
    GRef<ICalTime> day(i_cal_time_new_from_timet_with_zone(static_cast<time_t>(std::floor(from)), FALSE, local));
    i_cal_time_set_time(day.get(), 0, 0, 0);
    const double start = static_cast<double>(i_cal_time_as_timet_with_zone(day.get(), local));
    i_cal_time_adjust(day.get(), 7, 0, 0, 0);
    const double week = static_cast<double>(i_cal_time_as_timet_with_zone(day.get(), local));
    {
        const std::lock_guard lock(mutex_);
        from_ = start;
        to_ = std::max(week, to);
    }
    for (auto& [uid, client] : clients_) {
        if (client->type != CalendarEntity::events) continue;
        watch(*client);
        fill(*client);
    }
}

// Every component of one UID, unrolled over [from, to); none when they cannot be read.
std::optional<std::vector<EventItem>> EdsCalendar::group(Client& client, const std::string& uid, double from, double to) {
    ComponentList list;
    ErrorSlot slot;
    if (!e_cal_client_get_objects_for_uid_sync(client.client.get(), uid.c_str(), &list.list,
                                               session_.thread().cancellable(), slot.out()))
        return std::nullopt;
    std::vector<ICalComponent*> components;
    for (GSList* at = list.list; at; at = at->next) components.push_back(e_cal_component_get_icalcomponent(E_CAL_COMPONENT(at->data)));
    return occurrences(components, from, to, reading(client));
}

void EdsCalendar::replace(Client& client, const std::string& uid, std::vector<EventItem> occurrences) {
    {
        const std::lock_guard lock(mutex_);
        auto& groups = events_[client.uid];
        if (occurrences.empty()) {
            groups.erase(uid);
        } else {
            groups[uid] = std::move(occurrences);
        }
    }
    changedSoon();
}

void EdsCalendar::replaceTask(Client& client, ICalComponent* component) {
    auto item = task(component, reading(client));
    const char* uid = i_cal_component_get_uid(component);
    if (!uid) return;
    {
        const std::lock_guard lock(mutex_);
        auto& items = tasks_[client.uid];
        if (item) {
            items[uid] = std::move(*item);
        } else {
            items.erase(uid);  // it no longer reads as a task we can show
        }
    }
    changedSoon();
}

void EdsCalendar::eraseUID(const std::string& source, const std::string& uid) {
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = events_.find(source); found != events_.end()) found->second.erase(uid);
        if (const auto found = tasks_.find(source); found != tasks_.end()) found->second.erase(uid);
    }
    changedSoon();
}

void EdsCalendar::changedSoon() {
    if (!*alive_ || announcing_.exchange(true)) return;
    answer([alive = alive_] {
        EdsCalendar* self = *alive;
        if (!self) return;
        self->announcing_ = false;
        self->changed.emit();
    });
}

Reading EdsCalendar::reading(const Client& client) const {
    auto* held = const_cast<Client*>(&client);
    Reading read;
    read.local = session_.localZone();
    read.me = client.me;
    read.zones = [held](const char* tzid) -> ICalTimezone* {
        if (ICalTimezone* builtin = i_cal_timezone_get_builtin_timezone(tzid)) return builtin;
        if (ICalTimezone* builtin = i_cal_timezone_get_builtin_timezone_from_tzid(tzid)) return builtin;
        const auto known = held->zones.find(tzid);
        if (known != held->zones.end()) return known->second;
        ICalTimezone* zone = nullptr;
        if (!e_cal_client_get_timezone_sync(held->client.get(), tzid, &zone, nullptr, nullptr)) zone = nullptr;
        held->zones[tzid] = zone;
        return zone;
    };
    return read;
}

EdsCalendar::Client* EdsCalendar::clientOf(const std::string& id, std::string* uid) {
    const auto parts = split(id);
    if (!parts) return nullptr;
    const auto found = clients_.find(parts->first);
    if (found == clients_.end()) return nullptr;
    *uid = parts->second;
    return found->second.get();
}

void EdsCalendar::added(void*, void* components, void* data) {
    auto& client = *static_cast<Client*>(data);
    EdsCalendar& self = *client.owner;
    std::set<std::string> series;
    for (auto* at = static_cast<GSList*>(components); at; at = at->next) {
        auto* component = static_cast<ICalComponent*>(at->data);
        const char* uid = i_cal_component_get_uid(component);
        if (!uid) continue;
        if (client.type == CalendarEntity::reminders) {
            self.replaceTask(client, component);
        } else if (recurring(component)) {
            series.insert(uid);
        } else {
            self.replace(client, uid, occurrences({component}, self.from_, self.to_, self.reading(client)));
        }
    }
    for (const auto& uid : series) {
        auto all = self.group(client, uid, self.from_, self.to_);
        self.replace(client, uid, all ? std::move(*all) : std::vector<EventItem>{});
    }
}

void EdsCalendar::removed(void*, void* ids, void* data) {
    auto& client = *static_cast<Client*>(data);
    EdsCalendar& self = *client.owner;
    for (auto* at = static_cast<GSList*>(ids); at; at = at->next) {
        auto* id = static_cast<ECalComponentId*>(at->data);
        const char* uid = e_cal_component_id_get_uid(id);
        if (!uid) continue;
        const char* rid = e_cal_component_id_get_rid(id);
        if (client.type == CalendarEntity::events && rid && *rid) {
            // One changed occurrence went back to the series: unroll the series again.
            auto all = self.group(client, uid, self.from_, self.to_);
            self.replace(client, uid, all ? std::move(*all) : std::vector<EventItem>{});
        } else {
            self.eraseUID(client.uid, uid);
        }
    }
}

}  // namespace kettlemoor::eds
