#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Engines/BYOSettings.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The user's own-AI choices as the program keeps them: each stored property reads its key once
// when made and writes it on every assignment; the model lists and the last failure live for the
// process only. willChange is announced before each change.
class BYOStore {
public:
    explicit BYOStore(std::shared_ptr<platform::SettingsStore> defaults);
    BYOStore(const BYOStore&) = delete;
    BYOStore& operator=(const BYOStore&) = delete;

    // Over AppDefaults::store(), made on first use.
    static BYOStore& shared();

    platform::Signal<> willChange;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;

public:
    // None: the computer answers by itself. Stored by raw value; none removes the key.
    Setting<std::optional<BYOProvider>> provider;
    // Stored as "apiKey" or "cli"; anything else reads as the command-line program.
    Setting<BYOSettings::Method> method;
    // Personal data (received messages, schedule) may go to the user's AI.
    Setting<bool> sharePersonal;
    // The chosen model by the provider's raw value.
    Setting<std::map<std::string, std::string>> models;

    // The chat models the last successful key check found, by provider.
    const std::map<BYOProvider, std::vector<std::string>>& available() const { return available_; }
    void setAvailable(BYOProvider provider, std::optional<std::vector<std::string>> names);
    // The last connection or answer failure of the user's AI.
    const std::optional<std::string>& lastFailure() const { return lastFailure_; }
    void setLastFailure(std::optional<std::string> failure);

    // The chosen model of a provider when not empty, else its default.
    std::string model(BYOProvider provider) const;
    // Keeps the names as the provider's model list; a non-empty list also becomes the choice
    // when the provider's chosen model is missing or not in it (its first name).
    void use(const std::vector<std::string>& names, BYOProvider provider);

private:
    std::map<BYOProvider, std::vector<std::string>> available_;
    std::optional<std::string> lastFailure_;
};

}  // namespace kettlemoor
