// Platform/qt holds the backends that need Qt's event loop (OpenSSL links, the Avahi client).
#include "Platform/qt/AvahiAdvert.hpp"

#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

namespace platform {

namespace {

AvahiStringList* stringList(const TxtRecord& txt) {
    AvahiStringList* list = nullptr;
    for (const auto& [key, value] : txt)
        list = avahi_string_list_add_pair_arbitrary(list, key.c_str(),
                                                    reinterpret_cast<const std::uint8_t*>(value.data()),
                                                    value.size());
    return list;
}

}  // namespace

AvahiAdvert::AvahiAdvert(std::shared_ptr<AvahiClientCore> core, std::string name, std::string type,
                         std::uint16_t port, TxtRecord txt, Zeroconf::ErrorHandler onError)
    : core_(core), queue_(core->queue()), name_(std::move(name)), type_(std::move(type)), port_(port),
      txt_(std::move(txt)), onError_(std::move(onError)) {
    if (!isAdvertisable(name_, port_, txt_)) {
        fail(ZeroconfAdvertError::failed);
        return;
    }
    core->attach(*this);
}

AvahiAdvert::~AvahiAdvert() {
    if (auto core = core_.lock()) core->detach(*this);
    if (group_) avahi_entry_group_free(group_);
}

void AvahiAdvert::clientRunning(AvahiClient* client) {
    if (ended_) return;
    if (!group_) {
        const auto callback = [](AvahiEntryGroup*, AvahiEntryGroupState state, void* self) {
            static_cast<AvahiAdvert*>(self)->groupChanged(state);
        };
        group_ = avahi_entry_group_new(client, callback, this);
        if (!group_) return fail(ZeroconfAdvertError::failed);
    }
    if (!avahi_entry_group_is_empty(group_)) return;
    AvahiStringList* list = stringList(txt_);
    int result = avahi_entry_group_add_service_strlst(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                      AvahiPublishFlags(0), name_.c_str(), type_.c_str(),
                                                      nullptr, nullptr, port_, list);
    avahi_string_list_free(list);
    if (result >= 0) result = avahi_entry_group_commit(group_);
    if (result == AVAHI_ERR_COLLISION) return fail(ZeroconfAdvertError::collision);
    if (result < 0) return fail(ZeroconfAdvertError::failed);
}

void AvahiAdvert::clientRegistering() {
    if (group_) avahi_entry_group_reset(group_);
}

void AvahiAdvert::clientLost() { group_ = nullptr; }

void AvahiAdvert::groupChanged(AvahiEntryGroupState state) {
    if (state == AVAHI_ENTRY_GROUP_COLLISION) fail(ZeroconfAdvertError::collision);
    if (state == AVAHI_ENTRY_GROUP_FAILURE) fail(ZeroconfAdvertError::failed);
}

void AvahiAdvert::fail(ZeroconfAdvertError error) {
    if (ended_) return;
    ended_ = true;
    // Reported on the next turn, where the group can also be let go (not from its own callback).
    queue_.post([this, alive = std::weak_ptr<bool>(alive_), error] {
        if (!alive.lock()) return;
        if (group_) {
            avahi_entry_group_free(group_);
            group_ = nullptr;
        }
        if (const auto onError = onError_) onError(error);
    });
}

}  // namespace platform
