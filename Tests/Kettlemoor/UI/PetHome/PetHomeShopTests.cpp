/*
 * Checks buying, using and placing the pet's items, from the static helpers of PetHomeView to the
 * cards, rows and menus of the page. A test sets coins, owned items or slots through the fixture,
 * presses a button or runs a menu entry's action, then reads the result from both the pet's state
 * and the labels. Owning and using are separate throughout: a purchase only adds to the owned set,
 * and a later choice fills a slot or changes the wallpaper.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Pet/PetModel.hpp"
#include "PetHomeFixture.hpp"

using namespace kettlemoor;
using namespace kettlemoor::testing;
using Control = PetHomeView::CardControl;
using Entry = PetHomeView::MenuEntry;

namespace {

// Matches a whole label, not a part of it, so "바닥" does not match a longer title that contains it.
bool has(const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
}

// The id must be in the catalog, because the result of the lookup is dereferenced at once.
const PetItem& item(const char* id) { return *PetCatalog::item(id); }

// Dividers become "---", so one comparison covers the titles, their order and where the menu is
// split.
std::vector<std::string> titles(const std::vector<Entry>& entries) {
    std::vector<std::string> all;
    for (const Entry& e : entries) all.push_back(e.kind == Entry::Kind::divider ? "---" : e.title);
    return all;
}

// Runs the action of the first button with this title. Labels and dividers are passed over even if
// the title fits, since they are not choices. FAIL ends only this helper, so the calling test goes
// on to its own checks.
void choose(const std::vector<Entry>& entries, const std::string& title) {
    for (const Entry& e : entries) {
        if (e.kind == Entry::Kind::button && e.title == title) return e.action();
    }
    FAIL() << "no entry " << title;
}

}  // namespace

TEST(PetHomeShop, PreviewsFitTheirBoxAtAtMostTwoPointsAPixel) {
    struct Case {
        int width, height;
        double scale;
    };
    // The expected values describe a box of 74 by 34 points. A width of 37 just reaches the cap of
    // 2 (74 / 37), 60 is limited by width to 74 / 60, and a height of 30 by height to 34 / 30. An
    // empty picture gets the cap instead of a division by zero.
    const Case cases[] = {{20, 14, 2}, {37, 10, 2}, {60, 20, 74.0 / 60}, {10, 30, 34.0 / 30}, {0, 0, 2}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(PetHomeView::previewScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
    }
}

TEST(PetHomeShop, CardControlFollowsOwnershipKindAndUse) {
    struct Case {
        const char* id;
        Control control;
    };
    PetState state(pettest::onDay(pettest::kFeedPetWashDay), pettest::seoul());
    // Replaces the starting set, so ownership in this test is exactly these five ids. The
    // wallpaper and floor in use are left at their starting values, "paper-cream" and
    // "floor-wood".
    state.owned = {"paper-cream", "paper-mint", "floor-wood", "bed", "plant"};
    state.slots[3] = "bed";
    // Without ownership the card shows the price, whatever the kind. An owned wallpaper that is
    // not on the wall offers a change, while owned furniture without a slot is just marked as
    // owned: "plant" against "bed", which stands in slot 3.
    const Case cases[] = {
        {"sofa", Control::price},        {"paper-night", Control::price}, {"paper-cream", Control::inUse},
        {"paper-mint", Control::change}, {"floor-wood", Control::inUse},  {"bed", Control::inUse},
        {"plant", Control::owned},
    };
    for (const Case& c : cases) EXPECT_EQ(PetHomeView::cardControl(state, item(c.id)), c.control) << c.id;
}

TEST(PetHomeShop, BuyingNeedsTheCoinsAndNeverPlacesTheItem) {
    struct Case {
        const char* id;
        const char* after;
    };
    // One piece of furniture and one wallpaper, because their cards differ after the purchase:
    // furniture is marked as owned, a wallpaper offers to be put up.
    const Case cases[] = {{"frame", "보유 중"}, {"paper-mint", "바꾸기"}};
    for (const Case& c : cases) {
        PetHomeFixture f;
        const PetItem& bought = item(c.id);
        const std::string price = std::to_string(bought.price) + " 코인";
        viewkit::ViewHost card([&] { return f.page->shopCard(bought); });
        card.setSize({90, 90});

        // One coin short is the closest failing amount. The press below may find no active button,
        // so its result is not checked; the unchanged coins and owned set are what count.
        f.setState([&](PetState& s) { s.coins = bought.price - 1; });
        ASSERT_TRUE(has(hostlabels::labels(card), price)) << c.id;
        hostlabels::press(card, price);
        EXPECT_FALSE(f.pet->state().owned.contains(c.id)) << "the button is off with too few coins";
        EXPECT_EQ(f.pet->state().coins, bought.price - 1);

        // The exact price must be enough and leave 0 coins.
        f.setState([&](PetState& s) { s.coins = bought.price; });
        ASSERT_TRUE(hostlabels::press(card, price));
        EXPECT_TRUE(f.pet->state().owned.contains(c.id));
        EXPECT_EQ(f.pet->state().coins, 0);
        EXPECT_TRUE(has(hostlabels::labels(card), c.after)) << c.id;
        EXPECT_EQ(f.pet->state().wallpaper, "paper-cream");
        // Compares with the slots of a newly made state, so the furniture that a pet starts with
        // does not count as placed by the purchase.
        EXPECT_EQ(f.pet->state().slots, PetState(f.queue.clock().now(), pettest::seoul()).slots);
    }
}

TEST(PetHomeShop, ChangingTheWallpaperMovesInUseToTheChosenCard) {
    PetHomeFixture f(PetTab::shop);
    // This makes the mint paper the only owned cover not in use, so the "바꾸기" pressed below can
    // belong to no other card.
    f.setState([](PetState& s) { s.owned.insert("paper-mint"); });
    const auto cardLabels = [&](const char* id) { return f.labelsOf([&] { return f.page->shopCard(item(id)); }); };
    EXPECT_TRUE(has(cardLabels("paper-cream"), "사용 중"));
    ASSERT_TRUE(has(cardLabels("paper-mint"), "바꾸기"));

    ASSERT_TRUE(f.press("바꾸기"));
    EXPECT_EQ(f.pet->state().wallpaper, "paper-mint");
    EXPECT_TRUE(has(cardLabels("paper-mint"), "사용 중"));
    EXPECT_TRUE(has(cardLabels("paper-cream"), "바꾸기"));
}

TEST(PetHomeShop, TheShopListsFurnitureWallpapersAndFloorsUnderTheCoins) {
    PetHomeFixture f(PetTab::shop);
    f.setState([](PetState& s) { s.coins = 7; });
    const auto all = f.labelsOf([&] { return f.page->shopSection(); });
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0], "코인으로만 사요. 뽑기는 없어요.");
    // A text that is not found gets the index all.size(), so it can never come before another
    // label and fails as the left side of a comparison.
    const auto at = [&](const std::string& text) { return std::find(all.begin(), all.end(), text) - all.begin(); };
    EXPECT_LT(at("가구"), at("창문"));
    EXPECT_LT(at("폭신 침대"), at("벽지")) << "wall and floor furniture share one grid";
    EXPECT_LT(at("벽지"), at("민트 물방울"));
    EXPECT_LT(at("바닥"), at("체크 타일"));
    // Together with the checks above this fixes the order of the three groups: furniture,
    // wallpapers, floors.
    EXPECT_LT(at("민트 물방울"), at("바닥"));
}

TEST(PetHomeShop, PlaceMenusOfferOwnedItemsOfThePlacesKind) {
    PetHomeFixture f(PetTab::decor);
    // Adds two wall items, one floor item and one wallpaper, so that each menu has something of
    // another kind to leave out. The bed, the cream paper and the wooden floor in the expected
    // lists come from the starting set.
    f.setState([](PetState& s) { s.owned.insert({"frame", "clock", "plant", "paper-night"}); });
    EXPECT_EQ(titles(f.page->slotMenu(0, PetItem::Kind::wall)), (std::vector<std::string>{"꽃 액자", "벽시계", "---", "비우기"}));
    EXPECT_EQ(titles(f.page->slotMenu(4, PetItem::Kind::floor)), (std::vector<std::string>{"폭신 침대", "큰 화분", "---", "비우기"}));
    // Cover menus have no divider and no "비우기": a wallpaper or floor can be exchanged but not
    // taken away.
    EXPECT_EQ(titles(f.page->coverMenu(PetItem::Kind::wallpaper)), (std::vector<std::string>{"크림 줄무늬", "밤하늘 별"}));
    EXPECT_EQ(titles(f.page->coverMenu(PetItem::Kind::floorTile)), (std::vector<std::string>{"원목 마루"}));

    PetHomeFixture bare(PetTab::decor);
    const auto empty = bare.page->slotMenu(1, PetItem::Kind::wall);
    ASSERT_EQ(titles(empty), (std::vector<std::string>{"산 가구가 없어요", "---", "비우기"}));
    // The hint is a label and not a button, so it cannot be chosen. "비우기" stays available below
    // it.
    EXPECT_EQ(empty[0].kind, Entry::Kind::label);
    bare.setState([](PetState& s) { s.owned.insert("frame"); s.slots[1] = "frame"; });
    choose(bare.page->slotMenu(1, PetItem::Kind::wall), "비우기");
    EXPECT_FALSE(bare.pet->state().slots[1].has_value());
}

TEST(PetHomeShop, PlacingMovesAnItemAndEmptyingMakesItOwnedAgain) {
    PetHomeFixture f(PetTab::decor);
    std::vector<std::vector<std::string>> opened;
    // The opener only records the titles, so no real menu appears and no action runs. That is why
    // the steps below fetch the menu again and run the entry through choose.
    f.page->setMenuOpener([&](const std::vector<Entry>& entries) { opened.push_back(titles(entries)); });
    f.setState([](PetState& s) { s.owned.insert("clock"); });
    EXPECT_TRUE(has(f.labels(), "벽 1"));
    ASSERT_TRUE(f.press("비어 있음"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::vector<std::string>{"벽시계", "---", "비우기"})) << "the first place is on the wall";

    choose(f.page->slotMenu(0, PetItem::Kind::wall), "벽시계");
    EXPECT_EQ(f.pet->state().slots[0], "clock");
    EXPECT_TRUE(has(f.labels(), "벽시계"));
    EXPECT_TRUE(has(f.labelsOf([&] { return f.page->shopCard(item("clock")); }), "사용 중"));

    // An item can stand in one place only: putting the clock in slot 1 must clear slot 0.
    choose(f.page->slotMenu(1, PetItem::Kind::wall), "벽시계");
    EXPECT_FALSE(f.pet->state().slots[0].has_value()) << "choosing it elsewhere moves it";
    EXPECT_EQ(f.pet->state().slots[1], "clock");

    choose(f.page->slotMenu(1, PetItem::Kind::wall), "비우기");
    // Emptying the slot gives up the place but not the item, so the card goes back to "보유 중" and
    // not to the price.
    EXPECT_TRUE(has(f.labelsOf([&] { return f.page->shopCard(item("clock")); }), "보유 중"));
}

// A stored id may name an item that the catalog does not have. A slot then reads as empty, while a
// cover row falls back to the id itself; neither may fail on the lookup.
TEST(PetHomeShop, UnknownIdsShowAsEmptyPlacesAndRawCovers) {
    PetHomeFixture f(PetTab::decor);
    f.setState([](PetState& s) {
        s.slots[2] = "gone-item";
        s.wallpaper = "paper-retired";
    });
    const auto row = f.labelsOf([&] { return f.page->slotRow(2, "벽 3", PetItem::Kind::wall); });
    EXPECT_TRUE(has(row, "비어 있음"));
    const auto cover = f.labelsOf([&] { return f.page->coverRow("벽지", PetItem::Kind::wallpaper, "paper-retired"); });
    EXPECT_TRUE(has(cover, "paper-retired"));
}
