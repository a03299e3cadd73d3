/*
 * Maps the scenes to stored names and labels; reading a name back goes through rawValue, so both
 * directions agree.
 */
#include "Kettlemoor/App/Breath/BreathScene.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(BreathScene scene) {
    switch (scene) {
        case BreathScene::dusk: return "dusk";
        case BreathScene::lateOffice: return "lateOffice";
        case BreathScene::rainForest: return "rainForest";
    }
    return "dusk";
}

std::optional<BreathScene> breathScene(std::string_view raw) {
    // Only scenes listed in allBreathScenes can be read back, and the match is exact: "Dusk" gives
    // none.
    for (const BreathScene scene : allBreathScenes) {
        if (rawValue(scene) == raw) return scene;
    }
    return std::nullopt;
}

std::string label(BreathScene scene) {
    switch (scene) {
        case BreathScene::dusk: return tessel::L("퇴근길 노을");
        case BreathScene::lateOffice: return tessel::L("새벽 두 시 사무실");
        case BreathScene::rainForest: return tessel::L("비 오는 숲");
    }
    return {};
}

}  // namespace kettlemoor
