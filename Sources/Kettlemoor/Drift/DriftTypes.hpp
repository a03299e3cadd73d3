#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// How a look at the front screen counts for the user's work. Dates in this file are seconds
// since 1970.
enum class DriftLabel { focus, neutral, drift };

inline constexpr std::array<DriftLabel, 3> allDriftLabels = {DriftLabel::focus, DriftLabel::neutral, DriftLabel::drift};

// "focus", "neutral", "drift": the stored form.
std::string_view driftLabelName(DriftLabel label);
// Exact case names only.
std::optional<DriftLabel> driftLabelNamed(std::string_view name);
// The display word, localised: "집중", "중립", "딴짓".
std::string labelWord(DriftLabel label);

// One look at the front screen.
struct DriftSample {
    double at = 0;
    std::string app;      // application id of the front application
    std::string appName;  // its display name
    std::optional<std::string> url;    // front tab, only for a supported browser with tab reading on
    std::optional<std::string> title;
    // The process and the window it was seen in; 0 when not known.
    std::int32_t pid = 0;
    std::uint32_t window = 0;

    friend bool operator==(const DriftSample&, const DriftSample&) = default;
};

// A place to send the user back to: the last look that counted as focus.
struct DriftTarget {
    std::string app;
    std::string appName;
    std::optional<std::string> url;
    // Where it was seen, to go back to that very window; 0 when not known. Not stored.
    std::int32_t pid = 0;
    std::uint32_t window = 0;

    friend bool operator==(const DriftTarget&, const DriftTarget&) = default;
};

// The hours in which the guard watches, in minutes of the day; end is exclusive.
struct DriftHours {
    int start = 540;
    int end = 1080;
    bool weekdaysOnly = true;

    // A window with start >= end runs over midnight (start == end: the whole day); its part after
    // midnight belongs to the weekday on which it began.
    bool contains(double date, const icu::Calendar& calendar) const;

    friend bool operator==(const DriftHours&, const DriftHours&) = default;
};

// The user's own focus and drift entries, and the last 50 corrections, oldest first.
struct DriftLists {
    struct Correction {
        std::string key;
        DriftLabel to = DriftLabel::neutral;
        double at = 0;
        friend bool operator==(const Correction&, const Correction&) = default;
    };

    static constexpr std::size_t maxCorrections = 50;

    std::vector<std::string> focus;
    std::vector<std::string> drift;
    std::vector<Correction> corrections;

    // Puts the normalized entry on the label's list only (neutral: on neither list).
    void add(std::string_view text, DriftLabel label);
    // Takes a stored entry, compared exactly, off both lists.
    void remove(std::string_view entry);
    // As add, and records the correction.
    void correct(std::string_view text, DriftLabel label, double date);

    friend bool operator==(const DriftLists&, const DriftLists&) = default;
};

// What the guard's card says.
struct DriftCardKind {
    // asked: an application was asked to quit and is still running (it may be asking to save).
    enum class Case { nudge, closed, asked, still };

    Case kind = Case::nudge;
    std::string what;                 // closed, asked: the site or application
    std::optional<std::string> back;  // nudge, closed: the last place of focus

    static DriftCardKind nudge(std::optional<std::string> back) { return {Case::nudge, {}, std::move(back)}; }
    static DriftCardKind closed(std::string what, std::optional<std::string> back) {
        return {Case::closed, std::move(what), std::move(back)};
    }
    static DriftCardKind asked(std::string what) { return {Case::asked, std::move(what), {}}; }
    static DriftCardKind still() { return {Case::still, {}, {}}; }
    // How long the card stays: 45, 7 (closed and asked) or 30 seconds.
    double seconds() const;

    friend bool operator==(const DriftCardKind&, const DriftCardKind&) = default;
};

// JSON forms. Every key is required; reading throws nlohmann::json::exception for a document that
// breaks the form. A correction's date is stored as seconds since 2001-01-01 00:00:00 UTC.
void to_json(nlohmann::json& json, DriftLabel label);
void from_json(const nlohmann::json& json, DriftLabel& label);
void to_json(nlohmann::json& json, const DriftTarget& target);
void from_json(const nlohmann::json& json, DriftTarget& target);
void to_json(nlohmann::json& json, const DriftHours& hours);
void from_json(const nlohmann::json& json, DriftHours& hours);
void to_json(nlohmann::json& json, const DriftLists::Correction& correction);
void from_json(const nlohmann::json& json, DriftLists::Correction& correction);
void to_json(nlohmann::json& json, const DriftLists& lists);
void from_json(const nlohmann::json& json, DriftLists& lists);

}  // namespace kettlemoor
