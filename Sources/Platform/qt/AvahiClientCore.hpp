#pragma once

#include <avahi-client/client.h>

#include <memory>
#include <vector>

#include "Platform/qt/AvahiThread.hpp"

namespace platform {

// The one connection to the Avahi daemon that the adverts and browses of an AvahiZeroconf share.
// It lives on its AvahiThread: every member but the constructor runs there, and it goes there
// too. Without a daemon it waits for one; when the daemon goes away it tells its users, who drop
// their Avahi objects, and waits for the daemon to come back. A daemon that did not answer the
// connection in time is asked again a little later.
class AvahiClientCore {
public:
    // An advert or browse that lives on the connection; told on the Avahi thread only.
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

    // Seconds between a connection the daemon left unanswered and the next try.
    static constexpr int retrySeconds = 5;

    // Made anywhere; connects once start() runs on the thread.
    explicit AvahiClientCore(std::shared_ptr<AvahiThread> thread);
    ~AvahiClientCore();
    AvahiClientCore(const AvahiClientCore&) = delete;
    AvahiClientCore& operator=(const AvahiClientCore&) = delete;

    const std::shared_ptr<AvahiThread>& thread() const { return thread_; }
    void start();
    // The client while the daemon is running, else null.
    AvahiClient* runningClient() const;
    // Adds a user; it hears clientRunning() at once when the daemon is ready.
    void attach(User& user);
    void detach(User& user);

private:
    void connect();
    void retryLater();
    void changed(AvahiClient* client, AvahiClientState state);
    void loseClient();

    std::shared_ptr<AvahiThread> thread_;
    AvahiClient* client_ = nullptr;
    AvahiTimeout* retry_ = nullptr;
    std::vector<User*> users_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
