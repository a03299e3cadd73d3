#include "Kettlemoor/App/Play/PlayMode.hpp"

#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor {
namespace {

constexpr unsigned tintAlpha = 102;  // 0.4 of 255

viewkit::Appearance viewAppearance(Appearance appearance) {
    return appearance == Appearance::dark ? viewkit::Appearance::dark : viewkit::Appearance::light;
}

// Source-atop in premultiplied bytes: the tint lands in proportion to each pixel's own alpha, and
// the alpha itself stays, so clear pixels stay clear.
void tintAtop(tessel::RGBAImage& image, const QColor& tint) {
    const unsigned rgb[3] = {static_cast<unsigned>(tint.red()), static_cast<unsigned>(tint.green()),
                             static_cast<unsigned>(tint.blue())};
    const unsigned strength = tintAlpha * static_cast<unsigned>(tint.alpha()) / 255;
    auto& bytes = image.bytes;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const unsigned alpha = bytes[i + 3];
        if (alpha == 0) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned source = rgb[c] * strength * alpha;  // tint premultiplied, times the pixel's alpha
            const unsigned kept = bytes[i + c] * (255 - strength) * 255;
            bytes[i + c] = static_cast<std::uint8_t>((source + kept + 255 * 255 / 2) / (255 * 255));
        }
    }
}

}  // namespace

PlayMode::PlayMode(std::shared_ptr<platform::SettingsStore> store, const AppSettings& settings,
                   const CustomCharacterStore& customs)
    : store_(std::move(store)), settings_(settings), customs_(customs) {}

PlayMode& PlayMode::shared() {
    static PlayMode mode(AppDefaults::store(), AppSettings::shared(), CustomCharacterStore::shared());
    return mode;
}

void PlayMode::start(const Source&) {}

void PlayMode::end(bool) {}

void PlayMode::redressP2() {}

P2Look PlayMode::p2Look(const Source& source) const {
    return p2Look(source, pixelSize(MotionStore::shared().buddySize.get()));
}

// Desktop clones are not in the program yet, so every source plays the user's own character.
P2Look PlayMode::p2Look(const Source&, double pixelSize) const {
    const SpriteLook player1(settings_);
    const SpriteLook player2 = P2Character::look(store_->string(p2CharacterKey).value_or(""), player1, settings_, customs_);
    if (player2 == player1) {
        return {std::make_shared<const DogSpriteCache>(DesktopFriendSprites::cache(std::nullopt, pixelSize, settings_)),
                p2Tint};
    }
    return {std::make_shared<const DogSpriteCache>(player2, pixelSize), std::nullopt};
}

SpriteImagePtr PlayMode::tinted(const SpriteImagePtr& frame, viewkit::Color tint) {
    return SpriteImage::drawn(frame->width(), frame->height(),
                              [frame, tint](int width, int height, Appearance appearance, Interpolation) {
                                  auto image = frame->render(width, height, appearance, Interpolation::none);
                                  tintAtop(image, tint.resolve(viewAppearance(appearance)));
                                  return image;
                              });
}

}  // namespace kettlemoor
