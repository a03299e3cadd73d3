/*
 * Turns an optional character id and the user's settings into sprites or a persona. Both paths
 * first let the render style choose between the pixel and the smooth id, then look that id up in
 * the catalogue, and fall back to the user's own character when there is no id or no match. The
 * short overloads only supply the shared settings.
 */
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"

#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor {

namespace {
constexpr std::string_view kSmooth = "-hd";

bool endsSmooth(const std::string& id) {
    // The length test comes first because the subtraction would wrap around for an id shorter than
    // the suffix.
    return id.size() >= kSmooth.size() && id.compare(id.size() - kSmooth.size(), kSmooth.size(), kSmooth) == 0;
}
}  // namespace

std::string DesktopFriendSprites::variant(const std::string& id, RenderStyle style) {
    switch (style) {
        case RenderStyle::auto_: return id;
        case RenderStyle::pixel: {
            // Under pixel, "fox-hd" becomes "fox" if the catalogue has it; otherwise the smooth id
            // stays, so a character with one drawing still shows.
            if (!endsSmooth(id)) return id;
            std::string pixel = id.substr(0, id.size() - kSmooth.size());
            return RenderStyleArt::hasOriginal(pixel) ? pixel : id;
        }
        case RenderStyle::illustration: {
            if (endsSmooth(id)) return id;
            std::string smooth = id + std::string(kSmooth);
            return RenderStyleArt::hasOriginal(smooth) ? smooth : id;
        }
    }
    return id;
}

DogSpriteCache DesktopFriendSprites::cache(const std::optional<std::string>& character, double pixelSize) {
    return cache(character, pixelSize, AppSettings::shared());
}

DogSpriteCache DesktopFriendSprites::cache(const std::optional<std::string>& character, double pixelSize,
                                           const AppSettings& settings) {
    const RenderStyle style = settings.renderStyle.get();
    if (character) {
        if (auto original = OriginalCatalog::character(variant(*character, style))) {
            // The colours are the ones the user chose for the id asked for, whichever drawing shows.
            const auto& colors = settings.characterColors.get();
            const auto chosen = colors.find(*character);
            // Stays empty when the user chose no colours for this id.
            std::optional<CharacterColors::PartColors> parts;
            if (chosen != colors.end()) parts = chosen->second;
            const auto dressed = CharacterColors::apply(parts, original);
            return DogSpriteCache(*dressed, pixelSize, style, std::nullopt, settings);
        }
    }
    // Reached without an id and also when the lookup above found nothing.
    return DogSpriteCache(SpriteLook(settings), pixelSize);
}

tessel::Persona DesktopFriendSprites::persona(const std::optional<std::string>& character) {
    return persona(character, AppSettings::shared(), AssistantSettings::shared());
}

tessel::Persona DesktopFriendSprites::persona(const std::optional<std::string>& character,
                                              const AppSettings& settings, const AssistantSettings& assistant) {
    if (character) {
        const std::string id = variant(*character, settings.renderStyle.get());
        if (auto original = OriginalCatalog::character(id)) {
            // The persona gets the id after the style's choice, so its name, voice and cries come
            // from the same catalogue entry that cache() draws.
            return tessel::Persona::resolve(original->displayName(), tessel::SpriteCharacter::original, id,
                                            assistant.persona.get(), original->voice(), original->cries());
        }
    }
    return AssistantModel::persona(settings, assistant);
}

}  // namespace kettlemoor
