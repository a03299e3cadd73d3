/*
 * Keeps the adverts and browsers of an in-memory service network in one shared State and posts
 * what changed to the browsers on the main queue. Adding or removing an advert schedules the
 * browsers of its type, and the posted task compares the current set with the one last delivered
 * before it calls a handler. The registry and each MemoryZeroconf own the State together, while
 * handles and posted tasks hold it weakly, so either may outlive it. Destroying a handle withdraws
 * its advert or ends its browse.
 */
#include "Platform/Net/MemoryZeroconf.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {

// Must be owned by a shared_ptr before anything is scheduled: otherwise weak_from_this() is empty
// and the posted deliveries do nothing.
struct MemoryZeroconfRegistry::State : std::enable_shared_from_this<State> {
    using ResultsHandler = Zeroconf::ResultsHandler;
    explicit State(MainQueue& q) : queue(q) {}

    // The id tells apart two adverts with equal results, which announce() permits.
    struct Advert {
        std::uint64_t id;
        ZeroconfResult result;
    };
    struct Browser {
        std::string type;
        std::shared_ptr<ResultsHandler> onChange;
        // Starts empty, so a browser whose type has no services yet gets no first call.
        std::vector<ZeroconfResult> delivered;
        // True from the post until deliver() begins; further changes in between share that
        // delivery.
        bool scheduled = false;
    };

    std::vector<ZeroconfResult> services(const std::string& type) const {
        std::vector<ZeroconfResult> found;
        for (const auto& s : adverts)
            if (s.result.service.type == type) found.push_back(s.result);
        return found;
    }
    bool has(const std::string& name, const std::string& type) const {
        return std::any_of(adverts.begin(), adverts.end(), [&](const Advert& s) {
            return s.result.service.name == name && s.result.service.type == type;
        });
    }

    std::uint64_t add(ZeroconfResult result) {
        const auto id = nextId++;
        // Copied first, because result is moved into the list before changed() needs its type.
        const auto type = result.service.type;
        adverts.push_back({id, std::move(result)});
        changed(type);
        return id;
    }
    void remove(std::uint64_t id) {
        const auto it = std::find_if(adverts.begin(), adverts.end(),
                                     [id](const Advert& s) { return s.id == id; });
        if (it == adverts.end()) return;
        // A copy, since erase() destroys the advert that holds the type.
        const auto type = it->result.service.type;
        adverts.erase(it);
        changed(type);
    }

    std::uint64_t addBrowser(std::string type, ResultsHandler onChange) {
        const auto id = nextId++;
        auto& browser = browsers[id];
        browser.type = std::move(type);
        browser.onChange = std::make_shared<ResultsHandler>(std::move(onChange));
        // Scheduled even when nothing matches; deliver() then finds an empty set equal to the
        // empty delivered one and stays silent.
        schedule(id, browser);
        return id;
    }

    // One delivery per browser and turn, of the set as it stands when it runs, and only when that
    // differs from what the browser last received.
    void changed(const std::string& type) {
        for (auto& [id, browser] : browsers)
            if (browser.type == type) schedule(id, browser);
    }
    void schedule(std::uint64_t id, Browser& browser) {
        if (browser.scheduled) return;
        browser.scheduled = true;
        // Captures the id and not the Browser, whose map entry may be erased before the task runs.
        queue.post([weak = weak_from_this(), id] {
            if (auto state = weak.lock()) state->deliver(id);
        });
    }
    void deliver(std::uint64_t id) {
        const auto it = browsers.find(id);
        if (it == browsers.end()) return;
        auto& browser = it->second;
        // Cleared before the handler runs, so that a change made inside the handler posts a new
        // delivery.
        browser.scheduled = false;
        auto current = services(browser.type);
        // A service added and removed again before this task runs leaves the set equal, and the
        // handler is not called.
        if (current == browser.delivered) return;
        browser.delivered = current;
        const auto onChange = browser.onChange;  // the handler may stop this browse
        // Passes the local copy: a handler that ends its own browse erases the entry, and browser
        // with its delivered set is gone.
        if (*onChange) (*onChange)(current);
    }

    MainQueue& queue;
    std::vector<Advert> adverts;
    std::map<std::uint64_t, Browser> browsers;
    std::uint64_t nextId = 1;
};

namespace {

using State = MemoryZeroconfRegistry::State;

class MemoryAdvert final : public ZeroconfAdvert {
public:
    MemoryAdvert(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    // Withdraws by id, so another advert with the same name and type stays; once the State is gone
    // there is nothing to do.
    ~MemoryAdvert() override {
        if (auto state = state_.lock()) state->remove(id_);
    }

private:
    std::weak_ptr<State> state_;
    std::uint64_t id_;
};

// An advert the registry refused: it reports its error on the next turn unless destroyed first.
class RefusedAdvert final : public ZeroconfAdvert {
public:
    RefusedAdvert(MainQueue& queue, ZeroconfAdvertError error, Zeroconf::ErrorHandler onError) {
        // Only the lifetime of the flag counts, not its value: the weak pointer expires with this
        // object, which silences the error.
        queue.post([alive = std::weak_ptr<bool>(alive_), error, onError = std::move(onError)] {
            if (alive.lock() && onError) onError(error);
        });
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class MemoryBrowse final : public ZeroconfBrowse {
public:
    MemoryBrowse(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    ~MemoryBrowse() override {
        // A delivery already posted for this id finds no entry and returns.
        if (auto state = state_.lock()) state->browsers.erase(id_);
    }

private:
    std::weak_ptr<State> state_;
    std::uint64_t id_;
};

}  // namespace

MemoryZeroconfRegistry::MemoryZeroconfRegistry(MainQueue& queue)
    : state_(std::make_shared<State>(queue)) {}

MemoryZeroconfRegistry::~MemoryZeroconfRegistry() = default;

std::unique_ptr<ZeroconfAdvert> MemoryZeroconfRegistry::announce(ZeroconfResult result) {
    return std::make_unique<MemoryAdvert>(state_, state_->add(std::move(result)));
}

std::vector<ZeroconfResult> MemoryZeroconfRegistry::services(const std::string& type) const {
    return state_->services(type);
}

MemoryZeroconf::MemoryZeroconf(MemoryZeroconfRegistry& registry, std::string host, int interfaceIndex)
    : state_(registry.state_), host_(std::move(host)), interfaceIndex_(interfaceIndex) {}

// Checks the input before the name, so an invalid port under a taken name reports failed, not
// collision. Services put up through announce() count as taken too. An accepted advert never uses
// onError.
std::unique_ptr<ZeroconfAdvert> MemoryZeroconf::advertise(const std::string& name,
                                                          const std::string& type, std::uint16_t port,
                                                          const TxtRecord& txt, ErrorHandler onError) {
    if (!isAdvertisable(name, port, txt) || type.empty())
        return std::make_unique<RefusedAdvert>(state_->queue, ZeroconfAdvertError::failed, std::move(onError));
    if (state_->has(name, type))
        return std::make_unique<RefusedAdvert>(state_->queue, ZeroconfAdvertError::collision, std::move(onError));
    ZeroconfResult result{{name, type, "local", interfaceIndex_}, host_, port, txt};
    return std::make_unique<MemoryAdvert>(state_, state_->add(std::move(result)));
}

std::unique_ptr<ZeroconfBrowse> MemoryZeroconf::browse(const std::string& type, ResultsHandler onChange) {
    return std::make_unique<MemoryBrowse>(state_, state_->addBrowser(type, std::move(onChange)));
}

}  // namespace platform
