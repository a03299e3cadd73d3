#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Platform/MainQueue.hpp"

class QAction;

namespace kettlemoor {

class RugStore;

// The rug's own entries of its right-click menu. Apart from flattening and centring, every entry
// only writes the rug settings; the rug follows them.
namespace RugMenu {

// What the submenus offer, read as the menu opens.
struct Choices {
    std::vector<RugFace> faces;
    // The entry without id is the character shown now.
    std::vector<RugArt::CharacterChoice> characters;
    std::vector<FocusTheme> colors;
};

struct Actions {
    std::function<void()> smooth;
    std::function<void()> centre;
    std::function<void()> pickPhoto;
};

// The program's choices for the current settings.
Choices choices(const RugPrefs& prefs);

// The entries top to bottom, check marks from the store's settings now.
std::vector<QAction*> items(RugStore& store, const Choices& choices, Actions actions);

// Checks and stores a picked file off the main thread (save gives the problem's message, or none
// once stored); then, back on the main queue, prints it on the rug and announces the change once
// more, since the face may already have been the photo. done gets the message, or none.
using PhotoSaver = std::function<std::optional<std::string>(const std::filesystem::path& file)>;
void usePhoto(const std::filesystem::path& file, RugStore& store, platform::MainQueue& queue,
              const std::function<void(std::function<void()>)>& background, PhotoSaver save,
              std::function<void(std::optional<std::string>)> done);

// Asks the user for a picture and, once it is checked and saved, prints it on the rug. done gets
// the problem's message, or none on success or when the user cancels.
void pickPhoto(std::function<void(std::optional<std::string>)> done = {});

}  // namespace RugMenu
}  // namespace kettlemoor
