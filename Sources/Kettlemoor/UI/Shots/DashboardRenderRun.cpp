/*
 * Drives the whole render run: it sets the photo, samples the machine, then draws one group or the
 * full sequence. Dashboard pages go through snapshotPage and other views through snapshotView, and
 * both end in the snapshot hook with a file name made from screen and appearance. Waits, clock,
 * pictures and separate groups are hooks, so the same sequence can run over other objects than
 * those program() supplies. Settings carry over from step to step, which is why several steps set
 * the character first.
 */
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "Desktop/EventLoopTurn.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Agent/AgentQA.hpp"
#include "Kettlemoor/UI/Breath/BreathView.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/DesktopQA.hpp"
#include "Kettlemoor/UI/Security/SecurityQA.hpp"
#include "Kettlemoor/UI/Shots/SocialScreensQA.hpp"
#include "Kettlemoor/UI/Shots/SponsorQA.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

const DashboardRenderRun::Appearance DashboardRenderRun::appearances[2] = {
    {DashboardSnapshot::aqua, "light"},
    {DashboardSnapshot::darkAqua, "dark"},
};

namespace {

ReleaseManifest sampleUpdate() {
    return ReleaseManifest{"1.9", 99, std::string(UpdateCheck::site), std::string(64, '0'), "13.0",
                           "사진 캐릭터를 AI가 도트 그림으로 다듬어 줘요 (미리보기 예시)"};
}

DashboardPage pageOf(DashboardPage::Kind kind) { return DashboardPage{kind, {}}; }

// The file name takes the appearance's word, not its name: "dog" in the second appearance becomes
// dog-dark.png.
std::filesystem::path pictureFile(const std::filesystem::path& to, std::string_view screen,
                                  const DashboardRenderRun::Appearance& appearance) {
    return to / (std::string(screen) + "-" + std::string(appearance.word) + ".png");
}

}  // namespace

DashboardRenderRun::DashboardRenderRun(Shared shared, Hooks hooks)
    : shared_(std::move(shared)), hooks_(std::move(hooks)) {}

