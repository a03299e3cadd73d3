#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

// A season's name in both languages, as the document writes it (not trimmed).
struct SeasonText {
    std::string ko;
    std::string en;
    friend bool operator==(const SeasonText&, const SeasonText&) = default;
};

// The season in force: what its board hides, what it pays and its whole ticket economy. Only a
// verified document, or the built-in text, becomes one.
struct SeasonManifest {
    std::int64_t serial = 0;
    std::string id;  // also the season of every board dealt for it
    SeasonText title;
    std::string starts;  // "yyyy-mm-dd", compared as text
    std::string ends;
    int cells = 4;  // 4 to 24
    std::vector<std::string> items;  // 1 to 16 distinct known ids, never more than cells
    int coins = 0;  // 0 to 50, paid by a cell that hides no item
    int refund = 0;  // 0 to 100, paid for an item already owned
    int freePerDay = 0;  // 0 to 5
    int ticketPrice = 1;  // 1 to 500
    int buyPerDay = 0;  // 0 to 10
    int sponsorTickets = 0;  // 0 to 2
    friend bool operator==(const SeasonManifest&, const SeasonManifest&) = default;

    // The season built into the program; should its text ever stop parsing, a season that ended
    // on the first of January 2000.
    static const SeasonManifest& bundled();

    // The verified copy kept in the store ("season.manifest", "season.manifestSig") when it still
    // verifies with the key and is not older than `fallback`; otherwise `fallback`. Reads only.
    static SeasonManifest load(const platform::SettingsStore& store, const SeasonManifest& fallback,
                               std::string_view publicKey);
    static SeasonManifest load(const platform::SettingsStore& store, const SeasonManifest& fallback);
};

}  // namespace kettlemoor
