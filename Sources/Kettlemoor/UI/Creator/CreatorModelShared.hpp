#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Kettlemoor/UI/Creator/CreatorModel.hpp"

namespace kettlemoor {

// Shared by the model and the work it hands off; touched on the main thread only. Once the
// model is gone, alive is false and the rest is what it left for a touch-up still running.
struct CreatorModel::Shared {
    bool alive = true;
    std::uint64_t generation = 0;
    std::optional<std::string> savedID;
    CustomCharacterStore* store = nullptr;
};

struct CreatorModel::CutResult {
    Picture loaded;
    CustomSprite::Cutout cut;  // the image trimmed and scaled down when larger than pixel-art size
};

struct CreatorModel::DrawResult {
    bool skipped = false;  // no program, or not signed in with ChatGPT
    Pictures cuts;
    std::optional<std::string> failure;
};

}  // namespace kettlemoor
