#pragma once

#include <functional>

#include "Kettlemoor/Models/AppPalette.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;

// The look-and-feel card ("꾸미기"): the palette, the settings pages' text size, the motion
// level, the sound effects with a chime to listen to, opening every explanation, and the drawing
// style. It has no switch of its own and is tinted with the palette's accent.
class DecorCard {
public:
    // sampleChime rings one chime of the hanging friends at their volume.
    DecorCard(CardKit& kit, AppSettings& settings, std::function<void()> sampleChime);

    viewkit::View body() const;

private:
    viewkit::View title() const;
    viewkit::View paletteDot(AppPalette palette) const;
    viewkit::View decorSwitch(const std::string& title, viewkit::Binding<bool> isOn) const;
    viewkit::View renderStylePicker() const;

    CardKit& kit_;
    AppSettings& settings_;
    std::function<void()> sampleChime_;
};

}  // namespace kettlemoor
