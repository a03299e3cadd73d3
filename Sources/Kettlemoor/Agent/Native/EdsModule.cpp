#include "Kettlemoor/Agent/Native/EdsModule.hpp"

#include <atomic>
#include <iostream>
#include <mutex>
#include <string>

#include "Kettlemoor/Services/Apps/ShippedVersion.hpp"
#include "Platform/LateModule.hpp"

namespace kettlemoor::EdsModule {

namespace {

// Read only while service() makes its one-time choice, so a value put here afterwards changes
// nothing.
std::optional<EdsService>& installed() {
    static std::optional<EdsService> service;
    return service;
}

platform::LateModule& module() {
    static platform::LateModule eds("kettlemoor-eds.so", "kettlemoor_eds", std::string(shippedVersion()));
    return eds;
}

// The store the program holds from start: it hands each call to the module's store once that is
// loaded, and announces the module store's changes as its own.
class LateStore final : public CalendarStore {
public:
    // Passes false so that a mere look at the access state does not load the module; until
    // something has asked for it, the answer is no.
    bool fullAccess(CalendarEntity type) const override {
        const auto* loaded = store(false);
        return loaded && loaded->fullAccess(type);
    }
    // Loads the module, because only its store can tell whether access may still be asked for.
    bool canAsk(CalendarEntity type) const override {
        const auto* loaded = store(true);
        return loaded && loaded->canAsk(type);
    }
    void requestAccess(CalendarEntity type, std::function<void(bool)> done) override {
        if (auto* loaded = store(true)) return loaded->requestAccess(type, std::move(done));
        done(false);
    }
    void whenRead(double from, double to, std::function<void()> done) override {
        // Without a module, done runs at once inside this call, so the caller is not left waiting;
        // events() and reminders() then give empty lists.
        if (auto* loaded = store(true)) return loaded->whenRead(from, to, std::move(done));
        done();
    }
    std::vector<Event> events(double from, double to) const override {
        const auto* loaded = store(false);
        return loaded ? loaded->events(from, to) : std::vector<Event>{};
    }
    std::vector<Reminder> reminders() const override {
        const auto* loaded = store(false);
        return loaded ? loaded->reminders() : std::vector<Reminder>{};
    }
    void complete(const std::string& id, std::function<void(bool)> done) override {
        if (auto* loaded = store(true)) return loaded->complete(id, std::move(done));
        done(false);
    }

private:
    // The module's store; with load, loading the module unless it is loaded (or failed).
    CalendarStore* store(bool load) const {
        // Keeps passive reads from starting a load. Once asked_ is set, they go on to call_once
        // and wait there if another thread is still loading.
        if (!load && !asked_) return nullptr;
        std::call_once(once_, [this] {
            // Set before service() runs, so a passive read arriving during the load waits for the
            // result instead of reporting no access.
            asked_ = true;
            if (const auto* eds = service()) {
                // Connected inside call_once so that one change in the module's store emits one
                // change here. The cast is needed because store() is const, as the const reads
                // call it.
                forwarding_ = eds->store->changed.connect([this] { const_cast<LateStore*>(this)->changed.emit(); });
                store_ = eds->store;
            }
        });
        return store_;
    }

    mutable std::once_flag once_;
    // Atomic because it is read outside call_once, possibly while another thread is setting it.
    mutable std::atomic<bool> asked_ = false;
    // Written only inside call_once and read after passing through it, which gives the needed
    // ordering without a lock. Null after the call means the load failed.
    mutable CalendarStore* store_ = nullptr;
    mutable platform::Subscription forwarding_;
};

// The book while the module cannot be loaded: no calendars, and nothing can be saved.
class NoBook final : public CalendarBook {
public:
    std::vector<Calendar> calendars(CalendarEntity) const override { return {}; }
    std::optional<Calendar> calendar(const std::string&) const override { return std::nullopt; }
    std::optional<Calendar> defaultCalendar(CalendarEntity) const override { return std::nullopt; }
    std::optional<std::string> createCalendar(CalendarEntity, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> save(const NewEvent&) override { return std::nullopt; }
    std::optional<std::string> save(const NewReminder&) override { return std::nullopt; }
    std::optional<Item> item(const std::string&) const override { return std::nullopt; }
    bool remove(const std::string&) override { return false; }
    bool setCompleted(const std::string&, bool) override { return false; }
};

}  // namespace

// The static's initialiser runs once, and threads arriving meanwhile wait for it. A failure is
// cached like a success, so the load is not tried again and its message is printed once.
const EdsService* service() {
    static const std::optional<EdsService> loaded = []() -> std::optional<EdsService> {
        // An installed service wins before module() is touched, so the shared object is not
        // opened.
        if (installed()) return installed();
        auto* fill = module().entry<decltype(kettlemoor_eds_fill)>("fill");
        if (!fill) {
            auto failure = module().failure();
            // With no failure text to show, the message names the file that was expected to
            // provide the entry.
            if (failure.empty()) failure = module().file().string() + ": no Evolution Data Server module";
            std::cerr << "캘린더와 연락처 모듈을 불러오지 못했어요: " << failure << "\n";
            return std::nullopt;
        }
        EdsService filled;
        fill(&filled);
        return filled;
    }();
    return loaded ? &*loaded : nullptr;
}

void install(EdsService service) { installed() = std::move(service); }

CalendarStore& store() {
    static LateStore late;
    return late;
}

ContactsFinder::Store contacts() {
    if (const auto* eds = service()) return eds->contacts;
    // The functions must stay in the member order of ContactsFinder::Store. The request still
    // calls back, with false, so its caller gets an answer.
    return {[] { return false; }, [] { return false; }, [](std::function<void(bool)> done) { done(false); },
            [] { return std::vector<ContactCard>{}; }};
}

std::optional<std::vector<MailLink::Store>> mailStores() {
    const auto* eds = service();
    // An installed service may leave mailStores unset, and calling an empty std::function would
    // throw, so that case also answers none.
    if (!eds || !eds->mailStores) return std::nullopt;
    return eds->mailStores();
}

}  // namespace kettlemoor::EdsModule

namespace kettlemoor {

CalendarBook& CalendarBook::program() {
    // Static because a reference to it is returned.
    static EdsModule::NoBook none;
    const auto* eds = EdsModule::service();
    // book is dereferenced without a check, so a service that is filled or installed must set it.
    return eds ? *eds->book : none;
}

}  // namespace kettlemoor
