#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// What a sponsor's offer can leave behind; each unlocks a case of some option. Raw texts are the
// case names.
enum class SponsorGift : std::uint8_t { rugHearts, peach, cloud, party, ribbon, rugStars, cocoa, rugRainbow };

std::string_view rawValue(SponsorGift gift);

// The gift's name, where it is used and how to pick it there, all localised, and the mark shown
// before its name.
std::string label(SponsorGift gift);
std::string place(SponsorGift gift);
std::string howTo(SponsorGift gift);
std::string_view emoji(SponsorGift gift);

// The gifts unlocked so far (settings key "sponsor.gifts": JSON data, a list of raw texts), read
// from the store each time, so observers of that key see every change. Gifts open one at a time in
// case order. With allOpen every gift counts as open.
class SponsorGifts {
public:
    static constexpr std::string_view settingsKey = "sponsor.gifts";

    SponsorGifts(std::shared_ptr<platform::SettingsStore> defaults, bool allOpen);
    // Over the AppDefaults store, with every gift open.
    static SponsorGifts& shared();

    bool allOpen() const { return allOpen_; }
    // In case order, each once; texts that name no gift are skipped.
    std::vector<SponsorGift> unlocked() const;
    bool isOpen(SponsorGift gift) const;
    int openCount() const;
    // The first gift, in case order, not unlocked yet; none with allOpen or when all are.
    std::optional<SponsorGift> next() const;
    // Opens next() and stores the new list; none, writing nothing, when there is no next.
    std::optional<SponsorGift> unlock();

private:
    std::shared_ptr<platform::SettingsStore> defaults_;
    bool allOpen_;
};

// An option whose cases may each need a sponsor gift before menus offer them: it has its cases in
// order (tessel::EnumCases) and an overload gift(E) naming the gift a case needs.
template <class E>
concept GiftChoice = tessel::RawEnum<E> && requires(E value) {
    { gift(value) } -> std::same_as<std::optional<SponsorGift>>;
};

// The cases a menu or picker shows, in case order: the current one, the ones that need no gift,
// and the ones whose gift is open.
template <GiftChoice E>
std::vector<E> offered(std::optional<E> current, const SponsorGifts& gifts) {
    std::vector<E> cases;
    for (E value : tessel::allCases<E>()) {
        const auto needed = gift(value);
        if (value == current || !needed || gifts.isOpen(*needed)) cases.push_back(value);
    }
    return cases;
}

template <GiftChoice E>
std::vector<E> offered(std::optional<E> current) {
    return offered(current, SponsorGifts::shared());
}

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::SponsorGift> {
    static constexpr std::array values{
        kettlemoor::SponsorGift::rugHearts, kettlemoor::SponsorGift::peach,    kettlemoor::SponsorGift::cloud,
        kettlemoor::SponsorGift::party,     kettlemoor::SponsorGift::ribbon,   kettlemoor::SponsorGift::rugStars,
        kettlemoor::SponsorGift::cocoa,     kettlemoor::SponsorGift::rugRainbow};
};
