/*
 * Draws the choice of AI engine and, once a provider is chosen, the rows for connecting to it by
 * API key or by its command-line program. Lasting choices are kept in BYOStore; the typed key, the
 * result line and the running-check flag are passing values in the shared page state. Both checks
 * follow one order: set the flag and redraw, do the waiting in the background, then post to the
 * main queue, where the result is written and drawn. Copies of the panel share that state, so an
 * action can hold a copy.
 */
#include "Kettlemoor/UI/Assistant/Settings/OwnAIPanel.hpp"

#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"
#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/SecretStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using SettingsRows::note;
using SettingsRows::title;
using SettingsRows::warning;
using tessel::L;

namespace {

// Whether personal questions go to the user's AI with this choice: always through an API key,
// and through the command-line program only for Claude, whose tools are all off.
bool sendsPersonal(const BYOStore& byo) {
    // Sharing must be switched on in either case. With it on, a provider other than Claude used
    // through its program still gives false, and shareNote then explains why these questions stay
    // on the computer.
    return byo.sharePersonal.get() &&
           (byo.method.get() == BYOSettings::Method::api || byo.provider.get() == BYOProvider::claude);
}

}  // namespace

void OwnAIPanel::changed() const { state_->changed.emit(); }

Binding<std::optional<BYOProvider>> OwnAIPanel::providerBinding() const {
    auto state = state_;
    return {[state] { return state->services.byo.provider.get(); },
            [state](std::optional<BYOProvider> provider) {
                // What follows belongs to the provider just left: its last failure, its result
                // line and the key typed for it. If the key stayed in the field, the next check
                // would try it with the new provider and, if accepted, save it under that name.
                state->services.byo.provider.set(provider);
                state->services.byo.setLastFailure(std::nullopt);
                state->byoNote.reset();
                state->byoKey.clear();
                state->changed.emit();
            }};
}

View OwnAIPanel::body() const {
    BYOStore& byo = state_->services.byo;
    const auto provider = byo.provider.get();
    // The first choice holds no provider and stands for the built-in answers.
    std::vector<std::pair<std::string, std::optional<BYOProvider>>> choices{{L("기본 (이 컴퓨터)"), std::nullopt}};
    for (const auto p : tessel::allCases<BYOProvider>()) choices.emplace_back(std::string(displayName(p)), p);

    std::vector<View> rows{
        HStack(5, Alignment::center,
               {title(L("AI 엔진")), Spacer(),
                Picker(L("AI 엔진"), providerBinding(), std::move(choices)).controlSize(ControlSize::small).fixedSize()}),
        note(fallbackNote()),
    };
    // The rows below are about one provider, so without one the panel ends here.
    if (!provider) return VStack(8, Alignment::leading, std::move(rows));

    const BYOProvider p = *provider;
    const bool cli = byo.method.get() == BYOSettings::Method::cli;
    const Binding<BYOSettings::Method> method{[&byo] { return byo.method.get(); },
                                              [&byo](BYOSettings::Method m) { byo.method.set(m); }};
    const Binding<bool> share{[&byo] { return byo.sharePersonal.get(); }, [&byo](bool on) { byo.sharePersonal.set(on); }};
    rows.insert(rows.end(), {
        Divider(),
        Picker(L("연결 방법"), method,
               {{L("API 키"), BYOSettings::Method::api},
                {L("구독 계정 (이 컴퓨터의 %@)", std::string(programName(p))), BYOSettings::Method::cli}},
               PickerStyle::segmented)
            .controlSize(ControlSize::small),
        VStack(6, Alignment::leading, {cli ? cliRows(p) : keyRows(p)}),
        when(state_->byoNote.has_value(),
             [&] { return Text(*state_->byoNote).font(Font::system(11)).foregroundColor(Color::secondary).fixedSize(false, true); }),
        when(byo.lastFailure().has_value(), [&] { return warning(L("최근 연결 실패: ") + *byo.lastFailure()); }),
        Divider(),
        HStack(8, Alignment::center,
               {Text(L("받은 메시지·일정도 내 AI로 보내 더 똑똑하게")).font(Font::system(12)), Spacer(),
                Toggle(L("받은 메시지·일정도 내 AI로"), share).labelsHidden().controlSize(ControlSize::mini)}),
        shareNote(p),
        note(L("내 AI로는 질문, 최근 대화, 질문에 필요한 컴퓨터 숫자 스냅샷(CPU·메모리 같은 상태 숫자)만 보내요. 파일이나 다른 기록은 보내지 않아요.")),
    });
    return VStack(8, Alignment::leading, std::move(rows));
}

