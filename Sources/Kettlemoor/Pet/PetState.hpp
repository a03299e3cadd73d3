#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Models/PetSignals.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The kinds of countable actions, in the order that drives the daily selection of missions.
enum class PetMissionKind : std::uint8_t { breaks, feed, cleaner, pet, focus, wash, speedTest };

std::string_view rawValue(PetMissionKind kind);
// The text shown for the mission, with its goal filled in.
std::string title(PetMissionKind kind);
// How many actions complete the mission, and the coins it pays.
std::int64_t goal(PetMissionKind kind);
std::int64_t reward(PetMissionKind kind);
// The three missions of a day.
std::array<PetMissionKind, 3> missions(std::int64_t day);

// Growth stages, ordered.
enum class PetStage : std::uint8_t { baby, ribbon, flowers, crown };

PetStage petStage(std::int64_t level);
std::string title(PetStage stage);

enum class PetGauge : std::uint8_t { food, mood, energy, clean };

std::string_view rawValue(PetGauge gauge);
std::string title(PetGauge gauge);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::PetMissionKind> {
    using K = kettlemoor::PetMissionKind;
    static constexpr std::array values{K::breaks, K::feed, K::cleaner, K::pet, K::focus, K::wash, K::speedTest};
};
template <>
struct tessel::EnumCases<kettlemoor::PetStage> {
    using S = kettlemoor::PetStage;
    static constexpr std::array values{S::baby, S::ribbon, S::flowers, S::crown};
};
template <>
struct tessel::EnumCases<kettlemoor::PetGauge> {
    using G = kettlemoor::PetGauge;
    static constexpr std::array values{G::food, G::mood, G::energy, G::clean};
};

namespace kettlemoor {

// Dates here are seconds since 1970-01-01 00:00:00 UTC, like platform::Clock::now().

// The counters of one day.
struct PetDay {
    std::int64_t day = 0;
    std::map<PetMissionKind, std::int64_t> counts;  // every counted action, mission or not
    std::set<PetMissionKind> done;                  // missions completed
    std::int64_t coins = 0;                         // coins earned
    std::int64_t levelUps = 0;
    std::int64_t bonus = 0;                         // coins granted by other features' capped bonus

    friend bool operator==(const PetDay&, const PetDay&) = default;
};

struct PetDiaryEntry {
    std::int64_t day = 0;
    double date = 0;
    std::string text;

    std::int64_t id() const { return day; }
    friend bool operator==(const PetDiaryEntry&, const PetDiaryEntry&) = default;
};

struct PetFocus {
    enum class Mode : std::uint8_t { work, rest };
    Mode mode = Mode::work;
    double endsAt = 0;

    friend bool operator==(const PetFocus&, const PetFocus&) = default;
};

// What a rule reports happened, in the order it happened.
struct PetEvent {
    struct Attended {
        std::int64_t coins = 0;
        std::int64_t streak = 0;
        friend bool operator==(const Attended&, const Attended&) = default;
    };
    struct LevelUp {
        std::int64_t level = 0;
        friend bool operator==(const LevelUp&, const LevelUp&) = default;
    };
    struct Evolved {
        PetStage stage = PetStage::baby;
        friend bool operator==(const Evolved&, const Evolved&) = default;
    };
    struct MissionDone {
        PetMissionKind kind = PetMissionKind::breaks;
        std::int64_t coins = 0;
        friend bool operator==(const MissionDone&, const MissionDone&) = default;
    };
    struct FocusDone {
        std::int64_t coins = 0;
        friend bool operator==(const FocusDone&, const FocusDone&) = default;
    };
    struct Hungry { friend bool operator==(const Hungry&, const Hungry&) = default; };
    struct WentAway { friend bool operator==(const WentAway&, const WentAway&) = default; };
    struct CameHome { friend bool operator==(const CameHome&, const CameHome&) = default; };
    struct RestDone { friend bool operator==(const RestDone&, const RestDone&) = default; };
    struct EyeRest { friend bool operator==(const EyeRest&, const EyeRest&) = default; };

    using Value = std::variant<Attended, LevelUp, Evolved, MissionDone, FocusDone, Hungry, WentAway, CameHome,
                               RestDone, EyeRest>;
    Value value;

