/*
 * Turns the agent's action log into display lines and draws them under a heading that folds open
 * and shut. The file is read whole, split into lines, and each line is parsed as a JSON object and
 * reduced to time, title, state and summary. Whether the group is open lives in the shared panel
 * state, so a press flips it there and signals a change. While the group is closed the file is not
 * read.
 */
#include "Kettlemoor/UI/Agent/Settings/AgentLogSection.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Cards/AuditLog.hpp"
#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelState.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::AgentLogSection {

using namespace viewkit;
using tessel::L;

namespace {

// The log as the audit keeps it: a plain file, at most twice its rotation size.
std::optional<std::string> readText(const std::filesystem::path& url) {
    std::string text;
    try {
        // The read does not follow a symbolic link and is given a size limit. A FileError,
        // whatever its cause, is treated as having no log to show.
        text = platform::files::readFileNoFollow(url, AuditLog::defaultMaxBytes * 2);
    } catch (const platform::files::FileError&) {
        return std::nullopt;
    }
    // Checked for the file as a whole, so a single bad byte hides every entry rather than just its
    // own line.
    if (!tessel::text::isValidUTF8(text)) return std::nullopt;
    return text;
}

// "M/d HH:mm" in the local time zone.
std::string shortTime(AgentDate date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // tm_mon counts from 0, hence the added 1: 5 March at 09:07 gives "3/5 09:07".
    std::snprintf(text, sizeof text, "%d/%d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

// A missing or unreadable time gives an empty string, so the entry is still listed, just without
// its time.
std::string timePart(const nlohmann::json& entry) {
    const auto found = entry.find("time");
    if (found == entry.end()) return {};
    try {
        return shortTime(cardjson::date(*found));
    } catch (const cardjson::CardFormatError&) {
        return {};
    }
}

// A type that is missing or not known to agentActionType gives an empty title and the entry stays.
// Here and in member(), get<std::string>() throws on any other JSON type, so both may only be
// called once allStrings() has accepted the entry.
std::string titlePart(const nlohmann::json& entry) {
    const auto found = entry.find("type");
    if (found == entry.end()) return {};
    const auto type = agentActionType(found->get<std::string>());
    return type ? AgentCardView::title(*type) : std::string();
}

std::string member(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    return found == entry.end() ? std::string() : found->get<std::string>();
}

// Guards the string reads above. One number or nested object among the values rejects the whole
// entry, even under a key that is not displayed.
bool allStrings(const nlohmann::json& value) {
    if (!value.is_object()) return false;
    for (const auto& item : value.items()) {
        if (!item.value().is_string()) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> logLines(const std::filesystem::path& url) {
    const auto text = readText(url);
    if (!text) return {L("아직 기록이 없어요.")};
    std::vector<std::string> pieces;
    std::istringstream stream(*text);
    for (std::string piece; std::getline(stream, piece, '\n');) {
        // Empty lines, such as doubled line breaks, are skipped. Moving the piece out is fine
        // because getline clears the string before filling it again.
        if (!piece.empty()) pieces.push_back(std::move(piece));
    }
    std::vector<std::string> lines;
    // Walks backwards because the newest entry is the last line of the file.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        const auto entry = tessel::jsondepth::parse(*piece).value;
        // One damaged line costs only itself; the entries around it are still shown.
        if (!allStrings(entry)) continue;
        lines.push_back(timePart(entry) + " " + titlePart(entry) + " · " + member(entry, "state") + " · " +
                        member(entry, "summary"));
    }
    return lines;
}

// Draws from the flag as it is now. The press handler keeps its own shared pointer, so the state
// stays alive as long as the button does.
View body(const std::filesystem::path& url, std::shared_ptr<AgentPanelState> state) {
    const bool open = state->showLog;
    const std::string title = L("행동 기록");
    const View label = HStack(5, Alignment::center,
                              {Symbol("chevron.right").rotationEffect(open ? 90 : 0).font(Font::system(10)),
                               Text(title).font(Font::system(12))});
    std::vector<View> rows{Divider(), Button(label,
                                             [state] {
                                                 // The flag is flipped before the signal, so whoever
                                                 // redraws in answer to it sees the new value.
                                                 state->showLog = !state->showLog;
                                                 state->changed.emit();
                                             },
                                             ButtonStyles::plain)
                                          .accessibilityLabel(title)
                                          .accessibilityValue(open ? L("펼침") : L("접힘"))};
    if (open) {
        auto lines = logLines(url);
        // Lines come newest first, so cutting the tail drops the oldest: of 25 entries the latest
        // 20 remain.
        if (lines.size() > shownLines) lines.resize(shownLines);
        for (const auto& line : lines) {
            // The unlimited maximum width lets each line fill the row, and the leading alignment
            // keeps short ones at the left edge.
            rows.push_back(Text(line)
                               .font(Font::system(10))
                               .foregroundColor(Color::secondary)
                               .fixedSize(false, true)
                               .frame(FrameLimits().maxWidth(std::numeric_limits<double>::infinity()).alignment(Alignment::leading)));
        }
    }
    return VStack(4, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor::AgentLogSection
