#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/calendar.h>

#include "Kettlemoor/App/Sponsor/SponsorState.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorManifest.hpp"

// The sponsor friend's pure rules.
namespace kettlemoor::SponsorRules {

// The card to bring next: the first card never brought, in manifest order; else the one brought
// longest ago (the earlier card on a tie). None for no cards.
std::optional<SponsorCard> pick(const std::vector<SponsorCard>& cards,
                                const std::map<std::string, SponsorState::Date, std::less<>>& lastShown);

// The card's link when its host is one of hosts, with the tracking items of any earlier campaign
// replaced by this program's own. Other query items keep their exact (encoded) text.
std::optional<std::string> link(const SponsorCard& card, const std::vector<std::string>& hosts);

// "YYYY-MM-DD" of when in calendar.
std::string day(std::chrono::system_clock::time_point when, const icu::Calendar& calendar);
// The day of now in the user's calendar; empty when there is no calendar to ask.
std::string today();

// The relative luminance (0 to 1) of a colour text; text that is no colour counts as mid grey.
double luminance(std::string_view hex);

// The text colour that reads on a card of this colour: "#FFFFFF" when white text has a contrast
// of at least 4.5, else "#1E1E1E".
std::string textColor(std::string_view cardColor);

}  // namespace kettlemoor::SponsorRules
