#include "Platform/qt/AvahiClientCore.hpp"

#include <avahi-common/error.h>
#include <avahi-common/timeval.h>

#include <algorithm>

#include "Platform/BlockingCall.hpp"

namespace platform {

AvahiClientCore::AvahiClientCore(std::shared_ptr<AvahiThread> thread) : thread_(std::move(thread)) {}

AvahiClientCore::~AvahiClientCore() {
    if (retry_) thread_->poll()->timeout_free(retry_);
    loseClient();
}

void AvahiClientCore::start() {
    if (!client_ && !retry_) connect();
}

void AvahiClientCore::connect() {
    const auto callback = [](AvahiClient* client, AvahiClientState state, void* self) {
        static_cast<AvahiClientCore*>(self)->changed(client, state);
    };
    BlockingCall::expectOffUiThread("avahi_client_new");
    int error = 0;
    // Without a daemon on the bus it waits for one (NO_FAIL); it fails when the bus is missing or
    // a daemon that owns its name does not answer.
    client_ = avahi_client_new(thread_->poll(), AVAHI_CLIENT_NO_FAIL, callback, this, &error);
    if (!client_) retryLater();
}

void AvahiClientCore::retryLater() {
    timeval when{};
    avahi_elapse_time(&when, retrySeconds * 1000, 0);
    const auto callback = [](AvahiTimeout*, void* self) {
        auto& core = *static_cast<AvahiClientCore*>(self);
        core.thread_->poll()->timeout_free(core.retry_);
        core.retry_ = nullptr;
        core.connect();
    };
    retry_ = thread_->poll()->timeout_new(thread_->poll(), &when, callback, this);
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
                thread_->post([this, alive = std::weak_ptr<bool>(alive_)] {
                    if (!alive.lock()) return;
                    loseClient();
                    connect();
                });
            }
            break;
        case AVAHI_CLIENT_CONNECTING:
            break;
    }
}

void AvahiClientCore::loseClient() {
    if (!client_) return;
    const auto users = users_;
    for (auto* user : users) user->clientLost();
    BlockingCall::expectOffUiThread("avahi_client_free");
    avahi_client_free(client_);
    client_ = nullptr;
}

}  // namespace platform
