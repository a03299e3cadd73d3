/*
 * Keeps a live set of resolved services and hands it to a handler on the main thread when it
 * differs from the last one. On the Avahi thread, browser events add and remove entries, and a
 * resolver per entry fills in its result. Such changes lead to changed(), which posts one report
 * for the whole burst; results() then merges the entries. The set crosses by toMain() to
 * deliver(), which compares it and calls the handler. entries_ belongs to the Avahi thread and
 * delivered_ to the main one.
 */
#include "Platform/qt/AvahiBrowse.hpp"

#include <avahi-client/lookup.h>
#include <avahi-common/address.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "Platform/BlockingCall.hpp"

namespace platform {

namespace {

// A TXT string without "=" is a key with an empty value, one that starts with "=" is ignored, and a
// key listed twice keeps its first value (RFC 6763, 6.4).
TxtRecord txtRecord(AvahiStringList* list) {
    TxtRecord txt;
    for (auto* item = list; item; item = avahi_string_list_get_next(item)) {
        char* key = nullptr;
        char* value = nullptr;
        std::size_t size = 0;
        // Avahi allocates key and value for the caller, so both are freed below once copied; value
        // stays null for a string without "=".
        if (avahi_string_list_get_pair(item, &key, &value, &size) != 0) continue;
        if (key && *key) txt.emplace(key, value ? std::string(value, size) : std::string());
        avahi_free(key);
        avahi_free(value);
    }
    return txt;
}

std::string addressText(const AvahiAddress* address) {
    char text[AVAHI_ADDRESS_STR_MAX] = {};
    return address && avahi_address_snprint(text, sizeof text, address) ? text : "";
}

void freeResolver(AvahiServiceResolver* resolver) {
    // An entry has no resolver after the client is lost or when making one failed.
    if (!resolver) return;
    BlockingCall::expectOffUiThread("avahi_service_resolver_free");
    avahi_service_resolver_free(resolver);
}

}  // namespace

// The browser and its resolvers, on the Avahi thread from open() to close().
class AvahiBrowse::Browser final : public AvahiClientCore::User, public std::enable_shared_from_this<Browser> {
public:
    using Report = std::function<void(std::vector<ZeroconfResult>)>;

    Browser(std::weak_ptr<AvahiClientCore> core, std::string type, Report report)
        : core_(std::move(core)), type_(std::move(type)), report_(std::move(report)) {}

    void open() {
        if (auto core = core_.lock()) core->attach(*this);
    }

    void close() {
        if (auto core = core_.lock()) core->detach(*this);
        for (auto& [key, entry] : entries_) freeResolver(std::exchange(entry.resolver, nullptr));
        if (browser_) {
            BlockingCall::expectOffUiThread("avahi_service_browser_free");
            avahi_service_browser_free(std::exchange(browser_, nullptr));
        }
    }

private:
    // What the browser reports a service as: interface, protocol, name, type, domain.
    using Key = std::tuple<AvahiIfIndex, AvahiProtocol, std::string, std::string, std::string>;
    // The resolver gets the entry's address as its context, so an entry must not move while it has
    // one. std::map keeps its nodes in place when others come and go.
    struct Entry {
        Browser* owner;
        AvahiServiceResolver* resolver = nullptr;
        std::optional<ZeroconfResult> result;  // none until resolved
    };

    void clientRunning(AvahiClient* client) override {
        if (browser_) return;
        const auto callback = [](AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                                 AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                                 AvahiLookupResultFlags, void* self) {
            auto& owner = *static_cast<Browser*>(self);
            // A failure comes without a name, so a Key is built only in the branches that have
            // one; constructing a string from null would be undefined.
            if (event == AVAHI_BROWSER_NEW)
                owner.found(avahi_service_browser_get_client(browser), Key{interface, protocol, name, type, domain});
            else if (event == AVAHI_BROWSER_REMOVE)
                owner.removed(Key{interface, protocol, name, type, domain});
            else if (event == AVAHI_BROWSER_FAILURE)
                owner.forgetAll();
        };
        BlockingCall::expectOffUiThread("avahi_service_browser_new");
        browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type_.c_str(), nullptr,
                                             AvahiLookupFlags(0), callback, this);
    }

    void clientLost() override {
        // The client frees the browser and the resolvers with itself.
        browser_ = nullptr;
        // Cleared first, or forgetAll() would free resolvers that the client is about to free.
        for (auto& [key, entry] : entries_) entry.resolver = nullptr;
        forgetAll();
    }

