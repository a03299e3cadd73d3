/*
 * Hosts the preview page of a made-up character off screen, reads its labels, presses its buttons
 * and looks at the timers it asks for. Character, settings and queue come from the test, so tiles,
 * periods and stored choices can be compared with exact lists. The last tests turn to the sprite
 * caches, which are found by character, size and style and live only as long as someone holds
 * them. The remembered page, the catalogue of originals and these caches are shared by the whole
 * program, so state left behind by one test can reach another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Picker/CharacterPreviewView.hpp"
#include "PickerTestSupport.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using pickertest::RecordingQueue;
using pickertest::solid;
using tessel::DogPose;
using tessel::ExtraMotion;

namespace {

// A character of two frames per pose, with the extras, special title, description and own
// seconds a test gives it. Each has an id of its own, as the preview keeps caches by id.
struct Sample final : AnimatedCharacter {
    // One counter serves all samples, giving pack-sample-1, pack-sample-2 and so on. A test that
    // depends on a certain id overwrites it before using the character.
    std::string identity = [] {
        static int made = 0;
        return "pack-sample-" + std::to_string(++made);
    }();
    std::vector<ExtraMotion> extras;
    std::optional<std::string> title;
    std::optional<std::string> blurb;
    // Keyed by motion name, such as "run" or "special"; a motion without an entry plays at the
    // pace of its situation.
    std::map<std::string, double> seconds;

    std::string id() const override { return identity; }
    std::string displayName() const override { return "샘플"; }
    SpriteFrames frames(DogPose pose) const override {
        // The raw value of the pose goes into red for the first frame and green for the second, so
        // both poses and frames differ in colour.
        const auto level = static_cast<std::uint8_t>(10 + tessel::rawValue(pose));
        return {solid(level, 0, 0, 34, 20), solid(0, level, 0, 34, 20)};
    }
    std::optional<SpriteFrames> frames(ExtraMotion extra) const override {
        // No value at all, rather than an empty list, says that the character lacks the motion,
        // and the page then shows no tile for it.
        if (std::find(extras.begin(), extras.end(), extra) == extras.end()) return std::nullopt;
        return SpriteFrames{solid(0, 0, 50, 34, 20), solid(0, 0, 60, 34, 20)};
    }
    PointSize imageSize() const override { return {34, 20}; }
    std::optional<std::string> specialTitle() const override { return title; }
    std::optional<std::string> previewBlurb() const override { return blurb; }
    std::map<std::string, double> frameSeconds() const override { return seconds; }
};

// Listed as the page shows them. As shown() keeps the page's order, comparing with this list
// checks the order as well as the presence.
const std::vector<std::string> poseTiles{"쿨쿨 자는 중", "어슬렁어슬렁", "산책 중", "총총총",
                                         "달리는 중",    "전속력 질주!", "헉헉 땀 뻘뻘"};
// One line for each pose tile above, in the same order.
const std::vector<std::string> situations{"CPU 5% 미만", "CPU 5~15%", "CPU 15~30%", "CPU 30~45%",
                                          "CPU 45~65%",  "CPU 65~85%", "CPU 85% 이상"};

// The preview page over settings of its own, hosted off screen.
struct Preview {
    // The queue and the settings are handed to the page and declared before it, so they are
    // destroyed after it.
    RecordingQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    int backs = 0;
    // Empty until the constructor fills it, once the Qt application exists. The host's function
    // reads through it, so the host must not build before that.
    std::optional<CharacterPreviewView> page;
    viewkit::ViewHost host{[this] { return page->body(); }};

    explicit Preview(std::shared_ptr<const Sample> character) {
        qtTestApp();
        page.emplace(settings, std::move(character), [this] { ++backs; }, GridColumns{2, 10, 8}, queue);
        host.setSize({400, 3000});
    }

    // The texts among `known`, in the page's order.
    std::vector<std::string> shown(const std::vector<std::string>& known) {
        // A text that appears twice on the page is listed twice, so a doubled tile fails the
        // comparison too.
        std::vector<std::string> found;
        for (const auto& label : hostlabels::labels(host))
            if (std::find(known.begin(), known.end(), label) != known.end()) found.push_back(label);
        return found;
    }
    // Asks for a label equal to the whole text; a longer label that contains it does not count.
    bool says(const std::string& text) { return !shown({text}).empty(); }
};

// The first list is taken by value, so the shared constants passed in stay unchanged.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(CharacterPreviewView, ShowsOneTilePerPoseThenOnePerExtraTheCharacterHas) {
    struct Case {
        const char* name;
        std::vector<ExtraMotion> extras;
        // Matters only together with the special motion, whose tile adds an exclamation mark to
        // it; without a title that tile has a general name.
        std::optional<std::string> title;
        std::vector<std::string> extraTiles;
    };
    // Every extra label that a row could show, so a tile that should be absent is noticed as well.
    const std::vector<std::string> extraLabels{"배고파서 먹을 걸 찾는 중", "충전하며 냠냠", "특수 기술!", "불꽃 펀치!"};
    const Case cases[] = {
        {"no extras", {}, std::nullopt, {}},
        {"all three, listed in another order",
         {ExtraMotion::special, ExtraMotion::eat, ExtraMotion::hungry},
         "불꽃 펀치",
         {"배고파서 먹을 걸 찾는 중", "충전하며 냠냠", "불꽃 펀치!"}},
        {"special without a title", {ExtraMotion::special}, std::nullopt, {"특수 기술!"}},
        {"eat alone", {ExtraMotion::eat}, "안 쓰이는 이름", {"충전하며 냠냠"}},
    };
    for (const auto& c : cases) {
        auto character = std::make_shared<Sample>();
        character->extras = c.extras;
        character->title = c.title;
        Preview p(character);
        EXPECT_EQ(p.shown(joined(poseTiles, extraLabels)), joined(poseTiles, c.extraTiles)) << c.name;
        EXPECT_EQ(p.shown(situations), situations) << c.name;
    }
}

TEST(CharacterPreviewView, TheExtraTilesSayTheirSituations) {
    auto character = std::make_shared<Sample>();
    character->extras = {ExtraMotion::hungry, ExtraMotion::eat, ExtraMotion::special};
    Preview p(character);
    const std::vector<std::string> lines{"배터리 20% 이하", "충전 중", "아주 바쁠 때"};
    EXPECT_EQ(p.shown(lines), lines);
}

TEST(CharacterPreviewView, PlaysEachMotionAtTheCharactersOwnPeriodElseAtItsSituationsPace) {
    struct Case {
        const char* name;
        std::map<std::string, double> seconds;
        std::vector<double> periods;  // the seven poses, hungry, eat, special, then the large walk
    };
    // In the second row "run" replaces the fifth period, 0.08 by 0.3, and "special" the tenth,
    // 0.12 by 0.5. The other nine stay as in the first row.
    const Case cases[] = {
        {"no periods of its own", {}, {0.6, 0.2, 0.147, 0.108, 0.08, 0.0625, 0.050, 0.38, 0.22, 0.12, 0.16}},
        {"its own run and special",
         {{"run", 0.3}, {"special", 0.5}},
         {0.6, 0.2, 0.147, 0.108, 0.3, 0.0625, 0.050, 0.38, 0.22, 0.5, 0.16}},
    };
    for (const auto& c : cases) {
        auto character = std::make_shared<Sample>();
        character->extras = {ExtraMotion::hungry, ExtraMotion::eat, ExtraMotion::special};
        character->seconds = c.seconds;
        Preview p(character);
        p.host.rebuild();
        std::vector<double> asked;
        // Periods are matched by position, so the order in which the page asks counts: seven
        // poses, three extras and the large walk make 11.
        for (const auto& repeat : p.queue.repeats) asked.push_back(repeat.interval);
        ASSERT_EQ(asked.size(), c.periods.size()) << c.name;
        for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_NEAR(asked[i], c.periods[i], 0.001) << c.name << " #" << i;
    }
}

TEST(CharacterPreviewView, ShowsTheNameAndTheDescriptionOnlyWhenThereIsOne) {
    for (const auto& blurb : {std::optional<std::string>("바다를 좋아해요"), std::optional<std::string>()}) {
        auto character = std::make_shared<Sample>();
        character->blurb = blurb;
        Preview p(character);
        EXPECT_TRUE(p.says("샘플"));
        EXPECT_EQ(p.says("바다를 좋아해요"), blurb.has_value());
        // Stands on the page with or without a description.
        EXPECT_TRUE(p.says("상황마다 다른 모션으로 움직여요"));
    }
}

TEST(CharacterPreviewView, TakingTheCharacterWritesItsIdBeforeTheKindAndEndsOnTheMainPage) {
    auto character = std::make_shared<Sample>();
    character->identity = "original-sample";
    Preview p(character);
    // Begins on a page other than the main one, so that the return to it can be seen.
    PopoverMemory::shared().page = DashboardPage{DashboardPage::Kind::preview, "original-sample"};
    std::vector<std::pair<std::optional<std::string>, tessel::SpriteCharacter>> seen;
    const auto watching = p.settings.willChange.connect(
        [&] { seen.emplace_back(p.settings.originalID.get(), p.settings.character.get()); });

    ASSERT_TRUE(hostlabels::press(p.host, "이 캐릭터 쓰기"));

    EXPECT_EQ(p.store->string("originalID"), "original-sample");
    EXPECT_EQ(p.store->string("character"), "original");
    // Two writes give two notices. With the kind written first, a watcher could meet the new kind
    // next to the old id.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, "original-sample") << "whoever watches the kind already finds the new id";
    EXPECT_EQ(PopoverMemory::shared().page, DashboardPage{});
    // Taking the character sets the remembered page directly and does not call the back function;
    // only the back button below does.
    EXPECT_EQ(p.backs, 0);

    ASSERT_TRUE(hostlabels::press(p.host, "뒤로", true));
    EXPECT_EQ(p.backs, 1);
}

TEST(CharacterPreviewView, TheCharacterShownSaysInUseInsteadOfOfferingItself) {
    // An imported sheet, as the pet row adds it: a pack at the end of the originals.
    auto sheet = std::make_shared<Sample>();
    sheet->identity = "pack-gpt-moss";
    auto other = std::make_shared<Sample>();
    other->identity = "pack-gpt-pebble";
    // The catalogue is shared by the whole program, so its list is saved here and put back at the
    // end.
    const auto putBack = OriginalCatalog::all();
    OriginalCatalog::replace({other, sheet});
    struct Case {
        const char* name;
        tessel::SpriteCharacter kind;
        // The stored id alone does not mean in use: the kind must be original too, and the id must
        // not be among the hidden ones.
        std::optional<std::string> originalID;
        std::vector<std::string> hidden;
        bool inUse;
    };
    const Case cases[] = {
        {"the dog is shown", tessel::SpriteCharacter::dog, "pack-gpt-moss", {}, false},
        {"another original is shown", tessel::SpriteCharacter::original, "pack-gpt-pebble", {}, false},
        {"this sheet is shown", tessel::SpriteCharacter::original, "pack-gpt-moss", {}, true},
        {"this sheet is chosen but hidden, so the dog is shown", tessel::SpriteCharacter::original,
         "pack-gpt-moss", {"pack-gpt-moss"}, false},
    };
    for (const auto& c : cases) {
        Preview p(sheet);
        p.settings.originalID.set(c.originalID);
        p.settings.character.set(c.kind);
        p.settings.hiddenCharacters.set(c.hidden);
        // The two checks are opposites, so a page showing both texts, or neither, fails in every
        // row.
        EXPECT_EQ(p.says("사용 중"), c.inUse) << c.name;
        EXPECT_EQ(p.says("이 캐릭터 쓰기"), !c.inUse) << c.name;
    }

    Preview p(sheet);
    ASSERT_TRUE(hostlabels::press(p.host, "이 캐릭터 쓰기"));
    EXPECT_TRUE(p.says("사용 중")) << "the page answers the press itself";
    EXPECT_FALSE(p.says("이 캐릭터 쓰기"));
    EXPECT_EQ(p.settings.activeOriginal()->id(), "pack-gpt-moss");
    OriginalCatalog::replace(putBack);
}

TEST(PreviewCache, KeepsTheCachesOfOneCharacterInOneLookAndStyleAtATime) {
    auto a = std::make_shared<Sample>();
    a->identity = "pack-a";
    auto b = std::make_shared<Sample>();
    b->identity = "pack-b";

    // The key joins the id, an @ sign, the size with one decimal and the style, so a size of 4
    // reads 4.0.
    EXPECT_EQ(PreviewCache::key(*a, 4, RenderStyle::auto_), "pack-a@4.0auto");
    EXPECT_EQ(PreviewCache::key(*a, 2.5, RenderStyle::illustration), "pack-a@2.5illustration");

    // These variables also keep the caches alive; without a holder the later calls would have
    // nothing to find again.
    const auto big = PreviewCache::cache(*a, 4, RenderStyle::auto_);
    const auto small = PreviewCache::cache(*a, 2, RenderStyle::auto_);
    EXPECT_EQ(PreviewCache::cache(*a, 4, RenderStyle::auto_), big) << "rendered once per pixel size";
    EXPECT_EQ(PreviewCache::cache(*a, 2, RenderStyle::auto_), small);
    // The smaller size stands first although the larger was asked for first, so the list does not
    // follow the order of requests.
    EXPECT_EQ(PreviewCache::kept(), (std::vector<std::string>{"pack-a@2.0auto", "pack-a@4.0auto"}));

    // Drops both caches of the old style, though they are still held here: a change of style
    // clears the table, while a change of size adds to it.
    const auto pixel = PreviewCache::cache(*a, 4, RenderStyle::pixel);
    EXPECT_NE(pixel, big) << "another style builds anew";
    EXPECT_EQ(PreviewCache::kept(), std::vector<std::string>{"pack-a@4.0pixel"});

    const auto other = PreviewCache::cache(*b, 4, RenderStyle::pixel);
    const auto again = PreviewCache::cache(*a, 4, RenderStyle::pixel);
    // The old cache is still held, so a new one cannot share its address and the inequality shows
    // that it was built again.
    EXPECT_NE(again, pixel) << "the visit to another character emptied it";
    EXPECT_EQ(PreviewCache::kept(), std::vector<std::string>{"pack-a@4.0pixel"});

    // Takes the character's id, not a full key, and removes the entry even though a variable here
    // still holds the cache.
    PreviewCache::forget("pack-a");
    EXPECT_TRUE(PreviewCache::kept().empty());
}

// The caches are the preview pages': what no page holds any more is not kept for a later visit,
// however many frames it drew.
TEST(PreviewCache, LetsACacheGoWithTheLastHolder) {
    auto a = std::make_shared<Sample>();
    // A weak pointer watches the cache without counting as a holder.
    std::weak_ptr<const DogSpriteCache> big;
    {
        const auto held = PreviewCache::cache(*a, 4, RenderStyle::auto_);
        big = held;
    }
    EXPECT_TRUE(big.expired());
    EXPECT_TRUE(PreviewCache::kept().empty());

    // On the heap so that the page can be destroyed in the middle of the test.
    auto p = std::make_unique<Preview>(a);
    hostlabels::labels(p->host);
    // The pointer returned is a temporary, gone after this line, so only the page's own hold can
    // keep the cache alive. Size and style must match the page's large figure; otherwise this
    // would make a cache that expires at once.
    big = PreviewCache::cache(*a, 4, RenderStyle::auto_);
    EXPECT_FALSE(big.expired()) << "the shown page plays it";
    EXPECT_EQ(PreviewCache::kept().size(), 2u) << "the page's large and small caches";

    // The character itself is still held by the test, so the caches go because the page does.
    p.reset();
    EXPECT_TRUE(big.expired()) << "the page took its caches with it";
    EXPECT_TRUE(PreviewCache::kept().empty());
}
