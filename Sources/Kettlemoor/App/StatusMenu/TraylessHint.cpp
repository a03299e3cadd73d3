#include "Kettlemoor/App/StatusMenu/TraylessHint.hpp"

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

TraylessHint::TraylessHint(platform::SettingsStore& defaults, platform::MainQueue& queue, Desk desk)
    : defaults_(defaults), queue_(queue), desk_(std::move(desk)) {}

TraylessHint& TraylessHint::shared() {
    static TraylessHint hint(*AppDefaults::store(), platform::MainQueue::shared(),
                             {.trayShown = StatusMenuIcon::trayAvailable,
                              .characterShown = [] { return CursorBuddy::shared().head().has_value(); },
                              .say = [](const std::string& text) {
                                  SpeechOptions options;
                                  options.hold = true;
                                  options.closable = true;
                                  // What the user needs to find the menu: neither the mute nor quiet mode holds it.
                                  options.asked = true;
                                  options.seconds = 60;
                                  return SpeechBubbleCenter::shared().say(text, SpeechSource::system, std::move(options));
                              }});
    return hint;
}

std::string TraylessHint::line() {
    return tessel::L("이 데스크톱에는 시스템 트레이가 없어서 메뉴는 저한테 있어요. 저를 오른쪽 클릭해 보세요.");
}

void TraylessHint::start() {
    if (defaults_.has(toldKey)) return;
    next_ = queue_.after(firstLook, [this] { look(looks); });
}

void TraylessHint::look(int left) {
    if (desk_.trayShown()) return;
    if (desk_.characterShown() && desk_.say(line())) {
        defaults_.set(toldKey, platform::SettingsValue(true));
        return;
    }
    if (left > 1) next_ = queue_.after(lookEvery, [this, left] { look(left - 1); });
}

}  // namespace kettlemoor
