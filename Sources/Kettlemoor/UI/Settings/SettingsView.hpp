#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {
class ViewHost;
}

namespace kettlemoor {

class AppOpener;
class AppSettings;
class AutoRefine;
class DesktopSettingsView;
class HelpSheet;
class LoginItem;
class Pasteboard;
class SpeechBubbleCenter;
class Tour;
class Updater;

// The dashboard's settings page: the program-wide switches, the motion and desktop settings, the
// AI touch-up switch while an AI login exists, the settings file, help and the update card. It
// keeps no settings of its own; its state is only what is on screen: the login switch as last
// read, the last login error and the open sheet. Hosts rebuild on `changed`. Main thread.
class SettingsView {
public:
    // The settings file's three actions; each reports its own outcome.
    struct FileActions {
        std::function<void()> exportPicked;
        std::function<void()> importPicked;
        std::function<void()> showBackups;
    };

    // What the page reaches: the program's shared instances, or a test's own.
    struct Services {
        LoginItem& login;
        AutoRefine& refine;
        Updater& updater;
        MotionStore& motion;
        std::shared_ptr<DesktopSettingsView> desktop;  // the embedded desktop settings page
        platform::MainQueue& queue;
        std::shared_ptr<platform::SettingsStore> defaults;  // where "tourSeen" is written
        Tour& tour;
        SpeechBubbleCenter& bubbles;
        AppOpener& opener;
        Pasteboard& pasteboard;
        std::function<std::string()> report;  // a freshly made problem report
        FileActions file;
        // Why this copy gets no new version by itself; unset or none: it updates itself.
        std::function<std::optional<std::string>()> noSelfUpdate;
    };

    // Over the shared instances, with a desktop settings page over its default stores.
    static Services sharedServices();

    // available: the extra motions of the current character's sprites, for the motion settings.
    SettingsView(AppSettings& settings, std::set<tessel::ExtraMotion> available, std::function<void()> onBack);
    SettingsView(AppSettings& settings, std::set<tessel::ExtraMotion> available, std::function<void()> onBack,
                 Services services);
    ~SettingsView();
    SettingsView(const SettingsView&) = delete;
    SettingsView& operator=(const SettingsView&) = delete;

    viewkit::View body();

    // Redraws the host on `changed` and lets the embedded desktop page animate through it. The
    // host must outlive the page's use of it.
    void attach(viewkit::ViewHost& host);

    // After a change of the page's state or of anything it shows; hosts rebuild on it.
    platform::Signal<> changed;

    // The launch-at-login switch: its state as last read from the login item, and the message of
    // the last failed change.
    bool loginOn() const { return loginOn_; }
    const std::optional<std::string>& loginError() const { return loginError_; }
    // Asks the login item for the state; the switch then shows what the login item reads back.
    void setLoginOn(bool on);

    // The open sheets: the problem report on show, and whether the guide is open.
    const std::optional<std::string>& helpReport() const { return helpReport_; }
    HelpSheet* helpSheet() const { return help_.get(); }
    bool guide() const { return guide_; }

    // "문제 보내기": a fresh report in the help sheet.
    void showHelp();
    void closeHelp();
    void showGuide();
    void closeGuide();
    // The guide's tour button: closes the guide and the popover, then says the tour's first line.
    void startTour();
    // "소스 코드 (GitHub)": closes the popover and opens the program's source-code page.
    void openSource();

    // The view id of the update card, and the settings page's payload that opens the page there.
    static constexpr std::string_view updatesAnchor = "settings.updates";
    // Makes the page, when it comes on screen, scroll to the update card, whose status line tells
    // how a check went.
    void showUpdates() { scrollTo_ = std::string(updatesAnchor); }

private:
    viewkit::View page();
    viewkit::View programPanel();
    viewkit::View aiPanel();
    viewkit::View filePanel();
    viewkit::View helpPanel();
    viewkit::View footer() const;
    viewkit::View switchRow(const std::string& title, viewkit::Binding<bool> binding) const;
    viewkit::View linkRow(const std::string& title, const std::string& symbol, std::function<void()> action) const;
    viewkit::Binding<bool> loginBinding();
    bool readLogin() const;

    AppSettings& settings_;
    std::set<tessel::ExtraMotion> available_;
    std::function<void()> onBack_;
    Services services_;
    bool loginOn_ = false;
    std::optional<std::string> loginError_;
    std::optional<std::string> helpReport_;
    std::unique_ptr<HelpSheet> help_;  // made anew for every report, so its copied mark starts unset
    bool guide_ = false;
    std::optional<std::string> scrollTo_;
    std::vector<platform::Subscription> watch_;
    platform::Subscription helpWatch_;
    std::vector<platform::Subscription> hostWatch_;
};

}  // namespace kettlemoor
