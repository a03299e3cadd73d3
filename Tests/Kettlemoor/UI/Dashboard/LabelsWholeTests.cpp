// Every text the program's pages, cards, dialogs and bubbles show, read whole in the language the
// process speaks. These cases run once in Korean and once in the English process (see
// Tests/CMakeLists.txt).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QMessageBox>

#include <unistd.h>

#include "../Cleaner/CleanerViewFixture.hpp"
#include "DashboardPages.hpp"
#include "Desktop/Windows/TitleRoom.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Shell/RestartPrompt.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/TestSupport/SettingBack.hpp"
#include "Kettlemoor/UI/Agent/AgentQA.hpp"
#include "Kettlemoor/UI/Breath/BreathView.hpp"
#include "Kettlemoor/UI/Dashboard/MoreMenu.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/DesktopQA.hpp"
#include "Kettlemoor/UI/Shots/RenderRunFixture.hpp"
#include "Kettlemoor/UI/Shots/SocialScreensQA.hpp"
#include "Kettlemoor/UI/Shots/SponsorQA.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/main/ModeTable.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LabelFaults.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/ScopedVariable.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

bool readInEnglish() { return tessel::Localizer::shared().language() == tessel::Language::english; }

const char* sizeName(bool large) { return large ? "large text" : "regular text"; }

// The faults left once the texts that a sample's user or friend wrote are let through: those a
// window cuts by design, where it gives them one line. A picture's name stays only above a fault
// it keeps.
std::string ownFaults(const std::string& found, const std::vector<std::string_view>& theirs) {
    std::string kept, picture;
    std::istringstream lines(found);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  ")) {
            picture = line + "\n";
            continue;
        }
        const bool written =
            std::ranges::any_of(theirs, [&](std::string_view t) { return line.find(t) != std::string::npos; });
        if (written) continue;
        kept += std::exchange(picture, std::string()) + line + "\n";
    }
    return kept;
}

// Reads the labels of every picture the renders would write, in place of writing it, into
// `faults`, each under its picture's name; the renders' folder goes at the end.
struct SnapshotReader {
    std::filesystem::path folder;
    std::string faults;

    explicit SnapshotReader(std::string_view name)
        : folder(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        DashboardSnapshot::readInstead = [this](viewkit::ViewHost& host, const std::filesystem::path& file) {
            const std::string found = labelfaults::faults(host, readInEnglish());
            if (!found.empty()) faults += file.filename().string() + ":\n" + found;
        };
    }
    ~SnapshotReader() {
        DashboardSnapshot::readInstead = nullptr;
        std::filesystem::remove_all(folder);
    }
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    // The faults read since the last call.
    std::string take() { return std::exchange(faults, std::string()); }
};

// The switches a render mode throws for a process that only renders (panels that never show,
// no guard files written), put back after a case that runs the renders in this one.
struct RenderSwitchesBack {
    const bool inert = HotspotPanel::qaInert;
    const bool filesOff = DriftFile::off;
    ~RenderSwitchesBack() {
        HotspotPanel::qaInert = inert;
        DriftFile::off = filesOff;
    }
};

// The dashboard's pages as their tiles open them, in both text sizes and with every description
// open or shut: the main page's rows and the settings page with its desktop cards.
TEST(LabelsWhole, EveryPageTheTilesOpenShowsItsLabelsWhole) {
    struct Case {
        const char* tile;  // the tile that opens the page, by its Korean title; none: the main page
        bool open;
    };
    const Case cases[] = {
        {nullptr, false}, {"설정", false}, {"설정", true}, {"클리너", false}, {"보안", false},
        {"캐릭터 선택", false}, {"꾸미기", false}, {"펫 키우기", false}, {"AI 비서", false},
    };
    // Why a speed test failed, as a run of a speed program that answers nothing gives it: the
    // main page shows it under the speed row.
    const platform::ManualClock clock;
    const auto failure = SpeedTest::measure({"/bin/true", {}, 5}, clock);
    ASSERT_TRUE(std::holds_alternative<std::string>(failure));
    for (const bool large : {false, true}) {
        for (const Case& c : cases) {
            dashtest::Pages p;
            for (AppSettings* settings : {p.d.settings.get(), &p.stores.desk.settings}) {
                settings->settingsTextLarge.set(large);
                settings->expandDetails.set(c.open);
            }
            p.d.speed.failed.set(std::get<std::string>(failure));
            if (c.tile) p.press(tessel::L(c.tile));
            const std::string faults = labelfaults::faults(p.window, readInEnglish());
            EXPECT_TRUE(faults.empty()) << (c.tile ? tessel::L(c.tile) : "the main page") << ", " << sizeName(large)
                                        << (c.open ? ", descriptions open" : "") << ":\n" << faults;
        }
    }
}

