/*
 * Drives the hotkey settings card through its public calls and follows the effect into the key
 * map, the settings store, the registrar and the built view. Card wires one memory store into both
 * AppSettings and Hotkeys, gives those two to the section, and lets a ViewHost build the view from
 * it. The recording cases first turn the switch on, then call record, and end it with a key,
 * another row, the switch or the section's own end. The last case stands apart: it renders
 * pictures into a temporary folder and needs the program-wide store swapped for the length of the
 * render.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/UI/Shots/HotkeysQA.hpp"
#include "Kettlemoor/UI/DesktopSettings/HotkeysSection.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

constexpr std::uint32_t kQ = 12, kK = 40;

// Stands in for the system's hotkey table by keeping the ids that are registered now. A second
// registration of the same id reports failure, because insert yields false for a value already in
// the set.
struct CountingTable final : HotkeyRegistrar {
    std::unordered_set<int> registered;
    bool registerKey(int id, const HotkeyCombo&) override { return registered.insert(id).second; }
    void unregisterKey(int id) override { registered.erase(id); }
    // The handler is dropped, so no test here can fire a hotkey through the table; the cases look
    // at registration alone.
    void installHandler(std::function<void(int)>) override {}
    void removeHandler() override {}
};

// Member order matters: keys takes references to table and queue, and section takes references to
// keys and settings, so each must be built before its user and destroyed after it. The host's
// closure holds this, which ties it to the address of this Card.
struct Card {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    CountingTable table;
    Hotkeys keys{store, table, queue, [](HotkeyAction) {}};
    HotkeysSection section{keys, settings};
    viewkit::ViewHost host{[this] { return section.body(); }};

    Card() {
        qtTestApp();
        host.setSize({380, 700});
    }
    bool shows(const char* id) {
        // The view is rebuilt before the search, so a change made through section just before
        // shows up in the answer.
        host.rebuild();
        return host.find(id) != nullptr;
    }
    std::vector<std::string> texts() {
        host.rebuild();
        std::vector<std::string> all;
        for (const auto& item : host.accessibleItems()) all.push_back(item.info.label + " " + item.info.value);
        return all;
    }
    bool says(const std::string& text) {
        const auto all = texts();
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
};

}  // namespace

TEST(HotkeysSection, TheSwitchRevealsTheRowsAndRegistersTheDefaults) {
    Card card;
    EXPECT_FALSE(card.shows("hotkey.friends"));
    EXPECT_FALSE(card.shows("hotkeys.reset"));
    card.section.setSwitch(true);
    EXPECT_EQ(card.store->boolean("hotkeys.on"), true);
    EXPECT_EQ(card.table.registered.size(), 8u);
    EXPECT_TRUE(card.shows("hotkey.friends") && card.shows("hotkey.right") && card.shows("hotkeys.reset"));
    EXPECT_TRUE(card.says("Ctrl+Alt+Shift+D"));
}

TEST(HotkeysSection, RecordingPausesTheHotKeysUntilAKeyOrEscape) {
    Card card;
    card.section.setSwitch(true);
    card.section.record(HotkeyAction::talk);
    EXPECT_TRUE(card.table.registered.empty());
    EXPECT_TRUE(card.says("키를 누르세요 (esc 취소)"));
    // Key 53 without modifiers is the escape case: recording ends with no note, the eight
    // registrations return and the map still equals the defaults.
    card.section.keyDown(53, 0);
    EXPECT_FALSE(card.section.recording());
    EXPECT_FALSE(card.section.note());
    EXPECT_EQ(card.table.registered.size(), 8u);
    EXPECT_EQ(card.keys.map.get(), HotkeyRules::defaults());
}

TEST(HotkeysSection, ARecordedCombinationIsTakenOrExplained) {
    Card card;
    card.section.setSwitch(true);
    card.section.record(HotkeyAction::friends);
    // The default modifiers with kQ already belong to quiet mode, so the key is refused: the
    // friends row keeps its default and the note names the other use.
    card.section.keyDown(kQ, HotkeyRules::defaultMods);
    EXPECT_EQ(card.section.note(), "이미 '쉿 모드'에 쓰고 있어요");
    EXPECT_EQ(card.keys.map.get().at(HotkeyAction::friends), HotkeyRules::defaults().at(HotkeyAction::friends));
    EXPECT_TRUE(card.shows("hotkeys.note"));

    card.section.record(HotkeyAction::friends);
    EXPECT_FALSE(card.section.note()) << "a new recording clears the note";
    card.section.keyDown(kK, HotkeyCombo::command);
    EXPECT_FALSE(card.section.note());
    EXPECT_EQ(card.keys.map.get().at(HotkeyAction::friends), (HotkeyCombo{kK, HotkeyCombo::command}));
    EXPECT_TRUE(card.store->has("hotkeys.map"));
    EXPECT_TRUE(card.says("Super+K"));
}

TEST(HotkeysSection, AnotherRowTheSwitchOrTheCardGoingAwayEndTheRecording) {
    Card card;
    card.section.setSwitch(true);
    card.section.record(HotkeyAction::friends);
    // Starting a second row replaces the first, so one row at most is recording; there is no need
    // to cancel in between.
    card.section.record(HotkeyAction::quiet);
    EXPECT_EQ(card.section.recording(), HotkeyAction::quiet);
    card.section.setSwitch(false);
    EXPECT_FALSE(card.section.recording());
    EXPECT_FALSE(card.keys.paused);

    card.section.setSwitch(true);
    {
        // A second section on the same Hotkeys stands for a card that goes away in mid-recording.
        // Its end at the closing brace must lift the pause, or the eight keys would stay
        // unregistered with no card left to resume them.
        HotkeysSection leaving(card.keys, card.settings);
        leaving.record(HotkeyAction::top);
        EXPECT_TRUE(card.table.registered.empty());
    }
    EXPECT_FALSE(card.keys.paused);
    EXPECT_EQ(card.table.registered.size(), 8u);
}

TEST(HotkeysSection, ResetShowsTheDefaultsAgain) {
    Card card;
    card.section.setSwitch(true);
    card.section.record(HotkeyAction::left);
    card.section.keyDown(kK, HotkeyCombo::control);
    card.section.record(HotkeyAction::right);
    // The left row has just taken this combination, so the right row is refused. That leaves both
    // a changed map and a note for the reset to clear.
    card.section.keyDown(kK, HotkeyCombo::control);
    ASSERT_TRUE(card.section.note());
    card.section.resetToDefaults();
    EXPECT_FALSE(card.section.note());
    EXPECT_EQ(card.keys.map.get(), HotkeyRules::defaults());
    // Reset removes the stored map instead of saving a copy of the defaults.
    EXPECT_FALSE(card.store->has("hotkeys.map"));
}

TEST(HotkeysQA, WritesTheCardAndTheCollectedTalkInBothAppearancesInOrder) {
    qtTestApp();
    installLastingQueue();  // the program-wide parts the render makes keep the queue past the case
    const auto before = AppDefaults::store();
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    const auto folder = std::filesystem::temp_directory_path() / ("hotkeys-qa-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    HotkeysQA::renderHotkeys(folder);
    AppDefaults::setStore(before);

    std::vector<std::string> written;
    for (const auto& file : std::filesystem::directory_iterator(folder)) written.push_back(file.path().filename().string());
    // Sorting by write time, not by name, makes the comparison below check the order in which the
    // pictures were made.
    std::sort(written.begin(), written.end(), [&](const auto& a, const auto& b) {
        return std::filesystem::last_write_time(folder / a) < std::filesystem::last_write_time(folder / b);
    });
    EXPECT_EQ(written, (std::vector<std::string>{"hotkeys-off-light.png", "hotkeys-on-light.png", "recent-light.png",
                                                 "recent-empty-light.png", "hotkeys-off-dark.png", "hotkeys-on-dark.png",
                                                 "recent-dark.png", "recent-empty-dark.png"}));

    auto picture = [&](const std::string& name) { return QImage(QString::fromStdString((folder / name).string())); };
    for (const auto& name : written) EXPECT_FALSE(picture(name).isNull()) << name;
    EXPECT_GT(picture("hotkeys-on-light.png").height(), picture("hotkeys-off-light.png").height())
        << "the rows show only while the switch is on";
    EXPECT_EQ(picture("recent-light.png").size(), QSize(680, 720));
    EXPECT_EQ(picture("recent-empty-dark.png").size(), QSize(680, 320));
    EXPECT_GT(qGray(picture("recent-light.png").pixel(2, 2)), 160);
    EXPECT_LT(qGray(picture("recent-dark.png").pixel(2, 2)), 96);
    // The empty log's line sits at the top of the short picture, not cut off above it.
    const QImage empty = picture("recent-empty-light.png");
    int ink = 0;
    for (int y = 40; y < 80; ++y) {
        // Each comparison adds 0 or 1, so ink is the number of pixels darker than grey 110 in a
        // window of 220 by 40, which is 8800 pixels in all.
        for (int x = 24; x < 244; ++x) ink += qGray(empty.pixel(x, y)) < 110;
    }
    EXPECT_GT(ink, 200);
    std::filesystem::remove_all(folder);
}
