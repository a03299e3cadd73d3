#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/SettingsStore.hpp"
#include "ViewKit/Color.hpp"

namespace kettlemoor {

class AppSettings;
class CustomCharacterStore;
class DogSpriteCache;

// The second player's sprites and, when it wears the first player's character, the colour laid
// over its opaque pixels so the two can be told apart.
struct P2Look {
    std::shared_ptr<const DogSpriteCache> cache;
    std::optional<viewkit::Color> tint;
};

// Keyboard play mode with a desktop character. The platform game itself (the key-capturing
// panel, the physics over window tops, the play tick) is not built yet: play mode never runs, so
// start() does nothing, and everything that acts on a running game leaves things as they are.
// What the pickers and pictures of the second player need is built in full.
class PlayMode {
public:
    // Who is played with: the cursor buddy, or the desktop clone with that id.
    struct Source {
        std::optional<std::string> cloneID;
        static Source buddy() { return {}; }
        static Source clone(std::string id) { return {std::move(id)}; }
        bool isBuddy() const { return !cloneID; }
        friend bool operator==(const Source&, const Source&) = default;
    };

    static constexpr const char* twoPlayerKey = "play.twoPlayer";
    static constexpr const char* p2CharacterKey = "play.p2Character";
    // How the second player wearing the first player's character is told apart.
    static constexpr viewkit::Color p2Tint = viewkit::Color::teal;

    PlayMode(std::shared_ptr<platform::SettingsStore> store, const AppSettings& settings,
             const CustomCharacterStore& customs);
    PlayMode(const PlayMode&) = delete;
    PlayMode& operator=(const PlayMode&) = delete;
    // Over AppDefaults::store(), AppSettings::shared() and CustomCharacterStore::shared().
    static PlayMode& shared();

    bool isPlaying() const { return false; }
    // Does nothing: there is no game to start yet.
    void start(const Source& source);
    // Does nothing unless play mode runs, which it does not yet.
    void end(bool restoreFocus);
    // Dresses the second player again after "play.p2Character" changed; only a game running with
    // two players has one to dress.
    void redressP2();

    // The second player's sprites at the cursor buddy's pixel size for a game with the source:
    // the character "play.p2Character" names when that is not the first player's, untinted;
    // otherwise the first player's character tinted with the system teal.
    P2Look p2Look(const Source& source) const;
    // The same at a given pixel size.
    P2Look p2Look(const Source& source, double pixelSize) const;

    // A picture of the frame's size: the frame drawn without interpolation, then the tint at
    // alpha 0.4 laid over it source-atop, so only the frame's opaque pixels take the colour.
    static SpriteImagePtr tinted(const SpriteImagePtr& frame, viewkit::Color tint);

private:
    std::shared_ptr<platform::SettingsStore> store_;
    const AppSettings& settings_;
    const CustomCharacterStore& customs_;
};

}  // namespace kettlemoor
