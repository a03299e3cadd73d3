#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Settings/SettingsValue.hpp"

namespace platform {
class SettingsStore;
}

namespace kettlemoor {

// A card text in both languages; the view that shows it picks the language.
struct SponsorText {
    std::string ko;
    std::string en;
    friend bool operator==(const SponsorText&, const SponsorText&) = default;
};

// One card introducing a service, as the manifest writes it.
struct SponsorCard {
    std::string id;
    std::string emoji;
    std::string color;  // "#rrggbb"
    std::string url;
    SponsorText title;
    SponsorText pitch;
    SponsorText cta;  // the button's label
    std::optional<bool> paid;  // true: a paid placement, labelled as an advertisement
    friend bool operator==(const SponsorCard&, const SponsorCard&) = default;
};

// The verified sponsor manifest: whether cards may be offered at all, and which.
struct SponsorManifest {
    std::int64_t serial = 0;
    bool enabled = false;  // false: the kill switch, nothing is offered
    int maxPerDay = 0;  // 0 to 2
    double minHoursBetween = 24;  // 1 to 168
    std::vector<std::string> hosts;  // lower case, at most 20
    std::vector<SponsorCard> cards;  // at most 20, each valid, ids unique
    std::optional<platform::SettingsValue::Date> fetchedAt;  // none for the built-in manifest
    friend bool operator==(const SponsorManifest&, const SponsorManifest&) = default;

    // The manifest built into the program; should its text ever stop parsing, an empty one that
    // is switched off.
    static const SponsorManifest& bundled();

    // The copy kept in the store ("sponsor.manifest", "sponsor.manifestSig", "sponsor.fetchedAt")
    // when it verifies with publicKey and is not older than fallback; otherwise fallback.
    // Never fails, reads only.
    static SponsorManifest load(const platform::SettingsStore& store, std::string_view publicKey,
                                const SponsorManifest& fallback);
};

}  // namespace kettlemoor
