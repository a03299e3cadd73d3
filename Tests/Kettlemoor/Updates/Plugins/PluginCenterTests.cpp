/*
 * Checks which manifest a PluginCenter uses and which plugins it opens at a given moment, and how
 * PluginDaily keeps both current. Kept pairs a signing key with an in-memory store: a document is
 * signed and stored first, and then a centre is built that reads the store and checks against that
 * key. Later documents arrive through center.keep or a fetch callback, and the tests compare the
 * manifest, the open set and the stored bytes afterwards. Expected days are built in the local
 * calendar, so the results do not hang on the machine's time zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <vector>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <unicode/calendar.h>

#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/App/Plugins/PluginDaily.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using plugins::PluginID;
using Clock = std::chrono::system_clock;

// Noon of a day in the user's calendar, as the centre reads days.
Clock::time_point noon(int year, int month, int day) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // A new calendar starts at the current time, and set below leaves the milliseconds alone, so
    // without clear they would leak into the result.
    calendar->clear();
    // ICU counts months from 0: November, passed as 11, becomes 10.
    calendar->set(year, month - 1, day, 12, 0, 0);
    return Clock::time_point(std::chrono::milliseconds(static_cast<long long>(calendar->getTime(status))));
}

// The argument is a by-value working copy. Adding the installed plugins to it lets a test name
// only the weekly ones it expects.
std::set<PluginID> installedAnd(std::set<PluginID> weekly) {
    for (const PluginID plugin : tessel::allCases<PluginID>()) {
        if (plugins::isInstalled(plugin)) weekly.insert(plugin);
    }
    return weekly;
}

platform::SettingsValue::Data bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct Kept {
    updatetest::SigningKey key;
    platform::MemorySettingsStore store;

    // The tail goes after the finished signature and is not itself signed. The text is dumped
    // once, so the signed bytes and the stored bytes are the same.
    void keep(const nlohmann::json& document, const std::string& signatureTail = "") {
        const std::string text = document.dump();
        store.set("plugins.manifest", bytes(text));
        store.set("plugins.manifestSig", bytes(key.sign(text) + signatureTail));
    }
    PluginCenter center(Clock::time_point now) {
        // The centre takes the raw key bytes, hence the decoding. Its starting manifest comes from
        // the store as it is now, so keep has to run before this.
        return PluginCenter(store, PluginManifest::bundled(), now, *updatecrypto::decodeBase64(key.publicKeyBase64()));
    }
    // A document as the maker's host serves it, signed with this key.
    UpdateCheck::ManifestBytes fetched(const nlohmann::json& document) {
        const std::string text = document.dump();
        return {text, key.sign(text)};
    }
};

// A missing key reads as an empty string, which lets a test compare "nothing stored yet" with an
// empty expectation.
std::string stored(const platform::SettingsStore& store, std::string_view key) {
    const auto data = store.data(key);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

double seconds(Clock::time_point at) { return std::chrono::duration<double>(at.time_since_epoch()).count(); }

// The default serial 1 equals the bundled one, so such a document is not older than the built-in
// manifest. It lists office alone, which shows what happens to plugins it leaves out.
nlohmann::json officeMovedTo(const std::string& day, int serial = 1) {
    return {{"serial", serial},
            {"instagram", {{"handle", "bramblewick"}}},
            {"plugins", {{{"id", "office"}, {"release", day}, {"post", nullptr}}}}};
}

TEST(PluginCenter, OpensTheInstalledPluginsAndEachWeeklyOneFromItsDay) {
    platform::MemorySettingsStore empty;
    const PluginCenter center(empty, PluginManifest::bundled(), noon(2026, 11, 6));
    EXPECT_EQ(center.manifest.get(), PluginManifest::bundled());
    // The sixth is wardrobe's own day, so a plugin opens on its day and not after it. One day
    // earlier only playMoves has been released.
    EXPECT_EQ(center.open.get(), installedAnd({PluginID::playMoves, PluginID::wardrobe}));
    EXPECT_EQ(PluginCenter(empty, PluginManifest::bundled(), noon(2026, 11, 5)).open.get(), installedAnd({PluginID::playMoves}));
}

TEST(PluginCenter, AnnouncesOnlyAChangedSet) {
    platform::MemorySettingsStore empty;
    PluginCenter center(empty, PluginManifest::bundled(), noon(2026, 11, 6));
    int changes = 0;
    const auto subscription = center.open.willChange.connect([&] { ++changes; });
    // The seventh opens nothing new, so the refresh must stay silent. The thirteenth adds nearby
    // and gives exactly one signal.
    center.refresh(noon(2026, 11, 7));
    EXPECT_EQ(changes, 0);
    center.refresh(noon(2026, 11, 13));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(center.open.get().contains(PluginID::nearby));
}

TEST(PluginCenter, UsesAKeptCopyOnlyWhenItIsSignedAndNotOlder) {
    {
        Kept kept;
        // An equal serial is enough for a kept copy to win, and a line break after the signature
        // does no harm.
        kept.keep(officeMovedTo("2026-11-01"), "\n");
        const PluginCenter center = kept.center(noon(2026, 11, 6));
        EXPECT_TRUE(center.open.get().contains(PluginID::office));
        EXPECT_EQ(center.manifest.get().releases.at(PluginID::nearby), PluginManifest::bundled().releases.at(PluginID::nearby))
            << "a weekly plugin the copy leaves out keeps its built-in day";
    }
    struct Case {
        const char* what;
        std::function<void(Kept&)> keep;
    };
    const std::vector<Case> refused{
        {"older serial", [](Kept& k) { k.keep(officeMovedTo("2026-11-01", 0)); }},
        {"signed by another key", [](Kept& k) {
             k.keep(officeMovedTo("2026-11-01"));
             // Replaces only the signature, made over the same text by a fresh key, so the key is
             // the one thing that differs.
             k.store.set("plugins.manifestSig", bytes(updatetest::SigningKey().sign(officeMovedTo("2026-11-01").dump())));
         }},
        {"no signature", [](Kept& k) {
             k.keep(officeMovedTo("2026-11-01"));
             k.store.remove("plugins.manifestSig");
         }},
        {"too large", [](Kept& k) {
             auto document = officeMovedTo("2026-11-01");
             // The padding alone is 32,768 bytes, so the whole document exceeds that. It is still
             // signed correctly, which leaves size as the reason for refusal.
             document["padding"] = std::string(32'768, 'x');
             k.keep(document);
         }},
        {"not a manifest", [](Kept& k) { k.keep(nlohmann::json{{"serial", 2}}); }},
    };
    for (const Case& c : refused) {
        Kept kept;
        c.keep(kept);
        const PluginCenter center = kept.center(noon(2026, 11, 6));
        EXPECT_EQ(center.manifest.get(), PluginManifest::bundled()) << c.what;
        // Office opens on the sixth only if the refused copy was used, since its built-in day is
        // later.
        EXPECT_FALSE(center.open.get().contains(PluginID::office)) << c.what;
    }
}

TEST(PluginCenter, KeepsAFetchedManifestThatVerifiesAndIsNotOlder) {
    Kept kept;
    PluginCenter center = kept.center(noon(2026, 11, 6));
    const auto newer = kept.fetched(officeMovedTo("2026-11-06", 2));
    struct Step {
        const char* what;
        UpdateCheck::ManifestBytes bytes;
        bool kept;
    };
    // The order matters, as each step meets the manifest the earlier ones left in use. The refused
    // serial 3 must not raise the bar, or serial 2 after it would fail. Once serial 2 is in use,
    // serial 1 is too old, while another serial 2 replaces the first.
    const Step steps[] = {
        {"signed by another key", {newer.manifest, updatetest::SigningKey().sign(newer.manifest)}, false},
        {"not a manifest", kept.fetched({{"serial", 3}}), false},
        {"newer", newer, true},
        {"older than the one in use", kept.fetched(officeMovedTo("2026-11-01", 1)), false},
        {"the same serial again", kept.fetched(officeMovedTo("2026-11-02", 2)), true},
    };
    std::string inUse;
    for (const auto& step : steps) {
        EXPECT_EQ(center.keep(kept.store, step.bytes, noon(2026, 11, 6)), step.kept) << step.what;
        // After a refusal inUse stays as it was, so the next check also proves that the stored
        // text was not touched.
        if (step.kept) inUse = step.bytes.manifest;
        EXPECT_EQ(stored(kept.store, "plugins.manifest"), inUse) << step.what;
        // Both accepted documents release office on or before the sixth, so office is open exactly
        // when one of them has been kept.
        EXPECT_EQ(center.open.get().contains(PluginID::office), !inUse.empty()) << step.what;
    }
    EXPECT_EQ(center.manifest.get().releases.at(PluginID::office).day, "2026-11-02");
    EXPECT_EQ(kept.center(noon(2026, 11, 6)).manifest.get(), center.manifest.get()) << "the next start uses it too";
}

TEST(PluginDaily, TheDayChangeOpensTheDaysPluginAndFetchesTheManifestAgain) {
    Kept kept;
    platform::ManualQueue queue;
    queue.clock().setNow(seconds(noon(2026, 11, 12)));
    PluginCenter center = kept.center(noon(2026, 11, 12));
    platform::Signal<> midnight;
    std::vector<std::function<void(std::optional<UpdateCheck::ManifestBytes>)>> fetches;
    // The shared_ptr shares ownership of nothing and merely points at kept.store, so releasing it
    // never deletes a member of a local object. Kept is declared before daily and therefore
    // outlives it.
    PluginDaily daily(center, std::shared_ptr<platform::SettingsStore>(std::shared_ptr<void>(), &kept.store), queue,
                      midnight, [&fetches](auto done) {
                          // Holding the callback instead of answering lets the test choose when a
                          // fetch ends and with what.
                          fetches.push_back(std::move(done));
                          return platform::Cancellable();
                      });
    daily.start();
    queue.advance(std::chrono::seconds(59));
    EXPECT_TRUE(fetches.empty());
    queue.advance(std::chrono::seconds(1));
    ASSERT_EQ(fetches.size(), 1u) << "the first fetch comes a minute after the start";
    fetches.back()(kept.fetched(officeMovedTo("2026-11-13", 2)));
    EXPECT_EQ(center.manifest.get().releases.at(PluginID::office).day, "2026-11-13");
    // The new manifest is in use at once, but it is still the twelfth, so its release for the
    // thirteenth stays closed.
    EXPECT_FALSE(center.open.get().contains(PluginID::office));
    EXPECT_FALSE(center.open.get().contains(PluginID::nearby));

    // Noon less twelve hours plus one second is 00:00:01 on the thirteenth. The clock moves before
    // the signal, so whoever handles midnight already reads the new day.
    queue.clock().setNow(seconds(noon(2026, 11, 13)) - 12 * 3'600 + 1);
    midnight.emit();
    EXPECT_TRUE(center.open.get().contains(PluginID::nearby)) << "the built-in release of the new day";
    EXPECT_TRUE(center.open.get().contains(PluginID::office)) << "the fetched release of the new day";
    ASSERT_EQ(fetches.size(), 2u);
    // An empty optional stands for a failed fetch.
    fetches.back()(std::nullopt);
    EXPECT_EQ(center.manifest.get().releases.at(PluginID::office).day, "2026-11-13") << "a failed fetch keeps it";
}

}  // namespace
}  // namespace kettlemoor
