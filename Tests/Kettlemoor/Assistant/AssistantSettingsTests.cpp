/*
 * Checks how the assistant's settings pass through a key-value store: what is written under which
 * key and type, and what is read back when the stored value is absent or of the wrong kind. Tests
 * write through one settings object and read through a new one on the same store, or put raw
 * values in the store before the settings are built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kettlemoor/Assistant/AssistantSettings.hpp"
#include "Platform/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using platform::MemorySettingsStore;
using platform::SettingsValue;

// Wraps text as raw bytes, the form in which the work hours are stored, so that a test can plant
// JSON the settings would not write themselves.
SettingsValue data(const std::string& text) { return SettingsValue::Data(text.begin(), text.end()); }

// The work hours are one JSON value that is accepted or refused as a whole. A single bad field
// gives the complete default back, never a mix of stored and default fields.
TEST(AssistantSettings, WorkHoursSurviveAReloadAndOnlyAWholeValidValueIsRead) {
    auto store = std::make_shared<MemorySettingsStore>();
    {
        AssistantSettings settings(store);
        EXPECT_EQ(settings.workHours.get(), WorkSchedule{}) << "nothing stored: the default";
        WorkSchedule hours{500, 700, 1110, {1, 7}, {WorkSchedule::Greet::morning, WorkSchedule::Greet::leave}};
        settings.workHours.set(hours);
    }
    // A second settings object on the same store: the first has gone out of scope, so what is read
    // here can only have come through the store.
    EXPECT_EQ(AssistantSettings(store).workHours.get(),
              (WorkSchedule{500, 700, 1110, {1, 7}, {WorkSchedule::Greet::morning, WorkSchedule::Greet::leave}}));

    // Every entry but the last is an object with one thing wrong, so each shows a separate check.
    // The number 540.5 is refused, not rounded to 540.
    const char* unreadable[] = {
        R"({"lunch":720,"end":1080,"days":[2],"greet":[]})",                    // start missing
        R"({"start":"9","lunch":720,"end":1080,"days":[2],"greet":[]})",        // start is text
        R"({"start":540,"lunch":720,"end":1080,"days":[2],"greet":["nap"]})",   // no such reminder
        R"({"start":540.5,"lunch":720,"end":1080,"days":[2],"greet":[]})",      // not whole
        R"({"start":540,"lunch":720,"end":1080,"days":"2","greet":[]})",        // days not a list
        "not json",
    };
    for (const char* text : unreadable) {
        auto stored = std::make_shared<MemorySettingsStore>();
        stored->set("assistant.workHours", data(text));
        EXPECT_EQ(AssistantSettings(stored).workHours.get(), WorkSchedule{}) << text;
    }
}

// With no usable choice stored, the other keys decide. An empty store gives rarely, while a key
// such as character shows earlier use and gives off. A readable choice wins over both, as the last
// case shows with often beside a profile key.
TEST(AssistantSettings, NudgesStartFromTheFirstRunChoiceAndWriteItBack) {
    struct Case {
        const char* name;
        SettingsValue::Dictionary stored;
        NudgeFrequency expected;
    };
    const Case cases[] = {
        {"fresh install", {}, NudgeFrequency::rarely},
        {"upgrade marker", {{"character", SettingsValue(std::string("dog"))}}, NudgeFrequency::off},
        {"unknown text on a fresh install", {{"assistant.nudges", SettingsValue(std::string("loud"))}}, NudgeFrequency::rarely},
        {"a stored choice", {{"assistant.nudges", SettingsValue(std::string("often"))}, {"profile", SettingsValue(true)}},
         NudgeFrequency::often},
    };
    for (const auto& c : cases) {
        auto store = std::make_shared<MemorySettingsStore>(c.stored);
        AssistantSettings settings(store);
        EXPECT_EQ(settings.nudges.get(), c.expected) << c.name;
        // The outcome has to be in the store as well. Otherwise the next start would decide again,
        // and by then other keys could have turned a fresh install into an upgrade. The unreadable
        // "loud" is overwritten with rarely in the same way.
        EXPECT_EQ(store->string("assistant.nudges"), std::string(rawValue(c.expected))) << c.name;
    }
}

// Off needs a stored boolean false. The integer 0 and the text "false" are of another type, so
// they count as nothing stored and leave the default, on.
TEST(AssistantSettings, AINudgesAreOnUnlessABooleanTurnsThemOff) {
    struct Case {
        std::optional<SettingsValue> stored;
        bool expected;
    };
    const Case cases[] = {{std::nullopt, true}, {SettingsValue(false), false}, {SettingsValue(std::int64_t(0)), true},
                          {SettingsValue(std::string("false")), true}};
    for (const auto& c : cases) {
        auto store = std::make_shared<MemorySettingsStore>();
        // No value means the key is left out altogether, which is a different case from a value of
        // the wrong type.
        if (c.stored) store->set("assistant.aiNudges", *c.stored);
        EXPECT_EQ(AssistantSettings(store).aiNudges.get(), c.expected);
    }
}

// The setting is a number of seconds in the code but a Date in the store, and the type is checked
// in both directions. Clearing it removes the key, so there is no stored value that stands for
// "not muted".
TEST(AssistantSettings, MutedUntilIsADateAndNoneRemovesTheKey) {
    auto store = std::make_shared<MemorySettingsStore>();
    AssistantSettings settings(store);
    settings.mutedUntil.set(1'750'003'600.0);
    EXPECT_EQ(store->value("assistant.mutedUntil"), SettingsValue(SettingsValue::Date{1'750'003'600.0}));
    EXPECT_EQ(AssistantSettings(store).mutedUntil.get(), 1'750'003'600.0);
    settings.mutedUntil.set(std::nullopt);
    EXPECT_FALSE(store->has("assistant.mutedUntil"));

    // The same number that was read back above, this time without the Date type, gives nothing.
    store->set("assistant.mutedUntil", 1'750'003'600.0);
    EXPECT_EQ(AssistantSettings(store).mutedUntil.get(), std::nullopt) << "a number is no date";
}

}  // namespace
}  // namespace kettlemoor
