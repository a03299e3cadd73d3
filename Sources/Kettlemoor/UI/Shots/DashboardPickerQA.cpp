/*
 * Draws the picker and the pages that show a chosen original or cat, by changing the settings and
 * the original catalogue between pictures. The order inside a round matters, since each picture
 * shows what the steps before it left. PutBack restores the catalogue and the dog at the end of
 * each round, so both appearances start alike, and once more on the way out. When the catalogue is
 * empty, a sample drawn from a dog preset fills it.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

namespace kettlemoor {
namespace {

using tessel::DogPose;
using tessel::ExtraMotion;

// The original character the picker shows when the program has none built in: the shiba drawn
// as an original, its sprint standing in for the special motion.
class SampleOriginal final : public AnimatedCharacter {
public:
    SampleOriginal() : cache_(sampleDog(), std::nullopt, 1, RenderStyle::auto_, std::nullopt) {}

    // renderPicker repeats this id as previewID for an empty catalogue; the two must stay equal,
    // or the preview and the selection would name a character that is not there.
    std::string id() const override { return "qa-sample"; }
    std::string displayName() const override { return "미리보기 예시"; }
    SpriteFrames frames(DogPose pose) const override { return cache_.frames(pose, std::nullopt, 0); }
    std::optional<SpriteFrames> frames(ExtraMotion extra) const override {
        // The other extra motions report no frames of their own.
        if (extra != ExtraMotion::special) return std::nullopt;
        return frames(DogPose::sprint);
    }
    PointSize imageSize() const override { return cache_.imageSize(); }

private:
    // Static, because it runs while cache_ is still being constructed. Without a preset of id
    // "shiba" the default dog is used.
    static tessel::DogProfile sampleDog() {
        const auto& presets = tessel::DogProfile::presets();
        const auto shiba = std::find_if(presets.begin(), presets.end(), [](const auto& p) { return p.id == "shiba"; });
        return shiba == presets.end() ? tessel::DogProfile::defaultDog() : shiba->profile;
    }
    DogSpriteCache cache_;
};

constexpr std::string_view recolorID = "original-tan-cat";

}  // namespace

void DashboardSnapshot::renderPicker(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to) {
    DashboardRenderRun::program(settings).renderPicker(monitor, to);
}

void DashboardRenderRun::renderPicker(SystemMonitor& monitor, const std::filesystem::path& to) {
    using Character = tessel::SpriteCharacter;
    using Kind = DashboardPage::Kind;
    auto& settings = shared_.settings;
    // Used both as a call at the end of a round and as a guard on every way out. The catalogue is
    // therefore copied back, not moved, and can be restored repeatedly.
    struct PutBack {
        AppSettings& settings;
        std::vector<AnimatedCharacterPtr> catalogue;
        void operator()() const {
            OriginalCatalog::replace(catalogue);
            settings.character.set(Character::dog);
        }
        ~PutBack() { (*this)(); }
    } putBack{settings, OriginalCatalog::all()};
    settings.character.set(Character::dog);
    // Chosen from the catalogue as it was before any replacement: the first original's id, or the
    // sample's when there is none.
    const std::string previewID = putBack.catalogue.empty() ? "qa-sample" : putBack.catalogue.front()->id();

    // Builds a new picker for each picture, with callbacks that do nothing. The sprite holder is
    // declared before the page, so it is destroyed after it.
    const auto picker = [&](PickerTab tab, PickerSpecies species, std::string_view screen,
                            const Appearance& appearance) {
        SpriteHolder sprites;
        DogPickerView page(settings, sprites, customs(), GridColumns{3, 10, 8}, [] {}, [](const std::string&) {}, {},
                           [] {}, tab, species);
        snapshotView(page.body(), screen, appearance, to);
    };
    for (const auto& appearance : appearances) {
        picker(PickerTab::animals, PickerSpecies::dog, "picker-dog", appearance);
        picker(PickerTab::animals, PickerSpecies::cat, "picker-cat", appearance);
        picker(PickerTab::characters, PickerSpecies::dog, "picker-characters", appearance);
        // Comes after "picker-characters", which shows the catalogue as it is built in. The test
        // reads the kept list, not the live one, so the sample goes in again in the second round
        // after putBack took it out.
        if (putBack.catalogue.empty()) OriginalCatalog::replace({std::make_shared<SampleOriginal>()});
        picker(PickerTab::characters, PickerSpecies::dog, "picker-characters-sample", appearance);
        snapshotWholePage(monitor, DashboardPage{Kind::preview, previewID}, "preview", appearance, to);
        // The id is set before the character, so by the time the character becomes an original the
        // id already names the one to draw.
        settings.originalID.set(previewID);
        settings.character.set(Character::original);
        picker(PickerTab::characters, PickerSpecies::dog, "picker-characters-selected", appearance);
        snapshotPage(monitor, DashboardPage{Kind::main, {}}, "dashboard-original", appearance, to);
        snapshotPage(monitor, DashboardPage{Kind::customize, {}}, "customize-original", appearance, to);
        if (OriginalCatalog::character(std::string(recolorID))) {
            settings.originalID.set(std::string(recolorID));
            settings.character.set(Character::original);
            // Changes a copy of the whole colour map and sets it back, since the colours are kept
            // per character id.
            auto colors = settings.characterColors.get();
            colors[std::string(recolorID)] = {{"fur", tessel::RGBColor::fromHex("#F2F2F2")},
                                              {"cap", tessel::RGBColor::fromHex("#E2384D")},
                                              {"hoodie", tessel::RGBColor::fromHex("#3A7BE0")}};
            settings.characterColors.set(std::move(colors));
            snapshotPage(monitor, DashboardPage{Kind::customize, {}}, "customize-original-recolor", appearance, to);
            // Cleared before the next round. If the first original is "original-tan-cat" itself,
            // the dark "customize-original" would otherwise come out in these colours.
            settings.characterColors.set({});
        }
        if (!CatCatalog::all().empty()) {
            settings.catID.set(CatCatalog::all().front()->id());
            settings.character.set(Character::cat);
            snapshotPage(monitor, DashboardPage{Kind::customize, {}}, "customize-cat", appearance, to);
        }
        // The next round's first pictures need the dog and the built-in catalogue again; the
        // destructor alone would run only after both rounds.
        putBack();
    }
}

}  // namespace kettlemoor
