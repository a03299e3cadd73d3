#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Kettlemoor/Services/Draws/LunchMenu.hpp"
#include "Kettlemoor/Services/Draws/LunchPick.hpp"
#include "Kettlemoor/Services/Draws/RandomGenerator.hpp"
#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// A pull of the lever: the pick, and the menus the reels run through before it stops on the pick
// (the pick is the strip's last entry).
struct LunchDraw {
    LunchPick pick;
    std::vector<LunchMenu> strip;
};

// The lunch picker: the user's own menus, the kinds of food chosen, and the history of picks.
// Reads its settings once when made and writes each change at once; starts no timer.
class Lunch {
public:
    // Menus picked this recently stay out of the pool.
    static constexpr double recentSeconds = 3 * 86'400;
    // The reels show this many menus before the pick.
    static constexpr int stripLength = 18;
    // The oldest picks beyond this many are forgotten.
    static constexpr std::size_t historyLimit = 60;

    // shareNote tells friends the day's note after each pick.
    explicit Lunch(std::shared_ptr<platform::SettingsStore> store, std::function<void()> shareNote = {});
    Lunch(const Lunch&) = delete;
    Lunch& operator=(const Lunch&) = delete;

    // The picker over AppDefaults::store(), made on first use.
    static Lunch& shared();
    // How shared() tells friends the day's note: the friends' bus stands above the draws, so the
    // shell gives it at launch. Until then nothing is told.
    inline static std::function<void()> shareNoteOfShared;

    // Announced before every change.
    platform::Signal<> willChange;

    const std::vector<std::string>& mine() const { return mine_.get(); }
    const std::vector<LunchCategory>& kinds() const { return kinds_.get(); }
    const std::vector<LunchPick>& history() const { return history_.get(); }
    // The newest pick, if any.
    std::optional<LunchPick> last() const;

    // Adds a name (tidied by LunchRules::clean) to the user's own menus; false when nothing is
    // left of it or the user has that menu already.
    bool add(std::string_view name);

    // What a pull at `now` draws from: the user's menus, then the menus of the chosen kinds, each
    // name once, without those picked in the last three days, unless that would leave nothing.
    std::vector<LunchMenu> pool(double now) const;

    // Draws a pick from the pool (then the strip) with the generator, keeps it in the history and
    // shares the day's note; none when the pool is empty.
    std::optional<LunchDraw> pull(double now, RandomGenerator& generator);

private:
    std::shared_ptr<platform::SettingsStore> store_;
    std::function<void()> shareNote_;
    Setting<std::vector<std::string>> mine_;
    Setting<std::vector<LunchCategory>> kinds_;
    Setting<std::vector<LunchPick>> history_;
};

}  // namespace kettlemoor