// Every screen of the dashboard render: the picker's tabs, the creator, the pet's tabs, the
// assistant's chat, settings and bubbles, the update on offer, in both text sizes.
TEST(LabelsWhole, EveryScreenOfTheDashboardRenderShowsItsLabelsWhole) {
    const RenderSwitchesBack switchesBack;
    for (const bool large : {false, true}) {
        testsupport::ScopedVariable only("QA_ONLY", nullptr);
        rendertest::RenderRun r;
        for (AppSettings* settings : {r.settings.get(), &r.stores.desk.settings}) settings->settingsTextLarge.set(large);
        testsupport::ScopedVariable photo("QA_CHARACTER", rendertest::writePhoto(r.folder).c_str());
        std::string faults;
        r.onHost = [&faults](const std::string& file, viewkit::ViewHost& host) {
            const std::string found = labelfaults::faults(host, readInEnglish());
            if (!found.empty()) faults += file + ":\n" + found;
        };
        r.run.render(r.monitor, "/out");
        EXPECT_TRUE(faults.empty()) << sizeName(large) << ":\n" << faults;
    }
}

// The renders of the desktop's cards, windows and bubbles: the sponsor friend's cards and the
// desktop settings page around them, the breathing break, the agent's approval cards, and the
// extras (the help and guide sheets, the chat's chips, the bubbles of the tour, the update, the
// nudges and the personas), in both text sizes.
TEST(LabelsWhole, EveryCardAndBubbleOfTheDesktopRendersShowsItsLabelsWhole) {
    qtTestApp();
    installLastingQueue();
    const RenderSwitchesBack switchesBack;
    dashtest::Dashboard d;
    // The sponsor render writes its frame's picture itself.
    SnapshotReader reader("labels-whole");
    const std::filesystem::path& to = reader.folder;
    AppSettings& settings = AppSettings::shared();
    // What the renders set in the program's shared settings and write back when they end.
    const testsupport::SettingBack textSizeBack(settings.settingsTextLarge);
    const testsupport::SettingBack detailsBack(settings.expandDetails);
    const testsupport::SettingBack characterBack(settings.character);
    const testsupport::SettingBack linesBack(AssistantSettings::shared().lines);
    const testsupport::SettingBack hoursBack(AssistantSettings::shared().workHours);
    const testsupport::SettingBack buddyBack(MotionStore::shared().cursorBuddy);
    const testsupport::SettingBack boostBack(MotionStore::shared().buddyBoost);
    const testsupport::SettingBack busyBack(MotionStore::shared().macBusy);
    const testsupport::SettingBack askSizeBack(MotionStore::shared().quickAskTextSize);
    const testsupport::SettingBack askAvatarBack(MotionStore::shared().quickAskShowAvatar);
    const testsupport::SettingBack askThemeBack(MotionStore::shared().quickAskTheme);
    const testsupport::SettingBack askMotionBack(MotionStore::shared().quickAskMotion);
    for (const bool large : {false, true}) {
        settings.settingsTextLarge.set(large);
        SponsorQA::render(to);
        BreathView::render(to);
        AgentQA::render(to);
        DesktopQA::render(to);
        DashboardSnapshot::renderExtras(d.monitor, settings, to);
        // The focus widget's sample task, which the widget gives one line.
        const std::string faults = ownFaults(reader.take(), {tessel::L("주간 회의 자료 정리")});
        EXPECT_TRUE(faults.empty()) << sizeName(large) << ":\n" << faults;
    }
}