    void found(AvahiClient* client, const Key& key) {
        // Nothing is reported yet: the entry counts only once its resolver has answered.
        auto [it, added] = entries_.try_emplace(key, Entry{this, nullptr, std::nullopt});
        if (!added) return;
        const auto callback = [](AvahiServiceResolver*, AvahiIfIndex interface, AvahiProtocol,
                                 AvahiResolverEvent event, const char* name, const char* type, const char* domain,
                                 const char*, const AvahiAddress* address, std::uint16_t port, AvahiStringList* txt,
                                 AvahiLookupResultFlags, void* context) {
            auto& entry = *static_cast<Entry*>(context);
            // A resolver that failed stays quiet; the service shows again if the browser re-finds it.
            if (event == AVAHI_RESOLVER_FOUND)
                entry.result = ZeroconfResult{{name, type, domain, int(interface)}, addressText(address), port,
                                              txtRecord(txt)};
            else
                entry.result.reset();
            entry.owner->changed();
        };
        const auto& [interface, protocol, name, type, domain] = key;
        // Kept open, it reports again whenever the service's record changes.
        BlockingCall::expectOffUiThread("avahi_service_resolver_new");
        // The address is asked for in the protocol the service was seen over, so an IPv4 sighting
        // yields an IPv4 address.
        it->second.resolver = avahi_service_resolver_new(client, interface, protocol, name.c_str(), type.c_str(),
                                                         domain.c_str(), protocol, AvahiLookupFlags(0), callback,
                                                         &it->second);
    }

    void removed(const Key& key) {
        const auto it = entries_.find(key);
        if (it == entries_.end()) return;
        // Freed before the entry goes, since its callback writes into that entry.
        freeResolver(it->second.resolver);
        entries_.erase(it);
        changed();
    }

    void forgetAll() {
        for (auto& [key, entry] : entries_) freeResolver(entry.resolver);
        entries_.clear();
        changed();
    }

    // A burst of changes is sent over once, after the turn that brought it.
    void changed() {
        // The pending report reads entries_ when it runs, so it covers this change too.
        if (reportPosted_) return;
        const auto core = core_.lock();
        if (!core) return;
        reportPosted_ = true;
        core->thread()->post([weak = weak_from_this()] {
            const auto self = weak.lock();
            if (!self) return;
            self->reportPosted_ = false;
            self->report_(self->results());
        });
    }

    std::vector<ZeroconfResult> results() const {
        // A service seen over IPv4 and IPv6 on interface 2 has two entries in entries_ but one
        // NetService here, so it gives one result. The pointers lead into entries_, which nothing
        // changes before the results are copied out. The map's order also lets equal sets compare
        // equal in deliver().
        std::map<NetService, std::pair<AvahiProtocol, const ZeroconfResult*>> chosen;
        for (const auto& [key, entry] : entries_) {
            if (!entry.result) continue;
            const AvahiProtocol protocol = std::get<1>(key);
            auto [it, added] = chosen.try_emplace(entry.result->service, protocol, &*entry.result);
            // IPv4 replaces an IPv6 pick, while an IPv6 entry never displaces one already chosen.
            if (!added && protocol == AVAHI_PROTO_INET) it->second = {protocol, &*entry.result};
        }
        std::vector<ZeroconfResult> set;
        for (const auto& [service, pick] : chosen) set.push_back(*pick.second);
        return set;
    }

    std::weak_ptr<AvahiClientCore> core_;
    std::string type_;
    Report report_;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<Key, Entry> entries_;
    bool reportPosted_ = false;
};

AvahiBrowse::AvahiBrowse(const std::shared_ptr<AvahiClientCore>& core, std::string type,
                         Zeroconf::ResultsHandler onChange)
    : thread_(core->thread()), onChange_(std::make_shared<Zeroconf::ResultsHandler>(std::move(onChange))) {
    // Runs on the Avahi thread and only passes the set on; alive_ is tested on the main thread,
    // where the browse is destroyed, before deliver() is called.
    auto report = [thread = thread_, this, alive = std::weak_ptr<bool>(alive_)](std::vector<ZeroconfResult> set) {
        thread->toMain([this, alive, set = std::move(set)]() mutable {
            if (alive.lock()) deliver(std::move(set));
        });
    };
    browser_ = std::make_shared<Browser>(core, std::move(type), std::move(report));
    thread_->post([browser = browser_] { browser->open(); });
}

AvahiBrowse::~AvahiBrowse() {
    // The job keeps the browser alive until close() has run on its own thread, after the open()
    // posted earlier.
    thread_->post([browser = std::move(browser_)] { browser->close(); });
}

void AvahiBrowse::deliver(std::vector<ZeroconfResult> current) {
    // delivered_ starts empty, so a first empty set is not reported.
    if (current == delivered_) return;
    // Stored before the handler runs, as this object may be gone afterwards; the handler gets the
    // local copy.
    delivered_ = current;
    const auto onChange = onChange_;  // the handler may end this browse
    if (*onChange) (*onChange)(current);
}

}  // namespace platform
