#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class RugStore;

// The desktop rug's card: its switch and, while the rug is out, what is printed on it, which
// character, its colour, outline, texture, the user's own picture, its size and softness with a
// button that flattens it. The message of the last failed picture pick is the card's only state.
class RugCard {
public:
    using Done = std::function<void(std::optional<std::string> problem)>;
    struct Services {
        RugStore& rug;
        const SponsorGifts& gifts;
        // Whether a rug picture is stored.
        std::function<bool()> hasPhoto;
        // Asks for a picture and stores it; done gets a problem's message, or none.
        std::function<void(Done done)> pickPhoto;
        // Eases a laid-out rug back to flat.
        std::function<void()> smooth;
    };

    RugCard(CardKit& kit, Services services);

    viewkit::View body();

    const std::optional<std::string>& problem() const { return problem_; }
    void pickPhoto();

    // After a pick changed the problem line; the host rebuilds on it.
    platform::Signal<> changed;

private:
    viewkit::View rows();
    void edit(const std::function<void(RugPrefs&)>& change);

    CardKit& kit_;
    Services services_;
    std::optional<std::string> problem_;
    // Outlives a pick the page did not wait for.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kettlemoor