std::string OwnAIPanel::fallbackNote() {
    // This system has no model of the computer's own: the built-in answers reply in its place.
    return L("내가 쓰는 AI를 연결하면 답이 더 똑똑해져요. %@ 연결이 안 될 때는 기본 답변이 숫자로 지금 상태를 알려 드려요.",
             OnDeviceEngine::unavailableReason().value_or(""));
}

View OwnAIPanel::shareNote(BYOProvider provider) const {
    const BYOStore& byo = state_->services.byo;
    if (!byo.sharePersonal.get()) return note(L("일정과 받은 메시지 질문은 지금처럼 이 컴퓨터 안에서만 답해요."));
    // The order of the tests matters: past this line sharing is on, yet the method is not the API
    // and the provider is not Claude, which is the one case the last note describes.
    if (sendsPersonal(byo)) return note(L("일정 질문도 내 AI가 답해요. 받은 메시지 목록은 지금처럼 앱이 그대로 읽어 줘요."));
    return note(L("%@ 구독 계정 연결은 읽기 전용 도구가 켜진 채로 실행돼서, 일정 질문은 이 컴퓨터 안에서만 답해요. 일정도 보내려면 API 키로 연결해 주세요.",
                  std::string(displayName(provider))));
}

View OwnAIPanel::keyRows(BYOProvider provider) const {
    auto state = state_;
    // Only whether a key is stored is asked here. The stored key is not put into the field; the
    // placeholder tells of it, and byoKey holds just what the user typed.
    const bool hasKey = AIKeychain::exists(state->services.keyring, provider);
    const std::string name(displayName(provider));
    const std::string placeholder =
        hasKey ? L("저장된 키가 있어요. 바꾸려면 새 키를 붙여 넣어요") : L("%@ API 키 붙여 넣기", name);
    const Binding<std::string> key{[state] { return state->byoKey; },
                                   [state](std::string text) {
                                       state->byoKey = std::move(text);
                                       state->changed.emit();
                                   }};
    // With a key stored, the button works on an empty field too, and verifyKey then tests the
    // stored key. The actions copy the panel, so they do not depend on this one still existing
    // when pressed.
    const auto verify = [*this, provider] { verifyKey(provider); };
    const auto remove = [*this, provider] { deleteKey(provider); };
    const auto openKeyPage = [state, provider] { state->services.openSettings(keyURL(provider), "byo"); };
    return VStack(6, Alignment::leading,
                  {
                      when(!state->services.keyring.available(), [] { return note(KeyringNotice::unavailable()); }),
                      HStack(6, Alignment::center,
                             {viewkit::SecureField(placeholder, key).controlSize(ControlSize::small),
                              Button(state->byoChecking ? L("확인 중…") : L("연결 확인"), verify)
                                  .controlSize(ControlSize::small)
                                  .disabled(state->byoChecking || (state->byoKey.empty() && !hasKey))}),
                      HStack(6, Alignment::center,
                             {Button(L("키 만들러 가기"), openKeyPage).controlSize(ControlSize::small),
                              when(hasKey, Button(L("키 지우기"), remove).controlSize(ControlSize::small))}),
                      modelRow(provider),
                      note(L("키는 이 컴퓨터의 키링에만 저장해요. 쓴 만큼 내 %@ 계정에 요금이 나가요. 연결 확인을 누르면 쓸 수 있는 모델 중 최신 대화용 모델을 골라요.",
                             name)),
                  });
}

