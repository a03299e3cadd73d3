/*
 * Checks how the folder preferences travel between FolderStore and the JSON bytes kept under one
 * settings key. The style tests pin the raw texts that the JSON uses. The store tests then read
 * good, broken and partial JSON through a new FolderStore, and follow one assignment from its
 * announcement to the written bytes and back through a second store.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/FolderFriends/FolderIconStyle.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using platform::SettingsValue;

namespace {

// With nullopt the key is never set, which is a different case from a key holding empty text.
std::shared_ptr<platform::MemorySettingsStore> storeHolding(std::optional<std::string_view> text) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    if (text) store->set("folderFriends", SettingsValue::Data(text->begin(), text->end()));
    return store;
}

std::string storedText(const platform::SettingsStore& store) {
    const auto bytes = store.data("folderFriends");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

}  // namespace

TEST(FolderIconStyle, RawTextsAndLabels) {
    struct Case {
        FolderIconStyle style;
        const char* raw;
        const char* label;
    };
    // Must stay in the order of allCases, because the loop below compares the two by index.
    const Case cases[] = {
        {FolderIconStyle::stand, "stand", "서 있기"},    {FolderIconStyle::peek, "peek", "얼굴만 빼꼼"},
        {FolderIconStyle::nap, "nap", "누워서 낮잠"},    {FolderIconStyle::sticker, "sticker", "스티커"},
        {FolderIconStyle::ribbon, "ribbon", "리본"},
    };
    // An assertion rather than an expectation: the loop indexes allCases with this table's length,
    // so a shorter list would be read past its end.
    ASSERT_EQ(tessel::allCases<FolderIconStyle>().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(tessel::allCases<FolderIconStyle>()[i], c.style) << c.raw;
        EXPECT_EQ(rawValue(c.style), c.raw);
        EXPECT_EQ(labelKey(c.style), c.label);
        EXPECT_EQ(folderIconStyle(c.raw), c.style);
    }
    // The match is exact: a capital letter or a trailing space already makes a text unknown.
    for (const char* unknown : {"", "Stand", "ribbon ", "bow"}) EXPECT_EQ(folderIconStyle(unknown), std::nullopt) << unknown;
}

// A bad value costs only its own key: with "on" as text, on falls back to false while large, true
// and nap are still taken. Text that does not parse, or parses to something other than an object,
// gives the defaults for the whole.
TEST(FolderStore, EachStoredKeyFallsBackOnItsOwn) {
    struct Case {
        const char* name;
        std::optional<std::string> json;
        FolderPrefs prefs;
    };
    const FolderPrefs defaults;
    const Case cases[] = {
        {"absent", std::nullopt, defaults},
        {"not JSON", "{on: true", defaults},
        {"not an object", R"([true, "large"])", defaults},
        {"empty object", "{}", defaults},
        {"all keys", R"({"on":true,"size":"huge","everyWindow":true,"iconStyle":"ribbon"})",
         {true, BuddySize::huge, true, FolderIconStyle::ribbon}},
        {"unknown size", R"({"on":true,"size":"giant"})", {true, BuddySize::medium, false, FolderIconStyle::stand}},
        {"on as text", R"({"on":"yes","size":"large","everyWindow":true,"iconStyle":"nap"})",
         {false, BuddySize::large, true, FolderIconStyle::nap}},
        {"nulls and wrong types", R"({"on":null,"size":3,"everyWindow":1,"iconStyle":"Peek"})", defaults},
        {"unknown keys kept out", R"({"size":"small","extra":[1,2]})",
         {false, BuddySize::small, false, FolderIconStyle::stand}},
    };
    for (const Case& c : cases) {
        auto store = storeHolding(c.json ? std::optional<std::string_view>(*c.json) : std::nullopt);
        FolderStore folders(store);
        EXPECT_EQ(folders.prefs.get(), c.prefs) << c.name;
        // Reading never rewrites what is stored.
        EXPECT_EQ(storedText(*store), c.json.value_or("<none>")) << c.name;
    }
}

TEST(FolderStore, AssignmentAnnouncesAndWritesTheKeysInOrder) {
    // Starting from text that is not JSON makes the old bytes easy to tell from the new ones when
    // the announcement comes.
    auto store = storeHolding("not json");
    FolderStore folders(store);
    std::vector<std::string> seenWhenAnnounced;
    const auto watch = folders.willChange.connect([&] { seenWhenAnnounced.push_back(storedText(*store)); });

    folders.prefs.set({true, BuddySize::large, false, FolderIconStyle::sticker});
    // One entry holding the old text proves two things: the signal fires once per assignment, and
    // it fires before the bytes are written.
    EXPECT_EQ(seenWhenAnnounced, std::vector<std::string>{"not json"});
    // Compared as text, so key order and the lack of spaces are part of the check.
    EXPECT_EQ(storedText(*store), R"({"on":true,"size":"large","everyWindow":false,"iconStyle":"sticker"})");

    FolderStore reread(store);
    EXPECT_EQ(reread.prefs.get(), folders.prefs.get());
}
