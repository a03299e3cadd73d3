#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Models/FortuneReading.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {
class SpeechBubbleCenter;
}  // namespace kettlemoor

// The daily fortune: one reading per local day, picked from fixed tables by the day text and the
// draw, with one redraw a day kept under "fortune.day" and "fortune.draw".
namespace kettlemoor::Fortune {

// FNV-1a, 64 bits, over the text's UTF-8 bytes.
std::uint64_t fnv(std::string_view text);

// The reading for a day text and a draw (0 or more). The positions it picks depend only on the
// two values and the order of the tables; the texts come out in the user's language.
FortuneReading reading(std::string_view day, int draw);

// Today's reading, with draw 1 when the stored redraw day is today's and its count is above 0.
FortuneReading today(double now, const platform::SettingsStore& store);
// Uses the day's one redraw and returns the new reading; nothing, and no write, once it is used.
std::optional<FortuneReading> redraw(double now, platform::SettingsStore& store);

// The tables, localised; their order is shared with friends' machines and must not change.
std::vector<std::string> headlines();
std::vector<std::string> work();
std::vector<std::string> money();
std::vector<std::string> people();
std::vector<std::string> snack();
std::vector<std::string> items();
std::vector<std::string> colors();

// The line the character says with a reading: "오늘의 운세" or, redrawn, "다시 뽑은 운세", then ": "
// and the headline.
std::string line(const FortuneReading& reading);

// What show() hands its line to and reaches of other features.
struct Teller {
    std::shared_ptr<platform::SettingsStore> store;
    SpeechBubbleCenter& bubbles;
    std::function<void()> shareNote;  // sends friends the day's note
    SpeechAnchor anchor;              // where the bubble points
};

// Says today's reading for 15 s, first using the day's redraw when asked to (and then telling
// friends, so they see the new draw), and records the day under "fortune.shown". asked lets the
// line through while bubbles are muted. The same reading may be shown again at once.
void show(bool redraw, bool asked, double now, const Teller& teller);

}  // namespace kettlemoor::Fortune
