#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Kettlemoor/UI/Customize/CustomizeView.hpp"

namespace kettlemoor {

// What a customize page was made with, shared by its views and the answers of its dialogs.
struct CustomizeView::Inputs {
    AppSettings& settings;
    SpriteHolder& sprites;
    double load;
    std::function<void()> onBack;
    CustomizeDialogs dialogs;
    std::optional<std::string> bundledPhoto;
    bool confirmRemove = false;
};

}  // namespace kettlemoor
