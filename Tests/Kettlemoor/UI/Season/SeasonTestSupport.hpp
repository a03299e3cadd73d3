/*
 * Builds a SeasonCenter that tests can drive by hand, and signed season documents to feed it.
 * CenterFixture holds the store, queue, balance, date and key, and make() wires them into a center
 * through lambdas that read the fixture's fields when called. A test can therefore change coins or
 * today directly, and answers a download by calling the stored callback. The fixture must stay in
 * place and outlive the centers it makes, because those lambdas hold its address.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Updates/Seasons/SeasonSponsorTestSupport.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor::seasontest {

using Bytes = std::optional<UpdateCheck::ManifestBytes>;

inline std::string seasonDocument(int serial, const char* id) {
    // The id goes into the JSON unescaped, so it must not contain quotes or backslashes.
    return R"({"serial":)" + std::to_string(serial) + R"(,"season":{"id":")" + id +
           R"(","title":{"ko":"겨울","en":"Winter"},"starts":"2026-11-01","ends":"2027-01-31","cells":4,)"
           R"("items":["s-bell"],"coins":5,"refund":9,"freePerDay":1,"ticketPrice":10,"buyPerDay":1}})";
}

// A center over a memory store and virtual time, on a day of the built-in season; the pet's
// coins are a number here, and downloads are answered by the test.
struct CenterFixture {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    std::int64_t coins = 0;
    std::string today = "2026-12-01";
    std::vector<std::function<void(Bytes)>> downloads;
    updatetest::SigningKey key;

    std::unique_ptr<SeasonCenter> make() {
        SeasonCenter::Purse purse{[this] { return coins; }, [this](std::int64_t n) { coins += n; },
                                  [this](std::int64_t n) {
                                      // Spending is all or nothing: with 5 coins, a request for 10
                                      // returns false and leaves 5. A negative amount is refused
                                      // because subtracting it would add coins.
                                      if (n < 0 || coins < n) return false;
                                      coins -= n;
                                      return true;
                                  }};
        auto fetch = [this](std::function<void(Bytes)> done) {
            // The callback is parked, so the download stays pending until the test answers it.
            downloads.push_back(std::move(done));
            return platform::Cancellable();
        };
        return std::make_unique<SeasonCenter>(store, queue, purse, [this] { return today; }, fetch,
                                              manifesttest::rawPublicKey(key));
    }

    // Four cells: coins, "s-bell", "bubble-pine", coins.
    static SeasonState smallBoard(int tickets) {
        SeasonState state;
        state.tickets = tickets;
        state.day = "2026-12-01";
        state.board = SeasonBoard{"first-snow-2026", {std::nullopt, "s-bell", "bubble-pine", std::nullopt}, {}};
        return state;
    }

    Bytes signedDocument(int serial, const char* id) {
        const std::string document = seasonDocument(serial, id);
        // The signature is made over the same string that is handed over, byte for byte.
        return UpdateCheck::ManifestBytes{document, key.sign(document)};
    }
};

}  // namespace kettlemoor::seasontest
