// App/Sponsor holds the sponsor friend: state, rules, centre, gifts.
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// unlock() stores these names in the settings and unlocked() matches against them, so changing one
// would make a gift that is already saved count as locked.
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
    // Reached only by a value outside the enumerators.
    return "rugHearts";
}

std::string label(SponsorGift gift) {
    switch (gift) {
        case SponsorGift::rugHearts: return tessel::L("하트 러그");
        case SponsorGift::peach: return tessel::L("복숭아 색");
        case SponsorGift::cloud: return tessel::L("구름 쿠션");
        case SponsorGift::party: return tessel::L("빵빠레 반응");
        case SponsorGift::ribbon: return tessel::L("리본 폴더");
        case SponsorGift::rugStars: return tessel::L("별빛 러그");
        case SponsorGift::cocoa: return tessel::L("코코아 색");
        case SponsorGift::rugRainbow: return tessel::L("무지개 러그");
    }
    return {};
}

// Tells where the gift turns up. Gifts used in the same spot share one text, with the same
// grouping as in howTo().
std::string place(SponsorGift gift) {
    switch (gift) {
        case SponsorGift::rugHearts:
        case SponsorGift::rugStars:
        case SponsorGift::rugRainbow: return tessel::L("러그 그림");
        case SponsorGift::peach:
        case SponsorGift::cocoa: return tessel::L("러그·위젯 색");
        case SponsorGift::cloud: return tessel::L("장난감 상자");
        case SponsorGift::party: return tessel::L("친구 누르기");
        case SponsorGift::ribbon: return tessel::L("폴더 모양");
    }
    return {};
}

std::string howTo(SponsorGift gift) {
    switch (gift) {
        case SponsorGift::rugHearts:
        case SponsorGift::rugStars:
        case SponsorGift::rugRainbow: return tessel::L("바탕화면 러그의 그림에서 골라요");
        case SponsorGift::peach:
        case SponsorGift::cocoa: return tessel::L("러그 색과 집중 위젯 색에서 골라요");
        case SponsorGift::cloud: return tessel::L("장난감 상자에서 꺼내요");
        case SponsorGift::party: return tessel::L("친구를 누르면 가끔 나와요");
        case SponsorGift::ribbon: return tessel::L("폴더 친구의 모양에서 골라요");
    }
    return {};
}

std::string_view emoji(SponsorGift gift) {
    switch (gift) {
        case SponsorGift::rugHearts: return "\U0001F497";
        case SponsorGift::peach: return "\U0001F351";
        // The second code point, a variation selector, asks for the colour emoji instead of the
        // plain text sign.
        case SponsorGift::cloud: return "\u2601\uFE0F";
        case SponsorGift::party: return "\U0001F389";
        case SponsorGift::ribbon: return "\U0001F380";
        case SponsorGift::rugStars: return "\U0001F31F";
        case SponsorGift::cocoa: return "\u2615";
        case SponsorGift::rugRainbow: return "\U0001F308";
    }
    return {};
}

SponsorGifts::SponsorGifts(std::shared_ptr<platform::SettingsStore> defaults, bool allOpen)
    : defaults_(std::move(defaults)), allOpen_(allOpen) {}

SponsorGifts& SponsorGifts::shared() {
    // With allOpen set, every gift counts as open, next() finds none and unlock() therefore writes
    // nothing.
    static SponsorGifts gifts(AppDefaults::store(), true);
    return gifts;
}

// Reads the stored JSON array of names and returns the gifts it lists. Missing data or JSON that
// is not an array gives an empty list. The loop runs over the known gifts, not the stored items,
// so the result has the order of allCases, unknown names are ignored and duplicates count once:
// ["peach", "other", 5, "peach"] gives just peach.
std::vector<SponsorGift> SponsorGifts::unlocked() const {
    std::vector<SponsorGift> gifts;
    const auto data = defaults_->data(settingsKey);
    if (!data) return gifts;
    const auto json = tessel::jsondepth::parse(*data).value;
    if (!json.is_array()) return gifts;
    for (const SponsorGift gift : tessel::allCases<SponsorGift>()) {
        const bool listed = std::any_of(json.begin(), json.end(),
                                        [&](const nlohmann::json& item) {
                                            // The type test must come first, because get_ref
                                            // throws on an item that is not a string.
                                            return item.is_string() && item.get_ref<const std::string&>() == rawValue(gift);
                                        });
        if (listed) gifts.push_back(gift);
    }
    return gifts;
}

// Reads the settings again on each call unless everything is open, so a gift just unlocked shows
// at once.
bool SponsorGifts::isOpen(SponsorGift gift) const {
    if (allOpen_) return true;
    const auto gifts = unlocked();
    return std::find(gifts.begin(), gifts.end(), gift) != gifts.end();
}

int SponsorGifts::openCount() const {
    if (allOpen_) return static_cast<int>(tessel::allCases<SponsorGift>().size());
    return static_cast<int>(unlocked().size());
}

// The first gift in allCases order that is not yet unlocked, or none when all are; that order is
// therefore the order in which gifts are given out.
std::optional<SponsorGift> SponsorGifts::next() const {
    if (allOpen_) return std::nullopt;
    const auto gifts = unlocked();
    for (const SponsorGift gift : tessel::allCases<SponsorGift>()) {
        if (std::find(gifts.begin(), gifts.end(), gift) == gifts.end()) return gift;
    }
    return std::nullopt;
}

// Opens the gift next() names and returns it, or returns none and leaves the settings alone when
// nothing is left to open.
std::optional<SponsorGift> SponsorGifts::unlock() {
    const auto gift = next();
    if (!gift) return std::nullopt;
    const auto held = unlocked();
    auto names = nlohmann::json::array();
    // The array is built anew in allCases order. With gifts A, B and C, of which A and C are held,
    // B is next and A, B, C is stored. Names that match no gift are not carried over.
    for (const SponsorGift each : tessel::allCases<SponsorGift>()) {
        if (each == *gift || std::find(held.begin(), held.end(), each) != held.end()) names.push_back(rawValue(each));
    }
    const std::string text = names.dump();
    // Stored as bytes, the form in which unlocked() reads it back.
    defaults_->set(settingsKey, platform::SettingsValue::Data(text.begin(), text.end()));
    return gift;
}

}  // namespace kettlemoor
