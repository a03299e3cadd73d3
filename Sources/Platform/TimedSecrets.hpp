#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Clock.hpp"
#include "Platform/SecretStore.hpp"
#include "Platform/Signal.hpp"
#include "Platform/TimedWorker.hpp"

namespace platform {

// The blocking calls into a keyring, each of which may wait as long as its service does.
struct SecretBackend {
    // Whether the keyring can be used without asking the user.
    std::function<bool()> usable;
    std::function<std::optional<SecretStore::Secret>(const std::string& service, const std::string& account)> lookup;
    std::function<bool(const std::string& service, const std::string& account, const std::string& label,
                       const SecretStore::Secret& value)>
        write;
    std::function<void(const std::string& service, const std::string& account)> clear;
};

// A keyring reached through its blocking calls on a worker of its own, so that a caller waits only
// so long, and the thread that draws the windows only a moment. Whether the keyring can be used is
// asked on the first call, again on a call once a while has passed since it said no, and the
// answer of a probe nobody waited for counts when it comes. While a call that ran past its limit
// is still out, every call fails at once; once it returns the keyring is used again.
class TimedSecrets final : public SecretStore {
public:
    struct Limits {
        std::chrono::milliseconds call;
        std::chrono::milliseconds uiCall;  // on the thread marked by BlockingCall::markUiThread
        double askAgainAfter;              // seconds after the keyring said it cannot be used
        // Seconds a call may be out unanswered before the silence is told: a keyring the bus is
        // still starting may keep the UI thread's short wait waiting without being lost.
        double tellAfter;
    };

    // The clock is read by calls on the worker too: it must outlive every call.
    TimedSecrets(SecretBackend backend, const Clock& clock, Limits limits);

    bool available() override;
    std::optional<Secret> load(std::string_view service, std::string_view account) override;
    bool store(std::string_view service, std::string_view account, std::string_view label,
               const Secret& value) override;
    void remove(std::string_view service, std::string_view account) override;

    // Raised, on the caller's thread, when a call is refused and one that ran past its limit has
    // been out for tellAfter; not again until the keyring has answered since.
    Signal<> stoppedAnswering;

private:
    struct Probe;

    // Runs the call on the worker once the keyring is known to be usable; refused (an empty
    // Result: false, no secret) otherwise.
    template <class Result, class Call>
    Result ask(Call call);
    std::chrono::milliseconds limit() const;
    // A call refused for a keyring not answering, asked at the uptime given.
    void refusedUnanswered(double asked);

    SecretBackend backend_;
    const Clock& clock_;
    Limits limits_;
    std::shared_ptr<Probe> probe_;
    TimedWorker worker_;
};

}  // namespace platform
