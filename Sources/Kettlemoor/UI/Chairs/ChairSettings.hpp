#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Chairs/ChairArt.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The settings card that picks the desktop chair: a chip for no chair and one for every chair of
// the catalogue; a season chair the user has not won is greyed out and cannot be picked.
class ChairSettings {
public:
    using Choose = std::function<void(const std::optional<std::string>& id)>;

    // picked: the id of the chair shown as chosen ("" for none); owned: the won season items.
    // Choose defaults to the program's chair center.
    ChairSettings(std::string picked, std::vector<std::string> owned, Choose choose = {});

    const std::string& picked() const { return picked_; }
    viewkit::View body() const;

    // The card as the desktop settings page shows it: the current chair and the season board's items.
    static ChairSettings current();

private:
    viewkit::View chip(const ChairArt* chair) const;

    // Mutable: the chips' buttons set it from inside body's views.
    mutable std::string picked_;
    std::vector<std::string> owned_;
    Choose choose_;
};

}  // namespace kettlemoor
