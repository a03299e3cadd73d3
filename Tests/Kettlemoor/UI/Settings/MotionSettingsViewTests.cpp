/*
 * Tests the settings section where a motion is chosen for each situation. Section supplies a
 * MotionStore over a memory store, so a test can change a choice through the view and read the
 * preferences back from storage. The remaining checks cover the list of choices and whether the
 * section draws at all.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/UI/Settings/MotionSettingsView.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

namespace kettlemoor {
namespace {

struct Section {
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    MotionStore store{defaults};
};

TEST(MotionSettingsView, MotionsTheCharacterLacksStaySelectable) {
    Section s;
    std::vector<std::string> titles;
    // With an empty set of extra motions, all three stay in the list and carry a note that this
    // character lacks them.
    for (const auto& [title, choice] : MotionSettingsView(s.store, {}).choices()) titles.push_back(title);
    EXPECT_EQ(titles, (std::vector<std::string>{"기본", "꺼짐", "밥 찾기 (이 캐릭터엔 없음)", "냠냠 먹기 (이 캐릭터엔 없음)",
                                                "특수 기술 (이 캐릭터엔 없음)"}));
    const auto some = MotionSettingsView(s.store, {tessel::ExtraMotion::eat}).choices();
    // Index 3 is the eating motion, after default, off and food search. It loses the note because
    // the set now contains it.
    EXPECT_EQ(some[3].first, "냠냠 먹기");
    EXPECT_EQ(some[3].second, MotionChoice::motion(tessel::ExtraMotion::eat));
}

TEST(MotionSettingsView, APickRewritesOnlyItsSituation) {
    Section s;
    auto prefs = s.store.prefs.get();
    // Charging gets values of its own first, so that a write which reset the other situations
    // would be noticed.
    prefs.charging.choice = MotionChoice::off();
    prefs.charging.frequency = MotionFrequency::rarely;
    s.store.prefs.set(prefs);
    const MotionSettingsView view(s.store, {});
    auto busy = view.entry(Situation::busy).get();
    busy.frequency = MotionFrequency::often;
    view.entry(Situation::busy).set(busy);
    // Loading from the store again proves that the pick was saved and not just kept in memory.
    const auto stored = MotionPrefs::load(*s.defaults);
    EXPECT_EQ(stored.busy.frequency, MotionFrequency::often);
    EXPECT_EQ(stored.charging, prefs.charging);
    EXPECT_EQ(stored.lowBattery, prefs.lowBattery);
}

TEST(MotionSettingsView, DrawsItsSection) {
    qtTestApp();
    Section s;
    // The scale of 2 asks for more pixels than the 420 by 200 layout size; the test only requires
    // a picture that is not empty.
    const auto image = viewkit::renderToImage(MotionSettingsView(s.store, {}).body(), QSizeF(420, 200), 2,
                                              viewkit::Appearance::light);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 0);
}

}  // namespace
}  // namespace kettlemoor
