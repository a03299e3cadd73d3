/*
 * Runs GroupDraw with fake peers, an in-memory store and a hand-advanced queue, while hooks record
 * what it would show or say. A draw the user starts is checked, entered in the book, sent to the
 * audience if sharing is on, and then played: it takes the stage and its landing is put on the
 * queue. A received draw goes into the same book, but is then played, announced or merely kept,
 * depending on the panel and quiet mode. Tests fill the store before the model is first asked for,
 * because settings are loaded when it is built.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;

namespace {

// Sends are recorded by receiver, not by content, so these tests can tell who got a draw but not
// what was in it.
struct FakePeers final : DrawPeers {
    std::string name = "도토리";
    std::vector<std::string> online, targets, meet;
    bool live = false;
    std::vector<std::string> sentTo;
    int meetSends = 0;

    std::string nickname() const override { return name; }
    std::vector<std::string> onlineFriendNames() const override { return online; }
    std::vector<std::string> nearby() const override { return targets; }
    std::vector<std::string> meetNames() const override { return meet; }
    bool meetLive() const override { return live; }
    void sendToFriend(const std::string& id, const DrawShare&) override { sentTo.push_back(id); }
    void sendToMeet(const DrawShare&) override { ++meetSends; }
};

using Array = platform::SettingsValue::Array;

struct Fixture {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    FakePeers peers;
    // The hooks read these flags at the time of each call, so a test may flip one after the model
    // exists.
    bool calm = false, quiet = false, panel = false;
    std::vector<std::string> said;
    int opened = 0;
    // Declared last so that it is destroyed first, while the store, queue and peers it was given
    // still exist.
    std::unique_ptr<GroupDraw> model;

    // The first call builds the model, so anything it should load has to be in the store by then.
    // The hooks hold this, and the fixture therefore has to stay where it is.
    GroupDraw& draw() {
        if (!model) {
            model = std::make_unique<GroupDraw>(store, queue, peers,
                                                GroupDraw::Hooks{
                                                    .seed = [] { return std::uint64_t{41}; },
                                                    .reduceMotion = [this] { return calm; },
                                                    .quiet = [this] { return quiet; },
                                                    .announce = [this](std::string t) { said.push_back(std::move(t)); },
                                                    .panelVisible = [this] { return panel; },
                                                    .openPanel = [this] { ++opened; },
                                                });
        }
        return *model;
    }
    // Uses the queue's own clock, so times given to the model agree with the timers a test
    // advances.
    double now() const { return queue.clock().now(); }
};

DrawShare friendShare(std::string id = "FRIEND-0001", std::vector<std::string> items = {"김밥", "라면", "우동"}) {
    return {.id = std::move(id), .game = DrawGame::roulette, .title = std::nullopt, .items = std::move(items), .seed = 5};
}

}  // namespace

TEST(GroupDraw, LoadsItsSettingsCleanedAndStoresEveryChange) {
    Fixture f;
    f.store->set("draw.game", "dice");
    // Of the first five values three survive: one is trimmed, one loses its zero-width space, and
    // the 16 letter one is cut to 15. The empty text and the number are dropped. That leaves room
    // for nine of the twelve that follow, so the last entry is "e8".
    Array stored{"  김밥", "라\u200B면", "", "가나다라마바사아자차카타파하가나", 7};
    for (int i = 0; i < 12; ++i) stored.emplace_back("e" + std::to_string(i));
    f.store->set("draw.items", stored);

    auto& draw = f.draw();
    // "dice" is not a game the model knows, so the stored value is passed over and roulette is
    // used.
    EXPECT_EQ(draw.game(), DrawGame::roulette);
    ASSERT_EQ(draw.items().size(), 12u);
    EXPECT_EQ(draw.items()[0], "김밥");
    EXPECT_EQ(draw.items()[1], "라면");
    EXPECT_EQ(draw.items()[2], "가나다라마바사아자차카타파하가");
    EXPECT_EQ(draw.items()[11], "e8");

    draw.setGame(DrawGame::lots);
    EXPECT_EQ(f.store->string("draw.game"), "lots");
    draw.removeItem(0);
    const auto list = f.store->value("draw.items");
    // The stored value may be missing or of another type, so both are checked before the array is
    // read.
    ASSERT_TRUE(list && list->get<Array>());
    EXPECT_EQ(list->get<Array>()->size(), 11u) << "removing an entry writes the list at once";
    EXPECT_EQ(*list->get<Array>()->front().get<std::string>(), "라면");
}

TEST(GroupDraw, AddCleansAndRefusesEmptyOrFull) {
    Fixture f;
    auto& draw = f.draw();
    // A space and a zero-width space leave nothing after cleaning, so this counts as an empty
    // entry.
    EXPECT_FALSE(draw.add(" \u200B "));
    EXPECT_TRUE(draw.add(" 김밥 "));
    EXPECT_TRUE(draw.add("김밥")) << "duplicates are not refused";
    // Two entries are in already, so these ten fill the list to its limit of 12 and the next add()
    // has to fail.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(draw.add("e" + std::to_string(i)));
    EXPECT_FALSE(draw.add("one more"));
    EXPECT_EQ(draw.items().size(), 12u);
    EXPECT_EQ(draw.items()[0], "김밥");
}

TEST(GroupDraw, AddPeoplePutsTheUserThenOnlineFriendsThenSortedMeetNames) {
    Fixture f;
    f.peers.online = {"콩이", "나비"};
    f.peers.meet = {"하늘", "가람"};
    auto& draw = f.draw();
    // The user's own name is in the list beforehand, and addPeople() must not add it a second
    // time.
    draw.add("도토리");
    draw.addPeople();
    // The online friends keep the order they came in, although "나비" sorts before "콩이". The meet's
    // names are sorted: they arrive as "하늘", "가람" and end up the other way round.
    EXPECT_EQ(draw.items(), (std::vector<std::string>{"도토리", "콩이", "나비", "가람", "하늘"}));

    Fixture g;
    g.peers.online = {"콩이"};
    // Eleven entries leave one place. The user is added before the friends, so "콩이" finds the list
    // full.
    for (int i = 0; i < 11; ++i) g.draw().add("e" + std::to_string(i));
    g.draw().addPeople();
    EXPECT_EQ(g.draw().items().size(), 12u);
    EXPECT_EQ(g.draw().items().back(), "도토리") << "with 11 entries only the user fits";
}

TEST(GroupDraw, StartRefusesTooFewEntriesWithANoticeAndSendsNothing) {
    Fixture f;
    // There are a friend and a live meet to send to, so the empty send lists below can be
    // explained by the refusal alone.
    f.peers.targets = {"a"};
    f.peers.live = true;
    auto& draw = f.draw();
    draw.add("혼자");
    EXPECT_FALSE(draw.start(f.now()));
    EXPECT_EQ(draw.notice(), "항목을 2개 이상 넣어 주세요");
    EXPECT_TRUE(draw.book().records.empty());
    EXPECT_TRUE(f.peers.sentTo.empty());
    EXPECT_EQ(f.peers.meetSends, 0);

    draw.add("둘");
    EXPECT_TRUE(draw.start(f.now()));
    EXPECT_FALSE(draw.notice()) << "a successful start clears the notice";
}

TEST(GroupDraw, StartTellsWhenEnoughEntriesAreTooLongTogether) {
    Fixture f;
    auto& draw = f.draw();
    std::string flags;
    // A flag shows as one character but takes 8 bytes in UTF-8. Fifteen of them pass the limit for
    // a single entry, yet twelve such entries come to 1440 bytes. The number of entries is fine,
    // so the notice has to name their length instead.
    for (int i = 0; i < 15; ++i) flags += "🇰🇷";
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(draw.add(flags));
    EXPECT_FALSE(draw.start(f.now()));
    EXPECT_EQ(draw.notice(), "항목이 너무 길어요. 항목이나 제목을 줄여 주세요");
    EXPECT_TRUE(draw.book().records.empty());
}

TEST(GroupDraw, StartBooksSendsToTheAudienceAndPlays) {
    Fixture f;
    f.peers.targets = {"f1", "f2"};
    f.peers.live = true;
    auto& draw = f.draw();
    draw.setItems({"김밥", "라면"});
    ASSERT_TRUE(draw.start(f.now()));
    // Friends are sent to one by one, in the order nearby() gives them, while the meet gets a
    // single send for everyone in it.
    EXPECT_EQ(f.peers.sentTo, (std::vector<std::string>{"f1", "f2"}));
    EXPECT_EQ(f.peers.meetSends, 1);
    ASSERT_TRUE(draw.stage());
    EXPECT_EQ(draw.stage()->sender, "me");
    EXPECT_EQ(draw.stage()->from, "나");
    // The seed comes from the hook, which always gives 41 here. Receivers need the same seed to
    // arrive at the same winner.
    EXPECT_EQ(draw.stage()->share.seed, 41u);
    EXPECT_EQ(draw.book().records.size(), 1u);

    // Sharing affects the sending alone: the second draw is still booked, and meetSends stays at
    // the 1 from before.
    draw.setShare(false);
    f.peers.sentTo.clear();
    ASSERT_TRUE(draw.start(f.now()));
    EXPECT_TRUE(f.peers.sentTo.empty()) << "sharing off";
    EXPECT_EQ(f.peers.meetSends, 1);
    EXPECT_EQ(draw.book().records.size(), 2u);
}

TEST(GroupDraw, StartShowsTheBooksRefusal) {
    Fixture f;
    auto& draw = f.draw();
    draw.setItems({"김밥", "라면"});
    // These draws have the same seed, entries and time. The book refuses a repeated id, so each
    // start() has to make a new one.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(draw.start(f.now()));
    EXPECT_FALSE(draw.start(f.now()));
    EXPECT_EQ(draw.notice(), "동시에 3개까지예요. 기록에서 하나를 끝내 주세요");
    EXPECT_EQ(draw.book().records.size(), 3u);
}

TEST(GroupDraw, PlayLandsAfterTheDrawsLengthAndANewDrawRestartsIt) {
    Fixture f;
    auto& draw = f.draw();
    draw.setItems({"김밥", "라면"});
    ASSERT_TRUE(draw.start(f.now()));  // roulette: 4.2 s
    EXPECT_FALSE(draw.landed());
    EXPECT_EQ(draw.started(), f.now());
    f.queue.advance(1s);
    // This is a copy, because play() puts its argument on the stage that the original lives in.
    const auto first = *draw.stage();
    draw.play(first);  // a replay 1 s later cancels the first landing
    // Counted from the start, the first landing was due at 4.2 s and the replay's is due at 1 +
    // 4.2 = 5.2 s. The clock now shows 5.0 s, between the two, and the next step takes it to 5.25
    // s.
    f.queue.advance(4s);
    EXPECT_FALSE(draw.landed()) << "the first landing at 4.2 s was cancelled";
    f.queue.advance(0.25s);
    EXPECT_TRUE(draw.landed());

    f.calm = true;
    draw.play(first);
    EXPECT_TRUE(draw.landed()) << "reduced motion lands at once";
    // A start in the distant past makes the draw look long finished to code that goes by elapsed
    // time, so nothing has to be scheduled.
    EXPECT_EQ(draw.started(), GroupDraw::distantPast);
    EXPECT_EQ(f.queue.scheduledCount(), 0u);
}

TEST(GroupDraw, AFriendsDrawIsAnnouncedPlayedOrOnlyBooked) {
    struct Case { const char* what; bool panel, quiet, bubble; bool played; std::size_t lines; };
    const Case cases[] = {
        {"panel closed", false, false, true, false, 1},
        {"panel closed, no bubble wanted", false, false, false, false, 0},
        {"panel visible", true, false, true, true, 0},
        {"quiet mode", true, true, true, false, 0},
    };
    // A visible panel plays the draw and needs no line, a closed one gives a line if a bubble is
    // wanted, and quiet mode overrides both. The draw is booked in each case, so it can be found
    // later.
    for (const auto& c : cases) {
        Fixture f;
        f.panel = c.panel;
        f.quiet = c.quiet;
        auto& draw = f.draw();
        const auto share = friendShare();
        draw.received(share, "  나비\u200B ", "f:x", c.bubble, f.now());
        ASSERT_EQ(draw.book().records.size(), 1u) << c.what;
        EXPECT_EQ(draw.book().records[0].from, "나비") << c.what;
        EXPECT_EQ(draw.stage().has_value(), c.played) << c.what;
        ASSERT_EQ(f.said.size(), c.lines) << c.what;
        if (c.lines) {
            const auto winner = share.items[static_cast<std::size_t>(DrawRules::plan(share).winner)];
            EXPECT_EQ(f.said[0], "🎡 나비의 룰렛: 👑 " + winner);
        }
    }
}

TEST(GroupDraw, ReceivedDropsInvalidRepeatedAndOverLimitSharesSilently) {
    Fixture f;
    auto& draw = f.draw();
    auto bad = friendShare("FRIEND-0002");
    // The added entry holds a character that reverses the direction of text. A received share is
    // dropped whole for this: cleaning one entry would leave the receiver with a different list
    // from the sender.
    bad.items.push_back("\u202Egnp.exe");
    draw.received(bad, "나비", "f:x", true, f.now());
    EXPECT_TRUE(draw.book().records.empty());

    draw.received(friendShare(), "\u200B", "f:x", true, f.now());
    // The sender's name is treated more gently than the entries. If cleaning leaves nothing, a
    // general word for a friend takes its place and the draw is kept.
    EXPECT_EQ(draw.book().records.at(0).from, "친구") << "a name made only of removed characters";
    draw.received(friendShare(), "나비", "f:x", true, f.now());
    EXPECT_EQ(draw.book().records.size(), 1u);
    EXPECT_EQ(f.said.size(), 1u) << "a repeated share says nothing";

    // One draw from this sender is running already, so two of these three fit and the last is
    // refused.
    for (int i = 0; i < 3; ++i) draw.received(friendShare("FRIEND-10" + std::to_string(i)), "나비", "f:x", true, f.now());
    EXPECT_EQ(draw.book().records.size(), 3u) << "three running per sender";
}

TEST(GroupDraw, TheAnnouncementNamesTheTitleWithItsDashesTidied) {
    Fixture f;
    auto share = friendShare();
    // A title takes the place of the game's name in the announcement, so the line reads "나비의 점심"
    // rather than "나비의 룰렛".
    share.title = "점심 — 오늘";
    f.draw().received(share, "나비", "f:x", true, f.now());
    ASSERT_EQ(f.said.size(), 1u);
    EXPECT_EQ(f.said[0].find("—"), std::string::npos) << "long dashes are tidied";
    EXPECT_NE(f.said[0].find("나비의 점심"), std::string::npos) << f.said[0];
}

TEST(GroupDraw, RemovingTheStagedDrawEmptiesTheStageAndFreesTheStartButton) {
    Fixture f;
    auto& draw = f.draw();
    draw.setItems({"김밥", "라면"});
    ASSERT_TRUE(draw.start(f.now()));
    const std::string staged = draw.stage()->share.id;
    // The panel is closed and no bubble is wanted, so this draw goes into the book without
    // touching the stage.
    draw.received(friendShare(), "나비", "f:x", false, f.now());
    draw.remove("FRIEND-0001");
    EXPECT_TRUE(draw.stage()) << "removing another draw leaves the stage";
    EXPECT_FALSE(draw.landed());
    draw.remove(staged);
    EXPECT_FALSE(draw.stage());
    EXPECT_TRUE(draw.landed()) << "nothing runs on an empty stage";
    // Removing the staged draw also has to cancel its landing, which would otherwise fire for a
    // draw that is gone.
    EXPECT_EQ(f.queue.scheduledCount(), 0u);
}

TEST(GroupDraw, ShowPrunesTheBookAndOpensThePanel) {
    Fixture f;
    auto& draw = f.draw();
    draw.received(friendShare(), "나비", "f:x", false, f.now());
    // This makes the record exactly keptSeconds old, the age at which the book drops it. show()
    // does the pruning itself, so a panel left closed for a day does not open on stale draws.
    f.queue.clock().advance(DrawBook::keptSeconds);
    draw.show();
    EXPECT_TRUE(draw.book().records.empty());
    EXPECT_EQ(f.opened, 1);
}

TEST(GroupDraw, TheAudienceIsTheNearbyFriendsAndALiveMeet) {
    Fixture f;
    f.peers.targets = {"a", "b"};
    EXPECT_EQ(f.draw().audience().nearby, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(f.draw().audience().meet);
    // The audience is worked out anew on each call, so the meet appears as soon as it is live. Its
    // list of names is still empty here, which shows that being live is what decides.
    f.peers.live = true;
    EXPECT_TRUE(f.draw().audience().meet);
}
