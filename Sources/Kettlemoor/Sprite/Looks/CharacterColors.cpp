/*
 * Gives characters the user's colours: palette characters by shifting the letters of each chosen
 * part, cats by painting them from another profile. apply and cat each remember their latest
 * result, so asking again with the same choice returns the same object. recolored does the palette
 * work without remembering. The two remembered results are shared by all callers and have no lock,
 * so apply and cat belong on one thread.
 */
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

struct HSV {
    double h, s, v;
};

// All three results lie between 0 and 1, the hue as a part of the full circle. For 255, 128, 0 the
// largest is 1 and delta is 1, so the hue is 0.502 / 6, about 0.084. Greys have no delta and get
// hue 0 and saturation 0.
HSV hsv(tessel::RGBColor color) {
    const double r = color.r / 255.0, g = color.g / 255.0, b = color.b / 255.0;
    const double max = std::max({r, g, b});
    const double delta = max - std::min({r, g, b});
    double h = 0;
    if (delta > 0) {
        // Exact comparison works because max is a copy of one of the three values.
        if (r == max) {
            h = (g - b) / delta;
        } else if (g == max) {
            h = (b - r) / delta + 2;
        } else {
            h = (r - g) / delta + 4;
        }
        h /= 6;
        // Reds with more blue than green come out below zero: 255, 0, 128 gives about -0.084,
        // which becomes 0.916.
        if (h < 0) h += 1;
    }
    return {h, max == 0 ? 0 : delta / max, max};
}

tessel::RGBColor rgb(double h, double s, double v) {
    const double a = h * 6;
    // The remainder brings a hue of exactly 1 back to sector 0, the same red as hue 0.
    const int i = static_cast<int>(std::trunc(a)) % 6;
    const double f = a - std::floor(a);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    const auto byte = [](double x) { return static_cast<std::uint8_t>(std::clamp(std::lround(x * 255), 0L, 255L)); };
    return {byte(r), byte(g), byte(b)};
}

// NaN is tested first because clamp would hand it through.
double unit(double x) { return std::isnan(x) ? 0 : std::clamp(x, 0.0, 1.0); }

struct KeptOriginal {
    std::string key;
    AnimatedCharacterPtr source;  // a pack imported again is a new character under the same id
    AnimatedCharacterPtr character;
};
struct KeptCat {
    std::string id;
    tessel::CatProfile profile;
    AnimatedCharacterPtr character;
};

// One slot and not a table: a new choice replaces the kept one, and the older character goes once
// nobody else holds it.
std::optional<KeptOriginal>& keptOriginal() {
    static std::optional<KeptOriginal> kept;
    return kept;
}
std::optional<KeptCat>& keptCat() {
    static std::optional<KeptCat> kept;
    return kept;
}

}  // namespace

// The first letter of a part is its reference shade: palette measures the other letters against it
// and drawn shows it, so the order of the letters matters. The ids are also the keys of the stored
// choices. The shown names are fetched once, on the first call.
const std::map<std::string, std::vector<ColorPart>>& CharacterColors::parts() {
    static const std::map<std::string, std::vector<ColorPart>> table{
        {"original-tan-cat",
         {
             {"fur", tessel::L("털색"), {"F", "f"}},
             {"cap", tessel::L("모자색"), {"T", "t"}},
             {"hoodie", tessel::L("후드티색"), {"L", "l"}},
             {"shorts", tessel::L("바지색"), {"D"}},
             {"board", tessel::L("보드색"), {"V"}},
         }},
    };
    return table;
}

AnimatedCharacterPtr CharacterColors::apply(const std::optional<PartColors>& colors, AnimatedCharacterPtr character) {
    // A null character also ends here, since dynamic_cast of null gives null, and the kept result
    // stays as it was.
    if (!colors || colors->empty() || !dynamic_cast<const PaletteCharacter*>(character.get())) return character;
    const auto key = character->id() + signature(colors);
    auto& kept = keptOriginal();
    if (kept && kept->key == key && kept->source == character) return kept->character;
    auto result = recolored(character, colors);
    // Keeping the source alive also stops its address from being used again for a new character,
    // which would make the pointer comparison above match by accident.
    kept = KeptOriginal{key, std::move(character), result};
    return result;
}

