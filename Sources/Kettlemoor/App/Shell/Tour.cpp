#include "Kettlemoor/App/Shell/Tour.hpp"

#include <chrono>

#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

// The counter in front of every line, "(1/4) ", is never flavoured.
constexpr std::size_t kCounterLength = 6;

}  // namespace

// persona and today are called without a check and must be set; trayShown may be empty.
Tour::Tour(std::function<tessel::Persona()> persona, std::function<tessel::Persona::Day()> today,
           std::function<bool()> trayShown)
    : persona_(std::move(persona)), today_(std::move(today)), trayShown_(std::move(trayShown)) {}

Tour& Tour::shared() {
    static Tour tour([] { return AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared()); },
                     [] { return std::chrono::system_clock::now(); }, StatusMenuIcon::trayAvailable);
    return tour;
}

std::array<std::string, Tour::lineCount> Tour::lines(bool polite, bool tray) {
    using tessel::L;
    if (polite) {
        return {L("(1/4) 컴퓨터가 바쁘면 제가 뛰고, 한가하면 쉬어요. 말풍선을 누르면 다음 이야기예요."),
                tray ? L("(2/4) 트레이의 저를 누르고 '설정 열기'를 고르면 대시보드가 열려요.")
                     : L("(2/4) 저를 오른쪽 클릭하고 '설정 열기'를 고르면 대시보드가 열려요."),
                L("(3/4) 캐릭터는 대시보드의 캐릭터 선택에서 바꿀 수 있어요."),
                L("(4/4) 대시보드의 AI 비서에서 저한테 말 걸어 보세요.")};
    }
    return {L("(1/4) 컴퓨터가 바쁘면 내가 뛰고, 한가하면 쉬어. 말풍선을 누르면 다음 이야기야."),
            tray ? L("(2/4) 트레이의 나를 누르고 '설정 열기'를 고르면 대시보드가 열려.")
                 : L("(2/4) 나를 오른쪽 클릭하고 '설정 열기'를 고르면 대시보드가 열려."),
            L("(3/4) 캐릭터는 대시보드의 캐릭터 선택에서 바꿀 수 있어."),
            L("(4/4) 대시보드의 AI 비서에서 나한테 말 걸어 봐.")};
}

bool Tour::show(int index, SpeechBubbleCenter& service) {
    if (index < 0 || index >= lineCount) return false;
    const tessel::Persona persona = persona_();
    const bool tray = trayShown_ && trayShown_();
    const std::string line = lines(persona.style == tessel::PersonaStyle::polite, tray)[static_cast<std::size_t>(index)];
    const std::string counter = tessel::text::prefix(line, kCounterLength);
    // Cutting at the counter's own size rejoins the pieces without gap or repeat: "(2/4) " stays
    // as written and only the rest is flavoured.
    const std::string text = counter + persona.flavor(std::string_view(line).substr(counter.size()), today_());

    SpeechOptions options;
    options.aloud = true;
    options.repeats = true;
    options.hold = true;
    options.seconds = lineSeconds;
    options.atIcon = true;
    options.asked = asked_;
    // The last line gets no tap: index 3 gives 4, which is not below lineCount.
    if (index + 1 < lineCount) {
        // step_ is read when the bubble is tapped, not now. The tour and the service are captured
        // by reference, so both must still exist then.
        options.tap = [this, &service] { show(step_.value_or(-1) + 1, service); };
    }
    // A refused line leaves step_ at the last accepted one.
    if (!service.say(text, SpeechSource::system, std::move(options))) return false;
    step_ = index;
    shown_ = text;
    return true;
}

bool Tour::begin(SpeechBubbleCenter& service, platform::SettingsStore& defaults) {
    const bool wasAsked = asked_;
    // Must be set before show, which copies it into the speech options. A refusal restores the
    // earlier value, so a tour already asked for stays so.
    asked_ = true;
    if (show(0, service)) {
        defaults.set(seenKey, platform::SettingsValue(true));
        return true;
    }
    asked_ = wasAsked;
    return false;
}

}  // namespace kettlemoor
