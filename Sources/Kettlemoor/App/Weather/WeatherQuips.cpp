/*
 * Decides when clicks earn a line and supplies the night lines.
 */
#include "Kettlemoor/App/Weather/WeatherQuips.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

bool WeatherQuipCycle::click(double now, bool chatter) {
    ++clickCount_;
    // Clicks that come too early still count: after a line at 100 s, clicks at 105, 110 and 115
    // give false, and a fourth at 120 gives true.
    if (!chatter || clickCount_ < clicksPerLine || now - lastLine_ < secondsBetweenLines) return false;
    clickCount_ = 0;
    lastLine_ = now;
    return true;
}

std::vector<std::string> weatherNightLines() {
    return {tessel::L("쿨쿨… 깨우지 마요"), tessel::L("좋은 꿈 꿀게요")};
}

}  // namespace kettlemoor
