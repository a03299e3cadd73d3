// The answers the program writes itself when no AI answers, as the chat shows them, in the
// user's language. The texts are chosen once per process: the Korean column is checked in the
// usual run, the English one in the English process (Tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "Kettlemoor/Assistant/Intents/AssistantAnswer.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Metrics/Commands/SystemSnapshotText.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using tessel::PersonaStyle;
using Needles = std::vector<std::string>;

// Covers whole syllables, the conjoining letters and the compatibility letters, so a stray single
// letter is found too. One hit is enough.
bool holdsHangul(std::string_view text) {
    for (const char32_t c : tessel::text::codePoints(text)) {
        if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return true;
    }
    return false;
}

// A desktop at rest: no battery, plenty of memory and storage, up for two days.
SystemSnapshot builtInRestingDesktop() {
    // The expected texts follow from these numbers. User and system load, 0.04 and 0.01, add up to
    // 5.0%. Memory is 3 of 8 binary gigabytes, or 37.5%, while storage counts in decimal ones, so
    // 400 billion free bytes read as 400.0 GB.
    SystemSnapshot s;
    s.cpu = {.user = 0.04, .system = 0.01, .idle = 0.95, .perCore = {}};
    s.memory.total = 8ull << 30;
    s.memory.app = 3ull << 30;
    s.memory.pressureLevel = MemoryPressureLevel::normal;
    s.disk = DiskStats{"/", 500'000'000'000, 400'000'000'000};
    s.uptime = 2 * 86400 + 3 * 3600;
    s.thermalState = ThermalState::nominal;
    return s;
}

struct BuiltInAsk {
    // The defaults keep the table short: a row with nothing but a question means friendly speech,
    // no lines for today and neither calendar nor reminders linked. The constructor is not
    // explicit, so such a row can be written as a braced string.
    BuiltInAsk(std::string asked, PersonaStyle speech = PersonaStyle::friendly, std::vector<std::string> today = {},
               bool calendar = false, bool reminders = false)
        : question(std::move(asked)), style(speech), personal(std::move(today)), calendarLinked(calendar),
          remindersLinked(reminders) {}
    std::string question;
    PersonaStyle style;
    std::vector<std::string> personal;
    bool calendarLinked;
    bool remindersLinked;
};

// Takes the road of a request without an AI: the facts and hints come from the resting desktop,
// the question and the day's lines from the row, and AssistantAnswer::make gets a TemplateEngine
// to answer with.
std::string builtInAnswer(const BuiltInAsk& asked) {
    ChatRequest request;
    // The style chosen here decides between the casual and the polite wording.
    request.persona = {"콩떡", asked.style, {}};
    request.question = asked.question;
    request.facts = SystemSnapshotText::lines(builtInRestingDesktop(), std::nullopt);
    request.hints = SystemSnapshotText::verdicts(builtInRestingDesktop());
    request.personal = asked.personal;
    request.calendarLinked = asked.calendarLinked;
    request.remindersLinked = asked.remindersLinked;
    request.maxCharacters = 320;
    // A fixed time keeps the answers independent of the day on which the test runs.
    request.now = 1'767'225'600;
    TemplateEngine engine("기본");
    return AssistantAnswer::make(request, engine).text;
}

