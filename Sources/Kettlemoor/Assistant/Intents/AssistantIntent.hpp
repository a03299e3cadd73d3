#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// What a chat question is about; decided by fixed keyword rules, never by a model.
enum class AssistantIntent : std::uint8_t {
    action, focus, todoProgress, inbox, schedule, mac, calc, realtime, joke, dance, cheer, vague, general
};

std::string_view rawValue(AssistantIntent intent);

namespace assistantintent {

// The kind of act a request asks for.
enum class ActionKind : std::uint8_t { schedule, alarm, send, files, apps, other };
// The kind of live information a question wants.
enum class RealtimeKind : std::uint8_t { time, date, money, weather, news, sports };

// hasHistory: the conversation has earlier turns; previous: the user text of the latest one.
AssistantIntent route(std::string_view question, bool hasHistory, std::optional<std::string_view> previous);
std::optional<ActionKind> actionKind(std::string_view text);
bool asksToWrite(std::string_view text);
std::optional<RealtimeKind> realtimeKind(std::string_view text);
// Days from today that the text names (0, 1, 2, 3, -1, -2).
std::optional<int> dayOffset(std::string_view text);
// The words that make a focus request a stop request, in the order they are tried.
const std::vector<std::string_view>& focusStopWords();

}  // namespace assistantintent

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::AssistantIntent> {
    using T = kettlemoor::AssistantIntent;
    static constexpr std::array values{T::action,   T::focus, T::todoProgress, T::inbox, T::schedule,
                                       T::mac,      T::calc,  T::realtime,     T::joke,  T::dance,
                                       T::cheer,    T::vague, T::general};
};
