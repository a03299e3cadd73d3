#include "Platform/TimedSecrets.hpp"

#include <mutex>
#include <utility>

#include "Platform/BlockingCall.hpp"

namespace platform {

// What the keyring said of itself, shared with the calls on the worker, which may outlive the store.
struct TimedSecrets::Probe {
    std::mutex mutex;
    std::optional<bool> usable;
    double answeredAt = 0;  // uptime
    // Counts the probes that answered, so that calls queued behind one do not ask again.
    unsigned answers = 0;
    // Since when (uptime) a call that ran past its limit has been out; none once a call returned.
    std::optional<double> unansweredSince;
    bool told = false;  // that silence was told

    void answered() {
        std::lock_guard lock(mutex);
        unansweredSince.reset();
        told = false;
    }

    // On the worker: the answer a caller that saw `seen` answers asked for, probing if none came since.
    bool check(const SecretBackend& backend, unsigned seen, const Clock& clock) {
        {
            std::lock_guard lock(mutex);
            if (answers != seen && usable) return *usable;
        }
        const bool answer = backend.usable();
        std::lock_guard lock(mutex);
        usable = answer;
        answeredAt = clock.uptime();
        ++answers;
        unansweredSince.reset();
        told = false;
        return answer;
    }
};

TimedSecrets::TimedSecrets(SecretBackend backend, const Clock& clock, Limits limits)
    : backend_(std::move(backend)), clock_(clock), limits_(limits), probe_(std::make_shared<Probe>()) {}

std::chrono::milliseconds TimedSecrets::limit() const {
    return BlockingCall::onUiThread() ? limits_.uiCall : limits_.call;
}

void TimedSecrets::refusedUnanswered(double asked) {
    bool tell = false;
    {
        std::lock_guard lock(probe_->mutex);
        if (!probe_->unansweredSince) probe_->unansweredSince = asked;
        tell = !probe_->told && clock_.uptime() - *probe_->unansweredSince >= limits_.tellAfter;
        probe_->told = probe_->told || tell;
    }
    if (tell) stoppedAnswering();
}

template <class Result, class Call>
Result TimedSecrets::ask(Call call) {
    const double asked = clock_.uptime();
    if (worker_.held()) {
        refusedUnanswered(asked);
        return Result{};
    }
    unsigned seen = 0;
    bool probe = false;
    {
        std::lock_guard lock(probe_->mutex);
        seen = probe_->answers;
        probe = !probe_->usable || (!*probe_->usable && asked - probe_->answeredAt >= limits_.askAgainAfter);
        if (!probe && !*probe_->usable) return Result{};
    }
    auto answer = worker_.run(
        [probe = probe_, backend = backend_, &clock = clock_, checks = probe, seen, call = std::move(call)]() -> Result {
            if (checks && !probe->check(backend, seen, clock)) return Result{};
            Result result = call(backend);
            probe->answered();
            return result;
        },
        limit());
    if (answer) return std::move(*answer);
    refusedUnanswered(asked);
    return Result{};
}

bool TimedSecrets::available() {
    bool known = false;
    {
        std::lock_guard lock(probe_->mutex);
        known = probe_->usable.value_or(false);
    }
    if (known && !worker_.held()) return true;
    return ask<bool>([](const SecretBackend&) { return true; });
}

std::optional<SecretStore::Secret> TimedSecrets::load(std::string_view service, std::string_view account) {
    return ask<std::optional<Secret>>(
        [s = std::string(service), a = std::string(account)](const SecretBackend& backend) { return backend.lookup(s, a); });
}

bool TimedSecrets::store(std::string_view service, std::string_view account, std::string_view label,
                         const Secret& value) {
    return ask<bool>([s = std::string(service), a = std::string(account), l = std::string(label),
                      value](const SecretBackend& backend) { return backend.write(s, a, l, value); });
}

void TimedSecrets::remove(std::string_view service, std::string_view account) {
    ask<bool>([s = std::string(service), a = std::string(account)](const SecretBackend& backend) {
        backend.clear(s, a);
        return true;
    });
}

}  // namespace platform
