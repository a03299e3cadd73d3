#pragma once

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Drift/DriftDesk.hpp"

namespace kettlemoor {

// A desk for screenshot runs: no application is in front or running, no tab can be read and
// every question is declined.
class DriftStillDesk final : public DriftDesk {
public:
    explicit DriftStillDesk(bool quiet = false) : quiet_(quiet) {}

    std::optional<DriftApp> frontApp() override { return std::nullopt; }
    std::vector<DriftApp> runningApps() override { return {}; }
    double idleSeconds() override { return 0; }
    std::string ownId() override { return std::string(AppNames::own); }
    bool terminate(const DriftApp&) override { return false; }
    bool hasWindow(const DriftApp&) override { return false; }
    bool hasEnded(const DriftApp&) override { return false; }
    void activate(const DriftApp&) override {}
    bool keepsAwake(const std::string&) override { return false; }
    bool screenMaybeShared() override { return false; }
    bool quiet() override { return quiet_; }
    bool focusSession() override { return false; }
    bool focusRunning() override { return false; }
    void readTab(const std::string&, std::function<void(std::optional<Tab>, bool denied)> done) override {
        done(std::nullopt, false);
    }
    void readTabs(bool, TabsCause) override {}
    bool readsTabs(const std::string&) override { return false; }
    void closeTab(const std::string&, const std::string&, std::function<void(bool)> done) override { done(false); }
    void showTab(const std::string&, const std::string&) override {}
    bool ask(const DriftAlert&) override { return false; }
    std::optional<DriftOwnAI> ownAI() override { return std::nullopt; }

private:
    bool quiet_;
};

}  // namespace kettlemoor