DashboardRenderRun DashboardRenderRun::program(AppSettings& settings) {
    // The list fills Hooks by position and must keep the order of its fields. The first two have
    // the same type, so swapping them would still compile.
    Hooks hooks{
        [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
        desktop::turnEventLoop,
        DashboardSnapshot::snapshot,
        DashboardSnapshot::renderCleaner,
        [] { return platform::MainQueue::shared().clock().now(); },
        [&settings](Group group, const std::filesystem::path& to) {
            switch (group) {
            case Group::agent: return AgentQA::render(to);
            case Group::sponsor: return SponsorQA::render(to);
            case Group::desktop: return DesktopQA::render(to);
            case Group::breath: return BreathView::render(to);
            case Group::social: return SocialScreensQA::render(to);
            case Group::weather: return DashboardSnapshot::renderWeather(settings, to);
            // Extras, pages and picker end here; render() deals with them before it reaches this
            // hook.
            default: return;
            }
        },
        [](DashboardRenderRun& run, SystemMonitor& monitor, const std::filesystem::path& to) {
            SecurityQA::render(run, monitor, to);
        },
    };
    // Without services, customs() and pet() fall back to the program's shared objects.
    return DashboardRenderRun(Shared{settings, Updater::shared(), DriftCenter::shared(), std::nullopt},
                              std::move(hooks));
}

std::optional<DashboardRenderRun::Group> DashboardRenderRun::onlyGroup() {
    static constexpr std::pair<std::string_view, Group> groups[] = {
        {"agent", Group::agent},     {"extras", Group::extras},   {"desktop", Group::desktop},
        {"social", Group::social},   {"sponsor", Group::sponsor}, {"breath", Group::breath},
        {"weather", Group::weather}, {"pages", Group::pages},     {"picker", Group::picker},
    };
    for (const auto& [name, group] : groups) {
        const char* value = std::getenv("QA_ONLY");
        // The null test must come first, since a string_view cannot be compared with a null
        // pointer. The whole text has to match: "page" selects nothing, and render() then draws
        // the full sequence.
        if (value && name == value) return group;
    }
    return std::nullopt;
}

void DashboardRenderRun::render(SystemMonitor& monitor, const std::filesystem::path& to) {
    shared_.settings.photoPath.set(DashboardSnapshot::qaPhoto());
    // Sampling comes before the choice of group, so even a single group takes its 1.0 + 4.5 s of
    // waiting.
    sample(monitor);

    const auto only = onlyGroup();
    if (only == Group::pages) return renderPages(monitor, to);
    if (only == Group::extras) return DashboardSnapshot::renderExtras(monitor, shared_.settings, to);
    // The picker is let through because it is also the first step of the full sequence, which
    // stops after it when only the picker was asked for.
    if (only && only != Group::picker) {
        if (hooks_.renderGroup) hooks_.renderGroup(*only, to);
        return;
    }

    renderPicker(monitor, to);
    if (only == Group::picker) return;
    shared_.settings.character.set(tessel::SpriteCharacter::dog);
    renderDashboardPages(monitor, to);
    renderUpdate(monitor, to);
    renderCustom(monitor, to);
    // Called without a test, unlike renderSecurity, so a full run needs it set: an empty
    // std::function throws std::bad_function_call.
    hooks_.renderCleaner(monitor, to);
    if (hooks_.renderSecurity) hooks_.renderSecurity(*this, monitor, to);
    renderPages(monitor, to);
}

void DashboardRenderRun::sample(SystemMonitor& monitor) {
    monitor.sampleNow();
    hooks_.sleep(1.0);
    monitor.sampleNow();
    monitor.start();
    // The loop has to turn here rather than the thread sleep, or the monitor's own ticks would not
    // run.
    hooks_.turnMainLoop(4.5);
    // Stopped before the last sample, so no tick changes the figures between pictures, which turn
    // the loop too.
    monitor.stop();
    monitor.sampleNow();
}

// Draws with whatever character is set; render() chooses the dog just before.
void DashboardRenderRun::renderDashboardPages(SystemMonitor& monitor, const std::filesystem::path& to) {
    for (const auto& appearance : appearances) {
        snapshotPage(monitor, pageOf(DashboardPage::Kind::settings), "settings", appearance, to);
        snapshotPage(monitor, pageOf(DashboardPage::Kind::dog), "dog", appearance, to);
        snapshotPage(monitor, pageOf(DashboardPage::Kind::customize), "customize", appearance, to);
    }
}

void DashboardRenderRun::renderUpdate(SystemMonitor& monitor, const std::filesystem::path& to) {
    auto& updater = shared_.updater;
    updater.autoUpdate.set(false);
    updater.available.set(sampleUpdate());
    // Clears the offer also when a snapshot throws. In a full run the main page is drawn again
    // later as "dashboard" and must not show the update.
    struct Withdraw {
        Updater& updater;
        ~Withdraw() { updater.available.set(std::nullopt); }
    } withdraw{updater};
    for (const auto& appearance : appearances) {
        snapshotPage(monitor, pageOf(DashboardPage::Kind::settings), "settings-update-available", appearance, to);
        snapshotPage(monitor, pageOf(DashboardPage::Kind::main), "dashboard-update-available", appearance, to);
    }
}

void DashboardRenderRun::renderPages(SystemMonitor& monitor, const std::filesystem::path& to) {
    // Set here as well because the pages group comes straight to this method, without the picker
    // run that leaves the dog behind.
    shared_.settings.character.set(tessel::SpriteCharacter::dog);
    for (const auto& appearance : appearances) {
        snapshotPage(monitor, pageOf(DashboardPage::Kind::main), "dashboard", appearance, to);
        // Shows the pet as the model holds it; renderPet swaps in its samples only afterwards.
        snapshotPage(monitor, pageOf(DashboardPage::Kind::pet), "pet", appearance, to);
        snapshotPage(monitor, pageOf(DashboardPage::Kind::assistant), "assistant", appearance, to);
    }
    // Outside the loop, since renderPet goes through both appearances itself.
    renderPet(monitor, to);
    renderAssistant(monitor, to);
}

void DashboardRenderRun::snapshotPage(SystemMonitor& monitor, DashboardPage page, std::string_view screen,
                                      const Appearance& appearance, const std::filesystem::path& to) {
    const auto quit = [] {};
    // Each picture gets a newly built dashboard. Two constructors are possible, hence the pointer;
    // only the chosen branch runs, so the page is moved once.
    auto view = shared_.services
                    ? std::make_unique<DashboardView>(monitor, shared_.settings, quit, std::move(page), shared_.updater,
                                                      shared_.drift, *shared_.services)
                    : std::make_unique<DashboardView>(monitor, shared_.settings, quit, std::move(page), shared_.updater,
                                                      shared_.drift);
    hooks_.snapshot(view->body(), appearance.name, pictureFile(to, screen, appearance));
}

void DashboardRenderRun::snapshotWholePage(SystemMonitor& monitor, DashboardPage page, std::string_view screen,
                                           const Appearance& appearance, const std::filesystem::path& to) {
    QARender::fullHeight = true;
    // Switches the flag off rather than back to its former value, so this must not be called while
    // renderPet has the flag on: the pet pictures after it would lose their full height.
    struct Off {
        ~Off() { QARender::fullHeight = false; }
    } off;
    snapshotPage(monitor, std::move(page), screen, appearance, to);
}

void DashboardRenderRun::snapshotView(const viewkit::View& view, std::string_view screen, const Appearance& appearance,
                                      const std::filesystem::path& to) {
    // The width matches the 400 points snapshot starts with; the height is left open for the
    // content to decide.
    hooks_.snapshot(view.frame(400, std::nullopt), appearance.name, pictureFile(to, screen, appearance));
}

CustomCharacterStore& DashboardRenderRun::customs() const {
    // Services may be present without a store, so both are tested. The shared store is asked for
    // only when there is none, and pet() works the same way.
    return shared_.services && shared_.services->customs ? *shared_.services->customs : CustomCharacterStore::shared();
}

PetModel& DashboardRenderRun::pet() const {
    return shared_.services && shared_.services->pet ? *shared_.services->pet : PetModel::shared();
}

}  // namespace kettlemoor
