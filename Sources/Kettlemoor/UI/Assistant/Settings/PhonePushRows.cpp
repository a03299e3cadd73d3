/*
 * Builds the settings rows for phone pushes and for the address that makes the character speak.
 * The options view shows a service picker, then either the ntfy or the Pushover block, then the
 * event checks and the test button. Values are read from the shared AssistantSettings while a view
 * is built, and the controls write back to it through bindings or button actions. A test push
 * instead runs through the page state: sendTest sets the sending flag, and the completion stores
 * the result line, clears the flag and emits changed, so the row can be drawn again.
 */
#include "Kettlemoor/UI/Assistant/Settings/PhonePushRows.hpp"

#include <set>
#include <utility>
#include <vector>

#include <QUrl>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Kettlemoor/Assistant/Integrations/PhoneQR.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CheckRow.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor {

using namespace viewkit;
using SettingsRows::check;
using SettingsRows::note;
using SettingsRows::switchRow;
using tessel::L;

namespace {

// Both the size asked of Phone::qr and the side of the square frame around the picture, so the two
// change together.
constexpr int qrSize = 84;

}  // namespace

// Rebuilt from the stored topic at each call, so the QR code and the copy button follow the topic
// as it is at that moment. Callers take an empty result as "nothing to subscribe to".
std::string PhonePushRows::subscriptionAddress() const {
    const std::string topic = state_->services.assistant.ntfyTopic.get();
    // The bare server is no address to subscribe to.
    if (topic.empty()) return {};
    const std::string address = std::string(Phone::ntfyBase) + topic;
    // Strict mode makes QUrl refuse malformed text instead of repairing it. The scheme needs its
    // own test because QUrl also accepts a relative address, such as a bare "abc", as valid.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return {};
    // Percent-encodes what is outside ASCII: a topic containing 한 ends up with %ED%95%9C in the
    // address, the same in the QR code and on the pasteboard.
    return url.toString(QUrl::FullyEncoded).toStdString();
}

void PhonePushRows::copy(const std::string& text) const {
    state_->services.pasteboard.clearContents();
    state_->services.pasteboard.setString(text);
}

// Any service other than ntfy gets the Pushover block, so a new PhoneService value needs its own
// branch here. The picker itself takes its segments from allCases and grows without a change.
View PhonePushRows::options() const {
    AssistantSettings& a = state_->services.assistant;
    std::vector<std::pair<std::string, PhoneService>> services;
    for (const auto service : tessel::allCases<PhoneService>()) services.emplace_back(label(service), service);
    // Capturing a by reference reaches the settings object itself, not a local of this method, so
    // the binding works after the return as long as the settings live.
    const Binding<PhoneService> service{[&a] { return a.phoneService.get(); }, [&a](PhoneService s) { a.phoneService.set(s); }};
    return VStack(8, Alignment::leading,
                  {
                      Picker(L("서비스"), service, std::move(services), PickerStyle::segmented)
                          .controlSize(ControlSize::small)
                          .fixedSize(),
                      // The topic and the Pushover keys live only in the keyring.
                      when(!a.keyringAvailable(), [] { return note(KeyringNotice::unavailable()); }),
                      a.phoneService.get() == PhoneService::ntfy ? ntfyBlock() : pushoverBlock(),
                      eventRows(),
                      testRow(),
                  });
}

View PhonePushRows::ntfyBlock() const {
    auto state = state_;
    const std::string address = subscriptionAddress();
    // Covers a missing topic and one that makes no valid address; past this line there is an
    // address to encode.
    if (address.empty()) return noTopicBlock();
    // Stays optional because Phone::qr may give no picture; the instructions, topic and buttons
    // are then shown without it.
    std::optional<QImage> code;
    if (!address.empty()) code = Phone::qr(address, qrSize);
    // Holds a copy of the panel, which shares the page state, and asks for the address when
    // pressed, so it copies the current topic's address even if that changed after drawing.
    const auto copyAddress = [panel = *this] { panel.copy(panel.subscriptionAddress()); };
    // Overwrites the stored topic, so the subscription address differs from then on and a phone
    // has to subscribe to the new one.
    const auto newTopic = [state] { state->services.assistant.ntfyTopic.set(Phone::newTopic()); };
    return VStack(8, Alignment::leading,
                  {
                      HStack(10, Alignment::topLeading,
                             {
                                 when(code.has_value(),
                                      [&] {
                                          // Without interpolation the squares of the code keep
                                          // hard edges when scaled, and the white ground keeps
                                          // contrast under a dark look; scanners need both.
                                          return Image(*code)
                                              .interpolation(viewkit::Interpolation::none)
                                              .resizable()
                                              .frame(qrSize, qrSize)
                                              .background(Color::white)
                                              .accessibilityLabel(L("구독 주소 QR 코드"));
                                      }),
                                 VStack(4, Alignment::leading,
                                        {
                                            note(L("1. 휴대폰에 ntfy 앱을 받아요.") + "\n" + L("2. QR을 찍거나 아래 주소를 구독해요.")),
                                            Text(state->services.assistant.ntfyTopic.get())
                                                .font(Font::system(10, FontWeight::regular, FontDesign::monospaced)),
                                            HStack(6, Alignment::center,
                                                   {Button(L("주소 복사"), copyAddress).controlSize(ControlSize::small),
                                                    Button(L("새 주소"), newTopic).controlSize(ControlSize::small)}),
                                        }),
                             }),
                      note(L("주소를 아는 사람은 누구나 알림을 볼 수 있어요. 남에게 보여 주지 마세요.")),
                  });
}

