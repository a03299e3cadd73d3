#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/SecretStore.hpp"

namespace testsupport {

// A keyring in memory whose items tests can look at. It can be told to refuse writes (all, or
// those of one account), to keep the items it is asked to delete, or to be a keyring that cannot
// be used at all.
class MemoryKeyring final : public platform::SecretStore {
public:
    struct Item {
        std::string label;
        Secret secret;
    };

    bool usable = true;
    bool refuseStore = false;
    std::optional<std::string> refusedAccount;
    bool keepOnRemove = false;
    int stores = 0;  // every write asked for, taken or not
    std::map<std::pair<std::string, std::string>, Item> items;

    bool available() override { return usable; }
    std::optional<Secret> load(std::string_view service, std::string_view account) override {
        const auto found = items.find({std::string(service), std::string(account)});
        if (!usable || found == items.end()) return std::nullopt;
        return found->second.secret;
    }
    bool store(std::string_view service, std::string_view account, std::string_view label, const Secret& value) override {
        ++stores;
        if (!usable || refuseStore || refusedAccount == account) return false;
        items[{std::string(service), std::string(account)}] = {std::string(label), value};
        return true;
    }
    void remove(std::string_view service, std::string_view account) override {
        if (usable && !keepOnRemove) items.erase({std::string(service), std::string(account)});
    }

    std::optional<std::string> text(std::string_view service, std::string_view account) {
        const auto secret = load(service, account);
        if (!secret) return std::nullopt;
        return std::string(secret->begin(), secret->end());
    }
};

}  // namespace testsupport
