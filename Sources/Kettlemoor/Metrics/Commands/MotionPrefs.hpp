#pragma once

#include <functional>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "Kettlemoor/Metrics/Situation/Situation.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/CharacterArt.hpp"

namespace kettlemoor {

// What the character does in a situation: one of its extra motions, its ordinary look, or nothing.
class MotionChoice {
public:
    enum class Kind { motion, standard, off };

    MotionChoice() : MotionChoice(Kind::standard, {}) {}

    static MotionChoice motion(tessel::ExtraMotion extra) { return MotionChoice(Kind::motion, extra); }
    static MotionChoice standard() { return MotionChoice(Kind::standard, {}); }
    static MotionChoice off() { return MotionChoice(Kind::off, {}); }

    Kind kind() const { return kind_; }
    // The extra motion of a `motion` choice.
    std::optional<tessel::ExtraMotion> extraMotion() const {
        return kind_ == Kind::motion ? std::optional(extra_) : std::nullopt;
    }

    friend bool operator==(const MotionChoice& a, const MotionChoice& b) {
        return a.kind_ == b.kind_ && a.extraMotion() == b.extraMotion();
    }

private:
    MotionChoice(Kind kind, tessel::ExtraMotion extra) : kind_(kind), extra_(extra) {}
    Kind kind_;
    tessel::ExtraMotion extra_;
};

// The user's choice for each situation, stored as JSON data under "motionPrefs". Anything wrong
// in the stored value (a missing member, an unknown raw value, a choice with two cases) makes
// all three situations fall back to the defaults.
struct MotionPrefs {
    struct Entry {
        MotionChoice choice = MotionChoice::standard();
        MotionFrequency frequency = MotionFrequency::normal;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static constexpr std::string_view settingsKey = "motionPrefs";

    Entry lowBattery;
    Entry charging;
    Entry busy;

    static MotionPrefs load(const platform::SettingsStore& defaults);
    void save(platform::SettingsStore& defaults) const;

    friend bool operator==(const MotionPrefs&, const MotionPrefs&) = default;
};

void to_json(nlohmann::json& json, const MotionChoice& choice);
void from_json(const nlohmann::json& json, MotionChoice& choice);
void to_json(nlohmann::json& json, const MotionPrefs::Entry& entry);
void from_json(const nlohmann::json& json, MotionPrefs::Entry& entry);
void to_json(nlohmann::json& json, const MotionPrefs& prefs);
void from_json(const nlohmann::json& json, MotionPrefs& prefs);

}  // namespace kettlemoor

template <>
struct std::hash<kettlemoor::MotionChoice> {
    std::size_t operator()(const kettlemoor::MotionChoice& choice) const noexcept {
        const auto extra = choice.extraMotion();
        return static_cast<std::size_t>(choice.kind()) * 31 + (extra ? static_cast<std::size_t>(*extra) + 1 : 0);
    }
};
