/*
 * Maps an extra motion to a fixed identifier or to display text passed through L. A value outside
 * the enumerators yields an empty string from both functions.
 */
#include "TesselCore/CharacterArt.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace tessel {

std::string_view rawValue(ExtraMotion motion) {
    switch (motion) {
        case ExtraMotion::hungry: return "hungry";
        case ExtraMotion::eat: return "eat";
        case ExtraMotion::special: return "special";
    }
    return {};
}

std::string label(ExtraMotion motion) {
    switch (motion) {
        case ExtraMotion::hungry: return L("배고파서 먹을 걸 찾는 중");
        case ExtraMotion::eat: return L("충전하며 냠냠");
        case ExtraMotion::special: return L("특수 기술!");
    }
    return {};
}

}  // namespace tessel
