/*
 * Translates the situations and motion frequencies into fixed identifiers and into localized names
 * for display. The identifiers do not depend on the language, so only they are suited to storing
 * or comparing.
 */
#include "Kettlemoor/Metrics/Situation/Situation.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(Situation situation) {
    switch (situation) {
    case Situation::lowBattery: return "lowBattery";
    case Situation::charging: return "charging";
    case Situation::busy: return "busy";
    }
    // Reached only by a value outside the enumerators, such as one from a cast. The switch has no
    // default, so compilers can warn when a new enumerator lacks a case.
    return "busy";
}

std::string label(Situation situation) {
    switch (situation) {
    case Situation::lowBattery: return tessel::L("배터리 부족");
    case Situation::charging: return tessel::L("충전 중");
    case Situation::busy: return tessel::L("바쁠 때");
    }
    // Unlike rawValue, an unknown value gives an empty label here.
    return {};
}

std::string_view rawValue(MotionFrequency frequency) {
    switch (frequency) {
    case MotionFrequency::often: return "often";
    case MotionFrequency::normal: return "normal";
    case MotionFrequency::rarely: return "rarely";
    }
    return "normal";
}

std::string label(MotionFrequency frequency) {
    switch (frequency) {
    case MotionFrequency::often: return tessel::L("자주");
    case MotionFrequency::normal: return tessel::L("보통");
    case MotionFrequency::rarely: return tessel::L("가끔");
    }
    return {};
}

}  // namespace kettlemoor
