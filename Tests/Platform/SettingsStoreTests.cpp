/*
 * Checks how the in-memory settings store keeps typed values and reports changes to them. No store
 * is shared between tests: they write values, read them back through the typed getters, and
 * compare keys or the callbacks heard. Callbacks run inside the write that causes them, so a count
 * can be checked right after a set or remove. Subscriptions are held in locals for as long as
 * their callbacks should be heard. The last test makes the same calls from several threads at
 * once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Settings/MemorySettingsStore.hpp"

using platform::MemorySettingsStore;
using platform::SettingsValue;

namespace {

TEST(SettingsStore, TypedReadsNeverConvertBetweenKinds) {
    MemorySettingsStore store;
    store.set("flag", true);
    store.set("falseText", "false");
    store.set("one", 1);
    store.set("oneReal", 1.0);
    store.set("bytes", SettingsValue::Data{0, 1});

    EXPECT_EQ(store.boolean("flag"), true);
    EXPECT_EQ(store.boolean("falseText"), std::nullopt);
    EXPECT_EQ(store.boolean("one"), std::nullopt);
    EXPECT_EQ(store.integer("one"), 1);
    EXPECT_EQ(store.integer("oneReal"), std::nullopt);
    // An integer widens to a real but not the other way round: 1 reads as 1.0 here, while 1.0 gave
    // no integer above.
    EXPECT_EQ(store.number("one"), 1.0);
    EXPECT_EQ(store.number("oneReal"), 1.0);
    EXPECT_EQ(store.number("flag"), std::nullopt);
    EXPECT_EQ(store.string("falseText"), "false");
    EXPECT_EQ(store.string("bytes"), std::nullopt);
    EXPECT_EQ(store.data("bytes"), (SettingsValue::Data{0, 1}));
    EXPECT_EQ(store.data("missing"), std::nullopt);
    // The kind is part of the value, so 1 and 1.0 differ even though number() reads 1.0 from both.
    EXPECT_NE(*store.value("one"), *store.value("oneReal"));
}

TEST(SettingsStore, BooleanReadingFollowsTheLenientRules) {
    struct Case {
        const char* name;
        // With no value here the key is never set, so the case covers a missing key.
        std::optional<SettingsValue> stored;
        bool reads;
    };
    // Unlike boolean(), booleanReading() accepts other kinds. Numbers read true unless zero, so -3
    // and 0.5 do; the text ' 12abc' reads true despite its leading space and trailing letters;
    // data reads false even when its byte is 1.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"true", SettingsValue(true), true},
        {"false", SettingsValue(false), false},
        {"integer 0", SettingsValue(0), false},
        {"integer -3", SettingsValue(-3), true},
        {"double 0.5", SettingsValue(0.5), true},
        {"text YES", SettingsValue("YES"), true},
        {"text True", SettingsValue("True"), true},
        {"text false", SettingsValue("false"), false},
        {"text ' 12abc'", SettingsValue(" 12abc"), true},
        {"text 0", SettingsValue("0"), false},
        {"text empty", SettingsValue(""), false},
        {"data", SettingsValue(SettingsValue::Data{1}), false},
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        if (c.stored) store.set("k", *c.stored);
        EXPECT_EQ(store.booleanReading("k"), c.reads) << c.name;
    }
}

TEST(SettingsStore, RemoveAndRemoveAll) {
    MemorySettingsStore store;
    store.set("a", 1);
    store.set("b", "two");
    store.remove("a");
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.keys(), std::vector<std::string>{"b"});
    store.removeAll();
    EXPECT_TRUE(store.keys().empty());
}

TEST(SettingsStore, ObserversHearOnlyRealChangesOfTheirKey) {
    MemorySettingsStore store;
    store.set("other", 1);
    int heard = 0;
    std::vector<std::string> changedKeys;
    auto subscription = store.observe("watched", [&] { ++heard; });
    auto all = store.changed.connect([&](const std::string& key) { changedKeys.push_back(key); });

    store.set("other", 2);
    EXPECT_EQ(heard, 0);
    store.set("watched", true);
    store.set("watched", true);  // the same value: no change
    EXPECT_EQ(heard, 1);
    store.remove("watched");
    store.remove("watched");  // nothing left to remove
    EXPECT_EQ(heard, 2);
    store.set("watched", 3);
    store.removeAll();
    EXPECT_EQ(heard, 4);
    // The first write of "other" came before the connection and is absent. Then come "other" set
    // to 2, "watched" set, removed and set to 3, and one entry for each of the two keys
    // removeAll() drops.
    EXPECT_EQ(changedKeys, (std::vector<std::string>{"other", "watched", "watched", "watched", "other", "watched"}));

    subscription.cancel();
    store.set("watched", 4);
    EXPECT_EQ(heard, 4);
}

TEST(SettingsStore, ASubscriptionMayOutliveItsStoreAndACallbackMayWriteTheStore) {
    platform::Subscription survivor;
    {
        MemorySettingsStore store;
        survivor = store.observe("k", [] {});
        // A callback that writes the store again would deadlock if the store held a lock.
        auto echo = store.observe("source", [&] { store.set("copy", *store.value("source")); });
        // The callback reads "source" back, so the new value must be stored before observers are
        // called.
        store.set("source", "x");
        EXPECT_EQ(store.string("copy"), "x");
    }
    // The store is gone by now, so cancelling must not depend on it.
    survivor.cancel();
    EXPECT_FALSE(survivor.active());
}

TEST(SettingsStore, ConcurrentReadersWritersAndObservers) {
    MemorySettingsStore store;
    std::atomic<int> notifications{0};
    auto subscription = store.observe("shared", [&] { ++notifications; });
    constexpr int threads = 4, rounds = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                // Each number is written once across the threads (thread 1 writes 2000 to 3999),
                // so no write repeats the value already stored and passes as no change.
                store.set("shared", t * rounds + i);
                store.set("own" + std::to_string(t), i);
                (void)store.integer("shared");
                (void)store.keys();
                auto transient = store.observe("shared", [] {});
            }
        });
    }
    for (auto& worker : workers) worker.join();
    // Each "own" key has a single writer, so after the joins it must hold that thread's last
    // value, 1999.
    for (int t = 0; t < threads; ++t) EXPECT_EQ(store.integer("own" + std::to_string(t)), rounds - 1);
    EXPECT_GT(notifications.load(), 0);
}

}  // namespace
