/*
 * Checks how BYOStore writes the chosen provider, method and models to a settings store and reads
 * them back. Several stores are opened on one shared settings object to play the part of later
 * program starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using platform::MemorySettingsStore;

TEST(BYOStore, KeepsTheChoiceUnderItsKeys) {
    auto store = std::make_shared<MemorySettingsStore>();
    {
        BYOStore byo(store);
        EXPECT_EQ(byo.provider.get(), std::nullopt);
        byo.provider.set(BYOProvider::gemini);
        byo.method.set(BYOSettings::Method::api);
        byo.sharePersonal.set(true);
    }
    EXPECT_EQ(store->string("assistant.byo.provider"), "gemini");
    // The method named api is stored as "apiKey". That is why the plain "api" written further down
    // counts as unknown and falls back to cli.
    EXPECT_EQ(store->string("assistant.byo.method"), "apiKey");
    BYOStore again(store);
    EXPECT_EQ(again.provider.get(), BYOProvider::gemini);
    EXPECT_EQ(again.method.get(), BYOSettings::Method::api);
    EXPECT_TRUE(again.sharePersonal.get());

    // Choosing none removes the key altogether instead of storing an empty value.
    again.provider.set(std::nullopt);
    EXPECT_FALSE(store->has("assistant.byo.provider"));
    store->set("assistant.byo.provider", std::string("copilot"));
    store->set("assistant.byo.method", std::string("api"));
    BYOStore odd(store);
    EXPECT_EQ(odd.provider.get(), std::nullopt) << "an unknown provider is none";
    EXPECT_EQ(odd.method.get(), BYOSettings::Method::cli) << "an unknown method is the program";
}

// A choice missing from a filled list gives way to the first entry: "old" becomes "opus-new". An
// empty list says nothing about the choice, so "old" stays.
TEST(BYOStore, UsingAModelListKeepsAChosenModelOnlyWhenTheListHasIt) {
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::vector<std::string> list;
        std::string model;
    };
    const Case cases[] = {
        {"nothing chosen", std::nullopt, {"opus-new", "sonnet"}, "opus-new"},
        {"chosen and listed", "sonnet", {"opus-new", "sonnet"}, "sonnet"},
        {"chosen but gone", "old", {"opus-new", "sonnet"}, "opus-new"},
        {"empty list keeps the choice", "old", {}, "old"},
        {"empty list, nothing chosen: the default", std::nullopt, {}, std::string(defaultModel(BYOProvider::claude))},
    };
    for (const auto& c : cases) {
        // A fresh settings object for each row, so no choice carries over.
        BYOStore byo(std::make_shared<MemorySettingsStore>());
        if (c.chosen) byo.models.set({{"claude", *c.chosen}});
        byo.use(c.list, BYOProvider::claude);
        EXPECT_EQ(byo.model(BYOProvider::claude), c.model) << c.name;
        EXPECT_EQ(byo.available().at(BYOProvider::claude), c.list) << c.name;
        // The list was given for one provider only and must not change the model of another.
        EXPECT_EQ(byo.model(BYOProvider::gemini), defaultModel(BYOProvider::gemini)) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
