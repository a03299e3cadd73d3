/*
 * Reduces the settings to what a repaint depends on; the photo face keeps the look too, for art()
 * to fall back on.
 */
#include "Kettlemoor/App/Rug/RugPaint.hpp"

namespace kettlemoor {

RugPaint::RugPaint(const RugPrefs& prefs, const SpriteLook& characterLook, std::optional<Stamp> photoStamp)
    : face(prefs.face), color(prefs.color), shape(prefs.shape), finish(prefs.look()) {
    if (face == RugFace::character || face == RugFace::photo || shape == RugShape::character) look = characterLook;
    if (face == RugFace::photo) photo = photoStamp;
}

}  // namespace kettlemoor
