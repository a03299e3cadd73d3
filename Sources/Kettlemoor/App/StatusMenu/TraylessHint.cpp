/*
 * Runs as a chain of timed looks on the main queue. launch() starts the shared hint for the
 * program's own settings or for a test run that asked, start() decides whether the line is still
 * due, and look() either ends the chain or queues the next look. The mark under toldKey is what
 * carries over from one start to the next.
 */
#include "Kettlemoor/App/StatusMenu/TraylessHint.hpp"

#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/Settings/SettingsTrouble.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

TraylessHint::TraylessHint(platform::SettingsStore& defaults, platform::MainQueue& queue, Desk desk)
    : defaults_(defaults), queue_(queue), desk_(std::move(desk)) {}

TraylessHint& TraylessHint::shared() {
    static TraylessHint hint(*AppDefaults::store(), platform::MainQueue::shared(),
                             {.trayShown = StatusMenuIcon::trayAvailable,
                              .characterShown = [] { return CursorBuddy::shared().head().has_value(); },
                              .lossShown =
                                  [] {
                                      // Only the bubble showing now counts; with no bubble, or one
                                      // that tells of no loss, the hint need not wait.
                                      const auto& line = SpeechBubbleCenter::shared().current();
                                      return line && line->loss;
                                  },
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

void TraylessHint::launch() {
    // A test run over a suite of its own sets up its desktop itself, unless it asks for the hint.
    if (AppDefaults::isOwner(*AppDefaults::store())) {
        shared().start();
    } else if (testRunWait) {
        shared().start(*testRunWait);
    }
}

void TraylessHint::start(double wait) {
    if (defaults_.has(toldKey)) return;
    if (const auto trouble = defaults_.trouble(); trouble && trouble->kind == platform::SettingsTrouble::Kind::keptAside) {
        // Marked without speaking, so later starts stop at the check above without needing to see
        // this trouble again.
        defaults_.set(toldKey, platform::SettingsValue(true));
        return;
    }
    // With the default wait and no loss on screen, looks fall at 3, 5, 7 seconds and so on; the
    // thirtieth and last comes at 3 + 29 * 2 = 61 seconds.
    next_ = queue_.after(wait, [this] { look(looks); });
}

void TraylessHint::look(int left) {
    // Asked again on every look, so a tray that docks late ends the chain. The mark stays unset,
    // and a later start without a tray can still speak.
    if (desk_.trayShown()) return;
    // Waiting for the user to close a loss spends none of the looks.
    if (desk_.lossShown && desk_.lossShown()) {
        next_ = queue_.after(lookEvery, [this, left] { look(left); });
        return;
    }
    // The character is checked first, so nothing is said while it is away. The mark follows only a
    // line the bubble took; a refused one is tried again at the next look.
    if (desk_.characterShown() && desk_.say(line())) {
        defaults_.set(toldKey, platform::SettingsValue(true));
        return;
    }
    // The count includes the present look: at 1 the chain ends without a mark.
    if (left > 1) next_ = queue_.after(lookEvery, [this, left] { look(left - 1); });
}

}  // namespace kettlemoor
