#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Settings/SettingsValue.hpp"

namespace kettlemoor {

// What the sponsor friend counted on this machine; nothing ever lowers a counter.
struct SponsorStats {
    std::int64_t offers = 0;     // covered cards brought
    std::int64_t opens = 0;      // cards uncovered
    std::int64_t completes = 0;  // cards watched to the end
    std::int64_t clicks = 0;     // card links followed
    friend bool operator==(const SponsorStats&, const SponsorStats&) = default;
};

// How often the user wants cards; stored and shown, not read by any rule.
enum class SponsorFrequency : std::uint8_t { sometimes, normal };

std::string_view rawValue(SponsorFrequency frequency);
// "가끔" or "보통", localised.
std::string label(SponsorFrequency frequency);

// The sponsor friend's record, kept as JSON under "sponsor.state".
struct SponsorState {
    using Date = platform::SettingsValue::Date;

    static constexpr std::string_view settingsKey = "sponsor.state";
    static constexpr std::int64_t maxBackoff = 5;

    bool on = true;
    SponsorFrequency frequency = SponsorFrequency::normal;
    std::optional<Date> firstSeen;  // kept as read
    bool introduced = false;        // kept as read
    std::string day;                // the day text offersToday and rewardsToday belong to
    std::int64_t offersToday = 0;
    std::int64_t rewardsToday = 0;
    std::string stoppedDay;          // the day the user asked for no more offers; empty when never
    std::optional<Date> lastOfferAt;  // kept as read
    std::int64_t ignoredStreak = 0;
    std::int64_t backoff = 0;  // 0 to maxBackoff
    std::map<std::string, Date, std::less<>> lastShown;  // card id → when it was last brought
    SponsorStats stats;

    friend bool operator==(const SponsorState&, const SponsorState&) = default;

    // Starts a new day's counters when `day` sorts before today; a later stored day (the clock
    // was set back) is left alone. True when something changed.
    bool roll(const std::string& today);

    // JSON with the keys in field order, dates as seconds since 2001-01-01 00:00:00 UTC, the two
    // optional dates left out while empty.
    std::string encoded() const;
    // Field by field: a key that is missing or wrong keeps its default, the others survive.
    // None only when the bytes are not a JSON object at all.
    static std::optional<SponsorState> decoded(std::string_view bytes);
};

}  // namespace kettlemoor
