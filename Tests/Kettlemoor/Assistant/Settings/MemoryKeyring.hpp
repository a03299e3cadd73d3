/*
 * Keeps secrets in a map keyed by service and account, so code that takes a platform::SecretStore
 * can run in a test without the system's keyring.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/SecretStore.hpp"

namespace kettlemoor {

// A keyring in memory whose items tests can look at.
class MemoryKeyring final : public platform::SecretStore {
public:
    std::optional<Secret> load(std::string_view service, std::string_view account) override {
        const auto found = items.find({std::string(service), std::string(account)});
        if (found == items.end()) return std::nullopt;
        return found->second;
    }
    // The third string is ignored. Storing under an existing pair replaces its secret, and the
    // result is true in every case.
    bool store(std::string_view service, std::string_view account, std::string_view, const Secret& value) override {
        items[{std::string(service), std::string(account)}] = value;
        return true;
    }
    void remove(std::string_view service, std::string_view account) override {
        items.erase({std::string(service), std::string(account)});
    }

    // Gives nullopt for a missing item, which keeps it distinct from a stored empty secret.
    std::optional<std::string> text(std::string_view service, std::string_view account) {
        const auto secret = load(service, account);
        if (!secret) return std::nullopt;
        return std::string(secret->begin(), secret->end());
    }

    std::map<std::pair<std::string, std::string>, Secret> items;
};

}  // namespace kettlemoor
