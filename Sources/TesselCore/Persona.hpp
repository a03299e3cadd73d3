#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/Models.hpp"
#include "TesselCore/RawEnum.hpp"

namespace tessel {

// How a character speaks. `auto_` is the character's own default (the underscore only dodges the
// keyword; the raw text is "auto").
enum class PersonaStyle : std::uint8_t { auto_, friendly, calm, shy, proud, bright, polite, cry };

template <>
struct EnumCases<PersonaStyle> {
    static constexpr std::array values{PersonaStyle::auto_, PersonaStyle::friendly, PersonaStyle::calm,
                                       PersonaStyle::shy,   PersonaStyle::proud,    PersonaStyle::bright,
                                       PersonaStyle::polite, PersonaStyle::cry};
};

std::string_view rawValue(PersonaStyle style);

// The user texts of a style, localised when read.
std::string label(PersonaStyle style);
std::vector<std::string> leads(PersonaStyle style);
std::vector<std::string> tails(PersonaStyle style);
// True when the style speaks in the casual form (every style but polite).
bool banmal(PersonaStyle style);
// The instruction and the sample answer for model prompts; never localised.
std::string_view rule(PersonaStyle style);
std::string_view example(PersonaStyle style);

// A character's speaking voice. Lines are dressed deterministically: the same text on the same
// local day always gets the same cry, lead or tail.
struct Persona {
    using Day = std::chrono::system_clock::time_point;

    std::string name;
    PersonaStyle style = PersonaStyle::auto_;
    std::vector<std::string> cries;

    friend bool operator==(const Persona&, const Persona&) = default;

    // The longest line the cry style keeps on the cry's own line, in characters.
    static constexpr std::size_t longDress = 60;

    static Persona resolve(std::string name, SpriteCharacter character, const std::optional<std::string>& id,
                           PersonaStyle chosen, std::optional<PersonaStyle> own, std::vector<std::string> cries);
    // The style and cries a kind of character has of its own (id: the shown original or pack).
    static PersonaStyle preset(SpriteCharacter character, const std::optional<std::string>& id);
    static std::vector<std::string> defaultCries(SpriteCharacter character, const std::optional<std::string>& id);

    static const std::vector<std::string>& dogCries();
    static const std::vector<std::string>& catCries();
    static const std::vector<std::string>& neutralCries();

    // At most six cries, each on one line and 1 to 8 characters long; longer ones are dropped.
    static std::vector<std::string> cleanCries(const std::optional<std::vector<std::string>>& cries);
    // Controls and runs of white space become one blank, trimmed, cut to at most max characters.
    static std::string oneLine(std::string_view text, std::size_t max);
    // 32-bit FNV-1a of the text followed by the local date as "Y-M-D".
    static std::uint32_t dayHash(std::string_view text, Day day);

    std::string dress(std::string_view line, bool flair, Day day) const;
    std::string exclaim(std::string_view line, Day day) const;
    std::string flavor(std::string_view line, Day day) const;

private:
    const std::string& sound(std::string_view line, Day day) const;
};

}  // namespace tessel
