#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/Signal.hpp"

namespace platform {

// Generic secrets in a keyring, each named by a service and an account, with a label the
// keyring's own tools show.
class SecretStore {
public:
    using Secret = std::vector<std::uint8_t>;

    virtual ~SecretStore() = default;

    // False when the keyring cannot be used without asking the user (no keyring service, none
    // set up, or it is locked) or has stopped answering. Every call then fails: load finds
    // nothing, store refuses, remove does nothing.
    virtual bool available() { return true; }
    // None when there is no such item or the keyring cannot be reached.
    virtual std::optional<Secret> load(std::string_view service, std::string_view account) = 0;
    // Replaces the item of (service, account) by one holding the value, in one step: when the
    // write fails the old value stays. False when the keyring cannot be reached or refuses.
    virtual bool store(std::string_view service, std::string_view account, std::string_view label,
                       const Secret& value) = 0;
    virtual void remove(std::string_view service, std::string_view account) = 0;

    // The desktop's keyring: the Secret Service on the session bus (GNOME Keyring, KWallet). It
    // is never reached from the calling thread, and never waited on for more than a few seconds,
    // on the UI thread for no more than one. One that was locked, missing or slow to answer is
    // asked again later, so it is used once it can be.
    static SecretStore& desktop();
    // Raised when the desktop's keyring has not answered a call for a few seconds, on the thread
    // of a call refused for it; not again until it has answered since.
    static Signal<>& desktopStoppedAnswering();
};

}  // namespace platform
