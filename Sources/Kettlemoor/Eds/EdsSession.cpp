/*
 * Keeps a copy of the registry's source lists, defaults and mail identities, which the getters
 * read under a mutex. connect() makes the registry client on the EDS thread, hooks its signals and
 * calls refresh(), which rebuilds the copy and then runs the listeners. Each registry signal posts
 * another connect(), which by then only refreshes. The registry pointer and the listeners are not
 * under the mutex: they belong to the EDS thread, which onChange() and dropListener() reach
 * through call().
 */
#include "Kettlemoor/Eds/EdsSession.hpp"

#include <libebook/libebook.h>
#include <libecal/libecal.h>

#include <memory>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "Kettlemoor/Eds/GLibRef.hpp"
#include "Platform/ProgramEnd.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::eds {

namespace {

const char* extensionOf(SourceKind kind) {
    switch (kind) {
    case SourceKind::calendar: return E_SOURCE_EXTENSION_CALENDAR;
    case SourceKind::tasks: return E_SOURCE_EXTENSION_TASK_LIST;
    case SourceKind::contacts: return E_SOURCE_EXTENSION_ADDRESS_BOOK;
    case SourceKind::mail: return E_SOURCE_EXTENSION_MAIL_ACCOUNT;
    }
    return E_SOURCE_EXTENSION_CALENDAR;
}

// A std::string must not be built from null, so a source without a parent, for instance, gets an
// empty text.
std::string text(const char* value) { return value ? value : ""; }

std::vector<EdsSession::Source> listed(ESourceRegistry* registry, SourceKind kind) {
    std::vector<EdsSession::Source> found;
    const char* extension = extensionOf(kind);
    GList* sources = e_source_registry_list_enabled(registry, extension);
    for (GList* at = sources; at; at = at->next) {
        ESource* source = E_SOURCE(at->data);
        // The extensions of all four kinds derive from ESourceBackend, which is what makes this
        // cast valid.
        auto* backend = static_cast<ESourceBackend*>(e_source_get_extension(source, extension));
        found.push_back({text(e_source_get_uid(source)), text(e_source_get_display_name(source)),
                         text(e_source_get_parent(source)), text(e_source_backend_get_backend_name(backend))});
    }
    // The list owns a reference to each source; the strings were copied above, so nothing in the
    // result depends on them.
    g_list_free_full(sources, g_object_unref);
    return found;
}

// Takes over the reference that the registry's ref_default calls return. A null source, meaning no
// default, becomes nullopt.
std::optional<std::string> uidOf(ESource* source) {
    GRef<ESource> held(source);
    if (!held) return std::nullopt;
    return text(e_source_get_uid(held.get()));
}

// A registry client is made even when no registry service is on the bus; it then knows no source
// at all, not even the built-in ones that the service always has.
bool knowsSources(ESourceRegistry* registry) {
    GList* sources = e_source_registry_list_sources(registry, nullptr);
    const bool any = sources != nullptr;
    g_list_free_full(sources, g_object_unref);
    return any;
}

void changed(ESourceRegistry*, ESource*, gpointer session) {
    // Posted, so the refresh runs as work of its own after the signal's handlers are done. Signals
    // are not merged: three in a row lead to three refreshes.
    static_cast<EdsSession*>(session)->thread().post([session] {
        auto& self = *static_cast<EdsSession*>(session);
        self.connect();
    });
}

}  // namespace

EdsSession::EdsSession() = default;

EdsSession::~EdsSession() {
    thread_.call([this] {
        if (!registry_) return;
        // Something else may still hold the registry after our reference is gone, so the handlers
        // must go first, or a later signal would be handed a destroyed session.
        g_signal_handlers_disconnect_by_data(registry_, this);
        g_object_unref(registry_);
        registry_ = nullptr;
    });
}

EdsSession& EdsSession::shared() {
    // Never destroyed: its thread stops with the event loop, at the program's end, and what
    // still holds the session then finds it whole.
    static auto* const session = new EdsSession;
    static const platform::Subscription ending =
        platform::ProgramEnd::stopping().connect([] { session->thread_.stop(platform::ProgramEnd::claim()); });
    // When the program's end had begun before the first use, the thread is stopped right here.
    if (platform::ProgramEnd::begun()) session->thread_.stop();
    return *session;
}

