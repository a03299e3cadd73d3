/*
 * Checks the sponsor card: its switch, frequency, pause for the day, gift tiles and counters. Most
 * settings live in one SponsorState value that is read, edited and set back whole, while the
 * opened gifts are kept in a separate SponsorGifts. The page supplies the current day as text, so
 * a test can move to another day by assigning it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/SponsorFriendCard.hpp"
#include "PageFixture.hpp"
#include "Support/HostLabels.hpp"

using namespace kettlemoor;
using desktopsettings::Page;

namespace {

void turn(Page& page, bool on) {
    // Starts from the current state so that the frequency, stopped day and counters survive the
    // change.
    SponsorState state = page.sponsor.state();
    state.on = on;
    page.sponsor.setState(state);
}

// The tiles' labels in grid order.
std::vector<std::string> tiles(viewkit::ViewHost& host) {
    std::vector<std::string> labels;
    for (const auto& [gift, label] : desktopsettings::marked(host, "sponsor.gift.")) labels.push_back(label);
    return labels;
}

}  // namespace

TEST(SponsorFriendCard, WhileOffOnlyShowingNowStillWorks) {
    Page page;
    turn(page, false);
    // Segment 0 means "sometimes", yet the frequency stays normal. A true result shows that the
    // control was found, not that it acted.
    ASSERT_TRUE(hostlabels::pressSegment(page.host, "얼마나 자주", 0));
    EXPECT_EQ(page.sponsor.state().frequency, SponsorFrequency::normal);
    ASSERT_TRUE(page.press("sponsor.stop"));
    EXPECT_EQ(page.sponsor.state().stoppedDay, "");
    ASSERT_TRUE(page.press("sponsor.now"));
    EXPECT_EQ(page.sponsorFetches, 1) << "showing now fetches the list that was never fetched";
}

TEST(SponsorFriendCard, TheSwitchAndTheFrequencyAreSavedInTheState) {
    Page page;
    ASSERT_TRUE(hostlabels::pressSegment(page.host, "얼마나 자주", 0));
    EXPECT_EQ(page.sponsor.state().frequency, SponsorFrequency::sometimes);
    ASSERT_TRUE(page.press("switch." + std::to_string(rawValue(DesktopTool::sponsor))));
    // The whole state is stored as one block of bytes. Decoding it shows that the later switch
    // press kept the frequency saved before it.
    const auto data = page.store->data(SponsorState::settingsKey);
    ASSERT_TRUE(data.has_value());
    const auto saved = SponsorState::decoded(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->on);
    EXPECT_EQ(saved->frequency, SponsorFrequency::sometimes);
}

TEST(SponsorFriendCard, StoppingForTodayHoldsUntilAnotherDay) {
    Page page;
    EXPECT_TRUE(page.says("오늘은 그만"));
    ASSERT_TRUE(page.press("sponsor.stop"));
    // The day itself is stored rather than a flag, so the pause lapses by itself once today's text
    // differs.
    EXPECT_EQ(page.sponsor.state().stoppedDay, page.today);
    EXPECT_TRUE(page.says("오늘은 쉬어요"));
    EXPECT_FALSE(page.says("오늘은 그만"));

    page.today = "2026-12-21";
    EXPECT_TRUE(page.says("오늘은 그만")) << "the day is compared when drawn";
    ASSERT_TRUE(page.press("sponsor.stop"));
    EXPECT_EQ(page.sponsor.state().stoppedDay, "2026-12-21");
}

TEST(SponsorFriendCard, TheTilesShowWhatIsOpenAndTheCaptionCountsIt) {
    struct Case {
        int opened;
        std::vector<std::string> labels;
        const char* caption;
    };
    const std::string locked = "잠긴 선물";
    // An open tile reads as the gift's label, a comma and its place. Locked tiles share one text
    // that does not tell which gift they hide.
    auto open = [](SponsorGift gift) { return label(gift) + ", " + place(gift); };
    const Case cases[] = {
        {0, std::vector<std::string>(8, locked), "후원 친구를 보면 하나씩 열려요 (0/8) · 하루 2개까지"},
        {3,
         {open(SponsorGift::rugHearts), open(SponsorGift::peach), open(SponsorGift::cloud), locked, locked, locked, locked,
          locked},
         "후원 친구를 보면 하나씩 열려요 (3/8) · 하루 2개까지"},
    };
    for (const auto& c : cases) {
        Page page;
        // unlock() takes no gift and opens the next in a fixed order, so three calls open
        // rugHearts, peach and cloud. All three count at once, so the limit of two a day in the
        // caption is not applied here.
        for (int i = 0; i < c.opened; ++i) page.gifts.unlock();
        EXPECT_EQ(tiles(page.host), c.labels) << c.opened << " open";
        EXPECT_TRUE(page.says(c.caption)) << c.opened << " open";
    }

    Page page;
    // The true flag opens all the gifts although none was unlocked in this store. The page's card
    // uses its own gifts, so a second card and host are built, in an order where each outlives
    // what refers to it.
    SponsorGifts everything(page.store, true);
    SponsorFriendCard card(page.view.kit(), {page.sponsor, everything, [] { return std::string("2026-12-20"); }});
    viewkit::ViewHost host{[&card] { return card.body(); }};
    host.setSize({420, 2000});
    std::vector<std::string> all;
    for (const SponsorGift gift : tessel::allCases<SponsorGift>()) all.push_back(open(gift));
    EXPECT_EQ(tiles(host), all);
    const auto labels = hostlabels::labels(host);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "후원 친구를 보면 하나씩 열려요 (8/8) · 하루 2개까지"), labels.end());
}

TEST(SponsorFriendCard, OnlyTheGiftThatOpensNextIsNamedSo) {
    EXPECT_EQ(SponsorFriendCard::lockedName(SponsorGift::party, SponsorGift::party), "다음 선물");
    EXPECT_EQ(SponsorFriendCard::lockedName(SponsorGift::cocoa, SponsorGift::party), "잠겨 있어요");
    // Once no gift is left to open next, a locked one gets the plain wording.
    EXPECT_EQ(SponsorFriendCard::lockedName(SponsorGift::rugHearts, std::nullopt), "잠겨 있어요");
}

TEST(SponsorFriendCard, TheRecordShowsTheFourCounters) {
    Page page;
    SponsorState state = page.sponsor.state();
    // Four different numbers reveal a swapped pair. Zero is still printed, and 1234 has no
    // thousands separator.
    state.stats = {1234, 56, 7, 0};
    page.sponsor.setState(state);
    EXPECT_TRUE(page.says("보여 준 1234 · 열어 본 56 · 끝까지 본 7 · 눌러 본 0"));
}
