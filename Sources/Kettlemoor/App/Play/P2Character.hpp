#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

class QAction;

namespace kettlemoor {

class AppSettings;
class CustomCharacterStore;
class PlayMode;

// One character the second player can wear: the id stored under "play.p2Character" and the name
// the pickers show.
struct P2Choice {
    std::string id;
    std::string name;
    friend bool operator==(const P2Choice&, const P2Choice&) = default;
};

// The second player's character: the choices offered, the look an id stands for, and the small
// picture the pickers show beside it. Ids carry their kind: "dog:", "cat:", "original:" or
// "custom:" and the character's own id; the empty id is the first player's character.
class P2Character {
public:
    static constexpr const char* dogPrefix = "dog:";
    static constexpr const char* catPrefix = "cat:";
    static constexpr const char* originalPrefix = "original:";
    static constexpr const char* customPrefix = "custom:";

    P2Character(const AppSettings& settings, const CustomCharacterStore& customs);
    // Over AppSettings::shared() and CustomCharacterStore::shared(), made on first use.
    static P2Character& shared();

    // "1P와 같은 캐릭터" with the empty id, then the dog breeds, the cats, the originals and the
    // user's own characters, leaving out every character the user hid.
    static std::vector<P2Choice> choices(const AppSettings& settings, const CustomCharacterStore& customs);
    std::vector<P2Choice> choices() const { return choices(settings_, customs_); }

    // The look the id dresses the second player in: base (the first player's look) for the empty
    // id and for an id that names no character; otherwise that character in base's render style,
    // wearing the outfit the wardrobe keeps for it.
    static SpriteLook look(const std::string& id, const SpriteLook& base, const AppSettings& settings,
                           const CustomCharacterStore& customs);

    // The first frame of the character the id dresses the second player in, at pixel size 2;
    // tinted like PlayMode::tinted when that is the first player's own look. The last id, look
    // and picture are kept, so a redraw with nothing changed hands back the same picture.
    SpriteImagePtr thumbnail(const std::string& id);

    // The play submenu's "2P 캐릭터": one checked item per choice; choosing one stores it and
    // dresses a running second player in it.
    QAction* menuItem(PlayMode& play) const;

private:
    const AppSettings& settings_;
    const CustomCharacterStore& customs_;
    struct Kept {
        std::string id;
        SpriteLook look;
        SpriteImagePtr image;
    };
    std::optional<Kept> kept_;
};

}  // namespace kettlemoor
