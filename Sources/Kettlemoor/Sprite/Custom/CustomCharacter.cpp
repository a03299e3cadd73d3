/*
 * Turns a character's pictures into frames and redraws a stored character in another look. Drawing
 * picks the photo look or the pixel look from the requested style and the picture sizes. Restyling
 * compares the wanted look with the present one, reads the stored pictures through the store,
 * draws them and keeps that single answer in a static entry shared by later calls.
 */
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

template <class E>
int position(E value) {
    // The zero-based place in the listed cases, used as a number by the drawing code; a value not
    // listed would give the count of cases.
    const auto& cases = tessel::allCases<E>();
    return static_cast<int>(std::find(cases.begin(), cases.end(), value) - cases.begin());
}

// The last restyled character: (source, style) -> result.
struct Kept {
    CustomCharacter source;
    RenderStyle style;
    CustomCharacter result;
};

std::optional<Kept>& kept() {
    static std::optional<Kept> entry;
    return entry;
}

}  // namespace

std::string CustomCharacter::defaultName(std::size_t number) {
    return tessel::L("나만의 캐릭터%@", number > 1 ? " " + std::to_string(number) : std::string());
}

bool CustomCharacter::exceedsCanvas(const tessel::RGBAImage& picture) {
    return picture.width > CustomSprite::canvasWidth || picture.height > CustomSprite::canvasHeight;
}

CustomCharacter::Rendered CustomCharacter::render(const std::map<CustomSlot, tessel::RGBAImage>& inputs,
                                                  const PhotoLook& look, bool chibi, bool lightRim, bool flipped) {
    // With no pictures any_of is false, so the photo branch, which reads inputs.begin(), is
    // entered with at least one.
    if (look.style == PhotoLook::Style::real && std::any_of(inputs.begin(), inputs.end(), [](const auto& entry) {
            return exceedsCanvas(entry.second);
        })) {
        const auto normal = inputs.find(CustomSlot::normal);
        // One picture supplies the outline colour for the whole sprite: normal if present,
        // otherwise the first slot in map order, so rest comes before busy.
        const auto& colourFrom = normal != inputs.end() ? normal->second : inputs.begin()->second;
        RealSprite sprite(inputs, look, flipped, lightRim, RealSprite::outlineColor(&colourFrom));
        auto frames = sprite.frames();
        return {std::move(frames), std::move(sprite)};
    }
    // Each step in size adds 6 pixels: position 0 gives 28, position 1 gives 34.
    const int height = 28 + 6 * position(look.size);
    std::map<CustomSlot, Bitmap> bodies;
    for (const auto& [slot, picture] : inputs) bodies.emplace(slot, CustomSprite::base(picture, chibi, height));
    return {CustomSprite::frames(bodies, lightRim, flipped, position(look.outline)), std::nullopt};
}

// Main thread only, like the store: the remembered answer takes no lock.
CustomCharacter CustomCharacter::styled(RenderStyle style, const CustomCharacterStore& store) const {
    if (style == RenderStyle::auto_ || art) return *this;
    const auto wanted = style == RenderStyle::pixel ? PhotoLook::Style::pixel : PhotoLook::Style::real;
    // Already in the wanted look, so no files are read.
    if ((wanted == PhotoLook::Style::real) == real.has_value()) return *this;
    if (const auto& entry = kept(); entry && entry->style == style && entry->source == *this) return entry->result;

    const auto folderName = platform::canonicalUUID(id);
    if (store.root().empty() || !folderName) return *this;
    const auto inputs = CustomCharacterStore::inputs(store.root() / *folderName);
    if (inputs.empty()) return *this;
    CustomCharacter result = *this;
    result.look.style = wanted;
    auto rendered = render(inputs, result.look, chibi, lightRim, flipped);
    result.frames = std::move(rendered.frames);
    result.real = std::move(rendered.real);
    kept() = Kept{*this, style, result};
    return result;
}

}  // namespace kettlemoor
