// Models holds AppDefaults, the calendar helpers, the pet's signals, the machine's snapshot records.
#include "Kettlemoor/Models/AppDefaults.hpp"

#include <mutex>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "Platform/Settings/FileSettingsStore.hpp"

namespace kettlemoor {
namespace {

// The replaceable store and the lock that covers it; all reads and writes of store happen under
// mutex, so two first callers cannot both fill it.
struct Current {
    std::mutex mutex;  // guards store
    std::shared_ptr<platform::SettingsStore> store;
};

// A local static is built on the first call, so it is ready even for code that runs during static
// initialisation.
Current& current() {
    static Current value;
    return value;
}

}  // namespace

std::shared_ptr<platform::SettingsStore> AppDefaults::owner() {
    // One guard for the whole process: isOwner compares addresses, so a second object over the
    // same domain would not count as the owner.
    static const auto guarded = std::make_shared<Guarded>(platform::FileSettingsStore::openUserDomain());
    return guarded;
}

std::shared_ptr<platform::SettingsStore> AppDefaults::store() {
    auto& state = current();
    std::lock_guard lock(state.mutex);
    // Filled only on demand, so a suite installed earlier keeps this call from opening the user's
    // domain. After setStore(nullptr) the next call comes back to owner().
    if (!state.store) state.store = owner();
    return state.store;
}

void AppDefaults::setStore(std::shared_ptr<platform::SettingsStore> store) {
    auto& state = current();
    std::lock_guard lock(state.mutex);
    state.store = std::move(store);
}

bool AppDefaults::isOwner(const platform::SettingsStore& store) { return &store == owner().get(); }

std::shared_ptr<platform::SettingsStore> AppDefaults::openSuite(std::string_view name) {
    return platform::FileSettingsStore::openSuite(name);
}

// domain_ is declared before forwarding_, so it is set before connect uses it and outlives the
// subscription. The domain's changes are announced again here because listeners connect to the
// guard, not to the domain.
AppDefaults::Guarded::Guarded(std::shared_ptr<platform::SettingsStore> domain)
    : domain_(std::move(domain)),
      forwarding_(domain_->changed.connect([this](const std::string& key) { notifyChanged(key); })) {}

std::optional<platform::SettingsValue> AppDefaults::Guarded::value(std::string_view key) const {
    return domain_->value(key);
}

void AppDefaults::Guarded::set(std::string_view key, platform::SettingsValue value) {
    // Checked at every write, so models that captured the store before the import are stopped too.
    if (SetupFile::replaced) return;
    domain_->set(key, std::move(value));
}

void AppDefaults::Guarded::remove(std::string_view key) {
    if (SetupFile::replaced) return;
    domain_->remove(key);
}

void AppDefaults::Guarded::removeAll() { domain_->removeAll(); }

std::vector<std::string> AppDefaults::Guarded::keys() const { return domain_->keys(); }

std::optional<platform::SettingsTrouble> AppDefaults::Guarded::trouble() const { return domain_->trouble(); }

std::optional<platform::SettingsStore::Room> AppDefaults::Guarded::room(const platform::SettingsValue::Dictionary& contents) const {
    return domain_->room(contents);
}

// Once replaced is raised the domain's flush is not even called.
bool AppDefaults::Guarded::flush() { return !SetupFile::replaced && domain_->flush(); }

}  // namespace kettlemoor
