#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/MemoryKeyring.hpp"

namespace kettlemoor {
namespace {

using platform::MemorySettingsStore;
using platform::SettingsValue;
using testsupport::MemoryKeyring;

SettingsValue data(const std::string& text) { return SettingsValue::Data(text.begin(), text.end()); }

TEST(AssistantSettings, WorkHoursSurviveAReloadAndOnlyAWholeValidValueIsRead) {
    auto store = std::make_shared<MemorySettingsStore>();
    {
        AssistantSettings settings(store);
        EXPECT_EQ(settings.workHours.get(), WorkSchedule{}) << "nothing stored: the default";
        WorkSchedule hours{500, 700, 1110, {1, 7}, {WorkSchedule::Greet::morning, WorkSchedule::Greet::leave}};
        settings.workHours.set(hours);
    }
    EXPECT_EQ(AssistantSettings(store).workHours.get(),
              (WorkSchedule{500, 700, 1110, {1, 7}, {WorkSchedule::Greet::morning, WorkSchedule::Greet::leave}}));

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
        EXPECT_EQ(store->string("assistant.nudges"), std::string(rawValue(c.expected))) << c.name;
    }
}

TEST(AssistantSettings, AINudgesAreOnUnlessABooleanTurnsThemOff) {
    struct Case {
        std::optional<SettingsValue> stored;
        bool expected;
    };
    const Case cases[] = {{std::nullopt, true}, {SettingsValue(false), false}, {SettingsValue(std::int64_t(0)), true},
                          {SettingsValue(std::string("false")), true}};
    for (const auto& c : cases) {
        auto store = std::make_shared<MemorySettingsStore>();
        if (c.stored) store->set("assistant.aiNudges", *c.stored);
        EXPECT_EQ(AssistantSettings(store).aiNudges.get(), c.expected);
    }
}

TEST(AssistantSettings, MutedUntilIsADateAndNoneRemovesTheKey) {
    auto store = std::make_shared<MemorySettingsStore>();
    AssistantSettings settings(store);
    settings.mutedUntil.set(1'750'003'600.0);
    EXPECT_EQ(store->value("assistant.mutedUntil"), SettingsValue(SettingsValue::Date{1'750'003'600.0}));
    EXPECT_EQ(AssistantSettings(store).mutedUntil.get(), 1'750'003'600.0);
    settings.mutedUntil.set(std::nullopt);
    EXPECT_FALSE(store->has("assistant.mutedUntil"));

    store->set("assistant.mutedUntil", 1'750'003'600.0);
    EXPECT_EQ(AssistantSettings(store).mutedUntil.get(), std::nullopt) << "a number is no date";
}

TEST(AssistantSettings, PhoneServiceIsPushoverOnlyForExactlyThatText) {
    struct Case {
        std::optional<SettingsValue> stored;
        PhoneService expected;
    };
    const Case cases[] = {{std::nullopt, PhoneService::ntfy},
                          {SettingsValue(std::string("pushover")), PhoneService::pushover},
                          {SettingsValue(std::string("Pushover")), PhoneService::ntfy},
                          {SettingsValue(std::string("sms")), PhoneService::ntfy},
                          {SettingsValue(true), PhoneService::ntfy}};
    for (const auto& c : cases) {
        auto store = std::make_shared<MemorySettingsStore>();
        if (c.stored) store->set("assistant.phoneService", *c.stored);
        EXPECT_EQ(AssistantSettings(store).phoneService.get(), c.expected);
    }
}

TEST(AssistantSettings, PhoneEventsReadNamedTextsAndWriteThemSorted) {
    using E = PhoneEvent;
    const std::set<E> all{E::batteryLow, E::hot, E::taskDone, E::pet};
    struct Case {
        const char* name;
        std::optional<SettingsValue> stored;
        std::set<E> expected;
    };
    const Case cases[] = {
        {"missing", std::nullopt, all},
        {"not a list", SettingsValue(std::string("hot")), all},
        {"a list with a number", SettingsValue(SettingsValue::Array{SettingsValue(std::string("hot")), SettingsValue(std::int64_t(1))}), all},
        {"an unknown text is dropped",
         SettingsValue(SettingsValue::Array{SettingsValue(std::string("hot")), SettingsValue(std::string("rain"))}), {E::hot}},
        {"empty", SettingsValue(SettingsValue::Array{}), {}},
    };
    for (const auto& c : cases) {
        auto store = std::make_shared<MemorySettingsStore>();
        if (c.stored) store->set("assistant.phoneEvents", *c.stored);
        EXPECT_EQ(AssistantSettings(store).phoneEvents.get(), c.expected) << c.name;
    }

    auto store = std::make_shared<MemorySettingsStore>();
    AssistantSettings settings(store);
    settings.phoneEvents.set(all);
    EXPECT_EQ(store->value("assistant.phoneEvents"),
              SettingsValue(SettingsValue::Array{SettingsValue(std::string("batteryLow")), SettingsValue(std::string("hot")),
                                                 SettingsValue(std::string("pet")), SettingsValue(std::string("taskDone"))}));
}

TEST(AssistantSettings, CalendarLeadsAreWholeMinutesOrTenMinutes) {
    const auto minutes = [](std::vector<SettingsValue> values) { return SettingsValue(SettingsValue::Array(std::move(values))); };
    struct Case {
        const char* name;
        std::optional<SettingsValue> stored;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"missing", std::nullopt, {10}},
        {"empty", minutes({}), {10}},
        {"a text among them", minutes({SettingsValue(std::int64_t(30)), SettingsValue(std::string("10"))}), {10}},
        {"a fraction", minutes({SettingsValue(7.5)}), {10}},
        {"not a list", SettingsValue(std::int64_t(5)), {10}},
        {"a preset", minutes({SettingsValue(std::int64_t(30)), SettingsValue(std::int64_t(10))}), {30, 10}},
        {"no preset, kept as it is", minutes({SettingsValue(std::int64_t(7))}), {7}},
    };
    for (const auto& c : cases) {
        auto store = std::make_shared<MemorySettingsStore>();
        if (c.stored) store->set("assistant.calendarLeads", *c.stored);
        EXPECT_EQ(AssistantSettings(store).calendarLeads.get(), c.expected) << c.name;
    }

    auto store = std::make_shared<MemorySettingsStore>();
    AssistantSettings(store).calendarLeads.set({15, 5});
    EXPECT_EQ(AssistantSettings(store).calendarLeads.get(), (std::vector<int>{15, 5}));
}

TEST(AssistantSettings, LeadLabelsJoinTheMinutes) {
    EXPECT_EQ(AssistantSettings::leadPresets(), (std::vector<std::vector<int>>{{5}, {10}, {15, 5}, {30, 10}}));
    EXPECT_EQ(AssistantSettings::leadLabel({15, 5}), "15·5분 전");
    EXPECT_EQ(AssistantSettings::leadLabel({10}), "10분 전");
    EXPECT_EQ(AssistantSettings::leadLabel({}), "분 전");
}

TEST(AssistantSettings, PhoneSecretsLiveInTheKeyringAndNeverInTheSettingsStore) {
    const std::string service = "com.marlo.kettlemoor.phone";
    auto store = std::make_shared<MemorySettingsStore>();
    MemoryKeyring keyring;
    std::string topic;
    {
        AssistantSettings settings(store, keyring);
        topic = settings.ntfyTopic.get();
        EXPECT_EQ(topic.size(), 28u);
        EXPECT_EQ(keyring.text(service, "ntfy-topic"), topic) << "a first run stores its new topic at once";
        EXPECT_EQ(settings.pushoverUser.get(), "");
        settings.pushoverUser.set("u-secret");
        settings.pushoverToken.set("t-secret");
    }
    AssistantSettings again(store, keyring);
    EXPECT_EQ(again.ntfyTopic.get(), topic) << "the next run reads the same topic";
    EXPECT_EQ(again.pushoverUser.get(), "u-secret");
    EXPECT_EQ(keyring.text(service, "pushover-token"), "t-secret");
    again.pushoverToken.set("");
    EXPECT_FALSE(keyring.text(service, "pushover-token")) << "empty text deletes the item";

    for (const auto& key : store->keys()) {
        const auto text = store->string(key);
        EXPECT_TRUE(!text || (text->find("secret") == std::string::npos && *text != topic)) << key;
    }

    keyring.items[{service, "ntfy-topic"}] = {};
    EXPECT_NE(AssistantSettings(store, keyring).ntfyTopic.get(), "") << "an empty topic is replaced";
}

TEST(AssistantSettings, AStartWritesATopicOnlyWhenNoneIsStoredAndTheKeyringCanKeepIt) {
    auto store = std::make_shared<MemorySettingsStore>();
    MemoryKeyring keyring;
    const std::string first = AssistantSettings(store, keyring).ntfyTopic.get();
    EXPECT_EQ(keyring.stores, 1);
    EXPECT_EQ(AssistantSettings(store, keyring).ntfyTopic.get(), first);
    EXPECT_EQ(keyring.stores, 1) << "a stored topic is not written again";

    keyring.usable = false;
    const AssistantSettings unusable(store, keyring);
    EXPECT_EQ(unusable.ntfyTopic.get(), "");
    EXPECT_FALSE(unusable.keyringAvailable());
    EXPECT_EQ(keyring.stores, 1) << "nothing is tried on a keyring that cannot be used";
    keyring.usable = true;
    EXPECT_EQ(keyring.text("com.marlo.kettlemoor.phone", "ntfy-topic"), first);
}

TEST(AssistantSettings, WithoutAKeyringThePhoneItemsStayWithTheObject) {
    auto store = std::make_shared<MemorySettingsStore>();
    AssistantSettings first(store);
    first.pushoverToken.set("t");
    AssistantSettings second(store);
    EXPECT_EQ(second.pushoverToken.get(), "");
    EXPECT_NE(second.ntfyTopic.get(), first.ntfyTopic.get());
}

TEST(AssistantSettings, NewSwitchesAreOffUntilSetAndEveryChangeIsAnnounced) {
    auto store = std::make_shared<MemorySettingsStore>();
    AssistantSettings settings(store);
    for (auto* setting : {&settings.calendar, &settings.reminders, &settings.mail, &settings.phone, &settings.urlSay}) {
        EXPECT_FALSE(setting->get()) << setting->key();
        setting->set(true);
        EXPECT_EQ(store->boolean(setting->key()), true) << setting->key();
    }
    int announced = 0;
    const auto subscription = settings.willChange.connect([&] { ++announced; });
    settings.integrationNotice.set("캘린더 연결이 끊겼어요.");
    settings.ntfyTopic.set("bramblewick-new");
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(AssistantSettings(store).integrationNotice.get(), std::nullopt) << "the notice is never stored";
}

}  // namespace
}  // namespace kettlemoor
