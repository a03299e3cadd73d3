#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unicode/uversion.h>

#include "Kettlemoor/Drift/Day/DayAI.hpp"
#include "Kettlemoor/Drift/Day/DayLog.hpp"
#include "Kettlemoor/Drift/Day/DayMemo.hpp"
#include "Kettlemoor/Drift/Day/DayRecorder.hpp"
#include "Kettlemoor/Drift/DriftBlocker.hpp"
#include "Kettlemoor/Drift/DriftDesk.hpp"
#include "Kettlemoor/Drift/DriftLog.hpp"
#include "Kettlemoor/Drift/DriftSettings.hpp"
#include "Kettlemoor/Drift/DriftTypes.hpp"
#include "Kettlemoor/Drift/DriftWatch.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// The distraction guard and the day record: their settings (each assignment is stored at once),
// the sampling loop, the labelling of looks, the nudges and the closing, and the records in
// memory. Creating one reads the settings and the stored records and starts nothing. Main thread
// only.
class DriftCenter {
public:
    DriftCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, DriftDesk& desk);
    ~DriftCenter();
    DriftCenter(const DriftCenter&) = delete;
    DriftCenter& operator=(const DriftCenter&) = delete;

    // Over AppDefaults::store(), the program's queue and the X11 desktop; made on first use.
    static DriftCenter& shared();

    // The dry-run mode: the closing step only writes to the dry-run log.
    static inline bool dryRun = false;

    platform::SettingsStore& defaults() const { return *defaults_; }
    platform::MainQueue& queue() const { return queue_; }
    DriftDesk& desk() const { return desk_; }
    // The user's calendar, or the one a test chose.
    const icu::Calendar& calendar() const { return *calendar_; }
    void setCalendar(std::unique_ptr<icu::Calendar> calendar);

    // Announced around every change of a setting or of the published state below.
    platform::Signal<> willChange;
    platform::Signal<> didChange;

    // What the card panel and the cat follow (their owners connect to these).
    platform::Signal<> cardShown;   // show, or show again, the card panel for card()
    platform::Signal<> cardHidden;  // order the card panel out
    platform::Signal<const DriftSample&, double> catPounce;  // the look and the catch window in seconds
    platform::Signal<> catLeave;
    platform::Signal<> catUpdate;
    platform::Signal<> dayRingUpdate;  // the menu-bar day ring should follow dayRing and the day record

    // Settings. Every setter stores at once and then does what a change of that setting does.
    const DriftSettings& settings() const { return settings_; }
    void setOn(bool on);
    void setWithTimer(bool on);
    void setHoursOn(bool on);
    void setHours(const DriftHours& hours);
    void assignTabs(bool on);  // without asking; the settings card goes through setTabs
    void setDeniedBrowsers(std::vector<std::string> browsers);
    void setNeeded(int needed);
    void setProfile(std::string profile);
    void setLists(DriftLists lists);
    void setUseAI(bool on);
    void setCat(bool on);
    void setCoat(DriftCoat coat);
    void setCatSize(DriftCatSize size);
    void setCatPlays(bool on);
    void assignPaw(bool on);  // without asking; the settings card goes through setPaw
    void setPawSeconds(double seconds);
    void setProtectedApps(std::vector<std::string> apps);
    void setDayOn(bool on);
    void setDayKeep(int days);
    void setVideoDrift(bool on);
    void setDayRing(bool on);
    void setMemo(std::string memo);
    // Without asking; the day settings go through setDayAI. On: agreed for the own AI chosen now.
    void assignDayAI(bool on);
    // The day record may go to the own AI chosen now: on, and agreed for this very AI.
    bool dayAIAgreed() const;

    // Switches that ask first when switched on.
    void setTabs(bool on);
    void setPaw(bool on);
    void setDayAI(bool on);

    void protect(const std::string& app);
    void unprotect(const std::string& app);
    // The cleaner's protected applications and the guard's own.
    std::set<std::string> protectedSet() const;
    // Empties the log and the corrections; the lists keep their entries.
    void clearLog();

    // Published state.
    const std::optional<std::string>& dayAIFailure() const { return dayAIFailure_; }
    const DayLog& day() const { return day_; }
    const DriftLog& log() const { return log_; }
    bool watching() const { return watching_; }
    const std::optional<DriftTarget>& lastFocus() const { return lastFocus_; }
    const std::optional<DriftCardKind>& card() const { return card_; }
    // The look the card on screen is about, if any.
    const std::optional<DriftSample>& about() const { return about_; }
    bool pawUp() const { return pawUp_; }
    void setPawUp(bool up);  // the cat, when it is caught

    // The card's buttons change the watch directly.
    DriftWatch& watch() { return watch_; }
    const DriftWatch& watch() const { return watch_; }

    // Whether the guard wants the timer, and whether it watches at this moment.
    bool wanted() const;
    bool isActive() const;
    // Brings the timer and the open blocks in line with the switches; the switches call it. Called
    // once at launch, it lets switches stored as on take effect without being toggled again.
    void refresh();
    // A focus session may have begun or ended: with "watch during focus" on, its presence decides
    // whether the guard wants the timer, so a change of it refreshes.
    void focusChanged();

    // Labelling.
    std::optional<DriftLabel> rule(const DriftSample& sample) const;

    // Interventions.
    void show(const DriftCardKind& kind);
    void closeCard();
    void snooze(int minutes);
    void notDrift();
    void slam();
    // Brings the last focused tab or application to the front.
    void returnToFocus();
    // Why the paw may not close a look: a browser without the tab's address (the whole browser is
    // never quit), not the front application, a window without its process, an application
    // without a window to ask, this program or a system tool, protected by the user, an
    // application always left open, a call, playing or recording, a meeting or a shared screen.
    enum class CloseRefusal {
        noTab, notFront, noProcess, noWindow, essential, protectedApp, alwaysOpen, call, inUse, meeting
    };
    std::optional<CloseRefusal> closeRefusal(const DriftSample& sample) const;
    bool closable(const DriftSample& sample) const;
    // Asks the front application to close its windows when it is `app`; whether it was asked.
    static bool terminate(DriftDesk& desk, const std::string& app);
    // The name the card gives a place: its host, else the application's name.
    static std::string placeName(const DriftTarget& target);
    static std::string placeName(const DriftSample& sample);

    // For screenshot renders: a prepared day record and the two day switches, and no sampling.
    void qaShowDay(DayLog day, bool on, bool ai);
    // For screenshot renders: a prepared log and focus target, no card and no sampling.
    void qaShowGuard(DriftLog log, std::optional<DriftTarget> lastFocus);
    // The day record's operations (defined with the day record, DriftCenterDay.cpp).
    void correctBlock(double start, DriftLabel label);
    void clearDay();
    void exportCSV();

    // One sampling step; the timer calls it.
    void tick();

