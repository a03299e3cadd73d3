/*
 * Checks how PendingStore keeps action cards on disk and moves them between states. Each test
 * points a store at a temporary folder, drives it through add, approve, set and cancel, and then
 * compares three views: the cards in memory, the JSON list in pending.json, and the lines appended
 * to actions.jsonl. Time comes from a manual clock passed into each call, so expiry, undo and
 * pruning limits are hit to the second. Restart is played by building a second store on the same
 * folder or by writing the card file before the store is built.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CardFixtures.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "Kettlemoor/Agent/Cards/CardStateJSON.hpp"
#include "Kettlemoor/Agent/Cards/PendingStore.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string changedText = "카드 내용이 바뀌었어요. 다시 계획할게요";
const std::string interruptedText = "실행 중에 앱이 꺼졌어요. 결과를 확인해 주세요";

// The clock moves only through advance(), so two calls to now() without one in between give the
// same instant, which lets tests compare finishedAt for equality.
class PendingStoreTest : public testing::Test {
protected:
    fs::path root() const { return temp_.path() / "Agent"; }
    AgentDate now() const { return cardtest::now(clock_); }
    void advance(double seconds) { clock_.advance(seconds); }

    // Returns the card as it was proposed, not a view of the stored one. After approve, set or
    // cancel the returned copy still says proposed, so tests read the current state with
    // store.get(card.id).
    FrozenAction added(PendingStore& store, AgentAction action = cardtest::reminder(), Origin origin = Origin::chat) {
        auto card = cardtest::card(std::move(action), now(), origin);
        store.add(card, now());
        return card;
    }
    std::vector<json> audit() const { return cardtest::auditLines(root() / "actions.jsonl"); }
    json file() const { return json::parse(cardtest::readAll(root() / "pending.json")); }
    // A card file holding these cards, written as the store writes it.
    void store(const std::vector<FrozenAction>& cards) const {
        // The folder has to be made here, because these cards are written before any store has
        // saved and created it.
        fs::create_directories(root());
        json list = json::array();
        for (const auto& c : cards) list.push_back(c.toJSON());
        cardtest::writeAll(root() / "pending.json", cardjson::canonical(list));
    }

    platform::ManualClock clock_;
    testsupport::TempFolder temp_;
};

TEST_F(PendingStoreTest, MissingFileStartsEmptyAndTheFirstCardMakesThePrivateFiles) {
    PendingStore store(root());
    EXPECT_TRUE(store.actions().empty());
    EXPECT_FALSE(store.loadProblem());
    EXPECT_FALSE(fs::exists(root()));

    const auto card = cardtest::card(cardtest::reminder(), now(), Origin::chat, Tier::confirm, {"첫째", "둘째"});
    store.add(card, now());
    struct stat info{};
    ::stat(root().c_str(), &info);
    // The mask drops the file type bits that stat puts in st_mode, leaving the permissions: the
    // folder is open to its owner alone, and the card file below is readable and writable by its
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ::stat((root() / "pending.json").c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(file(), json::array({card.toJSON()}));
    const auto lines = audit();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["state"], "proposed");
    EXPECT_EQ(lines[0]["summary"], "첫째; 둘째");
    // A second store on the same folder reads the file just written, so equality here shows that a
    // card survives the trip through JSON with its fields intact.
    EXPECT_EQ(PendingStore(root()).actions(), store.actions());
}

TEST_F(PendingStoreTest, RestartTakesBackApprovalsAndMarksInterruptedRunsUnknown) {
    auto approved = cardtest::card(cardtest::reminder(), now());
    approved.state = {CardState::Approved{}};
    auto running = cardtest::card(cardtest::mail({cardtest::to("a@b.com")}), now());
    running.state = {CardState::Running{}};
    store({approved, running});
    // Taken before the store is built, to show below that loading changes the cards in memory and
    // leaves the file as it was.
    const auto before = cardtest::readAll(root() / "pending.json");

    // From here on the local store hides the fixture's helper of the same name, so the card file
    // must be written before this line.
    PendingStore store(root());
    ASSERT_EQ(store.actions().size(), 2u);
    EXPECT_EQ(store.actions()[0].state, (CardState{CardState::Proposed{}}));
    EXPECT_EQ(store.actions()[1].state, (CardState{CardState::Unknown{interruptedText}}));
    // An interrupted run gets no finish time on loading, although its state has moved on to
    // unknown.
    EXPECT_FALSE(store.actions()[1].finishedAt);
    EXPECT_EQ(cardtest::readAll(root() / "pending.json"), before);
    EXPECT_FALSE(fs::exists(root() / "actions.jsonl"));
}

// One bad card must not cost the others, and the file is kept for a look.
TEST_F(PendingStoreTest, DamagedFileIsKeptAsideWithTheReadableCardsKept) {
    const auto good = cardtest::card(cardtest::reminder(), now());
    json list = json::array({good.toJSON(), cardtest::card(cardtest::reminder("둘"), now()).toJSON()});
    // Spoils one field of the second card and leaves the list itself valid JSON, so the loss
    // should stay with that card. The load problem counts cards from 1, which is why list[1] is
    // reported as card 2.
    list[1]["origin"] = "phone";
    const std::string bytes = cardjson::canonical(list);
    fs::create_directories(root());
    cardtest::writeAll(root() / "pending.json", bytes);

    PendingStore store(root());
    ASSERT_EQ(store.actions().size(), 1u);
    EXPECT_EQ(store.actions()[0], good);
    ASSERT_TRUE(store.loadProblem());
    EXPECT_NE(store.loadProblem()->find("card 2: unknown origin"), std::string::npos) << *store.loadProblem();
    EXPECT_EQ(cardtest::readAll(root() / "pending.json.corrupt"), bytes);

    // This add rewrites pending.json with the good card and the new one, two in all, while the
    // copy set aside must keep the damaged bytes unchanged.
    added(store);
    EXPECT_EQ(file().size(), 2u);
    EXPECT_EQ(cardtest::readAll(root() / "pending.json.corrupt"), bytes);
}

TEST_F(PendingStoreTest, FileThatIsNoCardListIsKeptAsideAndNeverWrittenOver) {
    // Two kinds of damage: the first text breaks off and cannot be parsed, the second is valid
    // JSON but an object where a list is needed. The folder is wiped on each pass so the copy from
    // the first does not satisfy the second.
    for (const std::string bytes : {"[{\"id\":", "{\"cards\":[]}"}) {
        fs::remove_all(root());
        fs::create_directories(root());
        cardtest::writeAll(root() / "pending.json", bytes);
        PendingStore store(root());
        EXPECT_TRUE(store.actions().empty());
        EXPECT_TRUE(store.loadProblem()) << bytes;
        added(store);
        EXPECT_EQ(cardtest::readAll(root() / "pending.json.corrupt"), bytes);
        EXPECT_EQ(file().size(), 1u);
    }
}

TEST_F(PendingStoreTest, ApproveHandsOutOneTokenForAnUnchangedCardInTime) {
    PendingStore store(root());
    const auto card = added(store);
    const auto token = store.approve(card.id, now());
    ASSERT_TRUE(token);
    // The token names the card and the hash of its act, which ties the approval to this exact
    // content and not just to the id.
    EXPECT_EQ(*token, (ApprovalToken{card.id, card.sha256}));
    EXPECT_EQ(store.get(card.id)->state, (CardState{CardState::Approved{}}));
    EXPECT_TRUE(store.pending(now()).empty());

    // The card is already approved, so a second approval gives no token and leaves the state
    // alone.
    EXPECT_FALSE(store.approve(card.id, now()));
    EXPECT_EQ(store.get(card.id)->state, (CardState{CardState::Approved{}}));
    EXPECT_EQ(audit().size(), 2u);  // proposed, approved: the second tap writes nothing
    EXPECT_FALSE(store.approve("no-such-card", now()));
}

TEST_F(PendingStoreTest, ApproveAtExpiryExpiresAndAChangedActFails) {
    PendingStore store(root());
    const auto late = added(store);
    // Stops one second short of the lifetime, where the card still counts as pending; the next
    // second lands exactly on expiresAt.
    advance(FrozenAction::chatLifetime - 1);
    EXPECT_EQ(store.pending(now()).size(), 1u);
    advance(1);
    EXPECT_TRUE(store.pending(now()).empty());  // expiresAt == now is no longer pending
    EXPECT_FALSE(store.approve(late.id, now()));
    // The refused approval is what records the expiry: the state becomes expired and finishedAt is
    // stamped with the time of that call.
    EXPECT_EQ(store.get(late.id)->state, (CardState{CardState::Expired{}}));
    EXPECT_EQ(store.get(late.id)->finishedAt, now());

    auto edited = cardtest::card(cardtest::mail({cardtest::to("a@b.com")}), now());
    // Swapping the act after the card was made leaves sha256 describing the old mail. The card is
    // still in time, so the mismatch alone makes approve fail it.
    edited.action = cardtest::mail({cardtest::to("evil@c.com")});
    store.add(edited, now());
    EXPECT_FALSE(store.approve(edited.id, now()));
    EXPECT_EQ(store.get(edited.id)->state, (CardState{CardState::Failed{changedText}}));
    EXPECT_EQ(audit().back()["state"], "failed");
    // For this failed mail the audit summary gives the recipient's domain, c.com, and leaves out
    // the full address.
    EXPECT_EQ(audit().back()["summary"], "to: c.com");
}

TEST_F(PendingStoreTest, CancelWithdrawsOnlyWaitingAndApprovedCards) {
    // Each row is a starting state and the state expected after cancel. A running, done or failed
    // card must come back unchanged.
    const struct {
        CardState from;
        CardState to;
    } rows[] = {
        {{CardState::Proposed{}}, {CardState::Cancelled{}}},
        {{CardState::Approved{}}, {CardState::Cancelled{}}},
        {{CardState::Running{}}, {CardState::Running{}}},
        {{CardState::Done{"s", "r:1"}}, {CardState::Done{"s", "r:1"}}},
        {{CardState::Failed{"f"}}, {CardState::Failed{"f"}}},
    };
    PendingStore store(root());
    for (const auto& row : rows) {
        const auto card = added(store);
        store.set(card.id, row.from, now());
        // Counted after set has forced the starting state, so the difference below belongs to
        // cancel alone: one line when the state changed, none otherwise.
        const auto lines = audit().size();
        store.cancel(card.id, now());
        EXPECT_EQ(store.get(card.id)->state, row.to) << stateName(row.from);
        const bool changed = row.from != row.to;
        EXPECT_EQ(audit().size(), lines + (changed ? 1 : 0));
        if (changed) {
            EXPECT_EQ(audit().back()["summary"], "");
        }
    }
    EXPECT_NO_THROW(store.cancel("no-such-card", now()));
}

TEST_F(PendingStoreTest, SetStampsFinishedStatesAndLogsThem) {
    PendingStore store(root());
    int notices = 0;
    const auto subscription = store.willChange.connect([&] { ++notices; });
    const auto card = added(store);
    store.set(card.id, {CardState::Running{}}, now());
    EXPECT_FALSE(store.get(card.id)->finishedAt);
    // Moves time on so that finishedAt can be told apart from the moment the card was added.
    advance(3);
    store.set(card.id, {CardState::Done{"미리알림을 추가했어요: 우유 사기", "r:9"}}, now());
    EXPECT_EQ(store.get(card.id)->finishedAt, now());
    // One notice each for the add, the move to running and the move to done.
    EXPECT_EQ(notices, 3);

    const auto lines = audit();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["state"], "running");
    EXPECT_EQ(lines[2]["state"], "done");
    EXPECT_EQ(lines[2]["summary"], "미리알림을 추가했어요: 우유 사기");
    EXPECT_EQ(lines[2]["undo"], "r:9");
    EXPECT_EQ(PendingStore(root()).get(card.id)->state, store.get(card.id)->state);

    // An id the store does not hold is ignored without a trace: no audit line and no notice, so
    // both counts stay at three.
    store.set("no-such-card", {CardState::Cancelled{}}, now());
    EXPECT_EQ(audit().size(), 3u);
    EXPECT_EQ(notices, 3);
}

TEST_F(PendingStoreTest, UndoableOnlyWithAnUndoIDForLessThanTenMinutes) {
    PendingStore store(root());
    const auto withID = added(store);
    const auto emptyID = added(store);
    const auto noID = added(store);
    // The three cards finish at the same instant and differ in their undo id, so what undoable
    // returns depends on the id and not on age.
    store.set(withID.id, {CardState::Done{"s", "e:1"}}, now());
    store.set(emptyID.id, {CardState::Done{"s", ""}}, now());
    store.set(noID.id, {CardState::Done{"s", std::nullopt}}, now());
    const AgentDate finished = now();

    // The limit itself is excluded: after 599 seconds the card can still be undone, after 600 it
    // cannot.
    const auto undoable = store.undoable(finished + std::chrono::seconds(599));
    ASSERT_EQ(undoable.size(), 1u);
    EXPECT_EQ(undoable[0].id, withID.id);
    EXPECT_TRUE(store.undoable(finished + std::chrono::seconds(600)).empty());
}

TEST_F(PendingStoreTest, SavePrunesCardsFinishedMoreThanADayAgo) {
    PendingStore store(root());
    const auto old = added(store);
    store.set(old.id, {CardState::Failed{"f"}}, now());
    const auto open = added(store);
    store.set(open.id, {CardState::Approved{}}, now());
    const auto other = added(store);

    advance(PendingStore::keepFinished);
    // Pruning happens when the store saves, so another card has to change before the old one can
    // leave. At exactly keepFinished the failed card stays; it must be older than that to go.
    store.set(other.id, {CardState::Running{}}, now());
    EXPECT_TRUE(store.get(old.id));  // exactly a day: kept

    advance(1);
    // This save comes one second past the limit and drops the failed card. The card that finishes
    // here has an age of zero and stays beside the approved one, which makes two in the file.
    store.set(other.id, {CardState::Done{"s", std::nullopt}}, now());
    EXPECT_FALSE(store.get(old.id));
    EXPECT_TRUE(store.get(open.id));  // open cards stay however old
    EXPECT_EQ(file().size(), 2u);
    // The last audit line is still the one for the finished card, so dropping the old card added
    // no line after it.
    EXPECT_EQ(audit().back()["id"], other.id);
    EXPECT_EQ(audit().back()["state"], "done");
}

// A card nobody answered cannot be approved once it expired; a day later it leaves the file.
TEST_F(PendingStoreTest, UnansweredCardsLeaveADayAfterTheyExpired) {
    PendingStore store(root());
    const auto ignored = added(store, cardtest::reminder(), Origin::background);
    // Nobody approved or cancelled the card, so it has no finish of its own and its day is counted
    // from expiresAt. This lands exactly on the limit, where it is still kept.
    advance(FrozenAction::backgroundLifetime + PendingStore::keepFinished);
    added(store);
    EXPECT_TRUE(store.get(ignored.id));
    advance(1);
    // One second later this add saves again and the ignored card goes. Three cards were added and
    // one dropped, so two remain.
    added(store);
    EXPECT_FALSE(store.get(ignored.id));
    EXPECT_EQ(file().size(), 2u);
}

}  // namespace
}  // namespace kettlemoor
