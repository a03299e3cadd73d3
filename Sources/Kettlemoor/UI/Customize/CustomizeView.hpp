#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/UI/Customize/CustomizeDialogs.hpp"
#include "Kettlemoor/UI/Customize/KoLabeled.hpp"
#include "TesselCore/Cat/CatProfile.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class SpriteHolder;

// The page where the user changes how the shown character looks: an original's part colours, a
// cat's five colours, or the dog's name, shape, colours and photo, each under a live preview.
// Every control writes AppSettings at once, so hosts redraw on AppSettings::willChange; the page
// keeps only whether the removal question is open. Its views and dialog answers share the page's
// inputs rather than point at the page, so a page made anew for every redraw may go away while
// its views or a dialog it opened are still up. Main thread.
class CustomizeView {
public:
    CustomizeView(AppSettings& settings, SpriteHolder& sprites, double load, std::function<void()> onBack);
    // bundledPhoto: the sample photo the "기본 사진" button puts back, when there is one.
    CustomizeView(AppSettings& settings, SpriteHolder& sprites, double load, std::function<void()> onBack,
                  CustomizeDialogs dialogs, std::optional<std::string> bundledPhoto);

    viewkit::View body() const;

    // The id of the shown original, else of the shown cat; none for the dog.
    std::optional<std::string> removableID() const;
    // Takes the shown original or cat out of the character list, shows the dog and leaves the page.
    void remove() const;
    viewkit::View removeRow(const std::string& id) const;
    // "목록에서 지우기…": opens the removal question unless it is open already.
    void askRemove() const;
    bool confirmRemove() const;

    viewkit::View livePreview() const;
    viewkit::View preview() const;
    void choosePhoto() const;

    viewkit::View dogOptions() const;
    viewkit::View catOptions(const AnimatedCharacter& cat) const;
    viewkit::View originalOptions(const AnimatedCharacter& original) const;

    static viewkit::View row(const std::string& title, viewkit::View content);
    // A pop-up of the field's cases; title names it for assistive technology.
    template <KoLabeled E>
    viewkit::View menu(E tessel::DogProfile::*field, const std::string& title) const;
    viewkit::Binding<viewkit::Color> color(tessel::RGBColor tessel::DogProfile::*field) const;
    viewkit::Binding<viewkit::Color> catColor(const std::string& catID, tessel::RGBColor tessel::CatProfile::*field) const;
    viewkit::Binding<viewkit::Color> partColor(const std::string& id, const ColorPart& part,
                                               const CharacterColors::Palette& palette) const;
    // The built-in look of the cat with that id, when it is a procedural cat.
    static std::optional<tessel::CatProfile> breed(const std::string& catID);

private:
    struct Inputs;
    explicit CustomizeView(std::shared_ptr<Inputs> inputs) : in_(std::move(inputs)) {}

    viewkit::View well(const std::string& label, viewkit::Binding<viewkit::Color> binding) const;
    viewkit::View photoButtons() const;
    viewkit::View animated() const;
    std::optional<tessel::CatProfile> catLook(const std::string& catID) const;

    std::shared_ptr<Inputs> in_;
};

}  // namespace kettlemoor
