#include "Kettlemoor/UI/Agent/Settings/NaverKeySection.hpp"

#include <utility>

#include "Kettlemoor/Agent/Shop/NaverShopClient.hpp"
#include "Kettlemoor/Agent/Shop/NaverShopKeychain.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelRows.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelState.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor::NaverKeySection {

using namespace viewkit;
using tessel::L;

namespace {

Binding<std::string> field(const std::shared_ptr<AgentPanelState>& state, std::string AgentPanelState::*text) {
    return {[state, text] { return (*state).*text; },
            [state, text](std::string typed) {
                (*state).*text = std::move(typed);
                state->changed.emit();
            }};
}

}  // namespace

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void save(platform::SecretStore& keyring, AgentPanelState& state) {
    if (NaverShopKeychain::save(keyring, trimmed(state.naverID), trimmed(state.naverSecret))) {
        state.naverID.clear();
        state.naverSecret.clear();
        state.naverNote = L("저장했어요.");
    } else {
        state.naverNote = KeyringNotice::refused(keyring, L("저장하지 못했어요."));
    }
    state.changed.emit();
}

View body(platform::SecretStore& keyring, std::shared_ptr<AgentPanelState> state) {
    const std::string hint = NaverShopKeychain::exists(keyring)
                                 ? L("네이버 쇼핑 키가 있어요. 상품 찾기에 최저가를 보여 줘요.")
                                 : L("네이버 개발자센터(%@)에서 검색 API 애플리케이션을 만들면 받는 Client ID와 Secret을 넣으면, AI를 쓰지 "
                                     "않고 최저가를 보여 줘요.",
                                     std::string(NaverShopClient::developerHost));
    const bool incomplete = state->naverID.empty() || state->naverSecret.empty();
    return AgentPanelRows::section(
        5, L("가격 확인 (선택)"),
        {
            AgentPanelRows::note(hint),
            HStack(6, Alignment::center,
                   {
                       TextField("Client ID", field(state, &AgentPanelState::naverID)).font(Font::system(11)),
                       SecureField("Client Secret", field(state, &AgentPanelState::naverSecret)).font(Font::system(11)),
                       Button(L("저장"), [&keyring, state] { save(keyring, *state); })
                           .controlSize(ControlSize::small)
                           .disabled(incomplete),
                   }),
            when(state->naverNote.has_value(), [&] { return AgentPanelRows::note(*state->naverNote); }),
        });
}

}  // namespace kettlemoor::NaverKeySection
