#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Models/FortuneReading.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

// Who speaks, by the raw names that make up the repeat key.
namespace SpeechSource {
inline constexpr std::string_view pet = "pet";
inline constexpr std::string_view assistant = "assistant";
inline constexpr std::string_view system = "system";
}  // namespace SpeechSource

// Where a bubble should point, in global points (y up), or none when nothing is showing.
using SpeechAnchor = std::function<std::optional<desktop::Point>()>;

// How a line is said, and what rides along with it.
struct SpeechOptions {
    bool aloud = false;    // read it aloud when the assistant's voice is on
    bool repeats = false;  // skip the ten-minute repeat test
    bool hold = false;     // block ordinary lines for the line's duration
    std::optional<double> seconds;  // how long it is meant to show; a held line's duration
    bool closable = false;
    std::optional<PoseCard> card;
    std::optional<FortuneReading> fortune;  // shown as its card under the words
    SpeechAnchor anchor;
    bool under = false;   // placement hint: below the anchor
    bool atIcon = false;  // placement hint: at the program's tray icon
    bool asked = false;   // the user asked for it: not silenced by the mute
    // It tells of something the user lost or cannot keep: it stays until closed, and only another
    // such line takes its place.
    bool loss = false;
    std::shared_ptr<const tessel::RGBAImage> photo;
    std::function<void()> tap;  // run when the bubble is clicked

    // How a notice of a loss is said: held, closable, heard through the mute, and staying until
    // closed. It skips the repeat test, since a store tells each run of failed saves once: the same
    // words again, after a save that worked, are news.
    static SpeechOptions lossNotice() {
        SpeechOptions options;
        options.hold = true;
        options.closable = true;
        options.asked = true;
        options.loss = true;
        options.repeats = true;
        return options;
    }
};

// One accepted line. Lines are the same line exactly when their ids are equal.
struct SpeechLine {
    std::uint64_t id = 0;
    std::string text;
    std::string source;
    double date = 0;  // seconds since 1970, when it was accepted
    bool hold = false;
    std::optional<double> seconds;
    bool closable = false;
    std::optional<PoseCard> card;
    std::optional<FortuneReading> fortune;
    SpeechAnchor anchor;
    bool under = false;
    bool atIcon = false;
    std::shared_ptr<const tessel::RGBAImage> photo;
    std::function<void()> tap;
    bool loss = false;

    // How long the line keeps ordinary lines away when it is held: its seconds as given, else
    // 0.15 s per character as the user sees them, from 6 to 15 s.
    double duration() const;

    friend bool operator==(const SpeechLine& a, const SpeechLine& b) { return a.id == b.id; }
};

}  // namespace kettlemoor
