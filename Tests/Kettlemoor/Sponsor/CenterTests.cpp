/*
 * Checks the sponsor scene from showNow() to its end, and the rules for documents, watching, gifts
 * and saved state around it. A scene passes through arriving, revealing, viewing and done before
 * it returns to idle, and tests reach a phase by advancing the fixture's virtual time. Most of the
 * numbers passed to run() therefore sit just short of or just past a limit, with room for one
 * tick. Where cases share a loop, a fixture per case keeps desk and store apart, except where a
 * test rewrites the stored values itself. In each test the fixture is declared before its centre,
 * so the centre is destroyed first.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CenterFixture.hpp"

namespace kettlemoor {
namespace {

using Phase = SponsorCenter::Phase;
using sponsortest::CenterFixture;
using sponsortest::sponsorDocument;

// A centre using a fresh download, so showNow() starts at once.
std::unique_ptr<SponsorCenter> ready(CenterFixture& f, std::vector<std::string> ids = {"tea"}) {
    // 60 s is far below the one-day limit, so showNow() needs no download. Serial 5 is the
    // baseline against which other documents are newer or older.
    f.storeDownload(sponsorDocument(5, std::move(ids)), 60);
    return f.make();
}

// Runs a buddy-carried scene until the card is open.
void openCard(CenterFixture& f, SponsorCenter& center) {
    center.showNow();
    // One second covers the first tick at 0.1 s and the 0.6 s reveal, so on return the card has
    // already been open for a fraction of a second. Needs the default desk, where the buddy can
    // hold the frame.
    f.run(1);
    ASSERT_EQ(center.phase(), Phase::viewing);
}

TEST(SponsorCenter, ABuddyCarriedSceneRunsFromArrivalToTheClosedCard) {
    CenterFixture f;
    auto center = ready(f);
    // An interval of 0 goes with the idle phase: there is no scene to tick for.
    EXPECT_EQ(center->interval(), 0);
    center->showNow();
    EXPECT_TRUE(f.downloads.empty());
    EXPECT_EQ(center->phase(), Phase::arriving);
    EXPECT_TRUE(f.desk.buddyHolding);
    EXPECT_EQ(center->card()->id, "tea");
    // The buddy stands still, so ten ticks a second are enough; a walking courier gets 30.
    EXPECT_EQ(center->interval(), 0.1);

    f.run(0.1);  // the first tick: the frame comes, the offer is counted and the cloth falls
    EXPECT_EQ(center->phase(), Phase::revealing);
    EXPECT_TRUE(f.desk.frameShown);
    EXPECT_TRUE(f.desk.frameRevealed);
    // Rests on the buddy's head (300.4, 200.5), rounded half away from zero.
    EXPECT_EQ(f.desk.frameOrigin, (desktop::Point{190, 176}));
    EXPECT_EQ(center->state().stats.offers, 1);
    // Already 1 while the cloth is falling and no card exists yet: this counter follows the
    // reveal, not the opening of the card.
    EXPECT_EQ(center->state().stats.opens, 1);
    EXPECT_EQ(center->state().lastShown.at("tea"), platform::SettingsValue::Date{f.queue.clock().now()});
    EXPECT_EQ(center->state().day, "2026-12-01");

    // Longer than the 0.6 s reveal by one tick.
    f.run(0.7);
    EXPECT_EQ(center->phase(), Phase::viewing);
    EXPECT_FALSE(f.desk.frameShown);
    EXPECT_EQ(f.desk.cardsOpened, 1);
    // Measured from the frame's rounded origin (190, 176): 190 + 88 = 278 and 176 + 26 = 202.
    EXPECT_EQ(f.desk.cardAnchor, (desktop::Rect{278, 202, 44, 36}));
    EXPECT_EQ(f.desk.buddyCheers, 1);

    const int readsBefore = f.surroundingsRead;
    f.run(15.1);
    EXPECT_EQ(center->phase(), Phase::done);
    // Exact equality: the last tick does not carry the total past watchTime.
    EXPECT_EQ(center->watched(), SponsorCenter::watchTime);
    // About 150 ticks read the user's surroundings once a second.
    EXPECT_LE(f.surroundingsRead - readsBefore, 16);
    EXPECT_EQ(center->state().stats.completes, 1);
    ASSERT_TRUE(center->doneText());
    EXPECT_EQ(center->doneText()->title, "선물을 다 모았어요. 고마워요!");
    EXPECT_EQ(center->doneText()->detail, "새 선물은 다음 버전에서 또 와요");
    // giftsToOpen is empty here, so the completion counts but uses up none of the day's rewards.
    EXPECT_EQ(center->state().rewardsToday, 0);

    // The closing text stays for about 4 s, then the centre hides the card and goes idle by
    // itself.
    f.run(4.1);
    EXPECT_EQ(center->phase(), Phase::idle);
    EXPECT_FALSE(center->card());
    EXPECT_FALSE(center->doneText());
    EXPECT_FALSE(f.desk.cardShown);
    EXPECT_EQ(center->interval(), 0);

    // The state survives a restart; the scene does not.
    auto again = f.make();
    EXPECT_EQ(again->state(), center->state());
    EXPECT_EQ(again->phase(), Phase::idle);
}

TEST(SponsorCenter, TheCourierCarriesWhenTheBuddyCannotAndTheFrameWaitsForItToStop) {
    struct Case {
        const char* name;
        bool buddyMayCarry;
        bool buddyCanHold;
    };
    // The first buddy may not carry at all, the second may but refuses the hold. Both must lead to
    // the same courier scene.
    for (const Case c : {Case{"custom character", false, true}, Case{"buddy busy", true, false}}) {
        CenterFixture f;
        f.desk.buddyMayCarry = c.buddyMayCarry;
        f.desk.buddyCanHold = c.buddyCanHold;
        auto center = ready(f);
        center->showNow();
        EXPECT_EQ(center->phase(), Phase::arriving) << c.name;
        EXPECT_FALSE(f.desk.buddyHolding) << c.name;
        // A walk needs smoother steps than a reveal, hence 30 ticks a second here and 10 once the
        // courier has stopped.
        EXPECT_EQ(center->interval(), 1.0 / 30) << c.name;

        f.run(2);  // still walking
        EXPECT_EQ(center->phase(), Phase::arriving) << c.name;
        // The steps must add up to nearly the whole 2 s; the slack allows for a last tick not yet
        // due.
        EXPECT_GT(f.desk.courierSteps, 1.9) << c.name;
        // An offer counts only when the frame appears, so a courier still on its way has offered
        // nothing.
        EXPECT_EQ(center->state().stats.offers, 0) << c.name;

        f.desk.courierWalking = false;
        f.run(0.1);
        EXPECT_EQ(center->phase(), Phase::revealing) << c.name;
        EXPECT_EQ(center->interval(), 0.1) << c.name;
        // The same offset from the head as with the buddy: 600 - 110 = 490 and 60 - 25 = 35.
        EXPECT_EQ(f.desk.frameOrigin, (desktop::Point{490, 35})) << c.name;
        f.run(0.7);
        EXPECT_EQ(center->phase(), Phase::viewing) << c.name;
        EXPECT_EQ(f.desk.courierLeftHappy, true) << c.name;
    }

    // With neither carrier available the request ends quietly: no phase, no timer and no message
    // to the user.
    CenterFixture f;
    f.desk.buddyCanHold = false;
    f.desk.courierCanEnter = false;
    auto center = ready(f);
    center->showNow();
    EXPECT_EQ(center->phase(), Phase::idle);
    EXPECT_TRUE(f.said.empty());
    EXPECT_EQ(center->interval(), 0);
}

TEST(SponsorCenter, ShowNowStartsOneSceneAndIgnoresPressesWhileOneRuns) {
    CenterFixture f;
    // Two cards, so a second press that started another scene or moved on to the next card could
    // show up as "shop".
    auto center = ready(f, {"tea", "shop"});
    center->showNow();
    center->showNow();
    EXPECT_EQ(center->card()->id, "tea");
    // The presses fall in three phases: arriving above, revealing after this tick, and viewing
    // after the next second.
    f.run(0.1);
    center->showNow();
    f.run(1);
    center->showNow();
    EXPECT_EQ(center->state().stats.offers, 1);
    EXPECT_EQ(f.desk.cardsOpened, 1);
    center->close();
    EXPECT_EQ(center->phase(), Phase::idle);
    EXPECT_FALSE(f.desk.cardShown);
}

TEST(SponsorCenter, RefreshesTheDocumentOnlyWhenTheOneInUseIsStale) {
    struct Case {
        const char* name;
        std::optional<double> fetchedAgo;  // none: the built-in document
        bool refreshes;
    };
    // The limit is inclusive: at exactly 86,400 s the document is still used, one second later it
    // is refreshed. A date in the future counts as stale, since otherwise a clock set back could
    // keep an old document in use for a long time.
    const Case cases[] = {
        {"built in", std::nullopt, true},
        {"a day old", 86'400, false},
        {"a day and a second old", 86'401, true},
        {"fetched in the future (clock set back)", -3'600, true},
    };
    for (const auto& c : cases) {
        CenterFixture f;
        if (c.fetchedAgo) f.storeDownload(sponsorDocument(5), *c.fetchedAgo);
        auto center = f.make();
        center->showNow();
        EXPECT_EQ(f.downloads.size(), c.refreshes ? 1u : 0u) << c.name;
        // While a refresh is pending the centre stays idle, and the scene starts from the
        // download's answer.
        EXPECT_EQ(center->phase(), c.refreshes ? Phase::idle : Phase::arriving) << c.name;
        if (!c.refreshes) continue;
        f.answer(std::nullopt);  // a failed refresh still shows the card in use
        EXPECT_EQ(center->phase(), Phase::arriving) << c.name;
    }

    // Switched off on the settings page: the friend still comes when asked.
    CenterFixture f;
    auto center = f.make();
    SponsorState off = center->state();
    // The switch does not block showNow(), which is the user's own request.
    off.on = false;
    center->setState(off);
    center->showNow();
    EXPECT_EQ(f.downloads.size(), 1u);
    f.answer(std::nullopt);
    EXPECT_EQ(center->phase(), Phase::arriving);
    // Nothing was stored and the refresh failed, so the card comes from the bundled document.
    EXPECT_EQ(center->card()->id, SponsorManifest::bundled().cards.front().id);
}

TEST(SponsorCenter, KeepsARefreshedDocumentOnlyWhenItVerifiesAndIsNotOlder) {
    CenterFixture f;
    const std::string largest = [] {
        std::string document = sponsorDocument(5);
        // Pads with spaces before the closing brace, which leaves the JSON's meaning unchanged
        // while bringing the size to exactly 65,536 bytes.
        document.insert(document.size() - 1, std::string(65'536 - document.size(), ' '));
        return document;
    }();
    ASSERT_EQ(largest.size(), 65'536u);
    struct Case {
        const char* name;
        std::function<sponsortest::Bytes()> download;
        bool kept;
    };
    // Each refused case breaks one rule. The 65,537-byte document is still valid JSON with a
    // matching signature, so only its size can rule it out; the bad signature comes from the right
    // key but covers serial 7 instead of 6; the last case is signed correctly but holds nothing
    // except a serial.
    const Case cases[] = {
        {"newer serial", [&] { return f.signedDocument(sponsorDocument(6, {"new"})); }, true},
        {"equal serial", [&] { return f.signedDocument(sponsorDocument(5, {"new"})); }, true},
        {"exactly 65,536 bytes", [&] { return f.signedDocument(largest); }, true},
        {"65,537 bytes", [&] { return f.signedDocument(largest + " "); }, false},
        {"older serial", [&] { return f.signedDocument(sponsorDocument(4, {"new"})); }, false},
        {"bad signature",
         [&] { return sponsortest::Bytes{{sponsorDocument(6, {"new"}), f.key.sign(sponsorDocument(7))}}; }, false},
        {"signature not base64", [&] { return sponsortest::Bytes{{sponsorDocument(6, {"new"}), "%%%"}}; }, false},
        {"not a document", [&] { return f.signedDocument("{\"serial\": 9}"); }, false},
    };
    for (const auto& c : cases) {
        // Written again for each case, because all of them share one store and a kept download
        // would otherwise become the next case's baseline. Two days old makes showNow() ask for a
        // refresh.
        f.storeDownload(sponsorDocument(5), 2 * 86'400);
        const auto before = f.store->value("sponsor.fetchedAt");
        auto center = f.make();
        center->showNow();
        const auto bytes = c.download();
        f.answer(bytes);
        // The stored date lies two days back, so it can equal the present only if the download was
        // adopted.
        EXPECT_EQ(center->manifest().fetchedAt.has_value() &&
                      center->manifest().fetchedAt->secondsSince1970 == f.queue.clock().now(),
                  c.kept)
            << c.name;
        // Checks both outcomes at once: the stored bytes match the download exactly when it should
        // be kept.
        EXPECT_EQ(f.store->data("sponsor.manifest") == manifesttest::data(bytes->manifest), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(f.store->data("sponsor.manifestSig"), manifesttest::data(bytes->signature)) << c.name;
            EXPECT_EQ(f.store->value("sponsor.fetchedAt"), platform::SettingsValue(platform::SettingsValue::Date{
                                                               f.queue.clock().now()}))
                << c.name;
        } else {
            // A refused download must not renew the date, or the old document would pass as fresh
            // and the next refresh would be put off.
            EXPECT_EQ(f.store->value("sponsor.fetchedAt"), before) << c.name;
        }
        // Whatever became of the download, the scene goes on with the document in use.
        EXPECT_EQ(center->phase(), Phase::arriving) << c.name;
    }
}

TEST(SponsorCenter, SaysThereIsNothingToShowWhenTheDocumentIsOffOrEmpty) {
    // Both documents are fresh and signed, so no download is involved: one is switched off, the
    // other has no cards.
    for (const auto& document : {sponsorDocument(5, {"tea"}, false), sponsorDocument(5, {})}) {
        CenterFixture f;
        f.storeDownload(document, 60);
        auto center = f.make();
        center->showNow();
        EXPECT_EQ(center->phase(), Phase::idle) << document;
        // Unlike a scene without a carrier, this case is told to the user, and exactly once.
        EXPECT_EQ(f.said, std::vector<std::string>{"지금은 소개할 서비스가 없어요"}) << document;
        EXPECT_FALSE(f.desk.buddyHolding) << document;
    }
}

TEST(SponsorCenter, AbandonsACoveredFrameWhenTheMomentIsWrong) {
    using Change = std::function<void(CenterFixture&)>;
    const std::pair<const char*, Change> cases[] = {
        {"full screen", [](CenterFixture& f) { f.surroundings.fullScreen = true; }},
        {"focus session", [](CenterFixture& f) { f.surroundings.focusRunning = true; }},
        {"playing", [](CenterFixture& f) { f.surroundings.playing = true; }},
        {"buddy grabbed", [](CenterFixture& f) { f.desk.buddyHolding = false; }},
        {"character changed", [](CenterFixture& f) { f.desk.buddyMayCarry = false; }},
    };
    for (const auto& [name, change] : cases) {
        CenterFixture f;
        // With the default 0.6 s the card would open before the next reading, and the change would
        // come too late to matter.
        f.desk.revealTime = 5;  // longer than the one-second reading of the surroundings
        auto center = ready(f);
        center->showNow();
        f.run(0.1);
        ASSERT_EQ(center->phase(), Phase::revealing) << name;
        change(f);
        // Just over a second, so at least one reading of the surroundings falls after the change.
        f.run(1.1);
        EXPECT_EQ(center->phase(), Phase::idle) << name;
        EXPECT_FALSE(f.desk.frameShown) << name;
        EXPECT_EQ(f.desk.cardsOpened, 0) << name;
        EXPECT_FALSE(f.desk.buddyHolding) << name;
        // The frame had already appeared, so the offer stays counted although the scene was
        // abandoned.
        EXPECT_EQ(center->state().stats.offers, 1) << name;
        EXPECT_EQ(center->state().stats.completes, 0) << name;
        EXPECT_EQ(center->interval(), 0) << name;
    }

    // A courier whose window went away takes the frame with it, unhappy.
    CenterFixture f;
    f.desk.buddyCanHold = false;
    auto center = ready(f);
    center->showNow();
    // Cleared before the first tick, so the centre notices the loss while the courier should still
    // be arriving.
    f.desk.courierVisible = false;
    f.run(0.1);
    EXPECT_EQ(center->phase(), Phase::idle);
    EXPECT_EQ(f.desk.courierLeftHappy, false);

    // Once the card is open, full screen no longer matters.
    CenterFixture g;
    auto open = ready(g);
    openCard(g, *open);
    g.surroundings.fullScreen = true;
    // Long enough for a new reading of the surroundings, so the card is kept in spite of the
    // change and not for want of noticing it.
    g.run(2);
    EXPECT_EQ(open->phase(), Phase::viewing);
}

TEST(SponsorCenter, CountsOnlyWatchedTimeAndClosesAnUnwatchedCard) {
    {  // idle up to 20 s still counts as watching
        CenterFixture f;
        auto center = ready(f);
        openCard(f, *center);
        const double before = center->watched();
        // The limit is inclusive: 20 s without input still counts, 20.1 s pauses. Each run of 1.2
        // s lets a once-a-second reading pick up the new value.
        f.surroundings.idle = 20;
        f.run(1.2);
        EXPECT_FALSE(center->paused());
        EXPECT_GT(center->watched(), before + 0.9);
        f.surroundings.idle = 20.1;
        f.run(1.2);
        EXPECT_TRUE(center->paused());
        // A paused card ticks once a second instead of ten times, as there is no watched time to
        // add.
        EXPECT_EQ(center->interval(), 1);
        const double paused = center->watched();
        f.run(10);
        EXPECT_EQ(center->watched(), paused);
    }
    {  // a stalled run loop adds at most 0.25 s
        CenterFixture f;
        auto center = ready(f);
        openCard(f, *center);
        const double before = center->watched();
        // Moves the clock without running timers, so the tick that runs next finds 30 s gone by
        // and may count only 0.25 s of them.
        f.queue.clock().advance(30);
        f.queue.runPending();
        EXPECT_NEAR(center->watched(), before + 0.25, 1e-9);
    }
    {  // paused for 120 s closes, even after 14 s of watching
        CenterFixture f;
        auto center = ready(f);
        openCard(f, *center);
        // Together with the moment after opening this gives about 14 s, just short of completion.
        f.run(13.8);
        EXPECT_GT(center->watched(), 13.9);
        f.desk.cardSeen = false;
        // One second short of the 120 s limit. The further 2.5 s step past it with room for the
        // slower paused tick.
        f.run(119);
        EXPECT_EQ(center->phase(), Phase::viewing);
        f.run(2.5);
        EXPECT_EQ(center->phase(), Phase::idle);
        EXPECT_EQ(center->state().stats.completes, 0);
        EXPECT_FALSE(f.desk.cardShown);
    }
    {  // open 300 s closes however it was watched
        CenterFixture f;
        auto center = ready(f);
        openCard(f, *center);
        // Six rounds of 2 + 48 s make 300 s. The card is in view for only about 12 s of them, too
        // little to complete, and each 48 s out of view is well under the 120 s limit.
        for (int i = 0; i < 6; ++i) {
            f.desk.cardSeen = true;
            f.run(2);
            f.desk.cardSeen = false;
            f.run(48);
        }
        f.run(1);
        EXPECT_EQ(center->phase(), Phase::idle);
        // Closing by time is not a completion, so it must not be counted as one.
        EXPECT_LT(center->state().stats.completes, 1);
    }
}

TEST(SponsorCenter, CompletionGivesAGiftAtMostTwiceADayAndTellsOfTheSeasonTicket) {
    CenterFixture f;
    // Three gifts for a limit of two a day, so one must be left when the limit stops the third
    // completion.
    f.giftsToOpen = {SponsorGift::rugHearts, SponsorGift::peach, SponsorGift::cloud};
    auto center = ready(f);
    const auto watchOnce = [&] {
        openCard(f, *center);
        f.run(16);
        EXPECT_EQ(center->phase(), Phase::done);
        // Copied while the phase is still done; the text is gone once the centre returns to idle,
        // which the next run brings about so that another scene can start.
        const auto text = *center->doneText();
        f.run(4);
        return text;
    };
    using Text = SponsorCenter::DoneText;
    EXPECT_EQ(watchOnce(), (Text{"선물이 열렸어요: \U0001F497 하트 러그", "바탕화면 러그의 그림에서 골라요"}));
    // The day's second gift is shown as a gift, not as the day's limit.
    f.seasonGivesTicket = true;
    EXPECT_EQ(watchOnce(), (Text{"선물이 열렸어요: \U0001F351 복숭아 색",
                                 "러그 색과 집중 위젯 색에서 골라요. 시즌 뽑기권도 1장 받았어요"}));
    EXPECT_EQ(center->state().rewardsToday, 2);
    f.seasonGivesTicket = false;
    // At the limit the text speaks of the day and names no gift.
    EXPECT_EQ(watchOnce(), (Text{"오늘 선물은 다 받았어요", "내일 또 열려요. 끝까지 봐 줘서 고마워요"}));
    // The third gift is still waiting: the limit is applied before unlockGift is called, so no
    // gift is lost to it.
    EXPECT_EQ(f.giftsToOpen.size(), 1u);
    EXPECT_EQ(center->state().stats.completes, 3);

    // The clock set back keeps the counters; a later day starts them again.
    f.today = "2026-11-30";
    // An earlier date is not a new day. The saved day stays at 2026-12-01 and its two rewards
    // still count, so setting the clock back earns nothing more.
    EXPECT_EQ(watchOnce().title, "오늘 선물은 다 받았어요");
    EXPECT_EQ(center->state().day, "2026-12-01");
    f.today = "2026-12-02";
    EXPECT_EQ(watchOnce().title, "선물이 열렸어요: \u2601\uFE0F 구름 쿠션");
    EXPECT_EQ(center->state().day, "2026-12-02");
    // A later day resets the daily counter before this completion adds its own gift: 2 becomes 0,
    // then 1.
    EXPECT_EQ(center->state().rewardsToday, 1);
    // The totals run across days: three completions on the first day, one with the clock set back
    // and one on the later day.
    EXPECT_EQ(center->state().stats.completes, 5);
    EXPECT_EQ(center->state().stats.offers, 5);
}

TEST(SponsorCenter, StopTodaySendsAwayOnlyACoveredFrame) {
    CenterFixture f;
    auto center = ready(f);
    center->showNow();
    // Called while the buddy is still arriving, so the scene ends at once and the hold is released
    // exactly once.
    center->stopToday();
    EXPECT_EQ(center->state().stoppedDay, "2026-12-01");
    EXPECT_EQ(center->phase(), Phase::idle);
    EXPECT_FALSE(f.desk.buddyHolding);
    EXPECT_EQ(f.desk.buddyReleases, 1);

    // A new date shows that the second call saves a day of its own, even though it leaves the open
    // card alone.
    f.today = "2026-12-02";
    openCard(f, *center);
    center->stopToday();
    EXPECT_EQ(center->state().stoppedDay, "2026-12-02");
    EXPECT_EQ(center->phase(), Phase::viewing);
    EXPECT_TRUE(f.desk.cardShown);
}

TEST(SponsorCenter, VisitOpensTheTaggedLinkOfTheCardAndCountsIt) {
    CenterFixture f;
    auto center = ready(f);
    // Without a card there is no link, so this opens nothing and, as the count of 1 below shows,
    // is not a click.
    center->visit();
    EXPECT_TRUE(f.opened.empty());
    openCard(f, *center);
    center->visit();
    // The card's link already has "?x=1", so the tags follow with "&"; utm_campaign takes the
    // card's id.
    EXPECT_EQ(f.opened, std::vector<std::string>{
                            "https://tea.example/tea?x=1&utm_source=bramblewick&utm_medium=sponsor_friend&"
                            "utm_campaign=tea"});
    EXPECT_EQ(center->state().stats.clicks, 1);
    EXPECT_EQ(center->phase(), Phase::viewing);
}

TEST(SponsorCenter, AVisitTheBrowserDoesNotTakeIsTold) {
    CenterFixture f;
    f.browserOpens = false;
    auto center = ready(f);
    openCard(f, *center);
    // Drops anything said earlier, so the comparison below sees only what visit() causes.
    f.said.clear();
    center->visit();
    EXPECT_EQ(f.opened.size(), 1u);
    EXPECT_EQ(f.said, std::vector<std::string>{"링크를 열지 못했어요. 기본 브라우저가 정해져 있는지 봐 주세요"});
    EXPECT_EQ(center->phase(), Phase::viewing) << "the card stays";
}

TEST(SponsorCenter, SavesTheStateOnlyWhenItChangesAndStartsFreshFromDamage) {
    CenterFixture f;
    // Counts writes to the state's key, which shows a needless save that comparing values would
    // miss.
    int writes = 0;
    const auto watch = f.store->observe("sponsor.state", [&] { ++writes; });
    auto center = f.make();
    EXPECT_EQ(center->state(), SponsorState{});
    EXPECT_EQ(writes, 0);
    // Setting an equal state writes nothing; only the changed frequency below does.
    center->setState(SponsorState{});
    EXPECT_EQ(writes, 0);
    SponsorState changed;
    changed.frequency = SponsorFrequency::sometimes;
    center->setState(changed);
    EXPECT_EQ(writes, 1);
    // A second centre over the same store must read back what the first one wrote.
    EXPECT_EQ(f.make()->state(), changed);

    // Two kinds of damage: text that does not parse, and valid JSON of the wrong shape.
    for (const char* damaged : {"not json", "[1]"}) {
        f.store->set("sponsor.state", manifesttest::data(damaged));
        auto fresh = f.make();
        EXPECT_EQ(fresh->state(), SponsorState{}) << damaged;
        // Reading damaged data does not overwrite it. The bytes stay until a real change, here
        // stopToday(), replaces them with a state that decodes again.
        EXPECT_EQ(f.store->data("sponsor.state"), manifesttest::data(damaged)) << damaged;
        fresh->stopToday();
        const auto saved = f.store->data("sponsor.state");
        ASSERT_TRUE(saved);
        const auto decoded = SponsorState::decoded(std::string(saved->begin(), saved->end()));
        ASSERT_TRUE(decoded) << damaged;
        EXPECT_EQ(decoded->stoppedDay, "2026-12-01") << damaged;
    }
}

}  // namespace
}  // namespace kettlemoor
