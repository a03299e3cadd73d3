#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Kettlemoor/Sprite/Wardrobe/Outfit.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class DogSpriteCache;

// The wardrobe page: which character is dressed, a preview of it in the outfit being edited, the
// hat, glasses and neck rows, the shirt colours, the items' positions and undressing. Every
// change is written at once into the settings' outfits; the page keeps only the character picked
// and whether the position rows are open.
class WardrobeSettings {
public:
    struct Stores {
        AppSettings& settings;
        // The season items the season board has given.
        std::function<std::vector<std::string>()> owned;
        // What else redraws the page (the season's changes).
        std::vector<platform::Signal<>*> watch;
    };

    // Over the program's settings and season centre.
    WardrobeSettings();
    explicit WardrobeSettings(Stores stores);
    WardrobeSettings(const WardrobeSettings&) = delete;
    WardrobeSettings& operator=(const WardrobeSettings&) = delete;

    viewkit::View body();

    // (key, name) of each character the picker offers, the menu-bar character first.
    std::vector<std::pair<std::string, std::string>> choices() const;
    // The key of the character being dressed: the one picked, else the menu-bar character's.
    std::string chosenKey() const;
    // Picking the menu-bar character follows it from then on.
    void pick(const std::string& key);

    Outfit outfit() const;
    // Stores the outfit under the chosen key, or removes the entry when it wears nothing.
    void setOutfit(Outfit outfit);
    std::vector<Wardrobe::Item> offered(Wardrobe::Slot slot, const std::optional<std::string>& worn) const;
    Outfit::Nudge nudge(std::string_view slot) const;
    void setNudge(std::string_view slot, Outfit::Nudge nudge);
    // One press of a position stepper, kept within -8...8. The up-down stepper shows -dy, so its
    // plus moves the item up.
    void step(std::string_view slot, bool upDown, int by);
    std::int64_t shown(std::string_view slot, bool upDown) const;
    // Removes the chosen character's outfit, positions included.
    void undress();

    bool nudging() const { return nudging_; }
    void setNudging(bool open);

    std::vector<platform::Signal<>*> watched();
    // After a change of the page's own state (the pick, the position rows).
    platform::Signal<> changed;

    // The preview's sprites for a character in an outfit; the last one is kept while the key, the
    // outfit and the render style stay the same.
    static const DogSpriteCache& preview(const std::string& key, const Outfit& outfit, const AppSettings& settings);

private:
    std::string menuBarKey() const;
    viewkit::View itemRow(std::string_view title, std::optional<std::string> Outfit::*field, Wardrobe::Slot slot);
    viewkit::View shirtRow();
    viewkit::View nudgeRow(std::string_view title, std::string_view slot);
    viewkit::View chip(const std::string& title, bool on, std::function<void()> action) const;
    viewkit::View dot(const std::optional<std::string>& hex, const std::string& name, bool on,
                      std::function<void()> action) const;

    Stores stores_;
    std::optional<std::string> picked_;
    bool nudging_ = false;
};

}  // namespace kettlemoor