View OwnAIPanel::modelRow(BYOProvider provider) const {
    BYOStore& byo = state_->services.byo;
    const auto found = byo.available().find(provider);
    View choice;
    // The list is filled by a key check that returned names and dropped when the key is deleted.
    // Without one there is nothing to pick from, so the model in use is shown as plain text.
    if (found != byo.available().end() && !found->second.empty()) {
        std::vector<std::pair<std::string, std::string>> options;
        for (const auto& name : found->second) options.emplace_back(name, name);
        const Binding<std::string> model{[&byo, provider] { return byo.model(provider); },
                                         [&byo, provider](std::string name) {
                                             // The setting is one map for all providers, keyed by
                                             // the provider's raw value. It is copied, changed in
                                             // one entry and set back whole, so the models chosen
                                             // for the others stay.
                                             auto chosen = byo.models.get();
                                             chosen[std::string(rawValue(provider))] = std::move(name);
                                             byo.models.set(std::move(chosen));
                                         }};
        choice = Picker(L("모델"), model, std::move(options)).controlSize(ControlSize::small).fixedSize();
    } else {
        choice = Text(byo.model(provider))
                     .font(Font::system(11, FontWeight::regular, FontDesign::monospaced))
                     .foregroundColor(Color::secondary);
    }
    return HStack(6, Alignment::center, {Text(L("모델")).font(Font::system(11)), Spacer(), choice});
}

View OwnAIPanel::cliRows(BYOProvider provider) const {
    const std::string program(programName(provider));
    const auto path = state_->services.checks.programPath(provider);
    // With no program on the computer there is nothing to test, so the warning replaces the path
    // and the check button.
    if (!path) {
        return warning(L("이 컴퓨터에서 %@ 프로그램을 찾지 못했어요. 설치하고 로그인하면 쓸 수 있어요. 아니면 API 키로 연결해 주세요.", program));
    }
    // The two wordings describe the same split as sendsPersonal: Claude runs with its tools off
    // and may get the schedule, the others may not. Change them together.
    const std::string rest =
        provider == BYOProvider::claude
            ? L("이 컴퓨터의 %@에 로그인된 내 구독 계정으로 답해요. 추가 요금 없이 구독 사용 한도를 써요. 도구와 파일 접근은 모두 끈 채로 실행해요.", program)
            : L("이 컴퓨터의 %@에 로그인된 내 구독 계정으로 답해요. 추가 요금 없이 구독 사용 한도를 써요. 빈 폴더에서 실행하지만 읽기 전용 도구는 켜져 있어서, 일정은 보내지 않아요.",
                program);
    const auto check = [*this, provider] { checkProgram(provider); };
    return VStack(6, Alignment::leading,
                  {
                      HStack(6, Alignment::center,
                             {Text(*path)
                                  .font(Font::system(10, FontWeight::regular, FontDesign::monospaced))
                                  .foregroundColor(Color::secondary)
                                  .lineLimit(1),
                              Spacer(),
                              Button(state_->byoChecking ? L("확인 중…") : L("연결 확인"), check)
                                  .controlSize(ControlSize::small)
                                  .disabled(state_->byoChecking)}),
                      note(rest),
                  });
}