bool EdsSession::connect() {
    if (!registry_) {
        ErrorSlot slot;
        registry_ = e_source_registry_new_sync(thread_.cancellable(), slot.out());
        if (registry_ && !knowsSources(registry_)) {
            g_object_unref(registry_);
            registry_ = nullptr;
        }
        if (!registry_) {
            const std::lock_guard lock(mutex_);
            answered_ = false;
            calendars_.clear();
            tasks_.clear();
            contacts_.clear();
            mail_.clear();
            return false;
        }
        // Runs once per registry client, since a set registry_ skips this whole branch; further
        // calls add no second handler.
        for (const char* signal : {"source-added", "source-removed", "source-enabled", "source-disabled", "source-changed"})
            g_signal_connect(registry_, signal, G_CALLBACK(changed), this);
    }
    // Also runs when the registry was connected before, so each successful call rereads the lists
    // and runs the listeners. A listener must therefore not call connect() itself, as that would
    // recurse.
    refresh();
    return true;
}

void EdsSession::refresh() {
    std::set<std::string> addresses;
    GList* identities = e_source_registry_list_enabled(registry_, E_SOURCE_EXTENSION_MAIL_IDENTITY);
    for (GList* at = identities; at; at = at->next) {
        auto* identity = static_cast<ESourceMailIdentity*>(e_source_get_extension(E_SOURCE(at->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
        if (const char* address = e_source_mail_identity_get_address(identity)) addresses.insert(tessel::text::lowered(address));
    }
    g_list_free_full(identities, g_object_unref);
    {
        // One lock covers the whole update, so a getter sees the old state or the new one, never a
        // mix; two getters called in turn may still fall on either side of a refresh. The lock
        // ends before the listeners run, because they may call the getters and the mutex is not
        // recursive.
        const std::lock_guard lock(mutex_);
        answered_ = true;
        calendars_ = listed(registry_, SourceKind::calendar);
        tasks_ = listed(registry_, SourceKind::tasks);
        contacts_ = listed(registry_, SourceKind::contacts);
        mail_ = listed(registry_, SourceKind::mail);
        defaultCalendar_ = uidOf(e_source_registry_ref_default_calendar(registry_));
        defaultTasks_ = uidOf(e_source_registry_ref_default_task_list(registry_));
        defaultContacts_ = uidOf(e_source_registry_ref_default_address_book(registry_));
        identities_ = std::move(addresses);
    }
    // A listener may drop itself or another one while it runs.
    std::vector<int> keys;
    // Keys are copied first and looked up again before each call. With listeners 1, 2 and 3, where
    // 1 drops 2, the lookup of 2 finds nothing and 3 still runs. A listener added meanwhile waits
    // for the next refresh.
    for (const auto& [key, listener] : listeners_) keys.push_back(key);
    for (const int key : keys)
        if (const auto found = listeners_.find(key); found != listeners_.end()) found->second();
}

// ICU names the zone, such as Europe/Berlin, and libical looks that name up among its builtin
// zones; a name it does not know gives UTC. libical owns the zone returned, so callers must not
// unref it.
ICalTimezone* EdsSession::localZone() const {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string name;
    id.toUTF8String(name);
    if (ICalTimezone* known = i_cal_timezone_get_builtin_timezone(name.c_str())) return known;
    return i_cal_timezone_get_utc_timezone();
}

bool EdsSession::answered() const {
    const std::lock_guard lock(mutex_);
    return answered_;
}

std::vector<EdsSession::Source> EdsSession::sources(SourceKind kind) const {
    const std::lock_guard lock(mutex_);
    switch (kind) {
    case SourceKind::calendar: return calendars_;
    case SourceKind::tasks: return tasks_;
    case SourceKind::contacts: return contacts_;
    case SourceKind::mail: return mail_;
    }
    return {};
}

std::optional<std::string> EdsSession::defaultSource(SourceKind kind) const {
    const std::lock_guard lock(mutex_);
    switch (kind) {
    case SourceKind::calendar: return defaultCalendar_;
    case SourceKind::tasks: return defaultTasks_;
    case SourceKind::contacts: return defaultContacts_;
    case SourceKind::mail: return std::nullopt;
    }
    return std::nullopt;
}

std::set<std::string> EdsSession::identities() const {
    const std::lock_guard lock(mutex_);
    return identities_;
}

int EdsSession::onChange(std::function<void()> listener) {
    return thread_.call([&] {
        // Keys count up from 0 and are not used again, so a dropped key cannot come to name a
        // later listener.
        listeners_.emplace(nextListener_, std::move(listener));
        return nextListener_++;
    });
}

void EdsSession::dropListener(int key) {
    thread_.call([&] { listeners_.erase(key); });
}

}  // namespace kettlemoor::eds
