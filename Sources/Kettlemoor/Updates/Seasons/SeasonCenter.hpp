#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Updates/Seasons/SeasonState.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonManifest.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The seasons hub: the switch ("season.on"), the user's progress ("season.state") and the season
// in force, refreshed once a day from the signed document while the switch is on. Every change
// of the state goes through the rules and is saved at once. Main thread only.
class SeasonCenter {
public:
    // The pet's coins, as the center reads and moves them.
    struct Purse {
        std::function<std::int64_t()> coins;
        std::function<void(std::int64_t)> receive;
        std::function<bool(std::int64_t)> spend;
    };
    using Today = std::function<std::string()>;  // the current day text
    // Starts fetching the document and its signature; calls back on the main thread with them,
    // or with none after any failure. Dropping the returned handle drops the call.
    using Fetch = std::function<platform::Cancellable(std::function<void(std::optional<UpdateCheck::ManifestBytes>)>)>;

    static constexpr double firstFetchDelay = 60;
    static constexpr double fetchInterval = 86'400;

    SeasonCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, Purse purse,
                 Today today, Fetch fetch, std::string publicKey = std::string(UpdateCheck::publicKey));
    SeasonCenter(const SeasonCenter&) = delete;
    SeasonCenter& operator=(const SeasonCenter&) = delete;

    // Over AppDefaults::store(), the program's queue and pet, made on first use.
    static SeasonCenter& shared();
    // A fresh seed from the system's random source.
    static std::uint64_t randomSeed();

    bool isOn() const { return isOn_; }
    // Turning on arms the first fetch 60 s later (unless one is armed) and looks at the board;
    // turning off drops the pending fetch and keeps the state and the season.
    void setOn(bool on);
    const SeasonState& state() const { return state_; }
    // Saved when it differs from the current state.
    void setState(SeasonState state);
    const SeasonManifest& manifest() const { return manifest_; }
    void setManifest(SeasonManifest manifest);

    // Announced around every assignment of the switch, the state or the season.
    platform::Signal<> willChange;
    platform::Signal<> didChange;

    // Rolls the day and, inside the season, deals a board when there is none, it belongs to
    // another season or it is finished.
    void look(std::uint64_t seed);
    // Tears one cell and pays its coins to the pet; none, changing nothing, when refused.
    std::optional<SeasonOutcome> open(int cell);
    // Buys one ticket with the pet's coins, within the day's limit and the cap.
    bool buy();
    // One ticket for a sponsor card watched to the end, within the day's limit; saves the day's
    // roll even when no ticket is given.
    bool sponsorWatched();
    // The chosen bubble colour's hex while the switch is on.
    std::optional<std::string> bubbleHex() const;

    // The current day text, as the acts read it.
    std::string today() const { return today_(); }

private:
    void announce(const std::function<void()>& change);
    void scheduleFetch(double seconds);
    void fetch();
    void fetched(const std::optional<UpdateCheck::ManifestBytes>& bytes, std::int64_t minSerial);

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    Purse purse_;
    Today today_;
    Fetch fetch_;
    std::string publicKey_;
    bool isOn_ = false;
    SeasonState state_;
    SeasonManifest manifest_;
    std::optional<platform::Cancellable> fetchTimer_;  // present from arming until switched off
    platform::Cancellable fetchTask_;
};

}  // namespace kettlemoor
