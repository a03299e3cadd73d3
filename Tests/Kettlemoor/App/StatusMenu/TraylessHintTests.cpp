#include "Kettlemoor/App/StatusMenu/TraylessHint.hpp"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// The hint over a memory store, a virtual clock and a desk whose tray, character and bubble the
// cases set.
struct Hint {
    platform::MemorySettingsStore store;
    platform::ManualQueue queue;
    bool tray = false;
    bool character = true;
    bool bubbleTakes = true;
    std::vector<std::string> said;
    TraylessHint hint{store, queue,
                      {.trayShown = [this] { return tray; },
                       .characterShown = [this] { return character; },
                       .say = [this](const std::string& text) {
                           if (bubbleTakes) said.push_back(text);
                           return bubbleTakes;
                       }}};
    bool told() const { return store.has(TraylessHint::toldKey); }
};

TEST(TraylessHint, SaysOnceAtTheFirstStartWithoutATrayOnceTheCharacterIsOut) {
    struct Case {
        const char* name;
        bool toldBefore, tray, character, bubbleTakes;
        std::chrono::duration<double> wait;
        int said;
        bool toldAfter;
    };
    const Case cases[] = {
        {"a first start without a tray", false, false, true, true, 3s, 1, true},
        {"not before the tray had its time to dock", false, false, true, true, 2.9s, 0, false},
        {"a later start: said already", true, false, true, true, 120s, 0, true},
        {"a start with a tray says nothing, remembers nothing", false, true, true, true, 120s, 0, false},
        {"the character never came out", false, false, false, true, 120s, 0, false},
        {"the bubble never took it", false, false, true, false, 120s, 0, false},
    };
    for (const auto& c : cases) {
        Hint h;
        if (c.toldBefore) h.store.set(TraylessHint::toldKey, platform::SettingsValue(true));
        h.tray = c.tray;
        h.character = c.character;
        h.bubbleTakes = c.bubbleTakes;
        h.hint.start();
        h.queue.advance(c.wait);
        EXPECT_EQ(h.said.size(), static_cast<std::size_t>(c.said)) << c.name;
        EXPECT_EQ(h.told(), c.toldAfter) << c.name;
        if (!h.said.empty()) {
            EXPECT_EQ(h.said.front(), TraylessHint::line()) << c.name;
        }
    }
}

TEST(TraylessHint, WaitsForTheCharacterAndTheBubbleThenStopsLookingAfterAMinute) {
    Hint h;
    h.character = false;
    h.hint.start();
    h.queue.advance(20s);
    EXPECT_TRUE(h.said.empty()) << "the character is not out";
    h.character = true;
    h.bubbleTakes = false;
    h.queue.advance(4s);
    EXPECT_FALSE(h.told()) << "the bubble is taken by another line";
    h.bubbleTakes = true;
    h.queue.advance(2s);
    EXPECT_EQ(h.said.size(), 1u);
    EXPECT_TRUE(h.told());
    h.queue.advance(120s);
    EXPECT_EQ(h.said.size(), 1u) << "said once";

    Hint late;
    late.character = false;
    late.hint.start();
    late.queue.advance(TraylessHint::firstLook * 1s + TraylessHint::lookEvery * (TraylessHint::looks - 1) * 1s + 1s);
    late.character = true;
    late.queue.advance(600s);
    EXPECT_TRUE(late.said.empty()) << "a start that looked a minute in vain leaves it to the next start";
    EXPECT_FALSE(late.told());
}

}  // namespace
}  // namespace kettlemoor
