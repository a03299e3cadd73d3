/*
 * Maps each toy kind to its stored name, its localisation key and the point where a character
 * stands to use it. The functions keep no state; label() sends the result of labelKey() through
 * the localiser.
 */
#include "Kettlemoor/App/ToyBox/ToyKind.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(ToyKind kind) {
    switch (kind) {
        case ToyKind::trampoline: return "trampoline";
        case ToyKind::ball: return "ball";
        case ToyKind::cushion: return "cushion";
        case ToyKind::slide: return "slide";
        case ToyKind::cloud: return "cloud";
    }
    // Reached only by a value that matches none of the cases above.
    return "trampoline";
}

std::string_view labelKey(ToyKind kind) {
    switch (kind) {
        case ToyKind::trampoline: return "트램펄린";
        case ToyKind::ball: return "공";
        case ToyKind::cushion: return "쿠션";
        case ToyKind::slide: return "미끄럼틀";
        case ToyKind::cloud: return "구름 쿠션";
    }
    return {};
}

std::string label(ToyKind kind) {
    return tessel::L(labelKey(kind));
}

desktop::Point spot(ToyKind kind, const desktop::Rect& frame, double width, double fromX) {
    const double h = frame.height;
    switch (kind) {
        case ToyKind::trampoline: return {frame.midX(), frame.minY() + 0.72 * h};
        case ToyKind::ball:
            // With a ball from x 100 to 160 and a width of 50, a character coming from 90 stands
            // at 80; one coming from 130, the exact middle, counts as coming from the right and
            // stands at 180.
            return {fromX < frame.midX() ? frame.minX() - 0.4 * width : frame.maxX() + 0.4 * width, frame.minY()};
        case ToyKind::cushion: return {frame.midX(), frame.minY() + 0.8 * h};
        case ToyKind::slide: return {frame.minX() + 0.35 * frame.width, frame.minY() + 0.84 * h};
        case ToyKind::cloud: return {frame.midX(), frame.minY() + 0.78 * h};
    }
    return {frame.midX(), frame.minY()};
}

}  // namespace kettlemoor
