#pragma once

#include <avahi-client/client.h>

#include <memory>
#include <vector>

#include "Platform/MainQueue.hpp"
#include "Platform/qt/QtAvahiPoll.hpp"

namespace platform {

// The one connection to the Avahi daemon that the adverts and browses of an AvahiZeroconf share.
// Without a daemon it waits for one; when the daemon goes away it tells its users, who drop
// their Avahi objects, and waits for the daemon to come back.
class AvahiClientCore : public std::enable_shared_from_this<AvahiClientCore> {
public:
    // An advert or browse that lives on the connection.
    class User {
    public:
        // The daemon is ready: (re)create what this user needs on `client`.
        virtual void clientRunning(AvahiClient* client) = 0;
        // The host name is being (re)registered: withdraw entries until running again.
        virtual void clientRegistering() {}
        // The connection is gone, and every Avahi object made on it with it: forget them.
        virtual void clientLost() = 0;

    protected:
        ~User() = default;
    };

    static std::shared_ptr<AvahiClientCore> make(MainQueue& queue);
    ~AvahiClientCore();
    AvahiClientCore(const AvahiClientCore&) = delete;
    AvahiClientCore& operator=(const AvahiClientCore&) = delete;

    MainQueue& queue() const { return queue_; }
    // The client while the daemon is running, else null.
    AvahiClient* runningClient() const;
    // Adds a user; it hears clientRunning() at once when the daemon is ready.
    void attach(User& user);
    void detach(User& user);

private:
    explicit AvahiClientCore(MainQueue& queue) : queue_(queue) {}
    void connect();
    void reconnect();
    void changed(AvahiClient* client, AvahiClientState state);
    void loseClient();

    MainQueue& queue_;
    QtAvahiPoll poll_;  // before client_: it must outlive it
    AvahiClient* client_ = nullptr;
    std::vector<User*> users_;
};

}  // namespace platform