TEST(BuiltInAnswers, FollowTheUsersLanguage) {
    const bool inEnglish = tessel::Localizer::shared().language() == tessel::Language::english;
    struct Case {
        const char* name;
        BuiltInAsk korean, english;
        // Each needle has to occur somewhere in the answer, and the text around it is free. Rows
        // that expect a line from a list leave these empty, as it is not known in advance which
        // line will be picked.
        Needles inKorean, inEnglish;
        // A line picked from a list: the answer is one of its lines, in the row's speech level.
        const std::vector<TemplateEngine::LinePair>* oneOf = nullptr;
    };
    // The to-do line carries its Korean prefix in the English run as well. The answer has to
    // recognise the prefix and take it off: only "Send the report" is expected in the sentence
    // about to-dos.
    const std::vector<std::string> today{"09:00 Standup", "할 일: Send the report"};
    // The schedule rows differ mainly in their two flags. Without the calendar the answer explains
    // which switch to turn on; with it but without lines, it says that nothing is left today. The
    // row about a feeling asks in Korean in both columns, because the answer follows the user's
    // language and not that of the question.
    const Case cases[] = {
        {"why it is slow", {"내 컴퓨터 왜 느려?"}, {"Why is my computer slow?"},
         {"느릴 뚜렷한 이유는 없어", "CPU: 5.0%"}, {"Nothing in the numbers right now explains it being slow", "CPU: 5.0%"}},
        {"the memory", {"메모리 괜찮아?"}, {"How's my memory?"},
         {"메모리 넉넉해", "메모리: 37.5% (3.0 GB / 8.0 GB, 압력 보통)"},
         {"There's plenty of memory", "Memory: 37.5% (3.0 GB / 8.0 GB, pressure normal)"}},
        {"the storage", {"저장 공간 괜찮아?"}, {"How much disk space is left?"},
         {"저장 공간: 400.0 GB 남음 (전체 500.0 GB)"}, {"Storage: 400.0 GB left (of 500.0 GB)"}},
        {"the storage chip", {"저장 공간 괜찮아?"}, {"Is my storage OK?"},
         {"저장 공간: 400.0 GB 남음 (전체 500.0 GB)"}, {"Storage: 400.0 GB left (of 500.0 GB)"}},
        {"a battery the desktop has not", {"배터리 얼마나 남았어?"}, {"How much battery is left?"},
         {"이 컴퓨터에서는 배터리 정보를 읽을 수 없어"}, {"Can't read Battery information on this computer"}},
        {"today's schedule without the calendar", {"오늘 일정 알려줘"}, {"What's on my calendar today?"},
         {"비서 설정의 '연동'에서 '캘린더 일정 알림'을 켜면", "Evolution Data Server"},
         {"Turn on 'Calendar event alerts' under 'Integrations' in Assistant settings", "Evolution Data Server"}},
        {"the same, politely", {"오늘 일정 알려줘", PersonaStyle::polite}, {"What's on my calendar today?", PersonaStyle::polite},
         {"'캘린더 일정 알림'을 켜시면", "알려 드릴게요"}, {"'Calendar event alerts'"}},
        {"today's schedule from the calendar", {"오늘 일정 알려줘", PersonaStyle::friendly, today, true, true},
         {"What's on my calendar today?", PersonaStyle::friendly, today, true, true},
         {"오늘 남은 일정이야: 09:00 Standup.", "할 일도 있어: Send the report."},
         {"Left on your calendar today: 09:00 Standup.", "To-dos too: Send the report."}},
        {"the to-dos are not read while their switch is off", {"오늘 일정 알려줘", PersonaStyle::friendly, today, true, false},
         {"What's on my calendar today?", PersonaStyle::friendly, today, true, false}, {"09:00 Standup."}, {"09:00 Standup."}},
        {"an empty calendar", {"오늘 일정 알려줘", PersonaStyle::friendly, {}, true}, {"What's on my calendar today?", PersonaStyle::friendly, {}, true},
         {"오늘 남은 일정은 없어"}, {"Nothing more on the calendar today"}},
        {"a feeling, typed in Korean", {"오늘 너무 피곤해"}, {"오늘 너무 피곤해"},
         {"많이 피곤했구나.", "푹 쉬어"}, {"You've been really tired.", "get a good rest"}},
        {"text messages not linked", {"문자 왔어?"}, {"Any new text messages?"},
         {"'문자 메시지 알려주기'"}, {"'Tell me text messages'"}},
        {"a question only an AI answers", {"하늘은 왜 파래?"}, {"Why is the sky blue?"},
         {"비서 설정의 'AI 엔진'에서"}, {"under 'AI engine' in Assistant settings"}},
        {"live information", {"비트코인 시세 얼마야?"}, {"How much is bitcoin now?"},
         {"실시간 정보는 여기서 알 수 없어"}, {"I can't get live information here"}},
        {"a sum", {"12*30은?"}, {"What is 12*30?"}, {"360"}, {"360"}},
        {"the cheer chip", {"응원해 줘"}, {"Cheer me on"}, {}, {}, &TemplateEngine::cheerLines()},
        {"the cheer chip, politely", {"응원해 줘", PersonaStyle::polite}, {"Cheer me on", PersonaStyle::polite}, {}, {},
         &TemplateEngine::cheerLines()},
        {"a dance asked for", {"춤춰 줘"}, {"Dance for me"}, {}, {}, &TemplateEngine::danceLines()},
    };
    for (const Case& c : cases) {
        // Only the column of the running language is used, for the question and for the needles
        // alike.
        const std::string answer = builtInAnswer(inEnglish ? c.english : c.korean);
        for (const std::string& needle : inEnglish ? c.inEnglish : c.inKorean) {
            EXPECT_NE(answer.find(needle), std::string::npos) << c.name << ": \"" << needle << "\" not in: " << answer;
        }
        if (c.oneOf) {
            const bool polite = (inEnglish ? c.english : c.korean).style == PersonaStyle::polite;
            bool found = false;
            // The whole answer must equal one line, not just contain it. L puts the line into the
            // language of this process, and the row's style selects the half of the pair, so a
            // polite question answered with a casual line is caught.
            for (const auto& pair : *c.oneOf) found = found || answer == tessel::L(polite ? pair.polite : pair.casual);
            EXPECT_TRUE(found) << c.name << ": not a line of its list: " << answer;
        }
        // Checked in English only, since a Korean answer may well hold Latin text such as "CPU".
        // The persona's name and the to-do prefix are Korean, so either of them slipping into an
        // English answer would show here.
        if (inEnglish) {
            EXPECT_FALSE(holdsHangul(answer)) << c.name << ": " << answer;
        }
    }
    // The table can only demand that a text is present, so the absence of the to-do is checked
    // apart. The to-do line is handed over with reminders unlinked, and the answer has to leave it
    // out. The question is the Korean one in both processes.
    const std::string remindersOff = builtInAnswer({"오늘 일정 알려줘", PersonaStyle::friendly, today, true, false});
    EXPECT_EQ(remindersOff.find("Send the report"), std::string::npos) << remindersOff;
}

}  // namespace
}  // namespace kettlemoor
