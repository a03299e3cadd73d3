/*
 * Builds the settings rows for the walkie-talkie and for remote help, each a stored switch with
 * notes beneath it. Both groups share one row builder, which ties a toggle to a settings key, and
 * one reminder that depends on the nearby-friends switch. The settings store holds the state, so
 * nothing is cached here.
 */
#include "Kettlemoor/UI/Nearby/VoiceHelpSections.hpp"

#include "Kettlemoor/UI/Nearby/NearbyNote.hpp"
#include "Kettlemoor/UI/Nearby/NearbySettings.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

View VoiceHelpSections::switchRow(const std::string& title, std::string_view key,
                                  std::function<void(bool)> changed) const {
    // The closures hold the store itself rather than this, so the toggle keeps working after the
    // struct is gone. The key is only a view: pass one that outlives the toggle, as the static
    // constants do.
    return Toggle(title, Binding<bool>{[store = store, key] { return store->booleanReading(key); },
                                       [store = store, key, changed = std::move(changed)](bool on) {
                                           // Stored before the callback runs, so a callback that
                                           // reads the setting finds the new value.
                                           store->set(key, on);
                                           if (changed) changed(on);
                                       }})
        .controlSize(ControlSize::small);
}

View VoiceHelpSections::socialOffNote() const {
    return when(!store->booleanReading(NearbySettings::onKey), [] { return nearbyNote(L("근처 친구를 먼저 켜 주세요.")); });
}

View VoiceHelpSections::walkie() const {
    return VStack(8, Alignment::leading,
                  {
                      switchRow(L("무전기 켜기"), voiceKey,
                                [off = voiceOff](bool on) {
                                    // Only switching off has work to do, and voiceOff may be left
                                    // empty.
                                    if (!on && off) off();
                                }),
                      nearbyNote(L("친구 창의 무전기 버튼을 누르고 있는 동안만 마이크가 켜지고, 그 친구에게만 목소리가 가요. "
                                   "마이크는 사운드 설정의 입력 장치를 써요.")),
                      socialOffNote(),
                  })
        .font(Font::system(12));
}

View VoiceHelpSections::remote() const {
    return VStack(8, Alignment::leading,
                  {
                      switchRow(L("원격 지원 받기 허용"), remoteKey, {}),
                      nearbyNote(L("친구가 요청하면 먼저 물어봐요. 수락해도 친구 컴퓨터에서 VNC 화면 공유가 열리고, 이 컴퓨터의 "
                                   "화면 공유(VNC 서버)가 켜져 있어야 보여요. 이 앱은 화면을 찍거나 조작하지 않아요.")),
                      nearbyNote(L("도움을 줄 때는 친구 메뉴의 '대화하기' 창에서 '원격 지원 요청'을 눌러요.")),
                      socialOffNote(),
                  })
        .font(Font::system(12));
}

}  // namespace kettlemoor