    static PetEvent attended(std::int64_t coins, std::int64_t streak) { return {Attended{coins, streak}}; }
    static PetEvent levelUp(std::int64_t level) { return {LevelUp{level}}; }
    static PetEvent evolved(PetStage stage) { return {Evolved{stage}}; }
    static PetEvent missionDone(PetMissionKind kind, std::int64_t coins) { return {MissionDone{kind, coins}}; }
    static PetEvent focusDone(std::int64_t coins) { return {FocusDone{coins}}; }
    static PetEvent hungry() { return {Hungry{}}; }
    static PetEvent wentAway() { return {WentAway{}}; }
    static PetEvent cameHome() { return {CameHome{}}; }
    static PetEvent restDone() { return {RestDone{}}; }
    static PetEvent eyeRest() { return {EyeRest{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    // The case's name: "attended", "levelUp", ...
    std::string_view name() const;

    friend bool operator==(const PetEvent&, const PetEvent&) = default;
};

using PetEvents = std::vector<PetEvent>;

// The whole care state of the pet. A plain value; the rules below never read the clock, save or
// speak: the caller passes the moment and turns the reported events into lines.
struct PetState {
    enum class Care : std::uint8_t { feed, pet, wash };
    static constexpr std::size_t slotCount = 6;  // 0 to 2 on the wall, 3 to 5 on the floor
    static constexpr std::size_t diaryLimit = 60;

    double food = 80;
    double mood = 80;
    double energy = 80;
    double clean = 80;
    std::int64_t level = 1;
    std::int64_t xp = 0;  // toward the next level, which needs level × 10 + 20
    std::int64_t coins = 0;
    double updated = 0;    // when the decay was last applied
    double lastCare = 0;   // last feed, pet or wash
    std::optional<double> awaySince;
    bool adopted = false;  // the user has opened the pet's page; the diary is written only then
    std::string wallpaper = "paper-cream";
    std::string floor = "floor-wood";
    std::set<std::string> owned;
    std::array<std::optional<std::string>, slotCount> slots{};
    PetDay today;
    std::vector<PetDiaryEntry> diary;  // newest first
    std::map<std::int64_t, std::int64_t> focusLog;  // finished focus periods per past day
    std::int64_t attendStreak = 0;
    std::optional<std::int64_t> lastAttendDay;
    std::optional<PetFocus> focus;
    bool eyeRest = false;
    std::optional<double> activeSince;  // start of the current stretch of activity
    bool resting = false;               // an idle break that has already been counted
    bool hungryNoted = false;

    // A new pet.
    explicit PetState(double now, const LocalCalendar& calendar = LocalCalendar::system());

    bool isAway() const { return awaySince.has_value(); }

    static std::int64_t dayNumber(double date, const LocalCalendar& calendar = LocalCalendar::system()) {
        return calendar.dayNumber(date);
    }

    // Applies the decay up to now and what follows from it (day change, end of focus, leaving home,
    // hunger); returns the hours since the last update, at most one minute's worth.
    double advance(double now, PetEvents& events, const LocalCalendar& calendar = LocalCalendar::system());
    PetEvents care(Care kind, double now, const LocalCalendar& calendar = LocalCalendar::system());
    PetEvents apply(const PetSignal& signal, double now, const LocalCalendar& calendar = LocalCalendar::system());
    void attend(double now, PetEvents& events, const LocalCalendar& calendar = LocalCalendar::system());
    void count(PetMissionKind kind, PetEvents& events);
    void gainXP(std::int64_t amount, PetEvents& events);
    // gap: seconds since the previous update.
    void finishFocus(double now, PetEvents& events, double gap);
    std::int64_t focusCount(std::int64_t day) const;
    // Puts an owned item into a slot of its kind (no id empties the slot); false when refused.
    bool place(const std::optional<std::string>& id, std::int64_t slot);

    static std::string diaryLine(const PetDay& day, std::int64_t level);

    // The stored form: JSON with dates as seconds since 2001-01-01 00:00:00 UTC.
    std::string json() const;
    // Reads the stored form key by key: a missing or malformed member keeps the value of a new pet,
    // and only input that is not an object, or lacks a valid "updated", gives nothing.
    static std::optional<PetState> decode(std::string_view json,
                                          const LocalCalendar& calendar = LocalCalendar::system());

    friend bool operator==(const PetState&, const PetState&) = default;

private:
    void rollDay(double now, const LocalCalendar& calendar);
};

}  // namespace kettlemoor