// The windows the render modes draw (the games, the lunch draw, the meetings, the guard and its day
// record, the hot keys, the friends' notes and photos) and the friends' screens, each with settings
// of its own as the modes run them, in both text sizes.
TEST(LabelsWhole, EveryWindowOfTheRenderModesShowsItsLabelsWhole) {
    qtTestApp();
    installLastingQueue();
    const std::string_view options[] = {
        "--render-season", "--render-lunch",  "--render-meet",  "--render-drift", "--render-day",
        "--render-hotkeys", "--render-draw",  "--render-throw", "--render-remote", "--render-edges",
        "--render-play",   "--render-photo",  "--render-friend-notes", "--render-sticky",
    };
    // The samples' own long texts: the draw's twelve entries, the sticky note, a friend's line in
    // the meeting's recent log.
    const std::map<std::string_view, std::vector<std::string_view>> theirs = {
        {"--render-draw", {"이름이 조금 긴"}}, {"--render-sticky", {"다음 주 발표 준비"}}, {"--render-meet", {"콩이: "}}};
    std::vector<Mode> table = modeTable();
    const auto body = [&table](std::string_view option) {
        for (const Mode& mode : table) {
            if (mode.option == option) return mode.body;
        }
        return FolderBody{};
    };
    const RenderSwitchesBack switchesBack;
    SnapshotReader reader("labels-windows");
    struct OwnStoreBack {
        ~OwnStoreBack() { AppDefaults::setStore(AppDefaults::owner()); }
    } storeBack;
    // The renders read the text size from the program's shared settings.
    const testsupport::SettingBack textSizeBack(AppSettings::shared().settingsTextLarge);
    // The season's render switches the shared seasons hub on and deals it a board, in the store
    // the hub was made over: put back, and its keys taken out again where they were not.
    struct SeasonBack {
        SeasonCenter& center = SeasonCenter::shared();
        const bool on = center.isOn();
        const SeasonState state = center.state();
        const SeasonManifest manifest = center.manifest();
        const bool onStored = AppDefaults::owner()->value("season.on").has_value();
        const bool stateStored = AppDefaults::owner()->value("season.state").has_value();
        ~SeasonBack() {
            center.setOn(on);
            center.setState(state);
            center.setManifest(manifest);
            if (!onStored) AppDefaults::owner()->remove("season.on");
            if (!stateStored) AppDefaults::owner()->remove("season.state");
        }
    } seasonBack;
    // The draw's render deals the shared draw its sample game and entries: put back the same way.
    struct DrawBack {
        GroupDraw& draw = GroupDraw::shared();
        const DrawGame game = draw.game();
        const std::vector<std::string> items = draw.items();
        const bool gameStored = AppDefaults::owner()->value("draw.game").has_value();
        const bool itemsStored = AppDefaults::owner()->value("draw.items").has_value();
        ~DrawBack() {
            draw.setGame(game);
            draw.setItems(items);
            if (!gameStored) AppDefaults::owner()->remove("draw.game");
            if (!itemsStored) AppDefaults::owner()->remove("draw.items");
        }
    } drawBack;
    // Each render starts in an empty folder with settings of its own.
    const auto fresh = [&reader](bool large) {
        std::filesystem::remove_all(reader.folder);
        std::filesystem::create_directories(reader.folder);
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        AppSettings::shared().settingsTextLarge.set(large);
    };
    for (const bool large : {false, true}) {
        for (const std::string_view option : options) {
            const FolderBody render = body(option);
            ASSERT_TRUE(render) << option;
            fresh(large);
            render(reader.folder);
            const auto sample = theirs.find(option);
            const std::string own =
                ownFaults(reader.take(), sample == theirs.end() ? std::vector<std::string_view>{} : sample->second);
            EXPECT_TRUE(own.empty()) << option << ", " << sizeName(large) << ":\n" << own;
        }
        fresh(large);
        SocialScreensQA::render(reader.folder);
        const std::string faults = reader.take();
        EXPECT_TRUE(faults.empty()) << "the friends' screens, " << sizeName(large) << ":\n" << faults;
    }
}

// A busy process's row says why it is offered whole, however long the reason reads in the
// language: how long, how busy, and whether it runs on its own.
TEST(LabelsWhole, ARunawaysReasonIsReadWhole) {
    for (const bool orphan : {false, true}) {
        testing::CleanerViewFixture f;
        RunawayCandidate candidate;
        candidate.pid = 4242;
        candidate.name = "indexer";
        candidate.path = "/usr/bin/idx";
        candidate.cpu = 1.0;
        candidate.duration = 3 * 3600 + 25 * 60;
        candidate.orphan = orphan;
        const viewkit::View row = f.page->runawayRow(candidate);
        viewkit::ViewHost host([row] { return row; });
        host.setSize({360, 200});
        const std::string faults = labelfaults::faults(host, readInEnglish());
        EXPECT_TRUE(faults.empty()) << (orphan ? "on its own" : "in the background") << ":\n" << faults;
    }
}

// The window manager shows a box's title whole: the box the program shows is as wide as its
// title needs beside the bar's buttons, however short its texts.
TEST(LabelsWhole, EveryMessageBoxIsAsWideAsItsTitleNeeds) {
    static const bool watching = [] {
        desktop::keepBoxTitlesWhole(qtTestApp());
        return true;
    }();
    ASSERT_TRUE(watching);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QMessageBox>()> make;
    };
    const Case cases[] = {
        {"about", [] { return MoreMenu::makeAbout(); }},
        {"the restart question", [] { return makeRestartPrompt(); }},
        {"a refused restart", [] { return makeRestartFailure("Access denied"); }},
        {"a short note", [] {
             auto box = std::make_unique<QMessageBox>();
             box->setWindowTitle(QString::fromStdString(tessel::L("브램블윅")));
             box->setText("OK");
             return box;
         }},
    };
    for (const Case& c : cases) {
        const auto box = c.make();
        box->show();
        QApplication::processEvents();
        EXPECT_GE(box->width(), desktop::titleBarWidth(box->windowTitle())) << c.name;
        // A second showing lays the box out again and keeps the room.
        box->hide();
        box->setInformativeText("Again");
        box->show();
        QApplication::processEvents();
        EXPECT_GE(box->width(), desktop::titleBarWidth(box->windowTitle())) << c.name << ", shown again";
        box->hide();
    }
}

}  // namespace
}  // namespace kettlemoor
