/*
 * Draws the pet page in each appearance: every listed tab with the furnished pet, then a hungry
 * and an away pet. The page reads its pet from the model, so each picture first swaps the model's
 * state, and a guard returns the kept one at the end. The time is read once, so the samples agree
 * on it.
 */
#include <array>
#include <string>
#include <utility>

#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Pet/PetState.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"

namespace kettlemoor {
namespace {

constexpr std::array<std::pair<PetTab, std::string_view>, 5> tabs = {{
    {PetTab::missions, "missions"},
    {PetTab::shop, "shop"},
    {PetTab::decor, "decor"},
    {PetTab::focus, "focus"},
    {PetTab::diary, "diary"},
}};

}  // namespace

void DashboardSnapshot::renderPet(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to) {
    DashboardRenderRun::program(settings).renderPet(monitor, to);
}

void DashboardRenderRun::renderPet(SystemMonitor& monitor, const std::filesystem::path& to) {
    auto& model = pet();
    const double now = hooks_.now();
    QARender::fullHeight = true;
    // The copy is taken before the first swap, and the destructor also runs when a snapshot
    // throws.
    struct PutBack {
        PetModel& model;
        PetState kept;
        ~PutBack() {
            QARender::fullHeight = false;
            model.setState(std::move(kept));
        }
    } putBack{model, model.state()};

    PetState hungry(now);
    hungry.adopted = true;
    hungry.food = 18;
    hungry.mood = 42;
    // Copied from the hungry pet, so it stays adopted with mood 42; only the food and the absence
    // differ.
    PetState away = hungry;
    away.awaySince = now;
    away.food = 0;

    // The state comes in by value: hungry and away are copied at each call and are still whole for
    // the second appearance.
    const auto draw = [&](PetState state, PetTab tab, const std::string& screen, const Appearance& appearance) {
        model.setState(std::move(state));
        PetHomeView page(monitor, shared_.settings, [] {}, model, tab);
        snapshotView(page.body(), screen, appearance, to);
    };
    for (const auto& appearance : appearances) {
        for (const auto& [tab, name] : tabs) {
            // Only the focus tab gets a running work period; the other tabs show the pet without
            // one.
            draw(DashboardSnapshot::furnished(now, tab == PetTab::focus), tab, "pet-" + std::string(name), appearance);
        }
        draw(hungry, PetTab::shop, "pet-hungry", appearance);
        draw(away, PetTab::missions, "pet-away", appearance);
    }
}

}  // namespace kettlemoor
