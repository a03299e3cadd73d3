/*
 * Chooses which card comes next, rewrites its link for campaign tracking, names calendar days and
 * picks a readable text colour. The functions keep no state: callers pass in the cards, the dates
 * they were last shown and the permitted hosts, while today() reads the clock and the default
 * calendar itself. textColor() rests on luminance(), which weighs channels that linear() has first
 * decoded, and link() uses itemName() to find the items it drops.
 */
#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "Kettlemoor/Updates/Plugins/PluginRules.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor::SponsorRules {
namespace {

// A query item's name, percent-decoded and lower-cased, so "UTM%5FSource" is seen for what it is.
std::string itemName(std::string_view item) {
    // Without a '=' find() gives npos and substr() takes the whole item, so a bare "utm_source" is
    // matched too.
    std::string name = platform::percentDecoded(item.substr(0, item.find('=')));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Undoes the sRGB curve: a stored channel of 0 to 255 becomes linear light from 0 to 1, so 128
// (0.502) gives about 0.216.
double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

std::optional<SponsorCard> pick(const std::vector<SponsorCard>& cards,
                                const std::map<std::string, SponsorState::Date, std::less<>>& lastShown) {
    const SponsorCard* oldest = nullptr;
    double oldestAt = 0;
    for (const auto& card : cards) {
        const auto shown = lastShown.find(card.id);
        if (shown == lastShown.end()) return card;
        // The !oldest test admits the first card whatever its date, so the starting 0 in oldestAt
        // is never compared.
        if (!oldest || shown->second.secondsSince1970 < oldestAt) {
            oldest = &card;
            oldestAt = shown->second.secondsSince1970;
        }
    }
    if (!oldest) return std::nullopt;
    return *oldest;
}

std::optional<std::string> link(const SponsorCard& card, const std::vector<std::string>& hosts) {
    const auto url = SponsorCheck::allowed(card.url, SponsorCheck::Hosts(hosts.begin(), hosts.end()));
    if (!url) return std::nullopt;

    // Work on the encoded text, so the other items keep their exact bytes ("%2B" stays "%2B").
    const std::size_t hash = url->find('#');
    // The fragment is cut off before the search for '?', because a '?' after the '#' belongs to
    // the fragment and starts no query.
    const std::string fragment = hash == std::string::npos ? "" : url->substr(hash);
    const std::string_view beforeFragment = std::string_view(*url).substr(0, hash);
    const std::size_t question = beforeFragment.find('?');
    const std::string_view base = beforeFragment.substr(0, question);
    std::string_view query = question == std::string::npos ? "" : beforeFragment.substr(question + 1);

    std::string items;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string::npos ? "" : query.substr(amp + 1);
        if (itemName(item).starts_with("utm_")) continue;
        // Each kept item brings its own '&', so this program's items can follow directly:
        // "a=1&utm_source=x&b=2" leaves "a=1&b=2&".
        items += item;
        items += '&';
    }
    items += "utm_source=bramblewick&utm_medium=sponsor_friend&utm_campaign=" + platform::percentEncoded(card.id);
    return std::string(base) + "?" + items + fragment;
}

std::string day(std::chrono::system_clock::time_point when, const icu::Calendar& calendar) {
    return PluginRules::day(when, calendar);
}

std::string today() {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return {};
    return day(std::chrono::system_clock::now(), *calendar);
}

double luminance(std::string_view hex) {
    const auto color = tessel::RGBColor::fromHex(hex);
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}

std::string textColor(std::string_view cardColor) {
    const double card = luminance(cardColor), white = 1;
    // The WCAG contrast ratio, lighter over darker. A card of luminance 0.18 gives 1.05 / 0.23,
    // about 4.57, and gets white text; 0.19 gives 4.375 and gets the dark one.
    const double ratio = (std::max(card, white) + 0.05) / (std::min(card, white) + 0.05);
    return ratio >= 4.5 ? "#FFFFFF" : "#1E1E1E";
}

}  // namespace kettlemoor::SponsorRules
