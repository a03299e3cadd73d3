#pragma once

#include <memory>
#include <string_view>

#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// Where every persisted setting of the program is read and written. Each settings model captures
// store() when it is made and keeps that object for its whole life, so the entry installs a
// screenshot or test suite with setStore() before the first model exists.
class AppDefaults {
public:
    class Guarded;
    AppDefaults() = delete;

    // The user's own domain behind the guard; made on first use and kept for the process.
    static std::shared_ptr<platform::SettingsStore> owner();
    // The store models capture: owner() until the entry installs a suite.
    static std::shared_ptr<platform::SettingsStore> store();
    static void setStore(std::shared_ptr<platform::SettingsStore> store);
    // True when the store is the user's own domain (the very object owner() gives).
    static bool isOwner(const platform::SettingsStore& store);

    // A plain, unguarded suite for the screenshot modes and the test run. Throws
    // platform::SettingsError, with a message the entry prints, for a name that may not be used.
    static std::shared_ptr<platform::SettingsStore> openSuite(std::string_view name);
};

// The user's domain after a settings import: once SetupFile::replaced is raised, every set and
// every removal is dropped silently. Reads, removeAll, trouble and room pass through unchanged.
class AppDefaults::Guarded final : public platform::SettingsStore {
public:
    explicit Guarded(std::shared_ptr<platform::SettingsStore> domain);

    std::optional<platform::SettingsValue> value(std::string_view key) const override;
    void set(std::string_view key, platform::SettingsValue value) override;
    void remove(std::string_view key) override;
    void removeAll() override;
    std::vector<std::string> keys() const override;
    std::optional<platform::SettingsTrouble> trouble() const override;
    std::optional<Room> room(const platform::SettingsValue::Dictionary& contents) const override;
    // False once the import has replaced the domain: what was set since is not kept.
    bool flush() override;

private:
    std::shared_ptr<platform::SettingsStore> domain_;
    platform::Subscription forwarding_;
};

}  // namespace kettlemoor
