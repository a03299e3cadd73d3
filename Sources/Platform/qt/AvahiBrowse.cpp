#include "Platform/qt/AvahiBrowse.hpp"

#include <avahi-common/address.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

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

}  // namespace

AvahiBrowse::AvahiBrowse(std::shared_ptr<AvahiClientCore> core, std::string type,
                         Zeroconf::ResultsHandler onChange)
    : core_(core), queue_(core->queue()), type_(std::move(type)),
      onChange_(std::make_shared<Zeroconf::ResultsHandler>(std::move(onChange))) {
    core->attach(*this);
}

AvahiBrowse::~AvahiBrowse() {
    if (auto core = core_.lock()) core->detach(*this);
    for (auto& [key, entry] : entries_)
        if (entry.resolver) avahi_service_resolver_free(entry.resolver);
    if (browser_) avahi_service_browser_free(browser_);
}

void AvahiBrowse::clientRunning(AvahiClient* client) {
    if (browser_) return;
    const auto callback = [](AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                             AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                             AvahiLookupResultFlags, void* self) {
        auto& owner = *static_cast<AvahiBrowse*>(self);
        if (event == AVAHI_BROWSER_NEW)
            owner.found(avahi_service_browser_get_client(browser), Key{interface, protocol, name, type, domain});
        else if (event == AVAHI_BROWSER_REMOVE)
            owner.removed(Key{interface, protocol, name, type, domain});
        else if (event == AVAHI_BROWSER_FAILURE)
            owner.forgetAll();
    };
    browser_ = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type_.c_str(), nullptr,
                                         AvahiLookupFlags(0), callback, this);
}

void AvahiBrowse::clientLost() {
    // The client frees the browser and the resolvers with itself.
    browser_ = nullptr;
    for (auto& [key, entry] : entries_) entry.resolver = nullptr;
    forgetAll();
}

void AvahiBrowse::found(AvahiClient* client, const Key& key) {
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
    it->second.resolver = avahi_service_resolver_new(client, interface, protocol, name.c_str(), type.c_str(),
                                                     domain.c_str(), protocol, AvahiLookupFlags(0), callback,
                                                     &it->second);
}

void AvahiBrowse::removed(const Key& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.resolver) avahi_service_resolver_free(it->second.resolver);
    entries_.erase(it);
    changed();
}

void AvahiBrowse::forgetAll() {
    for (auto& [key, entry] : entries_)
        if (entry.resolver) avahi_service_resolver_free(entry.resolver);
    entries_.clear();
    changed();
}

void AvahiBrowse::changed() {
    if (deliveryPosted_) return;
    deliveryPosted_ = true;
    queue_.post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.lock()) return;
        deliveryPosted_ = false;
        auto current = results();
        if (current == delivered_) return;
        delivered_ = current;
        const auto onChange = onChange_;  // the handler may end this browse
        if (*onChange) (*onChange)(current);
    });
}

std::vector<ZeroconfResult> AvahiBrowse::results() const {
    std::map<NetService, std::pair<AvahiProtocol, const ZeroconfResult*>> chosen;
    for (const auto& [key, entry] : entries_) {
        if (!entry.result) continue;
        const AvahiProtocol protocol = std::get<1>(key);
        auto [it, added] = chosen.try_emplace(entry.result->service, protocol, &*entry.result);
        if (!added && protocol == AVAHI_PROTO_INET) it->second = {protocol, &*entry.result};
    }
    std::vector<ZeroconfResult> set;
    for (const auto& [service, pick] : chosen) set.push_back(*pick.second);
    return set;
}

}  // namespace platform
