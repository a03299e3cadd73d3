#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class HangingStore;
class WeatherWindow;

// The hanging friends' card: the switch and, while they are out, how many hang, the wind, the
// chime with its volume and a sample, on top, the rope's feel, hanging from the very top, the
// hover poke, and one row per friend choosing who hangs there, the charm and the rope. Every
// control writes straight into the hanging friends' preferences.
class HangingCard {
public:
    struct Services {
        HangingStore& store;
        WeatherWindow& weather;
        const AppSettings& settings;
        // Asks for a picture file; none when the user cancels.
        std::function<std::optional<std::string>()> pickPicture;
        // Rings one chime at the hanging friends' volume.
        std::function<void()> sampleChime;
    };

    HangingCard(CardKit& kit, Services services);

    viewkit::View body();

    // The program's picture panel: one image file, its path, or none when cancelled.
    static std::optional<std::string> choosePicture();

    // The value a slot's "who" picker shows: "@photo" for a picture, else the character's id, or
    // the empty text for the user's own character.
    static std::string who(const HangSlot& slot);
    // Applies a choice of the picker to a slot list: "@photo" asks for a picture and changes
    // nothing when none comes; any other value drops the picture and sets the character (none
    // for the empty text). False when nothing changed.
    static bool choose(std::vector<HangSlot>& slots, std::size_t index, const std::string& value,
                       const std::function<std::optional<std::string>()>& pickPicture);

    // The pieces the meadow friends' card shares: the round slot number and the "who" picker
    // (the user's own character, every original, a picture).
    static viewkit::View slotNumber(const CardKit& kit, std::size_t index, DesktopTool tool);
    static viewkit::View whoPicker(viewkit::Binding<std::string> who);

private:
    viewkit::View options();
    viewkit::View slotRow(std::size_t index);

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
