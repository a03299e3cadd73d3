#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The three pictures the breathing break can show behind its circle.
enum class BreathScene : std::uint8_t { dusk, lateOffice, rainForest };

inline constexpr std::array<BreathScene, 3> allBreathScenes{BreathScene::dusk, BreathScene::lateOffice,
                                                            BreathScene::rainForest};

// The name the setting stores: "dusk", "lateOffice", "rainForest".
std::string_view rawValue(BreathScene scene);
// None for any other text.
std::optional<BreathScene> breathScene(std::string_view raw);
// The scene's Korean name, localised.
std::string label(BreathScene scene);

}  // namespace kettlemoor
