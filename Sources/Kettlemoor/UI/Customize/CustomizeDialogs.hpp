#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Kettlemoor/UI/Customize/ColorWell.hpp"

namespace kettlemoor {

// What the customize page asks of the desktop. Tests put in their own answers.
struct CustomizeDialogs {
    // The removal question with "지우기" and "취소"; answered once with whether to remove.
    std::function<void(const std::string& title, const std::string& message, std::function<void(bool remove)> answered)>
        confirmRemoval;
    // One image file picked by the user, or none when the choice was cancelled.
    std::function<std::optional<std::string>(const std::string& message)> choosePhoto;
    // The colour chooser, without opacity.
    ColorChooser chooseColor;

    // The program's own dialogs over Qt, brought in front of the dashboard through PopoverLayer.
    static CustomizeDialogs standard();
};

}  // namespace kettlemoor