View PhonePushRows::noTopicBlock() const {
    AssistantSettings& a = state_->services.assistant;
    // No button in this case: a new topic would have no keyring to be kept in.
    if (!a.keyringAvailable()) {
        return note(L("구독 주소(토픽)는 키링에만 보관해요. 키링을 쓸 수 없어서 주소를 만들지 않았고, 그래서 QR 코드도 보여 드리지 않아요."));
    }
    auto state = state_;
    return VStack(8, Alignment::leading,
                  {note(L("아직 구독 주소(토픽)가 없어서 QR 코드를 보여 드릴 수 없어요. '새 주소'를 눌러 만들어 주세요.")),
                   Button(L("새 주소"), [state] { state->services.assistant.ntfyTopic.set(Phone::newTopic()); })
                       .controlSize(ControlSize::small)});
}

// Each edit goes straight into the settings, with no save step and no check of the text here. The
// user key is shown in a plain field, the token in a SecureField.
View PhonePushRows::pushoverBlock() const {
    AssistantSettings& a = state_->services.assistant;
    const Binding<std::string> user{[&a] { return a.pushoverUser.get(); }, [&a](std::string text) { a.pushoverUser.set(std::move(text)); }};
    const Binding<std::string> token{[&a] { return a.pushoverToken.get(); },
                                     [&a](std::string text) { a.pushoverToken.set(std::move(text)); }};
    return VStack(8, Alignment::leading,
                  {
                      TextField(L("사용자 키 (User Key)"), user).controlSize(ControlSize::small),
                      SecureField(L("앱 토큰 (API Token)"), token).controlSize(ControlSize::small),
                      note(std::string(Phone::pushoverSite) + L("에서 내 계정의 사용자 키와 직접 만든 앱 토큰을 넣어요.")),
                  });
}

View PhonePushRows::eventRows() const {
    AssistantSettings& a = state_->services.assistant;
    std::vector<View> rows;
    for (const auto event : tessel::allCases<PhoneEvent>()) {
        // The event is captured by value because the loop variable is gone by the time the row is
        // clicked.
        const Binding<bool> chosen{[&a, event] { return a.phoneEvents.get().contains(event); },
                                   [&a, event](bool on) {
                                       // Takes the set afresh at each click, changes one entry and
                                       // stores the whole set. With {A} stored, turning on B
                                       // stores {A, B}; a set captured at drawing time would undo
                                       // clicks on the other rows.
                                       auto events = a.phoneEvents.get();
                                       if (on) events.insert(event);
                                       else events.erase(event);
                                       a.phoneEvents.set(std::move(events));
                                   }};
        rows.push_back(check(label(event), chosen));
    }
    return VStack(8, Alignment::leading, std::move(rows));
}

// The button's action carries a copy of the panel with its reference to AppSettings, which must
// therefore outlive the button. The last result stays visible during the next push, since sendTest
// leaves it in place until the new outcome arrives.
View PhonePushRows::testRow() const {
    const bool sending = state_->sending;
    return HStack(8, Alignment::center,
                  {
                      Button(sending ? L("보내는 중…") : L("테스트 알림 보내기"), [panel = *this] { panel.sendTest(); })
                          .controlSize(ControlSize::small)
                          .disabled(sending),
                      when(state_->phoneNote.has_value(),
                           [&] { return Text(*state_->phoneNote).font(Font::system(10)).foregroundColor(Color::secondary); }),
                  });
}

void PhonePushRows::sendTest() const {
    auto state = state_;
    // Guards callers other than the disabled button, and a second press before the row is redrawn.
    if (state->sending) return;
    // Must come before Phone::send: if the completion ran at once, setting the flag afterwards
    // would leave it on for good.
    state->sending = true;
    state->changed.emit();
    const std::string title = L("브램블윅");
    const std::string body = L("%@의 테스트 알림이에요.", settings_.characterName());
    // The completion holds the shared state rather than the panel, so it may arrive after the page
    // has closed. It has to arrive, though, because nothing else here clears the flag. No failure
    // text means success.
    Phone::send(title, body, state->services.assistant, state->services.pushTransport, [state](std::optional<std::string> failure) {
        state->phoneNote = failure ? std::move(*failure) : L("보냈어요. 휴대폰을 확인해 주세요.");
        state->sending = false;
        state->changed.emit();
    });
}

View PhonePushRows::shortcutRow() const {
    AssistantSettings& a = state_->services.assistant;
    const Binding<bool> urlSay{[&a] { return a.urlSay.get(); }, [&a](bool on) { a.urlSay.set(on); }};
    // One string serves both the text shown and the copy button, so what is copied matches what is
    // read.
    const std::string example = L("bramblewick://say?text=안녕");
    return VStack(4, Alignment::leading,
                  {
                      switchRow(L("주소 열기로 말 시키기"), urlSay, false),
                      when(a.urlSay.get(),
                           [&] {
                               return HStack(8, Alignment::center,
                                             {Text(example)
                                                  .font(Font::system(10, FontWeight::regular, FontDesign::monospaced))
                                                  .foregroundColor(Color::secondary),
                                              Spacer(),
                                              Button(L("주소 복사"), [panel = *this, example] { panel.copy(example); })
                                                  .controlSize(ControlSize::small)});
                           }),
                      note(L("단축키나 런처, 스크립트에서 이 주소를 열면(xdg-open) 캐릭터가 말풍선에 '주소로 온 말:'을 붙여 보여 줘요 (200자, 30초에 한 번, 소리 없이). 웹 페이지도 이 주소를 열 수 있어서 처음엔 꺼져 있어요.")),
                  });
}

}  // namespace kettlemoor
