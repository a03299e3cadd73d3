// What the pet says about the events of one operation: at most one line, in the character's voice.

#include <algorithm>
#include <chrono>

#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"
#include "Kettlemoor/Metrics/Situation/SituationEngine.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t kLongestLine = 200;
constexpr double kCelebrationSeconds = 8;

// Joins the lambdas into one visitor, so std::visit calls the one whose parameter matches the
// event's type. An event type without a lambda does not compile, so a new one cannot go without
// lines by accident.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

tessel::Persona::Day asDay(double seconds) {
    return tessel::Persona::Day(std::chrono::duration_cast<tessel::Persona::Day::duration>(
        std::chrono::duration<double>(seconds)));
}

// The placeholders a user's replacement line may use.
LineOverrides::Values placeholders(const PetEvent& event) {
    // Only FocusDone offers a value: 5 coins give "코인" the text "5". For other events the map is
    // empty.
    if (const auto* done = std::get_if<PetEvent::FocusDone>(&event.value)) {
        return {{"코인", std::to_string(done->coins)}};
    }
    return {};
}

}  // namespace

// Serves twice in speak(): to look up the user's replacement and as the key under which a built-in
// line is picked.
std::string PetModel::lineKey(const PetEvent& event) { return "pet." + std::string(event.name()); }

std::vector<std::string> PetModel::lines(const PetEvent& event) {
    using tessel::L;
    using Lines = std::vector<std::string>;
    return std::visit(
        Overloaded{
            [](const PetEvent::Attended& e) {
                return Lines{L("출석 %lld일째! 코인 %lld개 받았어요.", e.streak, e.coins)};
            },
            [](const PetEvent::LevelUp& e) { return Lines{L("레벨 %lld까지 컸어요!", e.level)}; },
            [](const PetEvent::Evolved& e) {
                const std::string name = title(e.stage);
                // Korean writes 을 after a final consonant and 를 after a vowel, so the particle is
                // chosen by the stage's title instead of standing in the format text.
                return Lines{L("%@%@ 얻었어요!", name, koreanPiece(particle(name, "을", "를")))};
            },
            [](const PetEvent::MissionDone& e) {
                return Lines{L("미션 완료: %@. 코인 %lld개 받았어요.", title(e.kind), e.coins)};
            },
            [](const PetEvent::FocusDone& e) {
                // The 25 minutes are written into the texts, so a change of kFocusSeconds in
                // PetModel.cpp has to be repeated here.
                return Lines{
                    L("25분 집중 끝! 코인 %lld개 받았어요. 5분 쉬어요.", e.coins),
                    L("집중 한 번 해냈어요! 코인 %lld개 받았어요. 5분만 쉬어요.", e.coins),
                    L("25분 잘 버텼어요. 코인 %lld개! 이제 5분 쉬어요.", e.coins),
                };
            },
            [](const PetEvent::Hungry&) {
                return Lines{L("배고파요. 밥 주세요!"), L("배에서 꼬르륵 소리가 나요."),
                             L("밥 먹을 시간 지난 것 같아요. 밥 주세요!")};
            },
            [](const PetEvent::WentAway&) { return Lines{L("배가 너무 고파서 산책 나갔어요. 편지를 남겼어요.")}; },
            [](const PetEvent::CameHome&) {
                return Lines{L("다녀왔어요! 밥 고마워요."), L("역시 집이 최고예요. 밥 고마워요!"),
                             L("돌아왔어요! 배부르니까 기분 좋아요.")};
            },
            [](const PetEvent::RestDone&) {
                return Lines{L("쉬는 시간 끝. 다시 집중해 볼까요?"), L("5분 다 쉬었어요. 다시 해 볼까요?"),
                             L("충전 완료! 다음 25분 시작해 볼까요?")};
            },
            [](const PetEvent::EyeRest&) {
                return Lines{L("20분 지났어요. 20초 동안 6미터 먼 곳을 바라봐요."),
                             L("눈 쉴 시간이에요. 20초만 창밖을 봐요."),
                             L("화면에서 잠깐 눈을 떼요. 6미터 먼 곳을 20초 동안 봐요."),
                             L("20분 동안 화면만 봤어요. 먼 곳을 20초 바라봐요.")};
            },
        },
        event.value);
}

