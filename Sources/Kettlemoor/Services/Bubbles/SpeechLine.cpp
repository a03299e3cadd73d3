/*
 * Takes a line's duration from its given seconds, unclamped, or else from its length.
 */
#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"

#include <algorithm>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

double SpeechLine::duration() const {
    if (seconds) return *seconds;
    // Up to 40 characters give 6 s, 60 give 9 s, and 100 or more give 15 s.
    return std::clamp(0.15 * static_cast<double>(tessel::text::characterCount(text)), 6.0, 15.0);
}

}  // namespace kettlemoor