void OwnAIPanel::verifyKey(BYOProvider provider) const {
    auto state = state_;
    // Taken once, before the background work starts, so the key that is tested is also the one
    // that is saved, whatever happens to the field meanwhile.
    const std::string typed = tessel::text::trimmed(state->byoKey);
    // Set and drawn before the work is handed over, so the button is already disabled and the old
    // result gone while the check waits.
    state->byoChecking = true;
    state->byoNote.reset();
    changed();

    state->services.background([state, provider, typed] {
        // Everything that waits (the keyring and the provider) runs here; the outcome is written
        // on the main thread.
        std::optional<std::string> note;
        std::optional<OwnAIChecks::Models> found;
        bool saved = false;
        // An empty field means the stored key is to be tested; if none can be loaded either, the
        // user is asked to paste one.
        const auto key = typed.empty() ? AIKeychain::load(state->services.keyring, provider) : typed;
        if (!key) {
            note = L("API 키를 붙여 넣어 주세요.");
        } else {
            // The provider is asked before anything is saved, so a refused key does not replace a
            // working one. A typed key that is accepted but cannot be saved counts as a failure:
            // found stays empty and the note tells why. A key that came from the keyring is not
            // saved again.
            auto outcome = state->services.checks.key(provider, *key);
            if (const auto* error = std::get_if<ChatError>(&outcome)) {
                note = error->message();
            } else if (!typed.empty() && !AIKeychain::save(state->services.keyring, typed, provider)) {
                note = KeyringNotice::refused(state->services.keyring, L("키를 저장하지 못했어요. 다시 해 주세요."));
            } else {
                // True only for a newly typed key, so the field is emptied only when its content
                // has reached the keyring.
                saved = !typed.empty();
                found = std::get<OwnAIChecks::Models>(std::move(outcome));
            }
        }
        state->services.queue.post([state, provider, note, found, saved] {
            BYOStore& byo = state->services.byo;
            // A result belongs to the provider it was asked for: its model list is kept whatever
            // is chosen now, but its line and its clearing of the last failure only while that
            // provider is still the one shown.
            const bool shown = byo.provider.get() == provider;
            if (found) {
                // A check that succeeds without naming a model leaves the earlier list and choice
                // alone.
                if (!found->names.empty()) byo.use(found->names, provider);
                if (shown) {
                    byo.setLastFailure(std::nullopt);
                    if (saved) state->byoKey.clear();
                    // A note from the check itself takes the place of the usual line. That line
                    // asks for the model after use() has run, so it names the one now in force.
                    state->byoNote = found->note ? *found->note : L("연결됐어요. %@ 모델로 답해요.", byo.model(provider));
                }
            } else if (shown) {
                state->byoNote = note;
            }
            // Outside the test for the shown provider on purpose: if the user switched providers
            // during the check, the flag would otherwise stay set and the buttons stay disabled.
            state->byoChecking = false;
            state->changed.emit();
        });
    });
}

void OwnAIPanel::checkProgram(BYOProvider provider) const {
    auto state = state_;
    state->byoChecking = true;
    state->byoNote.reset();
    changed();

    // The model is read here on the main thread, as part of the capture, so the background work
    // does not touch the store.
    state->services.background([state, provider, model = state->services.byo.model(provider)] {
        const auto problem = state->services.checks.program(provider, model);
        state->services.queue.post([state, provider, problem] {
            BYOStore& byo = state->services.byo;
            // The test can take many seconds, time enough to choose another provider, so a result
            // for one no longer shown is dropped. Unlike a key check, it brings no model list
            // worth keeping.
            if (byo.provider.get() == provider) {
                if (problem) {
                    state->byoNote = problem;
                } else {
                    state->byoNote = L("준비됐어요. 이 컴퓨터에 로그인된 %@ 구독으로 답해요.", std::string(displayName(provider)));
                    byo.setLastFailure(std::nullopt);
                }
            }
            // Cleared whether or not the result was shown, since the flag serves the whole page
            // and not one provider.
            state->byoChecking = false;
            state->changed.emit();
        });
    });
}

void OwnAIPanel::deleteKey(BYOProvider provider) const {
    SettingsPageServices& services = state_->services;
    if (AIKeychain::remove(services.keyring, provider)) {
        // The model list came from a check with this key, so it goes too and modelRow falls back
        // to plain text. When the removal fails the key is still stored, and the list is kept with
        // it.
        services.byo.setAvailable(provider, std::nullopt);
        state_->byoNote = L("키를 지웠어요.");
    } else {
        state_->byoNote = L("키를 지우지 못했어요. 다시 해 주세요.");
    }
    changed();
}

}  // namespace kettlemoor
