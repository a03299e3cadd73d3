/*
 * Checks the lunch draw from its random words up to its saved state: the generator, its scaling to
 * a bound, the rules for delays and names, then the list, pool and pull. State passes through a
 * settings store in memory, and a second Lunch built on the same store shows what was saved. Time
 * and randomness are handed in, so a pull can be worked out by hand from scripted words or
 * repeated from a seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Services/Draws/LunchRules.hpp"
#include "Kettlemoor/Services/Draws/SplitMix64.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

constexpr double kNow = 1'750'000'000;
constexpr double kDay = 86'400;

// Hands out the words it was given, in order.
struct ScriptedGenerator final : RandomGenerator {
    // The script must hold as many words as the code under test draws, since front() on an empty
    // deque is undefined. What is left tells how many were drawn.
    std::deque<std::uint64_t> words;
    explicit ScriptedGenerator(std::initializer_list<std::uint64_t> list) : words(list) {}
    std::uint64_t next() override {
        const auto word = words.front();
        words.pop_front();
        return word;
    }
};

std::vector<std::string> names(const std::vector<LunchMenu>& menus) {
    std::vector<std::string> out;
    for (const auto& menu : menus) out.push_back(menu.name);
    return out;
}

void storeJSON(platform::SettingsStore& store, const char* key, const nlohmann::json& json) {
    const std::string text = json.dump();
    store.set(key, platform::SettingsValue::Data(text.begin(), text.end()));
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::ranges::find(list, name) != list.end();
}

}  // namespace

TEST(SplitMix64, GivesThePublishedSequence) {
    SplitMix64 generator(1234567);
    const std::uint64_t expected[] = {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL,
                                      4593380528125082431ULL, 16408922859458223821ULL};
    for (const auto word : expected) EXPECT_EQ(generator.next(), word);
}

TEST(RandomGenerator, BelowScalesTheWordAndDrawsAgainInTheBiasedBand) {
    struct Case {
        std::initializer_list<std::uint64_t> words;
        std::uint64_t bound;
        std::uint64_t expected;
        std::size_t wordsUsed;
    };
    // The result is the high word of word x bound: 0x8000000000000000 x 3 is 1.5 x 2^64, which
    // gives 1. The third word's product has a high word of 1 and a low word of 2, just outside the
    // band. A bound of 1 has a single answer and still uses a word.
    const Case cases[] = {
        {{0xFFFFFFFFFFFFFFFFULL}, 3, 2, 1},
        {{0x8000000000000000ULL}, 3, 1, 1},
        {{0x5555555555555556ULL}, 3, 1, 1},
        // 0 x 3 has a low word of 0, inside the band of the 2^64 mod 3 = 1 surplus values.
        {{0, 0x8000000000000000ULL}, 3, 1, 2},
        {{12345}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        ScriptedGenerator generator(c.words);
        const auto before = generator.words.size();
        EXPECT_EQ(generator.below(c.bound), c.expected) << "bound " << c.bound << ", first word " << *c.words.begin();
        EXPECT_EQ(before - generator.words.size(), c.wordsUsed) << "bound " << c.bound;
    }
}

TEST(LunchRules, DelaysGrowAlongACubicFromTheFirstToTheLast) {
    struct Case {
        int n;
        std::vector<double> delays;
    };
    // With t running from 0 to 1 over the list, a delay is 0.05 + 0.32 t^3: the second of five has
    // t = 1/4 and gives 0.05 + 0.32 / 64 = 0.055. A single delay has no span to divide by and is
    // the first value.
    const Case cases[] = {
        {-1, {}},
        {0, {}},
        {1, {0.05}},
        {2, {0.05, 0.37}},
        {5, {0.05, 0.055, 0.09, 0.185, 0.37}},
    };
    for (const auto& c : cases) {
        const auto delays = LunchRules::delays(c.n);
        ASSERT_EQ(delays.size(), c.delays.size()) << "n " << c.n;
        for (std::size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], c.delays[i], 1e-12) << "n " << c.n << " i " << i;
    }
}

TEST(LunchRules, CleanJoinsTheWordsAndCutsToTwentyCharacters) {
    struct Case {
        const char* text;
        std::optional<std::string> cleaned;
    };
    // Runs of whitespace, ideographic, no-break and em spaces included, become one space. The
    // limit counts characters as a reader sees them: 22 syllables lose two, and a family emoji,
    // seven code points joined, counts as one, so a cut by bytes or code points would split it.
    const Case cases[] = {
        {"  회사 앞   국수집 ", "회사 앞 국수집"},
        {"편의점\t\n도시락", "편의점 도시락"},
        {"\u3000김밥\u00A0천국\u2003", "김밥 천국"},
        {"", std::nullopt},
        {" \t\n\u3000", std::nullopt},
        {"가나다라마바사아자차카타파하가나다라마바사아", "가나다라마바사아자차카타파하가나다라마바"},
        {"👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦",
         "👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦"},
    };
    for (const auto& c : cases) EXPECT_EQ(LunchRules::clean(c.text), c.cleaned) << c.text;
}

TEST(Lunch, AddKeepsTidyNewNamesAndRefusesEmptyOrKnownOnes) {
    const auto store = std::make_shared<platform::MemorySettingsStore>();
    Lunch lunch(store);
    EXPECT_TRUE(lunch.add("  회사 앞   국수집 "));
    EXPECT_FALSE(lunch.add("회사 앞 국수집")) << "the same menu after tidying";
    EXPECT_FALSE(lunch.add(" \n "));
    EXPECT_TRUE(lunch.add("편의점 도시락"));
    EXPECT_EQ(lunch.mine(), (std::vector<std::string>{"회사 앞 국수집", "편의점 도시락"}));
    EXPECT_EQ(Lunch(store).mine(), lunch.mine()) << "written at once";
}

TEST(Lunch, PoolHoldsTheUsersMenusFirstThenTheChosenKindsEachNameOnce) {
    const auto store = std::make_shared<platform::MemorySettingsStore>();
    storeJSON(*store, "lunch.kinds", {"snack", "chinese"});
    Lunch lunch(store);
    lunch.add("회사 앞 국수집");
    // This name is also a snack, and snacks are chosen, so it comes from two sources; the user's
    // entry wins and keeps its category.
    lunch.add("김밥");
    const auto pool = lunch.pool(kNow);
    ASSERT_GE(pool.size(), 3u);
    EXPECT_EQ(pool[0], (LunchMenu{"회사 앞 국수집", LunchCategory::mine}));
    EXPECT_EQ(pool[1], (LunchMenu{"김밥", LunchCategory::mine}));
    EXPECT_EQ(std::ranges::count(names(pool), "김밥"), 1) << "the snack menu of that name is not added again";
    for (const auto& menu : pool) {
        EXPECT_TRUE(menu.category == LunchCategory::mine || menu.category == LunchCategory::snack ||
                    menu.category == LunchCategory::chinese)
            << menu.name;
    }
    EXPECT_TRUE(contains(names(pool), "짜장면"));
    EXPECT_FALSE(contains(names(pool), "김치찌개")) << "Korean food is not chosen";
}

TEST(Lunch, PoolLeavesOutWhatWasPickedInTheLastThreeDaysUnlessNothingWouldRemain) {
    const auto store = std::make_shared<platform::MemorySettingsStore>();
    // With no kinds chosen, the user's own menus are the whole pool. The array is spelled out
    // because empty braces would make a JSON null.
    storeJSON(*store, "lunch.kinds", nlohmann::json::array());
    storeJSON(*store, "lunch.mine", {"국수", "도시락", "샐러드"});
    // The far end of the window is open: a pick 2.9 days old is left out, one exactly 3 days old
    // is allowed again.
    storeJSON(*store, "lunch.history",
              {{{"menu", {{"name", "국수"}, {"category", "mine"}}}, {"date", kNow - 2.9 * kDay}},
               {{"menu", {{"name", "도시락"}, {"category", "mine"}}}, {"date", kNow - 3 * kDay}}});
    Lunch lunch(store);
    EXPECT_EQ(names(lunch.pool(kNow)), (std::vector<std::string>{"도시락", "샐러드"}));

    storeJSON(*store, "lunch.mine", {"국수"});
    EXPECT_EQ(names(Lunch(store).pool(kNow)), (std::vector<std::string>{"국수"}))
        << "a pool of only recent menus is drawn from as it is";
}

TEST(Lunch, PullDrawsThePickThenTheStripAndKeepsThePickInTheHistory) {
    const auto store = std::make_shared<platform::MemorySettingsStore>();
    storeJSON(*store, "lunch.kinds", nlohmann::json::array());
    storeJSON(*store, "lunch.mine", {"가", "나", "다", "라"});
    int shared = 0;
    Lunch lunch(store, [&] { ++shared; });
    // The first word picks the third menu (0.6 x 4 = 2.4), the strip's words all the first.
    ScriptedGenerator generator({0x9999999999999999ULL});
    // One word for each strip place before the last. 1 x 4 has a high word of 0, the first menu,
    // and 4 divides 2^64, so no word is drawn again and the script must come out exactly empty.
    for (int i = 0; i < Lunch::stripLength; ++i) generator.words.push_back(1);

    const auto draw = lunch.pull(kNow, generator);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->pick, (LunchPick{{"다", LunchCategory::mine}, kNow}));
    // The pick is appended to the drawn places, so the strip is one longer than stripLength and
    // its last menu takes no word.
    ASSERT_EQ(draw->strip.size(), std::size_t(Lunch::stripLength + 1));
    EXPECT_TRUE(std::all_of(draw->strip.begin(), draw->strip.end() - 1, [](const LunchMenu& m) { return m.name == "가"; }));
    EXPECT_EQ(draw->strip.back(), draw->pick.menu);
    EXPECT_TRUE(generator.words.empty());
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(Lunch(store).last(), draw->pick) << "the history saves itself";
    EXPECT_FALSE(contains(names(lunch.pool(kNow + 60)), "다")) << "picked today, left out of the next pull";
}

TEST(Lunch, PullsWithTheSameSeedAgreeAndEveryMenuComesFromThePool) {
    // Each run gets its own store; in a shared one, the first run's pick would be in the history
    // and change the second's pool.
    const auto pullWithSeven = [] {
        Lunch lunch(std::make_shared<platform::MemorySettingsStore>());
        lunch.add("회사 앞 국수집");
        lunch.add("편의점 도시락");
        SplitMix64 generator(7);
        // Read before the pull, since the pick then drops out of the pool, yet it is still the
        // strip's last menu.
        const auto pool = names(lunch.pool(kNow));
        auto draw = lunch.pull(kNow, generator);
        for (const auto& menu : draw->strip) EXPECT_TRUE(contains(pool, menu.name)) << menu.name;
        return draw;
    };
    const auto first = pullWithSeven();
    const auto second = pullWithSeven();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pick, second->pick);
    EXPECT_EQ(first->strip, second->strip);
}

TEST(Lunch, AnEmptyPoolGivesNoPickAndChangesNothing) {
    const auto store = std::make_shared<platform::MemorySettingsStore>();
    storeJSON(*store, "lunch.kinds", nlohmann::json::array());
    int shared = 0;
    Lunch lunch(store, [&] { ++shared; });
    SplitMix64 generator(7);
    EXPECT_FALSE(lunch.pull(kNow, generator));
    EXPECT_FALSE(lunch.last());
    EXPECT_FALSE(store->has("lunch.history"));
    EXPECT_EQ(shared, 0);
    // The untouched state shows that emptiness is noticed before a word is drawn, so a pull
    // without a result does not shift later draws.
    EXPECT_EQ(generator.state(), SplitMix64(7).state()) << "nothing drawn";
}

TEST(Lunch, StoredValuesThatDoNotDecodeReadAsTheDefaults) {
    const auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("lunch.mine", "국수");
    // One unknown name spoils the whole list: keeping just korean would give one kind, not the
    // five expected below.
    storeJSON(*store, "lunch.kinds", {"korean", "space food"});
    storeJSON(*store, "lunch.history", {{{"menu", "국수"}, {"date", "yesterday"}}});
    Lunch lunch(store);
    EXPECT_TRUE(lunch.mine().empty());
    EXPECT_EQ(lunch.kinds().size(), 5u) << "every kind of food";
    EXPECT_FALSE(lunch.last());
    SplitMix64 generator(7);
    EXPECT_TRUE(lunch.pull(kNow, generator));
}
