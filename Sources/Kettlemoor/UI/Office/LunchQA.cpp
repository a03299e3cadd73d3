/*
 * Renders the lunch lever to PNG files, first without a pick and then with one drawn from a
 * generator with a fixed start. The order matters: the first pictures are taken before the two
 * sample menus are added.
 */
#include "Kettlemoor/UI/Office/LunchQA.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Services/Draws/SplitMix64.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Office/LunchLeverView.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor::LunchQA {
namespace {

constexpr std::pair<std::string_view, std::string_view> kAppearances[] = {
    {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};

void snapshots(Lunch& lunch, const std::optional<LunchPick>& preset, std::string_view prefix,
               const std::filesystem::path& folder) {
    for (const auto& [appearance, name] : kAppearances) {
        // Both appearances get a new view with the same preset, so they show the same pick. The
        // prefix "lunch-empty-" with "light" gives lunch-empty-light.png.
        LunchLeverView view(lunch, preset);
        DashboardSnapshot::snapshot(view.body(), appearance, folder / (std::string(prefix) + std::string(name) + ".png"));
    }
}

}  // namespace

void render(const std::filesystem::path& folder) {
    Lunch lunch(AppDefaults::store());
    snapshots(lunch, std::nullopt, "lunch-empty-", folder);

    lunch.add("회사 앞 국수집");
    lunch.add("편의점 도시락");
    SplitMix64 generator(7);
    const auto draw = lunch.pull(platform::SystemClock::shared().now(), generator);
    // If the pull draws nothing, the pictures are still written, with question marks on the reel.
    snapshots(lunch, draw ? std::optional(draw->pick) : std::nullopt, "lunch-result-", folder);
}

}  // namespace kettlemoor::LunchQA
