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

// A memory store that may have found its file unreadable, or unwritable.
struct Store : platform::MemorySettingsStore {
    std::optional<platform::SettingsTrouble> found;
    std::optional<platform::SettingsTrouble> trouble() const override { return found; }
};

// The hint over a memory store, a virtual clock and a desk whose tray, character and bubble the
// cases set.
struct Hint {
    Store store;
    platform::ManualQueue queue;
    bool tray = false;
    bool character = true;
    bool loss = false;
    bool bubbleTakes = true;
    std::vector<std::string> said;
    TraylessHint hint{store, queue,
                      {.trayShown = [this] { return tray; },
                       .characterShown = [this] { return character; },
                       .lossShown = [this] { return loss; },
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

// What the user lost is told first: the hint waits for the notice to be closed, however long that
// takes, and then comes.
TEST(TraylessHint, ComesAfterALossOnScreenIsClosed) {
    Hint h;
    h.loss = true;
    h.bubbleTakes = false;  // the bubble refuses every other line while a loss shows
    h.hint.start();
    h.queue.advance(600s);
    EXPECT_TRUE(h.said.empty());
    EXPECT_FALSE(h.told());
    h.loss = false;
    h.bubbleTakes = true;
    h.queue.advance(TraylessHint::lookEvery * 1s);
    EXPECT_EQ(h.said.size(), 1u) << "the hint comes once the loss is closed";
    EXPECT_TRUE(h.told());
}

// Settings that had to be set aside held the mark of the start that said the hint; the defaults
// that replace them must not make it come again, now or at the next start. Settings that only
// cannot be kept still have their mark, or still lack it.
TEST(TraylessHint, SettingsSetAsideDoNotBringItBack) {
    struct Case {
        const char* name;
        platform::SettingsTrouble::Kind kind;
        int said;
    };
    const Case cases[] = {
        {"settings set aside", platform::SettingsTrouble::Kind::keptAside, 0},
        {"settings that cannot be kept", platform::SettingsTrouble::Kind::notKept, 1},
    };
    for (const auto& c : cases) {
        Hint h;
        h.store.found = platform::SettingsTrouble{c.kind, "/home/u/.config/Kettlemoor/Kettlemoor.plist.unreadable"};
        h.hint.start();
        h.queue.advance(120s);
        EXPECT_EQ(h.said.size(), static_cast<std::size_t>(c.said)) << c.name;
        EXPECT_TRUE(h.told()) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
