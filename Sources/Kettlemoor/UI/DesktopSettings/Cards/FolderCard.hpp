#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "Kettlemoor/App/FolderFriends/FolderIconStyle.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class FolderIcons;
class FolderStore;
class SponsorGifts;

// The folder friends' card: the switch, the folder-icon block (shown whether the friends are on
// or off) and, while they are on, their size and every-window rows with the explanations. The
// dress buttons use the style stored at the moment of the click. Every control writes straight
// into its store; the card keeps nothing of its own.
class FolderCard {
public:
    using Folders = std::vector<std::filesystem::path>;
    struct Services {
        FolderStore& store;
        FolderIcons& icons;
        const SponsorGifts& gifts;  // the ribbon is offered once its gift is open
        std::function<Folders()> desktopFolders;
        // Asks for folders to dress; empty when the user cancels.
        std::function<Folders()> chooseFolders;
    };

    FolderCard(CardKit& kit, Services services);

    viewkit::View body();
    // The style picker, the dress and restore buttons and their explanations.
    viewkit::View iconRow();
    bool on() const;

    // In case order: every style but the ribbon, which needs its sponsor gift unless it is the
    // current style.
    static std::vector<FolderIconStyle> offered(FolderIconStyle current, const SponsorGifts& gifts);
    // The file chooser for several folders at once, confirmed with "입히기"; empty when cancelled.
    static Folders chooseFolders();

private:
    viewkit::View friendRows();

    CardKit& kit_;
    Services services_;
};

}  // namespace kettlemoor
