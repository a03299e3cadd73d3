#pragma once

#include <map>
#include <string>
#include <utility>

#include <QIcon>
#include <QImage>

#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"

namespace kettlemoor {

// Draws the status item's pictures and keeps what they are made of: each frame scaled once for
// the tray, the badge's text once per text, and the finished pictures by text and frame, so frames
// played over and over and a number that comes back cost a copy, not a drawing.
// forget() drops it all (the look or the panel's colours changed). Main thread.
class TrayPictures {
public:
    // The face's frame, or its title drawn, since a tray icon carries no text of its own. With a
    // badge the picture is square: the character above, the badge's text across the bottom, its
    // colour glyphs (emoji) in their colours.
    QIcon icon(const StatusFace& face);
    void forget();

    static constexpr int badgedSize = 64;  // pixels

private:
    QImage scaled(const StatusFace& face, double scale);
    const QImage& badgeBand(const std::string& badge);
    QIcon draw(const StatusFace& face);

    // The frames scaled, by frame and scale; a frame is kept alive while it is.
    std::map<std::pair<const SpriteImage*, double>, std::pair<SpriteImagePtr, QImage>> frames_;
    std::string bandText_;
    QImage band_;
    // The finished pictures, by text and frame: a number that comes back (a load that moves
    // between a few values) finds its pictures drawn, and the tray finds their scaled copies.
    std::map<std::pair<std::string, const SpriteImage*>, std::pair<SpriteImagePtr, QIcon>> icons_;
};

}  // namespace kettlemoor
