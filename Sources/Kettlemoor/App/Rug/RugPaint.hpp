#pragma once

#include <filesystem>
#include <optional>

#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/App/RugCloth/RugPalette.hpp"
#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor {

// What the rug must show. The rug repaints only when a new paint differs from the last one, so a
// paint holds the look only when the picture depends on the character, and the photo's
// modification time only for the photo face.
struct RugPaint {
    using Stamp = std::filesystem::file_time_type;

    RugFace face = RugFace::character;
    FocusTheme color = FocusTheme::strawberry;
    RugShape shape = RugShape::rect;
    RugFinish finish = RugFinish::plain;
    std::optional<SpriteLook> look;
    std::optional<Stamp> photo;

    RugPaint(const RugPrefs& prefs, const SpriteLook& look, std::optional<Stamp> photo);

    friend bool operator==(const RugPaint&, const RugPaint&) = default;
};

}  // namespace kettlemoor