AnimatedCharacterPtr CharacterColors::recolored(AnimatedCharacterPtr character, const std::optional<PartColors>& colors) {
    const auto* paletted = dynamic_cast<const PaletteCharacter*>(character.get());
    if (!colors || colors->empty() || !paletted) return character;
    const auto found = parts().find(character->id());
    static const std::vector<ColorPart> none;
    return paletted->recolored(palette(paletted->palette(), found == parts().end() ? none : found->second, *colors));
}

CharacterColors::Palette CharacterColors::palette(const Palette& palette, const std::vector<ColorPart>& parts,
                                                  const PartColors& choice) {
    Palette out = palette;
    for (const auto& part : parts) {
        const auto chosen = choice.find(part.id);
        if (chosen == choice.end() || part.keys.empty() || palette.empty()) continue;
        const auto reference = palette.find(part.keys[0]);
        if (reference == palette.end()) continue;
        const HSV target = hsv(chosen->second);
        const HSV ref = hsv(tessel::RGBColor::fromHex(reference->second));
        for (const auto& letter : part.keys) {
            const auto own = palette.find(letter);
            if (own == palette.end()) continue;
            const HSV k = hsv(tessel::RGBColor::fromHex(own->second));
            // The shade keeps its distance in hue from the reference, and floor wraps the sum into
            // the circle: shade 0.95, reference 0.90 and target 0.98 give 1.03, then 0.03.
            double h = k.h - ref.h + target.h;
            h -= std::floor(h);
            // Value and saturation keep their ratio to the reference: shade 0.6, reference 0.8 and
            // target 0.4 give 0.3. For a nearly black or grey reference the division would blow
            // up, so the difference is kept instead: shade 0.1, reference 0 and target 0.5 give
            // 0.6.
            const double v = ref.v > 0.02 ? k.v * target.v / ref.v : k.v - ref.v + target.v;
            const double s = ref.s > 0.04 ? k.s * target.s / ref.s : k.s - ref.s + target.s;
            // Results go to out while all reading is from palette, so the reference is still the
            // old colour when the later letters are worked out.
            out[letter] = rgb(h, unit(s), unit(v)).hex();
        }
    }
    return out;
}

std::string CharacterColors::signature(const std::optional<PartColors>& colors) {
    std::string text;
    // No choice and an empty choice give the same empty text.
    if (!colors) return text;
    for (const auto& [part, color] : *colors) text += "|" + part + "=" + color.hex();  // the map is sorted
    return text;
}

std::string CharacterColors::look(const AnimatedCharacter& character) {
    if (const auto* paletted = dynamic_cast<const PaletteCharacter*>(&character)) {
        std::string text;
        for (const auto& [letter, color] : paletted->palette()) text += letter + color;
        return text;
    }
    if (const auto* cat = dynamic_cast<const CatCharacter*>(&character)) return nlohmann::json(cat->profile()).dump();
    return {};
}

// Reads the same first letter that palette uses as its reference, so this is the colour a choice
// replaces. Grey stands in when the part has no letters or the palette lacks that one.
tessel::RGBColor CharacterColors::drawn(const ColorPart& part, const Palette& palette) {
    if (!part.keys.empty()) {
        if (const auto found = palette.find(part.keys[0]); found != palette.end()) {
            return tessel::RGBColor::fromHex(found->second);
        }
    }
    return tessel::RGBColor::fromHex("#808080");
}

AnimatedCharacterPtr CharacterColors::cat(AnimatedCharacterPtr character, const std::optional<tessel::CatProfile>& look) {
    const auto* cat = dynamic_cast<const CatCharacter*>(character.get());
    // A look equal to the cat's own profile returns the same object, along with any frames it has
    // already painted.
    if (!look || !cat || cat->profile() == *look) return character;
    auto& kept = keptCat();
    if (kept && kept->id == cat->id() && kept->profile == *look) return kept->character;
    // The repainted cat keeps the id, so settings stored by id still find it.
    auto made = std::make_shared<const CatCharacter>(cat->id(), *look, 1);
    kept = KeptCat{cat->id(), *look, made};
    return made;
}

}  // namespace kettlemoor
