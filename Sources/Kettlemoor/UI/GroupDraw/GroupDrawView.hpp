#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;

// The content of the group draw panel: the stage, the game picker, the title and entries, the
// share switch with the start button, and today's draws. It holds no draw logic: everything
// comes from the model, and the stage only from the record it plays.
class GroupDrawView {
public:
    // at: the stage shows its record frozen that many seconds after its start (screenshots).
    GroupDrawView(GroupDraw& draw, AppSettings& settings, std::optional<double> at = std::nullopt);

    viewkit::View body();

    // The seconds into the staged draw that the stage shows now.
    double elapsed() const;
    // Whether the stage needs redrawing at the display's rate.
    bool animating() const { return !at_ && !draw_.landed() && draw_.stage(); }

    static std::string audienceText(bool share, const GroupDraw::Audience& audience);

private:
    viewkit::View stage();
    viewkit::View picture(const DrawRecord& record, const DrawPlan& plan, double t, double length) const;
    viewkit::View entries();
    viewkit::View footer();
    viewkit::View history();
    viewkit::View historyRow(const DrawRecord& record, double now);
    viewkit::View friendSprite(bool hop);
    void addTyped();

    GroupDraw& draw_;
    AppSettings& settings_;
    std::optional<double> at_;
    std::string typed_;
    std::optional<SpriteLook> lookKey_;
    std::shared_ptr<const DogSpriteCache> sprites_;
};

}  // namespace kettlemoor
