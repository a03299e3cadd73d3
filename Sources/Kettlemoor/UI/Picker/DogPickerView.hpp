#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/PlaceholderCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyle.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Kettlemoor/UI/Components/FlexibleGrid.hpp"
#include "Kettlemoor/UI/Picker/GPTPetFlow.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/View.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

class AppOpener;
class AppSettings;
class CustomCharacterStore;
class GPTPetRow;
class SpriteHolder;

enum class PickerTab : std::uint8_t { animals, characters };

constexpr std::string_view rawValue(PickerTab tab) { return tab == PickerTab::animals ? "동물" : "캐릭터"; }
// The raw value as the user reads it.
std::string title(PickerTab tab);

// Which lower section the animals tab shows.
enum class PickerSpecies : std::uint8_t { dog, cat };

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::PickerTab> {
    static constexpr std::array values{kettlemoor::PickerTab::animals, kettlemoor::PickerTab::characters};
};

namespace kettlemoor {

// The page on which the user chooses the character the program shows: the dog in a breed look, a
// cat, an original character or one of their own. Choosing only writes AppSettings; everything
// that draws the character follows it. The page also hides and restores list entries and leads
// to the creator, a custom character's editor, an original's preview, the packs folder and the
// pet sheet row. It keeps only its tab and species; hosts rebuild on `changed` and on the
// settings' willChange. Main thread.
class DogPickerView {
public:
    using IDAction = std::function<void(const std::string& id)>;

    // Whatever the page hands the user over to: the packs folder and the program that opens it.
    struct Desk {
        AppOpener& opener;
        std::filesystem::path packsFolder;
    };

    // columns: every grid of the page. onPreview may be empty: an original's cell then does
    // nothing. Without a tab or species the page opens on those of the shown character.
    DogPickerView(AppSettings& settings, SpriteHolder& sprites, CustomCharacterStore& store, GridColumns columns,
                  std::function<void()> onCreate, IDAction onEdit, IDAction onPreview, std::function<void()> onBack,
                  std::optional<PickerTab> tab = std::nullopt, std::optional<PickerSpecies> species = std::nullopt);
    DogPickerView(AppSettings& settings, SpriteHolder& sprites, CustomCharacterStore& store, GridColumns columns,
                  std::function<void()> onCreate, IDAction onEdit, IDAction onPreview, std::function<void()> onBack,
                  std::optional<PickerTab> tab, std::optional<PickerSpecies> species, Desk desk,
                  GPTPetFlow petFlow);
    ~DogPickerView();
    DogPickerView(const DogPickerView&) = delete;
    DogPickerView& operator=(const DogPickerView&) = delete;

    viewkit::View body();

    PickerTab tab() const { return tab_; }
    PickerSpecies species() const { return species_; }
    void setTab(PickerTab tab);
    void setSpecies(PickerSpecies species);

    // The id of the preset the dog's look matches whatever its name, or none.
    std::optional<std::string> selectedID() const;
    // The line under the current character's name.
    std::string subtitle() const;

    // The one cell of every grid.
    static viewkit::View cell(const SpriteImagePtr& image, const std::string& title,
                              const std::optional<std::string>& note, bool selected, std::function<void()> action);
    static viewkit::View section(const std::string& title);
    viewkit::View placeholder(const PlaceholderCharacter& character) const;

    // Takes the breed's look for the dog, keeping the dog's name, shows the dog and ends.
    void apply(const tessel::DogPreset& preset);
    // The context menu of a listed cat or original: "목록에서 지우기".
    std::vector<viewkit::MenuItem> removable(const std::string& id);
    // The context menu of a custom character: "꾸미기 · 삭제…".
    std::vector<viewkit::MenuItem> editMenu(const CustomCharacter& character);
    viewkit::View restoreRow();
    viewkit::View createCell() const;
    viewkit::View packRow();
    // Makes the packs folder and hands it to the desktop.
    void openPacks();

    // The original that stands for a listed id in the render style: its "-hd" twin under the
    // illustration style, its base under the pixel style.
    static std::string variantID(const std::string& id, RenderStyle style);
    // The id without its "-hd" ending when the catalogue knows that base; otherwise the id.
    static std::string baseID(const std::string& id);
    // The originals the characters tab lists: not hidden, and of a "-hd" pair only the base.
    std::vector<AnimatedCharacterPtr> listedOriginals() const;

    // The common ending of every choice: the dashboard opens on its main page next time.
    static void done();

    // After a change of tab or species, of the store's list or of the pet sheet row.
    platform::Signal<> changed;

private:
    const tessel::DogPreset* selectedPreset() const;
    viewkit::View header();
    viewkit::View animalsTab();
    viewkit::View dogSection();
    viewkit::View catSection();
    viewkit::View charactersTab();
    viewkit::View originalsGrid();
    viewkit::View customsGrid();
    void chooseCat(const std::string& id);
    void chooseCustom(const CustomCharacter& character);
    void hide(const std::string& id);

    AppSettings& settings_;
    SpriteHolder& sprites_;
    CustomCharacterStore& store_;
    GridColumns columns_;
    std::function<void()> onCreate_;
    IDAction onEdit_;
    IDAction onPreview_;
    std::function<void()> onBack_;
    PickerTab tab_;
    PickerSpecies species_;
    Desk desk_;
    std::unique_ptr<GPTPetRow> petRow_;
    std::vector<platform::Subscription> watch_;
};

}  // namespace kettlemoor
