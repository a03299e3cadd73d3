#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "Kettlemoor/Drift/DriftDesk.hpp"
#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor::drifttest {

// Seoul has no daylight saving time, so local times map to fixed instants.
inline std::unique_ptr<icu::Calendar> seoulCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    return std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("Asia/Seoul"), icu::Locale::getRoot(),
                                                    status);
}

// Seconds since 1970 of a local time in Seoul; month from 1.
inline double seoul(int year, int month, int day, int hour, int minute, double second = 0) {
    auto calendar = seoulCalendar();
    calendar->clear();
    calendar->set(year, month - 1, day, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    return calendar->getTime(status) / 1000.0 + second;
}

inline DriftSample look(std::string app, std::optional<std::string> url = std::nullopt, double at = 0) {
    return DriftSample{at, app, app + " name", std::move(url), std::nullopt};
}

// A desktop the test sets up: the front application, what runs, what the user answers.
class FakeDesk final : public DriftDesk {
public:
    std::optional<DriftApp> front;
    std::vector<DriftApp> running;
    double idle = 0;
    std::vector<std::string> awakeApps;
    bool shared = false;
    bool quietNow = false;
    bool session = false;
    bool sessionRunning = false;
    bool agree = true;
    std::vector<DriftAlert> asked;
    std::vector<std::string> terminated;
    std::vector<std::string> ended;  // ids that count as ended
    bool endOnTerminate = false;
    bool windowless = false;  // the front application has no window to ask
    std::vector<std::string> activated;
    std::vector<DriftApp> activatedApps;  // the same, whole
    std::optional<DriftOwnAI> own;
    struct TabRead {
        std::string browser;
        std::function<void(std::optional<Tab>, bool)> done;
    };
    std::vector<TabRead> tabReads;
    std::optional<Tab> frontTab;          // when set, tab reads give it at once
    bool tabDenied = false;               // when set, tab reads are refused at once
    std::optional<bool> tabsOn;           // the last readTabs
    std::optional<TabsCause> tabsCause;   // and why
    bool extension = false;               // an extension answers
    std::optional<std::string> tabShows;  // the front tab's address a close finds
    std::vector<std::string> closeAsked;
    std::vector<std::string> shownTabs;

    std::optional<DriftApp> frontApp() override { return front; }
    std::vector<DriftApp> runningApps() override { return running; }
    double idleSeconds() override { return idle; }
    std::string ownId() override { return "kettlemoor"; }
    bool terminate(const DriftApp& app) override {
        terminated.push_back(app.id);
        if (endOnTerminate) ended.push_back(app.id);
        return true;
    }
    bool hasWindow(const DriftApp&) override { return !windowless; }
    bool hasEnded(const DriftApp& app) override {
        return std::find(ended.begin(), ended.end(), app.id) != ended.end();
    }
    void activate(const DriftApp& app) override {
        activated.push_back(app.id);
        activatedApps.push_back(app);
    }
    bool keepsAwake(const std::string& appId) override {
        return std::find(awakeApps.begin(), awakeApps.end(), appId) != awakeApps.end();
    }
    bool screenMaybeShared() override { return shared; }
    bool quiet() override { return quietNow; }
    bool focusSession() override { return session; }
    bool focusRunning() override { return sessionRunning; }
    void readTab(const std::string& browserId, std::function<void(std::optional<Tab>, bool denied)> done) override {
        if (frontTab || tabDenied) {
            done(frontTab, tabDenied);
            return;
        }
        tabReads.push_back({browserId, std::move(done)});
    }
    void readTabs(bool on, TabsCause cause) override {
        tabsOn = on;
        tabsCause = cause;
    }
    bool readsTabs(const std::string&) override { return extension; }
    void closeTab(const std::string&, const std::string& url, std::function<void(bool)> done) override {
        closeAsked.push_back(url);
        done(tabShows == url);
    }
    void showTab(const std::string&, const std::string& url) override { shownTabs.push_back(url); }
    bool ask(const DriftAlert& alert) override {
        asked.push_back(alert);
        return agree;
    }
    std::optional<DriftOwnAI> ownAI() override { return own; }
};

}  // namespace kettlemoor::drifttest
