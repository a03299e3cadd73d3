/*
 * Builds three screens out of the program's own views and writes each one as a picture per
 * appearance. Two of them lay out still frames at fixed turns and moments, so no animation has to
 * run, and the third is a settings block over a store in memory. All three go through draw(),
 * which names the files.
 */
#include "Kettlemoor/UI/Throw/ThrowQA.hpp"

#include <string>
#include <vector>

#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "Kettlemoor/UI/FriendRoom/StunView.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Throw/ThrowItemView.hpp"
#include "Kettlemoor/UI/Throw/ThrowSettings.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::ThrowQA {
namespace {

using namespace viewkit;

constexpr double kItemSide = 32;
constexpr double kTurns[] = {0, 0.8, 1.6, 2.4};

void draw(const View& screen, std::string_view name, const std::filesystem::path& folder) {
    for (const auto& appearance : DashboardRenderRun::appearances) {
        // For the screen "items" and the appearance word "light" this gives throw-items-light.png
        // in the folder.
        const auto file = folder / ("throw-" + std::string(name) + "-" + std::string(appearance.word) + ".png");
        DashboardSnapshot::snapshot(screen, appearance.name, file);
    }
}

View items() {
    std::vector<View> rows;
    for (const ThrowItem& item : Throwables::all()) {
        std::vector<View> row{Text(item.name).font(Font::system(12)).frame(80, std::nullopt, Alignment::leading)};
        for (const double turn : kTurns) row.push_back(ThrowItemView{item, turn}.body().frame(kItemSide, kItemSide));
        rows.push_back(HStack(8, Alignment::center, std::move(row)));
    }
    return VStack(6, Alignment::leading, std::move(rows)).padding();
}

View stuns() {
    // Each number is the moment at which one still is taken. The hearts stop at 1, inside the 1.5
    // seconds that StunOverlay::heartsSeconds gives them.
    const auto row = [](StunKind kind, std::vector<double> moments) {
        std::vector<View> pictures;
        for (const double t : moments) pictures.push_back(StunView{kind, t}.body().frame(StunView::width, StunView::height));
        return HStack(8, Alignment::center, std::move(pictures));
    };
    return VStack(8, Alignment::leading,
                  {row(StunKind::out(StunRule::stunSeconds), {0.2, 2, 4, 5.8}), row(StunKind::bonk(), {0, 0.15, 0.3}),
                   row(StunKind::hearts(), {0, 0.5, 1})})
        .padding();
}

}  // namespace

void render(const std::filesystem::path& folder) {
    draw(items(), "items", folder);
    draw(stuns(), "stun", folder);
    // A store in memory leaves the user's own settings alone. The switch must be on, since
    // ThrowSettings::body() adds the menu and the guard only then.
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set(ThrowCenter::onKey, true);
    store->set(ThrowCenter::itemKey, std::int64_t{2});
    // The menu's binding keeps a pointer to this temporary, which lives until the whole statement
    // ends, so it is still there while draw() runs.
    draw(ThrowSettings(store, {}).body().frame(340, std::nullopt).padding(), "settings", folder);
}

}  // namespace kettlemoor::ThrowQA
