/*
 * Draws a lunch from the user's own menus and the chosen kinds, leaving out recent picks. A pull
 * builds the pool from the three stored settings, draws the result and the reel strip from it, and
 * writes the pick to the history, which narrows the next pool. The random source and the time come
 * from the caller, so the same inputs give the same draw.
 */
#include "Kettlemoor/Services/Draws/Lunch.hpp"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "Kettlemoor/Services/Draws/LunchRules.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {
namespace {

std::vector<LunchCategory> everyKind() {
    std::vector<LunchCategory> kinds;
    for (const auto kind : tessel::allCases<LunchCategory>()) {
        // The user's own menus are not a kind to switch on: pool() offers them whatever kinds are
        // chosen.
        if (kind != LunchCategory::mine) kinds.push_back(kind);
    }
    return kinds;
}

}  // namespace

// Members are built in the order of their declaration. store_ and willChange have to stay above
// the settings, which are handed both. The store must not be null, as it is dereferenced here.
Lunch::Lunch(std::shared_ptr<platform::SettingsStore> store, std::function<void()> shareNote)
    : store_(std::move(store)),
      shareNote_(std::move(shareNote)),
      mine_(*store_, "lunch.mine", codec::json(std::vector<std::string>{}), willChange),
      kinds_(*store_, "lunch.kinds", codec::json(everyKind()), willChange),
      history_(*store_, "lunch.history", codec::json(std::vector<LunchPick>{}), willChange) {}

Lunch& Lunch::shared() {
    static Lunch lunch(AppDefaults::store(), [] {
        // Looked up at each call instead of being copied, so a function set after the first use of
        // shared() still takes effect.
        if (shareNoteOfShared) shareNoteOfShared();
    });
    return lunch;
}

std::optional<LunchPick> Lunch::last() const {
    if (history().empty()) return std::nullopt;
    return history().back();
}

bool Lunch::add(std::string_view name) {
    const auto cleaned = LunchRules::clean(name);
    // Compares the tidied name, so spellings that tidy to the same text count as one menu.
    // Built-in menus are not checked; pool() sorts out such overlaps.
    if (!cleaned || std::ranges::find(mine(), *cleaned) != mine().end()) return false;
    auto menus = mine();
    menus.push_back(*cleaned);
    mine_.set(std::move(menus));
    return true;
}

std::vector<LunchMenu> Lunch::pool(double now) const {
    std::vector<LunchMenu> candidates;
    std::set<std::string, std::less<>> seen;
    const auto offer = [&](std::string_view name, LunchCategory category) {
        // The first offer of a name wins. Own menus come first, so one named like a built-in menu
        // keeps the category `mine`.
        if (seen.emplace(name).second) candidates.push_back({std::string(name), category});
    };
    for (const auto& name : mine()) offer(name, LunchCategory::mine);
    for (const auto kind : kinds()) {
        for (const auto name : LunchMenu::catalogue(kind)) offer(name, kind);
    }

    std::set<std::string, std::less<>> recent;
    for (const auto& pick : history()) {
        // A pick exactly 259,200 s old is available again. One dated after `now` gives a negative
        // age and counts as recent.
        if (now - pick.date < recentSeconds) recent.insert(pick.menu.name);
    }
    std::vector<LunchMenu> fresh;
    std::ranges::copy_if(candidates, std::back_inserter(fresh),
                         [&](const LunchMenu& menu) { return !recent.contains(menu.name); });
    // If everything was eaten recently, the full list comes back, so a user with a single menu can
    // still pull every day.
    return fresh.empty() ? candidates : fresh;
}

std::optional<LunchDraw> Lunch::pull(double now, RandomGenerator& generator) {
    const auto menus = pool(now);
    // Leaves before anything is drawn, stored or shared.
    if (menus.empty()) return std::nullopt;
    const auto draw = [&] { return menus[generator.below(menus.size())]; };

    // The pick takes the generator's first value and the strip the following ones, so changing
    // stripLength does not alter the pick.
    LunchDraw result{{draw(), now}, {}};
    result.strip.reserve(stripLength + 1);
    for (int i = 0; i < stripLength; ++i) result.strip.push_back(draw());
    result.strip.push_back(result.pick.menu);

    auto picks = history();
    picks.push_back(result.pick);
    // Removes from the front, where the oldest picks are: with 61 entries the first one goes.
    if (picks.size() > historyLimit) picks.erase(picks.begin(), picks.end() - historyLimit);
    // Stored before the note is shared, so a callback that asks for last() gets this pick.
    history_.set(std::move(picks));
    if (shareNote_) shareNote_();
    return result;
}

}  // namespace kettlemoor
