#include <gtest/gtest.h>

#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/UI/Throw/ThrowSettings.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

// The friend menu's throw entry names what a throw does now: the chosen throwable, one the
// season board has not given falling back to the first, or the walking move in its place.
TEST(ThrowSettings, TheMenuTitleNamesWhatAThrowDoes) {
    struct Case {
        std::set<std::string> owned;
        std::string chosen;  // as the choice menu sets it; empty: nothing stored
        std::string title;
    };
    const std::vector<Case> cases = {
        {{}, "", "🎯 종이 뭉치"},
        {{}, "item:4", "🎯 토마토"},
        {{}, "item:5", "🎯 종이 뭉치"},
        {{"t-snowball"}, "item:5", "🎯 눈뭉치"},
        {{}, "move:kiss", "다가가서 뽀뽀하기"},
        {{}, "move:scare", "다가가서 놀래키기"},
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<platform::MemorySettingsStore>();
        const ThrowSettings settings(store, c.owned);
        if (!c.chosen.empty()) settings.choose(c.chosen);
        EXPECT_EQ(settings.menuTitle(), c.title) << c.chosen;
    }
}

// Picking a throwable after a move gives the throw back: the move is no longer stored.
TEST(ThrowSettings, AThrowableChosenAfterAMoveReplacesIt) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    const ThrowSettings settings(store, {});
    settings.choose("move:scare");
    settings.choose("item:2");
    EXPECT_FALSE(ThrowCenter::move(*store).has_value());
    EXPECT_EQ(settings.menuTitle(), "🎯 말랑공");
}

}  // namespace
}  // namespace kettlemoor
