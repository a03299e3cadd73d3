#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/App/PageMemory.hpp"
#include "Kettlemoor/Assistant/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/BYOStore.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/MemorySettingsStore.hpp"
#include "Platform/SecretStore.hpp"

namespace kettlemoor::settingspage {

// A keyring in memory that can be told to refuse writes or to keep items it is asked to delete.
class FakeKeyring final : public platform::SecretStore {
public:
    bool refuseStore = false;
    bool keepOnRemove = false;
    int stores = 0;

    std::optional<Secret> load(std::string_view service, std::string_view account) override {
        const auto found = items_.find({std::string(service), std::string(account)});
        if (found == items_.end()) return std::nullopt;
        return found->second;
    }
    bool store(std::string_view service, std::string_view account, std::string_view, const Secret& value) override {
        ++stores;
        if (refuseStore) return false;
        items_[{std::string(service), std::string(account)}] = value;
        return true;
    }
    void remove(std::string_view service, std::string_view account) override {
        if (!keepOnRemove) items_.erase({std::string(service), std::string(account)});
    }

    std::optional<std::string> text(std::string_view service, std::string_view account) {
        const auto secret = load(service, account);
        if (!secret) return std::nullopt;
        return std::string(secret->begin(), secret->end());
    }

private:
    std::map<std::pair<std::string, std::string>, Secret> items_;
};

// The page's stores over one memory settings store, a manual queue, and checks whose outcomes
// the test sets. Background work waits until finishWork() runs it.
struct PageWorld {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    AssistantSettings assistant{store};
    BYOStore byo{store};
    PopoverMemory memory;
    platform::ManualQueue queue;
    FakeKeyring keyring;

    std::vector<std::pair<std::string, std::optional<std::string>>> opened;  // url, anchor
    int dismissed = 0;
    std::vector<std::function<void()>> work;

    std::vector<std::string> keysChecked;
    OwnAIChecks::KeyOutcome keyOutcome = OwnAIChecks::Models{{"model-a", "model-b"}, std::nullopt};
    std::optional<std::string> programPath = "/usr/local/bin/claude";
    std::optional<std::string> programProblem;
    std::vector<std::string> programModels;  // the model of each program check

    std::shared_ptr<SettingsPageState> state = std::make_shared<SettingsPageState>(services());

    SettingsPageServices services() {
        OwnAIChecks checks;
        checks.key = [this](BYOProvider, const std::string& key) {
            keysChecked.push_back(key);
            return keyOutcome;
        };
        checks.programPath = [this](BYOProvider) { return programPath; };
        checks.program = [this](BYOProvider, const std::string& model) {
            programModels.push_back(model);
            return programProblem;
        };
        return {assistant,
                byo,
                memory,
                queue,
                keyring,
                [this](std::string_view url, std::optional<std::string> anchor) { opened.emplace_back(url, anchor); },
                [this] { ++dismissed; },
                [this](std::function<void()> job) { work.push_back(std::move(job)); },
                std::move(checks)};
    }

    // Runs the waiting background work, then what it handed to the main queue.
    void finishWork() {
        auto jobs = std::move(work);
        work.clear();
        for (auto& job : jobs) job();
        queue.runPending();
    }
};

}  // namespace kettlemoor::settingspage
