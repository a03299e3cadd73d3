#include <algorithm>
#include <cmath>
#include <random>

#include "Desktop/Windows/OwnWindows.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/Hanging/HangFigure.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/App/Meadow/MeadowWindow.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "TesselCore/CharacterArt.hpp"

namespace kettlemoor {

namespace {

// A character friend fitted to the target height: a probe at one pixel per art pixel gives the
// art's height, and the kept set is built at the rounded multiple (never below 1).
MeadowBody characterBody(const std::optional<std::string>& character, double target) {
    const double probe = DesktopFriendSprites::cache(character, 1).imageSize().height;
    const double pixelSize = std::max(1.0, std::round(target / std::max(probe, 1.0)));
    const DogSpriteCache cache = DesktopFriendSprites::cache(character, pixelSize);
    BuddyCut cut = BuddyCut::from(cache);
    MeadowBody body;
    body.frames = std::move(cut.frames);
    body.smooth = cut.smooth;
    for (const auto& [gait, extra] : {std::pair{BuddyGait::special, tessel::ExtraMotion::special},
                                      std::pair{BuddyGait::eat, tessel::ExtraMotion::eat}}) {
        auto lines = cache.lines(extra, 0);
        if (!lines.empty()) body.says[gait] = std::move(lines);
    }
    return body;
}

// The slot's picture in its white frame as the only frame of every gait a friend shows; none when
// the file does not load as a picture. The path comes from the settings, which a settings file
// may have brought: the reader takes only regular files and refuses huge pictures unread.
std::optional<MeadowBody> pictureBody(const std::string& path, double scale) {
    constexpr int largestSide = 512;
    const auto picture = CustomSprite::load(path, largestSide);
    if (!picture) return std::nullopt;
    const SpriteImagePtr framed = framedPicture(*picture, scale);
    MeadowBody body;
    for (BuddyGait gait : {BuddyGait::walk, BuddyGait::stand, BuddyGait::sleep, BuddyGait::special, BuddyGait::dizzy,
                           BuddyGait::sulk})
        body.frames[gait] = {framed};
    body.smooth = true;
    body.picture = true;
    return body;
}

double firstScreenScale() {
    const auto& screens = desktop::Screens::shared().space().screens();
    return screens.empty() ? 2 : screens.front().scale;
}

}  // namespace

MeadowFriends& MeadowFriends::shared() {
    static std::mt19937 random{std::random_device{}()};
    static MeadowFriends* meadow = new MeadowFriends(Services{
        .store = MeadowStore::shared(),
        .defaults = AppDefaults::store(),
        .life = DesktopSceneLife::Signals::program(MeadowStore::shared().willChange),
        .random = [] { return std::uniform_real_distribution<double>(0, 1)(random); },
        .screen = []() -> std::optional<desktop::Screen> {
            const auto& screens = desktop::Screens::shared().space().screens();
            if (screens.empty()) return std::nullopt;
            return screens.front();
        },
        .look =
            [] {
                const AppSettings& settings = AppSettings::shared();
                return Look{SpriteLook(settings), settings.characterColors.get(), settings.outfits.get()};
            },
        .body =
            [](const HangSlot& slot, double target) {
                // A picture that does not load leaves the slot's character.
                auto body = slot.imagePath ? pictureBody(*slot.imagePath, firstScreenScale()) : std::nullopt;
                return body ? std::move(*body) : characterBody(slot.character, target);
            },
        .persona = [](const std::optional<std::string>& character) { return DesktopFriendSprites::persona(character); },
        .say =
            [](const std::string& text, std::function<std::optional<desktop::Point>()> anchor, bool repeats) {
                SpeechOptions options;
                options.repeats = repeats;
                options.anchor = std::move(anchor);
                SpeechBubbleCenter::shared().say(text, SpeechSource::system, options);
            },
        .cry = [](FriendCry::Kind kind, const std::string& key,
                  const std::optional<std::string>& character) { FriendCry::shared().play(kind, key, character); },
        .quickAskOpen = [] { return FriendQuickAsk::shared().shown(); },
        .closeQuickAsk = [] { FriendQuickAsk::shared().close(); },
        .toggleQuickAsk =
            [](QWidget* panel, std::size_t key, std::function<std::optional<desktop::Point>()> anchor) {
                FriendQuickAsk::shared().toggle(panel, FriendQuickAsk::Key{key}, std::move(anchor));
            },
        .makeStrip = [] { return std::make_unique<MeadowWindow>(platform::MainQueue::shared()); },
        .ownWindows = desktop::ownWindows,
    });
    return *meadow;
}

}  // namespace kettlemoor
