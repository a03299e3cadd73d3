/*
 * Builds a complete desktop settings page for a test and offers ways to read and press it. The
 * page gets real stores over memory and a temporary folder, while its outward actions become
 * counters, logs and canned answers held in fields. A test sets those fields, drives the page
 * through the host, and then reads the fields or the labels to see what happened.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/GiftChoice.hpp"
#include "Kettlemoor/App/Office/StickyStore.hpp"
#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/App/PoseCard.hpp"
#include "Kettlemoor/App/RugStore.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"
#include "Kettlemoor/Sprite/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/MotionStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/ViewHost.hpp"

namespace desktopsettings {

// A click game that only records that it ran.
struct FakeGame final : kettlemoor::ClickGame {
    // Keeps a reference to the log, so the vector must outlive every game that writes to it.
    explicit FakeGame(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void start() override { log_.push_back("start " + name_); }
    void stop() override { log_.push_back("stop " + name_); }
    std::vector<std::string>& log_;
    std::string name_;
};

// The desktop settings page over stores of its own: a memory settings store, a private notes
// file, a virtual clock and click games that only record.
struct Page {
    // The process id and test name keep tests that run side by side apart. GoogleTest has no
    // current test outside a running one, so a Page can be created only inside a test.
    static std::filesystem::path freshFolder() {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("desktop-settings-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Field order matters: initialisers run from top to bottom, and later fields take references
    // to earlier ones. The view comes after all the stores and flags it is given, and the host
    // after the view it draws.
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
    bool hasPhoto = false;
    std::optional<std::string> pickAnswer;  // what the next picture pick reports
    int smooths = 0;
    std::vector<kettlemoor::PoseCard> celebrated;
    bool reduced = false;
    int samples = 0;
    int chimes = 0;
    kettlemoor::DesktopSettingsView view{stores()};
    viewkit::ViewHost host{[this] { return view.body(); }};

    Page() {
        qtTestApp();
        host.setSize({420, 2400});
        view.attach(host);
    }
    ~Page() { std::filesystem::remove_all(folder); }

    kettlemoor::ClickGames::Environment gameEnvironment() {
        kettlemoor::ClickGames::Environment env;
        // Each game logs under its title, so gameLog reads "start" or "stop" followed by that
        // title, in the order of the calls.
        env.make = [this](kettlemoor::ClickGames::Kind kind, const kettlemoor::GameDesk&) {
            return std::make_unique<FakeGame>(gameLog, kettlemoor::ClickGames::title(kind));
        };
        env.desk.queue = &queue;
        return env;
    }

    kettlemoor::DesktopSettingsView::Stores stores() {
        // The values are matched by position, so this list must follow the order of the fields in
        // Stores. The callbacks capture this and read the fields when called, so a test may change
        // reduced, hasPhoto or pickAnswer after the page is built. The picture pick answers at
        // once, within the same call.
        return {settings, store, queue, motion, rug, stickies, games, p2, play, stars, gifts,
                [this] { return reduced; },
                [this](kettlemoor::PoseCard card) { celebrated.push_back(card); },
                [this] { stickies.add({0, 0, 1440, 900}); },
                {}, [this] { ++samples; }, [this] { ++chimes; },
                [this] { return hasPhoto; },
                [this](kettlemoor::RugCard::Done done) { done(pickAnswer); },
                [this] { ++smooths; },
                {}, {}, {}, {}, {}};
    }

    // The texts of the page as assistive technology reads them, after a fresh layout.
    std::vector<std::string> labels() { return hostlabels::labels(host); }
    // Compares whole labels, so part of a longer text does not count.
    bool says(const std::string& text) {
        for (const auto& label : labels()) {
            if (label == text) return true;
        }
        return false;
    }
    bool shows(const std::string& id) {
        // Rebuilds first, so that a change made since the last layout is seen by find.
        host.rebuild();
        return host.find(id) != nullptr;
    }
    // Presses and releases at the centre of the element in its fresh layout. True means the
    // element was found, not that anything reacted; an unknown id gives false and sends no events.
    bool press(const std::string& id) {
        host.rebuild();
        auto* element = host.find(id);
        if (!element) return false;
        host.pointerDown(element->frame.center());
        host.pointerUp(element->frame.center());
        return true;
    }
};

}  // namespace desktopsettings
