/*
 * Starts the program and connects its parts. CursorFriendLaunch holds the order of the start and
 * reaches the outside only through its Services, while Program fills these in with the shared
 * objects. Packs are loaded first, then a character is chosen, and only then do the buddy, the rug
 * and the tray icon start. After that, changed settings lead back to rebuild(), which refreshes
 * the tray icon and its menu.
 */
#include "Kettlemoor/App/Buddy/CursorFriendLaunch.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <string>

#include <QIcon>
#include <QSize>
#include <QSystemTrayIcon>

#include "Desktop/Windows/WindowList.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Rug/DesktopRug.hpp"
#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/App/Shell/DashboardOpeners.hpp"
#include "Kettlemoor/App/Shell/DashboardWindow.hpp"
#include "Kettlemoor/App/Shell/FeatureHooks.hpp"
#include "Kettlemoor/App/Shell/LoginItem.hpp"
#include "Kettlemoor/App/Shell/QuitShortcut.hpp"
#include "Kettlemoor/App/Shell/SettingsNotice.hpp"
#include "Kettlemoor/App/Rug/RugMenu.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdate.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/App/StatusMenu/TrayPulse.hpp"
#include "Kettlemoor/App/StatusMenu/TraylessHint.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Metrics/Samplers/CPUSampler.hpp"
#include "Kettlemoor/Cleaner/Apps/AppActivity.hpp"
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Platform/Files.hpp"
#include "Platform/ResidentMemory.hpp"
#include "TesselCore/Files/ResourcePath.hpp"
#include "Platform/qt/ProgramQuit.hpp"

namespace kettlemoor {
namespace {

// The place in this array is the pack's rank in order(), so moving a name changes both the sorting
// and which pack a first start picks.
constexpr std::array<std::string_view, 6> packNames{"nubbinpom", "tabbin", "lopsy", "sailpuff", "dumplo", "pebblo"};

}  // namespace

CursorFriendLaunch::CursorFriendLaunch(platform::SettingsStore& defaults, AppSettings& settings,
                                       MotionStore& motion, platform::MainQueue& queue, Services services)
    : defaults_(defaults), settings_(settings), motion_(motion), services_(std::move(services)),
      rebuildSoon_(queue, [this] {
          if (services_.rebuild) services_.rebuild();
      }) {}

// Finds the name anywhere in the ID, but only with a hyphen before it: "x-tabbin" gives 1, while a
// bare "tabbin" gives 99. The first name that matches wins.
int CursorFriendLaunch::order(std::string_view packID) {
    for (std::size_t rank = 0; rank < packNames.size(); ++rank) {
        if (packID.find("-" + std::string(packNames[rank])) != std::string_view::npos) return static_cast<int>(rank);
    }
    return 99;
}

std::vector<AnimatedCharacterPtr> CursorFriendLaunch::inPackOrder(std::vector<AnimatedCharacterPtr> packs) {
    // Packs with no listed name all rank 99, and the stable sort keeps them in the order they were
    // loaded, behind the listed ones.
    std::stable_sort(packs.begin(), packs.end(),
                     [](const auto& a, const auto& b) { return order(a->id()) < order(b->id()); });
    return packs;
}

// Runs once; later calls return at once. Each service may be left empty, and its step is then
// skipped.
void CursorFriendLaunch::launch() {
    if (launched_) return;
    // Set before any service runs, so a call that comes back here from one of them can't start
    // everything twice.
    launched_ = true;

    if (services_.loadPacks) packs_ = inPackOrder(services_.loadPacks());
    if (services_.addOriginal) {
        for (const auto& pack : packs_) services_.addOriginal(pack);
    }
    // Needs packs_ filled, since both the check of the saved choice and the fallback look there.
    // It comes before the buddy starts, so the buddy finds a character chosen.
    chooseCharacter();
    applyFirstRunDefaults();

    if (services_.startBuddy) services_.startBuddy();
    if (services_.startRug) services_.startRug();
    if (services_.createStatusItem) services_.createStatusItem();
    if (services_.rebuild) services_.rebuild();
    // Watching begins after the choice, the first-run defaults and the first rebuild, so the
    // settings written above don't ask for another one.
    for (platform::Signal<>* signal : services_.observed) rebuildSoon_.watch(*signal);
    if (services_.startUpdate) services_.startUpdate();
}

// Tells whether the saved choice can still be found. A cat, custom character or pack that has gone
// makes it false, and chooseCharacter() then replaces it.
bool CursorFriendLaunch::chosenExists() const {
    using tessel::SpriteCharacter;
    // A first start has chosen nothing yet.
    if (!defaults_.has(settings_.character.key())) return false;
    switch (settings_.character.get()) {
        case SpriteCharacter::dog: return true;
        case SpriteCharacter::cat: return CatCatalog::character(settings_.catID.get()) != nullptr;
        case SpriteCharacter::custom: return settings_.activeCustom().has_value();
        case SpriteCharacter::original: {
            // The ID is optional, and an empty one counts as no choice. Otherwise either the
            // catalog or the packs just loaded may know it.
            const auto& chosen = settings_.originalID.get();
            return chosen && (OriginalCatalog::character(chosen) ||
                              std::any_of(packs_.begin(), packs_.end(), [&](const auto& pack) { return pack->id() == *chosen; }));
        }
    }
    return false;
}

void CursorFriendLaunch::chooseCharacter() {
    if (chosenExists()) return;
    settings_.character.set(tessel::SpriteCharacter::original);
    // Without packs the ID is left empty, which chosenExists() rejects, so the next start tries
    // again.
    settings_.originalID.set(packs_.empty() ? std::nullopt : std::optional(packs_.front()->id()));
}

void CursorFriendLaunch::applyFirstRunDefaults() {
    // The saved key limits these values to the first start; later starts keep what the user has
    // set.
    if (defaults_.has(firstRunKey)) return;
    defaults_.set(firstRunKey, true);
    motion_.cursorBuddy.set(true);
    motion_.buddySize.set(BuddySize::large);
    motion_.buddyBoost.set(BuddyBoost::big);
}

namespace NubbinCursor {
namespace {

// Owns what must last as long as the program. Members are built in the order they are declared:
// launch needs the store in defaults, and menu takes its packs from launch, so their order
// matters.
struct Program {
    std::shared_ptr<platform::SettingsStore> defaults = AppDefaults::store();
    CursorFriendLaunch launch;
    StatusMenu menu;
    std::unique_ptr<StatusMenuIcon> item;
    std::unique_ptr<TrayPulse> pulse;

