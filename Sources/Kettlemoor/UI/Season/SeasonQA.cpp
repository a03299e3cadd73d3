/*
 * Writes pictures of the season screens from a made-up season and state. sample() deals a board
 * and opens part of it, render() loads the result into the stage's center, and each scene builds
 * its view from that center when it is called. The last two pictures put other states into the
 * same center, so they have to come after the loop over the scenes. The center is left holding the
 * last state set.
 */
#include "Kettlemoor/UI/Season/SeasonQA.hpp"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unicode/calendar.h>

#include "Kettlemoor/Updates/Seasons/SeasonRules.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "Kettlemoor/UI/Season/SeasonBoardView.hpp"
#include "Kettlemoor/UI/Season/SeasonSettings.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "Kettlemoor/Updates/Plugins/PluginRules.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor::SeasonQA {
namespace {

using namespace std::chrono_literals;

// The day is read in ICU's default calendar and time zone. Offsets are plain seconds: 1'728'000 is
// 20 times 86'400, so 20 days.
std::string dayAfter(std::chrono::system_clock::time_point now, std::chrono::seconds offset) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    return PluginRules::day(now + offset, *calendar);
}

struct Sample {
    SeasonManifest season;
    SeasonState state;
    std::vector<int> items;  // the cells that hide a decoration, in board order
    int coinCell = 0;
};

Sample sample(const SeasonManifest& season, std::chrono::system_clock::time_point now) {
    const std::string today = dayAfter(now, 0s);
    Sample s;
    // A copy whose dates are replaced, so the season counts as running whatever dates the given
    // manifest has.
    s.season = season;
    s.season.starts = today;
    s.season.ends = dayAfter(now, 1'728'000s);
    SeasonBoard board = SeasonRules::deal(s.season, 7);
    std::optional<int> coinCell;
    for (int index = 0; index < static_cast<int>(board.cells.size()); ++index) {
        // A cell without a value is a coin cell, and only the first is kept. Cells {none, A, none,
        // B, C} give items {1, 3, 4} and coinCell 0.
        if (board.cells[static_cast<std::size_t>(index)]) s.items.push_back(index);
        else if (!coinCell) coinCell = index;
    }
    // Checked here because items[0] to items[2] are read without a check below and in render().
    // render() calls sample() first, so a throw leaves the center untouched.
    if (s.items.size() < 3 || !coinCell) {
        throw std::runtime_error(tessel::L("견본 시즌의 판에 꾸미기 3칸과 코인 1칸이 있어야 해요"));
    }
    s.coinCell = *coinCell;
    // Reads the optional without a test, so it may only be given cells from s.items.
    auto id = [&](int cell) { return *board.cells[static_cast<std::size_t>(cell)]; };
    // items[2] stays closed on purpose: the peel and prize scenes tear it open, while the refund
    // scene repeats items[0], which is already owned.
    board.opened = {s.items[0], s.items[1], s.coinCell};
    s.state.tickets = 3;
    s.state.day = today;
    s.state.owned = {id(s.items[0]), id(s.items[1]), "bubble-snow"};
    // The board is moved away here, so the calls of id() above must come first.
    s.state.board = std::move(board);
    // Also in owned above, since the settings card offers chips only for owned colours.
    s.state.bubble = "bubble-snow";
    return s;
}

}  // namespace

void render(const std::filesystem::path& folder, const Stage& stage) {
    const Sample s = sample(stage.season, stage.now);
    SeasonCenter& center = stage.center;
    center.setOn(true);
    center.setManifest(s.season);
    center.setState(s.state);
    stage.receive(64);

    const SeasonBoardView::Services services{stage.coins, {}, paletteAccent(AppSettings::shared().palette.get()),
                                             false};
    auto boardScene = [&](SeasonBoardView::Start start) {
        // start is captured by value because it is gone once boardScene returns. The rest is held
        // by reference to locals of render(), so a scene must not be called after it ends.
        return [&, start] { return SeasonBoardView(center, stage.queue, services, start).body(); };
    };
    const int i0 = s.items[0];
    const int i2 = s.items[2];
    const std::string s0 = *s.state.board->cells[static_cast<std::size_t>(i0)];
    const std::string s2 = *s.state.board->cells[static_cast<std::size_t>(i2)];
    using Pending = SeasonBoardView::Pending;
    // Pending names the cell and its outcome. A peel of 0.42 shows the sheet partly torn, while 1
    // with the last flag set shows the outcome revealed.
    const std::pair<const char*, std::function<viewkit::View()>> scenes[] = {
        {"board", boardScene({i2, std::nullopt, 0, false})},
        {"peel", boardScene({i2, Pending{i2, {SeasonOutcome::Item{s2}}}, 0.42, false})},
        {"prize", boardScene({std::nullopt, Pending{i2, {SeasonOutcome::Item{s2}}}, 1, true})},
        {"refund", boardScene({std::nullopt, Pending{i0, {SeasonOutcome::Duplicate{s0, s.season.refund}}}, 1, true})},
        {"settings",
         [&] { return SeasonSettings{center, AppSettings::shared(), [] {}}.body().frame(360, std::nullopt).padding(); }},
        {"bubble",
         [&] {
             SpeechBubbleView bubble;
             bubble.text = tessel::L("말풍선 색도 시즌 꾸미기예요");
             bubble.tailUp = true;
             bubble.closable = true;
             bubble.tailDown = true;
             // The colour follows from the bubble chosen in the sample state. Without one the view
             // keeps its own tint.
             if (const auto hex = center.bubbleHex()) {
                 const auto c = tessel::RGBColor::fromHex(*hex);
                 bubble.tint = viewkit::Color::rgb(c.r / 255.0, c.g / 255.0, c.b / 255.0);
             }
             return bubble.body();
         }},
    };
    const std::pair<std::string_view, const char*> appearances[] = {{DashboardSnapshot::aqua, "light"},
                                                                    {DashboardSnapshot::darkAqua, "dark"}};
    // Each scene is built anew for both looks, giving names such as season-board-light.png, 12
    // files in all.
    for (const auto& [name, scene] : scenes) {
        for (const auto& [appearance, look] : appearances) {
            DashboardSnapshot::snapshot(scene(), appearance,
                                        folder / ("season-" + std::string(name) + "-" + look + ".png"));
        }
    }

    SeasonState done = s.state;
    // Cleared first, so the three cells the sample had opened are not listed twice.
    done.board->opened.clear();
    for (int index = 0; index < static_cast<int>(done.board->cells.size()); ++index) done.board->opened.push_back(index);
    center.setManifest(s.season);
    center.setState(done);
    DashboardSnapshot::snapshot(boardScene({})(), DashboardSnapshot::aqua, folder / "season-done-light.png");

    SeasonManifest soon = s.season;
    // 432'000 seconds are 5 days, while the end stays at 20 days, so the season is still ahead but
    // its dates remain in order.
    soon.starts = dayAfter(stage.now, 432'000s);
    SeasonState waiting = s.state;
    // A season that has not begun has no board dealt yet.
    waiting.board.reset();
    center.setManifest(soon);
    center.setState(waiting);
    DashboardSnapshot::snapshot(boardScene({})(), DashboardSnapshot::aqua, folder / "season-soon-light.png");
}

void render(const std::filesystem::path& folder) {
    // The last field, now, is left to its default, so the clock is read once for this call.
    render(folder, {SeasonCenter::shared(), platform::MainQueue::shared(),
                    [] { return PetModel::shared().state().coins; },
                    [](std::int64_t coins) { PetModel::shared().receive(coins); }, SeasonManifest::bundled()});
}

}  // namespace kettlemoor::SeasonQA
