/*
 * Fills the user's own wording of a canned line and checks which placeholders it uses. One
 * scanner, placeholders(), finds the braces for both line() and unknown(), and valueName() maps
 * English names to the Korean ones that values and slots are keyed by, so both spellings work
 * whatever the current language. slots() supplies the editor's list, whose vars are those same
 * Korean names.
 */
#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"

#include <algorithm>
#include <utility>

#include <unicode/uchar.h>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::LineOverrides {
namespace {

bool isPlaceholderName(std::string_view name) {
    // Counted in characters, not bytes, so Korean names get the same limit of 10 as English ones.
    const auto count = tessel::text::characterCount(name);
    if (count < 1 || count > 10) return false;
    for (const char32_t c : tessel::text::codePoints(name)) {
        if (c == U'{' || c == U'}' || u_isUWhiteSpace(static_cast<UChar32>(c))) return false;
    }
    return true;
}

// Each placeholder's English name, which an English reader is shown and which fills the same
// value as the Korean one in either language.
constexpr std::pair<std::string_view, std::string_view> englishNames[] = {
    {"배터리", "battery"}, {"분", "minutes"}, {"제목", "title"}, {"코인", "coins"}};

// The name the values and the slots know a placeholder by: the Korean one.
std::string_view valueName(std::string_view name) {
    for (const auto& [korean, english] : englishNames) {
        if (name == english) return korean;
    }
    return name;
}

// The offsets are bytes into the scanned text and name is a view of it, so that text must outlive
// the result.
struct Placeholder {
    std::size_t open;   // the "{"
    std::size_t close;  // the "}"
    std::string_view name;
};

// The placeholders of a text in order, not overlapping.
std::vector<Placeholder> placeholders(std::string_view text) {
    std::vector<Placeholder> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find('{', at);
        const auto close = open == std::string_view::npos ? std::string_view::npos : text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // A rejected brace moves the scan on by one byte, not past the "}". In "{a{분}" the first
        // try gives "a{분", which holds a brace and fails; the scan resumes at "a" and finds "{분}".
        if (isPlaceholderName(name)) {
            found.push_back({open, close, name});
            at = close + 1;
        } else {
            // Not a placeholder: look again from the next character.
            at = open + 1;
        }
    }
    return found;
}

}  // namespace

std::optional<std::string> line(std::string_view key, const Values& values, const std::optional<Values>& saved) {
    const Values& lines = saved ? *saved : AssistantSettings::shared().lines.get();
    const auto found = lines.find(std::string(key));
    // Empty text counts as no line, so the caller gets none just as for a key that is not there.
    if (found == lines.end() || found->second.empty()) return std::nullopt;

    const std::string& pattern = found->second;
    std::string filled;
    std::size_t at = 0;
    for (const Placeholder& placeholder : placeholders(pattern)) {
        const auto value = values.find(std::string(valueName(placeholder.name)));
        // Skipping leaves at where it was, so the next append copies the unmatched placeholder as
        // written. With 코인 = 5, "{코인}개 {x}" becomes "5개 {x}". Inserted values are not scanned
        // again, so braces inside a title stay plain text.
        if (value == values.end()) continue;
        filled.append(pattern, at, placeholder.open - at);
        filled += value->second;
        at = placeholder.close + 1;
    }
    // Copies the text after the last filled placeholder, or the whole pattern when none was
    // filled.
    filled.append(pattern, at, std::string::npos);
    return filled;
}

std::vector<std::string> unknown(std::string_view text, const std::vector<std::string>& allowed) {
    std::vector<std::string> names;
    for (const Placeholder& placeholder : placeholders(text)) {
        if (std::find(allowed.begin(), allowed.end(), valueName(placeholder.name)) == allowed.end()) {
            // Reports the name as the user typed it, not its Korean equivalent, so it can be found
            // again in the text.
            names.emplace_back(placeholder.name);
        }
    }
    return names;
}

std::string shownName(std::string_view name) {
    // Names outside the table, and Korean names in any language but English, come back unchanged.
    if (tessel::Localizer::shared().language() == tessel::Language::english) {
        for (const auto& [korean, english] : englishNames) {
            if (name == korean) return std::string(english);
        }
    }
    return std::string(name);
}

std::vector<Slot> slots() {
    using tessel::L;
    // Rebuilt on each call, since L() looks the texts up in the current language. Each id has to
    // equal the key passed to line(); the "nudge." ones match what Nudge::lineKey() builds.
    return {
        {"nudge.batteryLow", L("배터리 부족"), {"배터리"}, L("배터리가 ") + "10" + L("%밖에 안 남았어. 충전기 꽂아 줘!")},
        {"nudge.hot", L("컴퓨터가 뜨거울 때"), {}, L("컴퓨터가 뜨거워. 무거운 일은 잠깐 쉬어 가자.")},
        {"nudge.taskDone", L("오래 걸린 작업 끝"), {"분"}, "12" + L("분 동안 바빴던 일이 끝난 것 같아.")},
        {"nudge.calendar", L("일정 알림"), {"분", "제목"}, "10" + L("분 뒤에 '") + L("팀 회의") + L("' 있어.")},
        {"nudge.reminder", L("미리알림"), {"제목"}, L("곧 '") + L("약 먹기") + L("' 할 시간이야.")},
        {"nudge.morning", L("출근 인사"), {}, L("좋은 아침! 오늘도 같이 힘내자.")},
        {"nudge.lunch", L("점심시간 알림"), {}, L("점심시간이야! 맛있는 거 먹고 와.")},
        {"nudge.leave", L("퇴근 10분 전 알림"), {"분"}, "10" + L("분 뒤면 퇴근이야! 조금만 더 힘내.")},
        {"pet.hungry", L("펫이 배고플 때"), {}, L("배고파요. 밥 주세요!")},
        {"pet.cameHome", L("펫이 돌아왔을 때"), {}, L("다녀왔어요! 밥 고마워요.")},
        {"pet.focusDone", L("집중 끝"), {"코인"}, L("25분 집중 끝! 코인 ") + "5" + L("개 받았어요. 5분 쉬어요.")},
        {"pet.restDone", L("쉬는 시간 끝"), {}, L("쉬는 시간 끝. 다시 집중해 볼까요?")},
        {"pet.eyeRest", L("눈 쉬기"), {}, L("20분 지났어요. 20초 동안 6미터 먼 곳을 바라봐요.")},
    };
}

}  // namespace kettlemoor::LineOverrides
