#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// A connection to a Signal (or to any other source of callbacks). Move-only; it disconnects when
// destroyed or cancelled, so an object that owns its subscriptions is never called after it dies.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto c = std::exchange(cancel_, nullptr)) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// A list of callbacks called in the order they connected. Safe to connect, disconnect and emit
// from several threads; a callback may disconnect itself (or others) while the signal is emitting.
template <class... Args>
class Signal {
public:
    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription connect(std::function<void(Args...)> slot) {
        std::lock_guard lock(slots_->mutex);
        const auto id = slots_->nextId++;
        slots_->slots.emplace(id, std::make_shared<std::function<void(Args...)>>(std::move(slot)));
        return Subscription([weak = std::weak_ptr<Slots>(slots_), id] {
            if (auto s = weak.lock()) {
                std::lock_guard guard(s->mutex);
                s->slots.erase(id);
            }
        });
    }

    void emit(Args... args) const {
        std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void(Args...)>>>> snapshot;
        {
            std::lock_guard lock(slots_->mutex);
            snapshot.assign(slots_->slots.begin(), slots_->slots.end());
        }
        for (const auto& [id, slot] : snapshot) {
            if (stillConnected(id)) (*slot)(args...);
        }
    }
    void operator()(Args... args) const { emit(args...); }

    std::size_t connectionCount() const {
        std::lock_guard lock(slots_->mutex);
        return slots_->slots.size();
    }

private:
    struct Slots {
        std::mutex mutex;
        std::uint64_t nextId = 0;
        std::map<std::uint64_t, std::shared_ptr<std::function<void(Args...)>>> slots;
    };
    bool stillConnected(std::uint64_t id) const {
        std::lock_guard lock(slots_->mutex);
        return slots_->slots.count(id) != 0;
    }
    std::shared_ptr<Slots> slots_;
};

}  // namespace platform
