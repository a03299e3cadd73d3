/*
 * Checks that the lever view shows what the lunch draw picked, and that it announces a change only
 * when there is a pick. The pool is narrowed through the stored kinds before the draw is built,
 * which makes the otherwise random result predictable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/UI/Office/LunchLeverView.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

std::shared_ptr<platform::MemorySettingsStore> storeWithKinds(const char* kindsJSON) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    const std::string text = kindsJSON;
    // The kinds are stored as the bytes of the JSON text, not as a string value.
    store->set("lunch.kinds", platform::SettingsValue::Data(text.begin(), text.end()));
    return store;
}

}  // namespace

TEST(LunchLeverView, PullingShowsTheNewPickAtOnce) {
    Lunch lunch(storeWithKinds(R"(["snack"])"));
    // The preset's category is outside the snack pool, so a snack on show afterwards can only come
    // from the pull.
    const LunchPick preset{{"어제 먹은 것", LunchCategory::mine}, 1};
    LunchLeverView view(lunch, preset);
    EXPECT_EQ(view.shown(), preset);
    int changes = 0;
    const auto subscription = view.changed.connect([&] { ++changes; });
    view.pull();
    ASSERT_TRUE(lunch.last());
    EXPECT_EQ(view.shown(), lunch.last());
    EXPECT_EQ(view.shown()->menu.category, LunchCategory::snack);
    EXPECT_EQ(changes, 1);
}

TEST(LunchLeverView, PullingWithAnEmptyPoolKeepsWhatWasShown) {
    Lunch lunch(storeWithKinds("[]"));
    LunchLeverView view(lunch);
    int changes = 0;
    const auto subscription = view.changed.connect([&] { ++changes; });
    view.pull();
    EXPECT_FALSE(view.shown());
    EXPECT_FALSE(lunch.last());
    EXPECT_EQ(changes, 0);
}