    Program()
        : launch(*defaults, AppSettings::shared(), MotionStore::shared(), platform::MainQueue::shared(), services()),
          menu(AppSettings::shared(), MotionStore::shared(), launch.packs(), menuServices()) {}

    // The functions that call program() run only from launch() on, when the instance is complete.
    // Calling it while these services are being built would enter the static's initialisation
    // again. The update switch is among the observed signals because the menu's text about new
    // versions depends on it.
    static CursorFriendLaunch::Services services() {
        return {
            .loadPacks =
                [] {
                    std::vector<std::filesystem::path> roots{tessel::resourcePath("Packs")};
                    try {
                        // If finding the user's folder fails, the packs shipped with the program
                        // still load. If only the removal of leftovers fails, the folder is
                        // already in roots and is read all the same.
                        roots.push_back(CharacterPack::userPacks());
                        GPTPet::removeLeftovers(roots.back());
                    } catch (const platform::files::FileError& error) {
                        std::cerr << "내 캐릭터 팩 폴더를 읽지 못했어요: " << error.what() << "\n";
                    }
                    const auto loaded = CharacterPack::loadAllIn(roots);
                    // Reading and checking every pack is the start's largest burst, and it ends
                    // before the first window shows: what it and Qt's set-up used goes back now.
                    platform::ResidentMemory::handBack();
                    return std::vector<AnimatedCharacterPtr>(loaded.begin(), loaded.end());
                },
            .addOriginal = [](const AnimatedCharacterPtr& pack) { OriginalCatalog::add(pack); },
            .startBuddy = [] { CursorBuddy::shared().start(); },
            .startRug = [] { DesktopRug::shared().start(); },
            .createStatusItem =
                [] {
                    // The icon comes before the pulse, whose draw function paints on it.
                    program().item = std::make_unique<StatusMenuIcon>(platform::MainQueue::shared());
                    program().pulse = std::make_unique<TrayPulse>(pulseEnvironment());
                },
            .rebuild = [] { NubbinCursor::rebuild(); },
            .startUpdate = [] { NubbinUpdate::shared().start(); },
            .observed = {&AppSettings::shared().willChange, &MotionStore::shared().willChange,
                         &RugStore::shared().willChange, &Updater::shared().autoUpdate.didChange},
        };
    }

