#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/App/Office/StickyStore.hpp"
#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "Kettlemoor/App/FolderIcons/FakeFolderWorkspace.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"
#include "Support/HostElements.hpp"

namespace desktopsettings {

// A click game that only records that it ran.
struct FakeGame final : kettlemoor::ClickGame {
    explicit FakeGame(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void start() override { log_.push_back("start " + name_); }
    void stop() override { log_.push_back("stop " + name_); }
    std::vector<std::string>& log_;
    std::string name_;
};

// The accessible elements inside views whose ids start with prefix, in reading order: the rest of
// each id after the prefix, once, with the label of its first element.
inline std::vector<std::pair<std::string, std::string>> marked(viewkit::ViewHost& host, const std::string& prefix) {
    host.rebuild();
    std::vector<std::pair<std::string, std::string>> found;
    const std::string start = "#" + prefix;
    for (const auto& item : host.accessibleItems()) {
        const auto at = item.identity.rfind(start);
        if (at == std::string::npos) continue;
        const std::string rest = item.identity.substr(at + start.size());
        const std::string name = rest.substr(0, rest.find('/'));
        if (found.empty() || found.back().first != name) found.emplace_back(name, item.info.label);
    }
    return found;
}

// Keeps the last pop-up menu the page opened.
struct Screen final : viewkit::ScreenServices {
    void placeEditors(const std::vector<viewkit::EditorSpec>&) override {}
    void showMenu(const std::vector<viewkit::MenuItem>& shown, const QRectF&) override { menu = shown; }
    std::vector<viewkit::MenuItem> menu;
};

// The desktop settings page over stores of its own: a memory settings store, a private notes
// file, a virtual clock, click games that only record, a forecast that never loads and a sponsor
// friend with nothing on the desktop.
struct Page {
    static std::filesystem::path freshFolder() {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("desktop-settings-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path folder = freshFolder();
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    kettlemoor::CustomCharacterStore customs;
    kettlemoor::AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    kettlemoor::MotionStore motion{store};
    kettlemoor::RugStore rug{store};
    kettlemoor::StickyStore stickies{folder / "StickyNotes.json"};
    std::vector<std::string> gameLog;
    kettlemoor::ClickGames games{gameEnvironment()};
    kettlemoor::P2Character p2{settings, customs};
    kettlemoor::PlayMode play{store, settings, customs};
    kettlemoor::StarGame stars{play};
    kettlemoor::SponsorGifts gifts{store, false};
    kettlemoor::WeatherService forecast{store, [](const kettlemoor::WeatherRequest&, auto reply) { reply({}); }, queue};
    kettlemoor::WeatherWindow weather{weatherEnvironment()};
    kettlemoor::FocusCenter focus{store, queue, focusHooks()};
    kettlemoor::BreathCenter breath{*store, queue, {}};
    std::string today = "2026-12-20";
    int sponsorFetches = 0;
    kettlemoor::SponsorCenter sponsor{store, queue, {}, sponsorNeighbours()};
    kettlemoor::HangingStore hanging{store};
    kettlemoor::MeadowStore meadow{store};
    kettlemoor::CloneStore clones{store};
    kettlemoor::ToyStore toys{store};
    kettlemoor::FolderStore folders{store};
    // Icons kept in memory, drawn as a plain square: no folder on disk gets one.
    kettlemoor::FolderIcons folderIcons{store, std::make_unique<foldericons::FakeFolderWorkspace>(),
                                        [](kettlemoor::FolderIconStyle) { return std::optional<QImage>(QImage(4, 4, QImage::Format_ARGB32)); },
                                        foldericons::inPlace};
    int cityQuestions = 0;
    bool hasPhoto = false;
    std::optional<std::string> pickAnswer;  // what the next picture pick reports
    int smooths = 0;
    std::vector<kettlemoor::PoseCard> celebrated;
    bool reduced = false;
    int samples = 0;
    int chimes = 0;
    kettlemoor::DesktopSettingsView view{stores()};
    viewkit::ViewHost host{[this] { return view.body(); }};
    Screen screen;

    Page() {
        qtTestApp();
        host.setScreenServices(&screen);
        host.setSize({420, 6000});
        view.attach(host);
    }
    ~Page() { std::filesystem::remove_all(folder); }

    kettlemoor::ClickGames::Environment gameEnvironment() {
        kettlemoor::ClickGames::Environment env;
        env.make = [this](kettlemoor::ClickGames::Kind kind, const kettlemoor::GameDesk&) {
            return std::make_unique<FakeGame>(gameLog, kettlemoor::ClickGames::title(kind));
        };
        env.desk.queue = &queue;
        return env;
    }

    kettlemoor::WeatherWindow::Environment weatherEnvironment() {
        return {.defaults = store,
                .queue = queue,
                .service = forecast,
                .reduceMotion = [this] { return reduced; },
                .say = [](const std::string&, kettlemoor::SpeechAnchor) {},
                .pick = [](std::size_t) { return std::size_t(0); },
                .mainVisibleFrame = [] { return std::optional<desktop::Rect>(); },
                .askCityName = [] { return std::optional<std::string>(); },
                .cityNotFound = [](const std::string&) {},
                .searchCity = [](std::string, std::function<void(std::optional<kettlemoor::WeatherCity>)>) {
                    return platform::Cancellable();
                }};
    }

    static kettlemoor::FocusCenter::Hooks focusHooks() {
        kettlemoor::FocusCenter::Hooks hooks;
        hooks.persona = [] { return tessel::Persona{"", tessel::PersonaStyle::friendly, {}}; };
        hooks.say = [](const std::string&, std::optional<kettlemoor::PoseCard>) {};
        hooks.celebrate = [](kettlemoor::PoseCard) {};
        hooks.friendSounds = [] { return false; };
        hooks.chime = [] {};
        hooks.showBubble = [] {};
        hooks.hideBubble = [] {};
        hooks.offerBreath = [] {};
        hooks.remindersOn = [] { return false; };
        hooks.todayTodos = [](double, bool, std::function<void(std::vector<kettlemoor::FocusTask>)> done) { done({}); };
        hooks.completeReminder = [](const std::string&, std::function<void(bool)> done) { done(true); };
        hooks.checkProgress = [] {};
        return hooks;
    }

    kettlemoor::SponsorCenter::Neighbours sponsorNeighbours() {
        kettlemoor::SponsorCenter::Neighbours neighbours;
        neighbours.today = [this] { return today; };
        neighbours.fetch = [this](std::function<void(std::optional<kettlemoor::UpdateCheck::ManifestBytes>)>) {
            ++sponsorFetches;
            return platform::Cancellable();
        };
        return neighbours;
    }

    kettlemoor::DesktopSettingsView::Stores stores() {
        return {settings, store, queue, motion, rug, stickies, games, p2, play, stars, gifts,
                weather, forecast, focus, breath, sponsor, hanging, meadow, clones, toys, folders, folderIcons,
                [this] { return reduced; },
                [this](kettlemoor::PoseCard card) { celebrated.push_back(card); },
                [this] { stickies.add({0, 0, 1440, 900}); },
                {}, [this] { ++samples; }, [this] { ++chimes; },
                [this] { return hasPhoto; },
                [this](kettlemoor::RugCard::Done done) { done(pickAnswer); },
                [this] { ++smooths; },
                [this] { ++cityQuestions; },
                [this] { return today; },
                {}, {}, {}, {}, {}};
    }

    // The texts of the page as assistive technology reads them, after a fresh layout.
    std::vector<std::string> labels() { return hostlabels::labels(host); }
    bool says(const std::string& text) {
        for (const auto& label : labels()) {
            if (label == text) return true;
        }
        return false;
    }
    // The value assistive technology reads for the first element with that label that has one (a
    // picker's choice, a switch's "1" or "0"); none when no such element has a value.
    std::optional<std::string> valueOf(const std::string& label) {
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label == label && !item.info.value.empty()) return item.info.value;
        }
        return std::nullopt;
    }
    // The accessible elements inside views whose ids start with prefix, in reading order: the rest
    // of each id after the prefix, once, with the label of its first element.
    std::vector<std::pair<std::string, std::string>> marked(const std::string& prefix) {
        return desktopsettings::marked(host, prefix);
    }
    bool shows(const std::string& id) { return hostelements::shows(host, id); }
    // The items of the pop-up menu the view with that id opens; empty when it opens none.
    std::vector<viewkit::MenuItem> menu(const std::string& id) {
        screen.menu.clear();
        press(id);
        return screen.menu;
    }
    bool press(const std::string& id) { return hostelements::press(host, id); }
};

}  // namespace desktopsettings