private:
    void announce(const std::function<void()>& change);
    void storeBool(std::string_view key, bool value);
    void storeStrings(std::string_view key, const std::vector<std::string>& values);
    void take(DriftSample sample, bool active);
    void feedBlock(DriftLabel label, const DriftSample& sample);
    // The label the rules or the own AI give a look now; none when neither knows it.
    std::optional<DriftLabel> judged(const DriftSample& sample) const;
    DriftLabel classify(const DriftSample& sample);
    void record(const DriftBlocker::Closed& closed, bool active);
    void closeBlock(bool active);
    void noteDenied(const std::string& browserId);
    void intervene(const DriftSample& sample);
    void finishSlam(bool closed, const std::string& what);
    // An application asked to quit may end, or first ask about unsaved work: looked at every
    // quarter second until the deadline, then the card says it was only asked.
    void awaitEnd(const DriftApp& app, const std::string& what, double deadline);
    double now() const;

    // The day record's feed (DriftCenterDay.cpp).
    void dayLook(const std::optional<std::pair<DriftLabel, DriftSample>>& look, double now);
    void dayRecord(const DayBlock& block);
    void sendBatch();

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    DriftDesk& desk_;
    std::unique_ptr<icu::Calendar> calendar_;
    DriftSettings settings_;

    std::optional<std::string> dayAIFailure_;
    DayLog day_;
    DriftLog log_;
    bool watching_ = false;
    std::optional<DriftTarget> lastFocus_;
    std::optional<DriftCardKind> card_;
    bool pawUp_ = false;

    std::optional<platform::Cancellable> timer_;
    DriftBlocker blocker_;
    DriftWatch watch_;
    std::optional<DriftSample> pending_;
    std::optional<DriftSample> about_;
    platform::Cancellable hideCard_;
    platform::Cancellable endWatch_;
    bool reading_ = false;
    bool focusSession_ = false;  // as focusChanged() last saw it
    DayRecorder recorder_;
    std::vector<DayMemo::Rule> memoRules_;
    std::vector<DayAI::Item> unknown_;
    std::map<std::string, DriftLabel> remoteWords_;
    std::set<std::string> remoteAsked_;
    bool remoteBusy_ = false;
    // Ends with the centre, so that a late completion of a tab read or a batch does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kettlemoor