    // The sampler and the last logged text sit in shared pointers, so they outlive a single call
    // and copies of the functions share them.
    static TrayPulse::Environment pulseEnvironment() {
        auto& queue = platform::MainQueue::shared();
        return {
            .queue = queue,
            .cpu =
                [sampler = std::make_shared<CPUSampler>(queue.clock())] {
                    // User and system time together make up the load.
                    const CPUStats stats = sampler->sample();
                    return stats.user + stats.system;
                },
            .showPercent = [] { return AppSettings::shared().showCPUPercent.get(); },
            .focusClock = [] { return FocusCenter::shared().menuTitle(); },
            .draw =
                [told = std::make_shared<std::string>()](const StatusFace& face) {
                    // With no icon to paint on, the face is reported as changed.
                    if (!program().item) return true;
                    // The face is drawn on every call, but a log line needs a log function and a
                    // text other than the last one told. An empty told marks that nothing was
                    // logged yet.
                    const bool changed = program().item->showFace(face);
                    // What the picture carries, for the test run, each time that changes.
                    if (!HotspotPanel::qaLog || (!told->empty() && *told == face.badge + "\n" + face.tooltip))
                        return changed;
                    *told = face.badge + "\n" + face.tooltip;
                    // An icon without sizes gives Qt's default size here, which is logged as
                    // -1x-1.
                    const QSize drawn = program().item->tray().icon().availableSizes().value(0);
                    HotspotPanel::qaLog("tray picture " + std::to_string(drawn.width()) + "x" +
                                        std::to_string(drawn.height()) + " badge " +
                                        (face.badge.empty() ? std::string("-") : face.badge));
                    return changed;
                },
            .trayShown = [] { return StatusMenuIcon::trayAvailable(); },
        };
    }

    // The tray's "종료" and Ctrl+Q: the event loop ends, and the settings are saved on the way out.
    static void quit() { platform::quitProgram(); }

    static StatusMenu::Services menuServices() {
        return {
            .loginItemEnabled = [] { return LoginItem::shared().status() == LoginItem::Status::enabled; },
            .setLoginItem = [](bool on) { LoginItem::shared().setEnabled(on); },
            .tell = [](const std::string& note) { SpeechBubbleCenter::shared().say(note, SpeechSource::system); },
            .rebuild = [] { NubbinCursor::rebuild(); },
            .quit = quit,
            .openSettings = [] { DashboardWindow::shared().open(); },
            .version = AppInfo::version(),
            .newVersions =
                [] {
                    using Kind = NubbinUpdate::InstallKind;
                    // The kind of install decides first: only a replaceable one goes on to ask the
                    // user's update switch.
                    switch (NubbinUpdate::shared().installKind()) {
                        case Kind::packaged: return StatusMenu::NewVersions::byPackageManager;
                        case Kind::fixed: return StatusMenu::NewVersions::never;
                        case Kind::replaceable: break;
                    }
                    return Updater::shared().autoUpdate.get() ? StatusMenu::NewVersions::bySelf
                                                              : StatusMenu::NewVersions::switchedOff;
                },
            .rug = &RugStore::shared(),
            .rugChoices = [](const RugPrefs& prefs) { return RugMenu::choices(prefs); },
            .pickRugPhoto = [](auto done) { RugMenu::pickPhoto(std::move(done)); },
            .smoothRug = [] { DesktopRug::shared().smooth(); },
        };
    }

    // Built on first use and kept until the program ends; launch(), packs() and rebuild() all work
    // on this one instance.
    static Program& program() {
        static Program instance;
        return instance;
    }
};

}  // namespace

// The hooks, the quit shortcut and the openers are installed before the first window or menu of
// the start can need them.
void launch() {
    FeatureHooks::install();
    QuitShortcut::install(Program::quit);
    DashboardOpeners::install(DashboardWindow::shared());
    // AppActivity is given functions for the front process and for a process's control group, so
    // it can ask for them when it needs to.
    AppActivity::shared().watch(platform::MainQueue::shared(), desktop::WindowList::frontPID,
                                [](std::int32_t pid) { return Processes::controlGroup(pid); });
    Program::program().launch.launch();
    // Comes after the start, when the character and first-run values are already in the store.
    SettingsNotice::tell(*AppDefaults::store(), SpeechBubbleCenter::shared());
    TraylessHint::launch();
}

// Empty until launch() has loaded the packs.
const std::vector<AnimatedCharacterPtr>& packs() { return Program::program().launch.packs(); }

void rebuild() {
    Program& program = Program::program();
    // The buddy and the rug start before the icon exists, so a rebuild asked for by then is
    // skipped; launch() makes one itself once the icon is there.
    if (!program.item) return;
    // Taken once, so that the icon and the pulse start from the same face.
    const StatusFace face = program.menu.face();
    program.item->show(face, program.menu.items());
    if (program.pulse) program.pulse->show(program.menu.sprites(), face);
}

}  // namespace NubbinCursor

}  // namespace kettlemoor
