/*
 * Checks how motion and cursor settings are read from a key-value store, repaired when unusable,
 * and written back. Bad values are corrected only in what is read; the stored value stays until
 * something is assigned. Several stores can be made over the same settings, so a second one shows
 * what a fresh start would read.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using platform::SettingsValue;

// Holds the settings apart from the objects that read them: each make gives a new reader over the
// same values, and values written through one are there for the next.
struct Store {
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    std::unique_ptr<MotionStore> make() { return std::make_unique<MotionStore>(defaults); }
};

TEST(MotionStore, AnEmptyStoreGivesTheDefaults) {
    Store s;
    const auto store = s.make();
    EXPECT_FALSE(store->cursorBuddy.get());
    EXPECT_EQ(store->buddySize.get(), BuddySize::medium);
    EXPECT_EQ(store->buddyBoost.get(), BuddyBoost::normal);
    EXPECT_TRUE(store->buddyPlay.get());
    EXPECT_FALSE(store->buddyCry.get());
    EXPECT_DOUBLE_EQ(store->buddyCryVolume.get(), 0.5);
    EXPECT_EQ(store->quickAskTheme.get(), QuickAskTheme::peach);
    EXPECT_EQ(store->quickAskTextSize.get(), QuickAskTextSize::regular);
    EXPECT_EQ(store->quickAskMotion.get(), QuickAskMotion::bouncy);
    EXPECT_FALSE(store->quickAskSound.get());
    EXPECT_TRUE(store->quickAskShowAvatar.get());
    EXPECT_FALSE(store->macDownloads.get() || store->macTrash.get() || store->macBusy.get());
    EXPECT_EQ(store->prefs.get(), MotionPrefs{});
    // Must come after the reads above, since it shows that neither construction nor reading stores
    // a default.
    EXPECT_TRUE(s.defaults->keys().empty());  // reading writes nothing back
}

TEST(MotionStore, StoredValuesOfTheWrongKindFallBack) {
    struct Case {
        const char* key;
        SettingsValue stored;
        std::function<bool(const MotionStore&)> reads;
    };
    // A number out of range is clamped, 1.7 to 1.0 and -0.2 to 0.0, while a value of the wrong
    // type gives the default, so the text 0.9 reads as 0.5. Names match by exact case, and huge is
    // a buddy size but not a text size. For a switch the integer 0 counts as false, but the text
    // false does not and leaves the default true. Broken preference data gives default
    // preferences.
    const Case cases[] = {
        {"cursorBuddyCryVolume", SettingsValue(1.7), [](const MotionStore& m) { return m.buddyCryVolume.get() == 1.0; }},
        {"cursorBuddyCryVolume", SettingsValue(-0.2), [](const MotionStore& m) { return m.buddyCryVolume.get() == 0.0; }},
        {"cursorBuddyCryVolume", SettingsValue(std::string("0.9")), [](const MotionStore& m) { return m.buddyCryVolume.get() == 0.5; }},
        {"cursorBuddySize", SettingsValue(std::string("Large")), [](const MotionStore& m) { return m.buddySize.get() == BuddySize::medium; }},
        {"cursorBuddySize", SettingsValue(std::string("huge")), [](const MotionStore& m) { return m.buddySize.get() == BuddySize::huge; }},
        {"quickAskMotion", SettingsValue(std::string("STILL")), [](const MotionStore& m) { return m.quickAskMotion.get() == QuickAskMotion::bouncy; }},
        {"quickAskTextSize", SettingsValue(std::string("huge")), [](const MotionStore& m) { return m.quickAskTextSize.get() == QuickAskTextSize::regular; }},
        {"cursorBuddyPlay", SettingsValue(false), [](const MotionStore& m) { return !m.buddyPlay.get(); }},
        {"cursorBuddyPlay", SettingsValue(std::int64_t{0}), [](const MotionStore& m) { return !m.buddyPlay.get(); }},
        {"cursorBuddyPlay", SettingsValue(std::string("false")), [](const MotionStore& m) { return m.buddyPlay.get(); }},
        {"motionPrefs", SettingsValue(SettingsValue::Data{'{'}), [](const MotionStore& m) { return m.prefs.get() == MotionPrefs{}; }},
    };
    for (const auto& c : cases) {
        // A fresh store for each case, because several cases use the same key.
        Store s;
        s.defaults->set(c.key, c.stored);
        EXPECT_TRUE(c.reads(*s.make())) << c.key;
        // The unusable value is still there after reading, so a fallback never destroys what was
        // stored.
        EXPECT_EQ(s.defaults->value(c.key), c.stored) << c.key;
    }
}

TEST(MotionStore, EveryAssignmentAnnouncesAndWrites) {
    Store s;
    const auto store = s.make();
    int announced = 0;
    const auto subscription = store->willChange.connect([&] { ++announced; });
    // Medium is already the current value, yet the assignment is announced and the key is written:
    // no comparison with the old value takes place.
    store->buddySize.set(BuddySize::medium);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(s.defaults->string("cursorBuddySize"), "medium");
    store->buddyCryVolume.set(3.0);
    // Written as given, without clamping. The limit is applied when a new store reads the value,
    // which turns 3.0 into 1.0.
    EXPECT_EQ(s.defaults->number("cursorBuddyCryVolume"), 3.0);
    EXPECT_DOUBLE_EQ(s.make()->buddyCryVolume.get(), 1.0);
    // This is a copy, so changing a field has no effect on the store until the whole value is set
    // again.
    auto prefs = store->prefs.get();
    prefs.busy.frequency = MotionFrequency::often;
    store->prefs.set(prefs);
    // Equality after reading through a new store shows that the nested preferences survive being
    // written and read back.
    EXPECT_EQ(s.make()->prefs.get(), prefs);
    // One announcement for each of the three assignments; the extra stores made in between only
    // read and add none.
    EXPECT_EQ(announced, 3);
}

TEST(MotionStore, SizesAndBoosts) {
    EXPECT_EQ(tessel::fromRawValue<BuddySize>(std::string("small")), BuddySize::small);
    EXPECT_FALSE(tessel::fromRawValue<BuddyBoost>(std::string("")));
    // The scale factors are fractional, so a size need not be a whole number of points for each
    // cell.
    EXPECT_DOUBLE_EQ(pixelSize(BuddySize::small), 1.5);
    EXPECT_DOUBLE_EQ(maxScale(BuddyBoost::gentle), 1.3);
    EXPECT_EQ(label(BuddySize::huge), "아주 크게");
}

}  // namespace
}  // namespace kettlemoor
