/*
 * Checks that a stored value which cannot be read is moved to a free name instead of being lost.
 * The first test calls keepAside directly; the second reaches the same result through a Setting,
 * whose first write moves the broken value before storing the new one. Reading alone leaves the
 * store untouched.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Assistant/Settings/TextDictionaryCodec.hpp"
#include "Kettlemoor/Models/KeptAside.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {

using platform::SettingsValue;

TEST(KeptAside, MovesTheValueToAFreeNameNeverOverAnEarlierCopy) {
    platform::MemorySettingsStore store;
    keepAside(store, "list");
    EXPECT_TRUE(store.keys().empty()) << "nothing stored, nothing moved";
    store.set("list", SettingsValue(std::string("first")));
    keepAside(store, "list");
    store.set("list", SettingsValue(std::string("second")));
    keepAside(store, "list");
    EXPECT_FALSE(store.value("list"));
    // The first copy takes ".corrupt"; the second finds that name in use and goes to ".corrupt-2".
    EXPECT_EQ(store.string("list.corrupt"), "first");
    EXPECT_EQ(store.string("list.corrupt-2"), "second");
}

TEST(KeptAside, AnUnreadableDictionaryOfTextsIsKeptAsideByTheFirstWrite) {
    platform::MemorySettingsStore store;
    // The number under "count" makes the whole dictionary unreadable as texts, so get() returns an
    // empty one although "greeting" is a text.
    const SettingsValue broken(SettingsValue::Dictionary{{"greeting", SettingsValue(std::string("안녕"))},
                                                         {"count", SettingsValue(std::int64_t{3})}});
    store.set("assistant.lines", broken);
    platform::Signal<> willChange;
    Setting<codec::TextDictionary> lines(store, "assistant.lines", codec::textDictionary(), willChange);
    EXPECT_TRUE(lines.get().empty());
    EXPECT_EQ(store.value("assistant.lines"), broken) << "reading changes nothing";

    lines.set({{"pet.focusDone", "잘했어"}});
    EXPECT_EQ(store.value("assistant.lines.corrupt"), broken);
    lines.set({{"pet.focusDone", "또 잘했어"}});
    EXPECT_FALSE(store.value("assistant.lines.corrupt-2")) << "a readable value is simply replaced";
    EXPECT_EQ(codec::storedTexts(store, "assistant.lines"), (codec::TextDictionary{{"pet.focusDone", "또 잘했어"}}));
}

}  // namespace kettlemoor
