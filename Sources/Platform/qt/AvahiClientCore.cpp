#include "Platform/qt/AvahiClientCore.hpp"

#include <avahi-common/error.h>

#include <algorithm>

namespace platform {

std::shared_ptr<AvahiClientCore> AvahiClientCore::make(MainQueue& queue) {
    std::shared_ptr<AvahiClientCore> core(new AvahiClientCore(queue));
    core->connect();
    return core;
}

AvahiClientCore::~AvahiClientCore() { loseClient(); }

void AvahiClientCore::connect() {
    const auto callback = [](AvahiClient* client, AvahiClientState state, void* self) {
        static_cast<AvahiClientCore*>(self)->changed(client, state);
    };
    int error = 0;
    // Only fails without a system bus at all; the handles then stay inert.
    client_ = avahi_client_new(poll_.api(), AVAHI_CLIENT_NO_FAIL, callback, this, &error);
}

AvahiClient* AvahiClientCore::runningClient() const {
    return client_ && avahi_client_get_state(client_) == AVAHI_CLIENT_S_RUNNING ? client_ : nullptr;
}

void AvahiClientCore::attach(User& user) {
    users_.push_back(&user);
    if (auto* client = runningClient()) user.clientRunning(client);
}

void AvahiClientCore::detach(User& user) { std::erase(users_, &user); }

void AvahiClientCore::changed(AvahiClient* client, AvahiClientState state) {
    // The first call may come from inside avahi_client_new(), before client_ is set.
    client_ = client;
    // Users may detach while being told: walk a copy and skip those gone meanwhile.
    const auto tell = [this](auto&& call) {
        const auto users = users_;
        for (auto* user : users)
            if (std::find(users_.begin(), users_.end(), user) != users_.end()) call(*user);
    };
    switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            tell([client](User& user) { user.clientRunning(client); });
            break;
        case AVAHI_CLIENT_S_COLLISION:
        case AVAHI_CLIENT_S_REGISTERING:
            tell([](User& user) { user.clientRegistering(); });
            break;
        case AVAHI_CLIENT_FAILURE:
            if (avahi_client_errno(client) == AVAHI_ERR_DISCONNECTED) {
                // Not from inside the client's own callback: it is freed on the next turn.
                queue_.post([weak = weak_from_this()] {
                    if (auto core = weak.lock()) core->reconnect();
                });
            }
            break;
        case AVAHI_CLIENT_CONNECTING:
            break;
    }
}

void AvahiClientCore::reconnect() {
    loseClient();
    connect();
}

void AvahiClientCore::loseClient() {
    if (!client_) return;
    const auto users = users_;
    for (auto* user : users) user->clientLost();
    avahi_client_free(client_);
    client_ = nullptr;
}

}  // namespace platform