// Looked up on the first call and kept from then on, while lines() builds its texts anew each
// time.
const std::vector<std::string>& PetModel::allDoneLines() {
    static const std::vector<std::string> lines{
        tessel::L("오늘 미션 전부 끝! 축하 춤 출게요."),
        tessel::L("미션을 다 해냈어요! 오늘 정말 최고예요."),
        tessel::L("오늘 미션 완주! 내일도 같이 해요."),
    };
    return lines;
}

// Says at most one line for a finished update, so state_ must already hold the result. An
// evolution wins over finishing the day's missions, and that over the first event in the list.
void PetModel::speak(const PetEvents& events) {
    if (!state_.adopted) return;
    const auto& saved = speech_.assistant.lines.get();

    struct Candidate {
        const PetEvent* event;
        std::string text;
    };
    // Each candidate points into events, which the caller keeps alive for the whole call; growing
    // this vector does not disturb those pointers.
    std::vector<Candidate> candidates;
    for (const auto& event : events) {
        const auto options = lines(event);
        if (options.empty()) continue;
        const auto key = lineKey(event);
        auto text = LineOverrides::line(key, placeholders(event), saved);
        candidates.push_back({&event, text ? std::move(*text) : LinePick::pick(key, options)});
    }

    const auto any = [&](auto isCase) { return std::any_of(events.begin(), events.end(), isCase); };
    const double moment = now();
    const auto persona = [&] { return AssistantModel::persona(speech_.settings, speech_.assistant); };

    const Candidate* chosen = nullptr;
    std::string line;
    if (any([](const PetEvent& e) { return e.is<PetEvent::Evolved>(); })) {
        // The evolution is the news, whatever came before or after it.
        const auto evolved = std::find_if(candidates.rbegin(), candidates.rend(),
                                          [](const Candidate& c) { return c.event->is<PetEvent::Evolved>(); });
        // The search runs from the back, so with two evolutions in one update the later one is
        // announced.
        if (evolved == candidates.rend()) return;
        chosen = &*evolved;
    } else if (any([](const PetEvent& e) { return e.is<PetEvent::MissionDone>(); }) &&
               state_.today.done.size() == missions(state_.today.day).size()) {
        // Reached when this very update finished a mission and none of the day's is left: with
        // three missions, at the third. chosen stays null, so the line is dressed here and the
        // block below passes it by.
        SituationEngine::burst = SituationEngine::Burst{{tessel::ExtraMotion::special}, moment + kCelebrationSeconds};
        line = persona().dress(LinePick::pick("pet.allDone", allDoneLines()), true, asDay(moment));
    } else {
        if (candidates.empty()) return;
        chosen = &candidates.front();
    }
    if (chosen) {
        // The user's own line is said as written; ours take on the character's voice.
        line = chosen->text;
        // This lookup only tells whether the line is the user's own; the text it returns is not
        // used.
        if (!LineOverrides::line(lineKey(*chosen->event), {}, saved)) line = persona().dress(line, true, asDay(moment));
    }

    // Trimming before the cut keeps blanks at the edges from using up the length; a line of
    // nothing but blanks ends up empty and is not said.
    line = tessel::text::prefix(tessel::text::trimmed(AssistantPrompt::undash(line)), kLongestLine);
    if (line.empty()) return;
    const bool forCare = chosen && (chosen->event->is<PetEvent::Hungry>() || chosen->event->is<PetEvent::WentAway>());
    // Has to come before say(), which is handed the line by move. The callee gets the text as
    // cleaned and cut above.
    if (forCare && calledForCare) calledForCare(line);
    SpeechOptions options;
    options.aloud = true;
    speech_.bubbles.say(std::move(line), "pet", options);
}

}  // namespace kettlemoor
