#pragma once

#include <string>
#include <vector>

#include "Kettlemoor/Sprite/AnimatedCharacter.hpp"
#include "TesselCore/CatProfile.hpp"

namespace kettlemoor {

// A cat painted from its profile; shown under the profile's name.
class CatCharacter final : public AnimatedCharacter {
public:
    CatCharacter(std::string id, tessel::CatProfile profile) : id_(std::move(id)), profile_(std::move(profile)) {}

    // One per built-in cat, with the id "cat-" and the preset's id.
    static const std::vector<std::shared_ptr<const CatCharacter>>& presets();

    std::string id() const override { return id_; }
    std::string displayName() const override { return profile_.name; }
    const tessel::CatProfile& profile() const { return profile_; }

private:
    std::string id_;
    tessel::CatProfile profile_;
};

// The cats a user can choose, in catalogue order.
struct CatCatalog {
    static const std::vector<AnimatedCharacterPtr>& all();
    // The cat with exactly that id, or null.
    static AnimatedCharacterPtr character(const std::optional<std::string>& id);
};

}  // namespace kettlemoor
