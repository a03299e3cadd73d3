/*
 * Names the gifts and tells which are open, from a JSON array of names in the settings that is
 * parsed again on each call, unless the object was made with everything open.
 */
#include "Kettlemoor/App/GiftChoice.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {

std::string_view rawValue(SponsorGift gift) {
    switch (gift) {
        case SponsorGift::rugHearts: return "rugHearts";
        case SponsorGift::peach: return "peach";
        case SponsorGift::cloud: return "cloud";
        case SponsorGift::party: return "party";
        case SponsorGift::ribbon: return "ribbon";
        case SponsorGift::rugStars: return "rugStars";
        case SponsorGift::cocoa: return "cocoa";
        case SponsorGift::rugRainbow: return "rugRainbow";
    }
    // Only a value outside the enum gets here. The switch has no default, so a compiler can warn
    // about a gift without a name.
    return "rugHearts";
}

SponsorGifts::SponsorGifts(std::shared_ptr<platform::SettingsStore> defaults, bool allOpen)
    : defaults_(std::move(defaults)), allOpen_(allOpen) {}

SponsorGifts& SponsorGifts::shared() {
    static SponsorGifts gifts(AppDefaults::store(), true);
    return gifts;
}

std::vector<SponsorGift> SponsorGifts::unlocked() const {
    std::vector<SponsorGift> gifts;
    const auto data = defaults_->data(settingsKey);
    if (!data) return gifts;
    // Exceptions are off: broken JSON gives a discarded value, which is not an array, so the
    // result is an empty list.
    const auto json = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
    if (!json.is_array()) return gifts;
    for (const auto& item : json) {
        // Entries that are not strings and unknown names are skipped; the rest keep their stored
        // order.
        if (!item.is_string()) continue;
        if (const auto found = tessel::fromRawValue<SponsorGift>(item.get<std::string>())) gifts.push_back(*found);
    }
    return gifts;
}

bool SponsorGifts::isOpen(SponsorGift gift) const {
    if (allOpen_) return true;
    const auto gifts = unlocked();
    return std::find(gifts.begin(), gifts.end(), gift) != gifts.end();
}

}  // namespace kettlemoor
