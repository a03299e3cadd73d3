/*
 * Puts the GroupDraw model into hand-made states and saves the view of each one as a PNG. The
 * records come from fixed seeds and are collected in one DrawBook; qaSet then hands a record and
 * that book to the model before its snapshots, because GroupDrawView takes its content from the
 * model. Time is frozen separately, through the `at` value that scene() passes to the view.
 */
#include "Kettlemoor/UI/GroupDraw/GroupDrawQA.hpp"

#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/SetForScope.hpp"

namespace kettlemoor::GroupDrawQA {
namespace {

DrawRecord record(DrawGame game, std::string_view title, const std::vector<std::string>& items, std::uint64_t seed,
                  std::string from, std::string sender, double now) {
    // make() can yield nothing, and a scene without a share would have no picture, so this stops
    // the run instead of skipping the file.
    auto share = DrawShare::make(game, title, items, seed);
    if (!share) throw std::runtime_error("draw scene has no valid share");
    return {.share = std::move(*share), .from = std::move(from), .sender = std::move(sender), .at = now, .ended = false};
}

double length(const DrawRecord& record) {
    // The length depends on the plan as well as the game, so it is worked out per record. A draw
    // of 10 seconds would be frozen at 5.5 for its mid scene.
    return DrawRules::duration(record.share.game, DrawRules::plan(record.share));
}

void scene(GroupDraw& draw, std::optional<double> at, std::string_view appearance, const std::filesystem::path& file) {
    GroupDrawView view(draw, AppSettings::shared(), at);
    DashboardSnapshot::snapshot(view.body(), appearance, file);
}

}  // namespace

void render(const std::filesystem::path& folder) { render(folder, GroupDraw::shared()); }

void render(const std::filesystem::path& folder, GroupDraw& draw) {
    const tessel::SetForScope inert(HotspotPanel::qaInert, true);
    const std::vector<std::string> names{"nabi", "콩이", "나", "두부", "감자", "치즈"};
    draw.setItems(names);
    draw.setShare(false);

    // One reading of the clock stamps all the records, so they and the book agree on the time.
    const double now = draw.queue().clock().now();
    const std::string me = tessel::L("나");
    const DrawRecord draws[] = {
        record(DrawGame::roulette, "커피 쏘기", names, 41, me, "me", now),
        record(DrawGame::ladder, "", names, 42, "nabi", "f:x", now),
        record(DrawGame::lots, "", names, 43, me, "me", now),
    };
    DrawBook book;
    for (const auto& d : draws) {
        // A result that tests true counts as a refusal by the book.
        if (book.add(d, now)) throw std::runtime_error("draw scene was not booked");
    }

    draw.qaSet(std::nullopt, DrawBook{});
    scene(draw, std::nullopt, DashboardSnapshot::aqua, folder / "draw-empty.png");

    for (const auto& d : draws) {
        const std::string game(rawText(d.share.game));
        draw.setGame(d.share.game);
        draw.qaSet(d, book);
        // Passing exactly the full length makes the view's `t >= length` true, which shows the
        // winner.
        const double full = length(d);
        scene(draw, 0.55 * full, DashboardSnapshot::aqua, folder / ("draw-" + game + "-mid.png"));
        scene(draw, full, DashboardSnapshot::aqua, folder / ("draw-" + game + "-light.png"));
        scene(draw, full, DashboardSnapshot::darkAqua, folder / ("draw-" + game + "-dark.png"));
    }

    std::vector<std::string> longEntries;
    for (int k = 1; k <= 12; ++k) longEntries.push_back("항목 " + std::to_string(k) + " 이름이 조금 긴 편");
    for (const DrawGame game : {DrawGame::roulette, DrawGame::ladder}) {
        // This record is staged without being added to the book, so the history passed along still
        // holds the three earlier draws.
        const auto d = record(game, "", longEntries, 9, me, "me", now);
        draw.qaSet(d, book);
        scene(draw, length(d), DashboardSnapshot::aqua, folder / ("draw-" + std::string(rawText(game)) + "-12.png"));
    }
}

}  // namespace kettlemoor::GroupDrawQA
