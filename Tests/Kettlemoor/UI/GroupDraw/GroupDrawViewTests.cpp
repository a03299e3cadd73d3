/*
 * Tests the group draw panel through what it shows: the audience text, the result line, the
 * buttons and the history rows, and then two drawing helpers for the wheel's colours and the
 * ladder's path. The panel fixture puts a GroupDrawView over a working GroupDraw into a ViewHost.
 * Tests change the model, and the fixture's query methods rebuild the host before reading, so each
 * answer reflects the model's current state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawView.hpp"
#include "Kettlemoor/UI/GroupDraw/LadderView.hpp"
#include "Kettlemoor/UI/GroupDraw/WheelView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "NoDrawPeers.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// The order of the members matters: the draw is built from the store, queue and peers above it,
// and the host's lambda reads the view. Destruction runs backwards, so the host goes before the
// view and the view before the draw it shows.
struct Panel {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    NoDrawPeers peers{[] { return std::string("나"); }};
    GroupDraw draw{store, queue, peers,
                   GroupDraw::Hooks{.seed = [] { return std::uint64_t{41}; },
                                    .reduceMotion = [] { return false; },
                                    .quiet = [] { return false; },
                                    .announce = [](std::string) {},
                                    .panelVisible = [] { return true; },
                                    .openPanel = [] {}}};
    // The moment of the draw, in seconds from its start, at which the view is held; without a
    // value the view gets no fixed moment.
    std::optional<double> at;
    std::unique_ptr<GroupDrawView> view;
    std::unique_ptr<viewkit::ViewHost> host;

    explicit Panel(std::optional<double> fixed = std::nullopt) : at(fixed) {
        qtTestApp();
        installLastingQueue();
        view = std::make_unique<GroupDrawView>(draw, settings, at);
        host = std::make_unique<viewkit::ViewHost>([this] { return view->body(); });
        host->setSize({380, 900});
    }
    std::vector<viewkit::AccessibleItem> items() {
        host->rebuild();
        return host->accessibleItems();
    }
    // The result row under the stage's picture, read as one element.
    std::string resultLine() {
        // Recognises the row by its being a combined element whose label holds the nickname 나
        // given to the peers. With no such row the result is empty, so a search in it fails the
        // calling check.
        for (const auto& item : items()) {
            if (item.info.combine && item.info.label.find(" · 나") != std::string::npos) return item.info.label;
        }
        return {};
    }
    bool says(const std::string& text) {
        const auto all = items();
        // Matches any part of a label, so a text counts as shown even when it is only a piece of a
        // longer line.
        return std::any_of(all.begin(), all.end(), [&](const auto& item) {
            return item.info.label.find(text) != std::string::npos;
        });
    }
    int buttonsWithHelp(const std::string& help) {
        const auto all = items();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& item) { return item.info.help == help; }));
    }
    bool enabled(const char* id) {
        host->rebuild();
        const auto* element = host->find(id);
        // An id that is not on the panel reads as not enabled, just like a button that is greyed
        // out.
        return element && element->environment.enabled;
    }
    // Makes a history entry that is the given number of seconds old by the queue's clock. The
    // nickname is 나 in each record, so only the sender tells an own draw from a friend's.
    DrawRecord record(std::string id, std::string sender, double age, bool ended = false) {
        return {.share = {.id = std::move(id), .game = DrawGame::roulette, .title = std::nullopt,
                          .items = {"김밥", "라면"}, .seed = 3},
                .from = "나", .sender = std::move(sender), .at = queue.clock().now() - age, .ended = ended};
    }
};

}  // namespace

TEST(GroupDrawView, TheAudienceTextNamesWhoSeesTheDraw) {
    struct Case { bool share; std::size_t nearby; bool meet; const char* text; };
    // Not sharing wins over everything: two friends nearby and a live meet still give the text for
    // drawing alone. Sharing with nobody there gives that same text, and otherwise only the parts
    // that apply are named, joined by a dot.
    const Case cases[] = {
        {false, 2, true, "혼자 뽑아요"},
        {true, 0, false, "혼자 뽑아요"},
        {true, 2, true, "근처 친구 2명 · 원격 모임"},
        {true, 1, false, "근처 친구 1명"},
        {true, 0, true, "원격 모임"},
    };
    for (const auto& c : cases) {
        const GroupDraw::Audience audience{std::vector<std::string>(c.nearby, "id"), c.meet};
        EXPECT_EQ(GroupDrawView::audienceText(c.share, audience), c.text);
    }
}

TEST(GroupDrawView, TheResultLineShowsTheWinnerOnlyOnceTheDrawIsDone) {
    // 4.19 and 4.2 sit on either side of the end of the draw: at 4.2 the winner is already shown,
    // while just before it the row still has the ellipsis.
    for (const double at : {0.0, 4.19, 4.2, 9.0}) {
        Panel panel(at);
        panel.draw.setItems({"김밥", "라면", "우동"});
        ASSERT_TRUE(panel.draw.start(panel.queue.clock().now()));
        const auto& share = panel.draw.stage()->share;
        // The winner is worked out from the staged share by the draw's own rules, so the test
        // holds for whatever the seed of 41 picks.
        const std::string winner = "👑 " + share.items[static_cast<std::size_t>(DrawRules::plan(share).winner)];
        const std::string expected = at >= 4.2 ? winner : "…";
        EXPECT_NE(panel.resultLine().find(expected), std::string::npos) << "at " << at << ": " << panel.resultLine();
        // Changing the next draw's settings leaves the staged draw alone.
        panel.draw.setGame(DrawGame::lots);
        panel.draw.setItems({"x", "y"});
        EXPECT_NE(panel.resultLine().find(expected), std::string::npos) << "at " << at;
    }
}

TEST(GroupDrawView, TheStartAndAddButtonsFollowTheEntriesAndTheRunningDraw) {
    Panel panel;
    // One entry is too few to draw from; the second one, added below, is what enables the button.
    panel.draw.setItems({"김밥"});
    EXPECT_FALSE(panel.enabled("draw.start"));
    panel.draw.add("라면");
    EXPECT_TRUE(panel.enabled("draw.start"));
    ASSERT_TRUE(panel.draw.start(panel.queue.clock().now()));
    EXPECT_FALSE(panel.enabled("draw.start")) << "while the draw runs";

    // Twelve entries fill the list. They are all the same text, and the count of 12 further down
    // shows that equal entries are kept apart.
    std::vector<std::string> twelve(12, "e");
    panel.draw.setItems(twelve);
    EXPECT_FALSE(panel.enabled("draw.add"));
    // Return still asks the model, which refuses and leaves the typed text.
    panel.host->rebuild();
    // Collects the text field's editor from the element tree, so the test can set and read the
    // typed text as if a user had entered it.
    std::vector<viewkit::EditorSpec> editors;
    auto* field = panel.host->find("draw.typed");
    ASSERT_TRUE(field);
    field->visit([&](viewkit::Element& e) { e.node().editor(e, editors); });
    ASSERT_FALSE(editors.empty());
    editors.front().set("새 항목");
    // The key counts as handled even though nothing was added, so the entry count and the field's
    // text have to be checked separately.
    EXPECT_TRUE(panel.host->key(viewkit::Key::enter));
    EXPECT_EQ(panel.draw.items().size(), 12u);
    EXPECT_EQ(editors.front().get(), "새 항목");

    // Makes room again: the text left from the refused try is now added by Return, behind the
    // existing entry.
    panel.draw.setItems({"김밥"});
    EXPECT_TRUE(panel.host->key(viewkit::Key::enter));
    EXPECT_EQ(panel.draw.items(), (std::vector<std::string>{"김밥", "새 항목"}));
    EXPECT_EQ(editors.front().get(), "") << "an added entry empties the field";
}

TEST(GroupDrawView, HistoryRowsOfferEndOnlyForOwnRunningDraws) {
    Panel panel;
    EXPECT_FALSE(panel.says("오늘 기록 (24시간)")) << "an empty book hides the history";
    DrawBook book;
    // Only the first record can still be ended. The second is exactly as old as the running time,
    // which already counts as over; the third was ended by hand and the fourth has another sender.
    for (auto r : {panel.record("MINE0001", "me", 0), panel.record("MINE0002", "me", DrawBook::runningSeconds),
                   panel.record("MINE0003", "me", 0, true), panel.record("FRND0001", "f:x", 0)})
        book.records.push_back(r);
    // Puts the book in directly with nothing on stage, so the rows can be checked without running
    // any draw.
    panel.draw.qaSet(std::nullopt, book);
    EXPECT_TRUE(panel.says("오늘 기록 (24시간)"));
    EXPECT_EQ(panel.buttonsWithHelp("다시 보기"), 4);
    EXPECT_EQ(panel.buttonsWithHelp("기록 지우기"), 4);
    EXPECT_EQ(panel.buttonsWithHelp("끝내기"), 1) << "not for old, ended or friends' draws";
}

TEST(GroupDrawViews, WheelColoursAvoidTwoEqualNeighbours) {
    struct Case { std::size_t n; std::vector<std::size_t> colours; };
    // Colours repeat after six, but the last slice also touches the first. With 7 entries the last
    // would get colour 0 beside another 0, so it takes 2; 13 entries end the same way. With 8 the
    // last is colour 1, which needs no change.
    const Case cases[] = {
        {6, {0, 1, 2, 3, 4, 5}},
        {7, {0, 1, 2, 3, 4, 5, 2}},
        {8, {0, 1, 2, 3, 4, 5, 0, 1}},
        {13, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 2}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> got;
        for (std::size_t i = 0; i < c.n; ++i) got.push_back(wheelColorIndex(i, c.n));
        EXPECT_EQ(got, c.colours) << c.n << " entries";
    }
}

TEST(GroupDrawViews, TheLadderPathAdvancesAtConstantSpeed) {
    const std::vector<QPointF> path{{0, 0}, {0, 10}, {30, 10}};
    struct Case { double f; std::vector<QPointF> drawn; };
    // The path is 10 + 30 = 40 long. A quarter is 10, which ends exactly on the corner without
    // doubling that point; a half is 20, so 10 down and 10 along, ending at (10, 10). Fractions
    // below 0 or above 1 are treated as 0 and 1.
    const Case cases[] = {
        {-1, {{0, 0}}},
        {0, {{0, 0}}},
        {0.25, {{0, 0}, {0, 10}}},
        {0.5, {{0, 0}, {0, 10}, {10, 10}}},
        {1, {{0, 0}, {0, 10}, {30, 10}}},
        {2, {{0, 0}, {0, 10}, {30, 10}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ladderPartial(path, c.f), c.drawn) << "f " << c.f;
    EXPECT_TRUE(ladderPartial({}, 0.5).empty());
    const auto still = ladderPartial({{1, 1}, {1, 1}, {1, 1}}, 1);
    for (const auto& p : still) EXPECT_EQ(p, QPointF(1, 1)) << "zero-length segments do not divide by zero";
}
