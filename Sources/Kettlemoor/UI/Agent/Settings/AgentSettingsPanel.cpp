#include "Kettlemoor/UI/Agent/Settings/AgentSettingsPanel.hpp"

#include <utility>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentGoalsSection.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentLogSection.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentMemorySection.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelRows.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelState.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentRulesSection.hpp"
#include "Kettlemoor/UI/Agent/Settings/NaverKeySection.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using AgentPanelRows::bullet;
using AgentPanelRows::note;
using tessel::L;

AgentSettingsPanel::AgentSettingsPanel(AgentCenter& agent, BYOStore& byo, platform::SecretStore& keyring,
                                       std::shared_ptr<AgentPanelState> state)
    : agent_(agent), byo_(byo), keyring_(keyring), state_(std::move(state)) {}

Binding<bool> AgentSettingsPanel::agentSwitch() const {
    AgentCenter& agent = agent_;
    auto state = state_;
    return {[&agent] { return agent.enabled.get() && agent.consented.get(); },
            [&agent, state](bool on) {
                if (on && !agent.consented.get()) {
                    state->askingConsent = true;
                    state->changed.emit();
                    return;
                }
                agent.enabled.set(on);
            }};
}

void AgentSettingsPanel::agree() const {
    agent_.consented.set(true);
    agent_.enabled.set(true);
    state_->askingConsent = false;
    state_->changed.emit();
}

void AgentSettingsPanel::decline() const {
    state_->askingConsent = false;
    state_->changed.emit();
}

std::vector<std::string> AgentSettingsPanel::consentBullets(std::optional<BYOProvider> provider) {
    const std::string name = provider ? std::string(displayName(*provider)) : L("내 AI");
    return {
        L("부탁한 말과 오늘 날짜는 연결한 AI(%@)로 보내져요.", name),
        L("비서 설정에서 '일정도 내 AI로'를 켰다면 일정 제목도 보내져요."),
        L("비밀번호와 카드 번호는 AI로 보내지 않아요. 연락처 주소는 메일을 보낼 때 메일 서버로만 가요."),
        L("'받은 메시지·일정도 내 AI로'를 켜면 비서가 일을 하려고 일정, 메일 본문, 연락처의 메일·전화번호, 기억한 것을 "
          "연결한 AI로 읽을 수 있어요. 끄면 읽지 않아요."),
        L("보내기·만들기는 카드에서 확인한 뒤에만 하고, 결제·송금·비밀번호 변경·본인인증은 하지 않아요."),
        L("맡긴 일은 아직 남겨 두기만 하고, 찾아보거나 대신 하지 않아요."),
        L("에이전트 브라우저는 쇼핑·항공권 사이트를 열어 찾아보고, 장바구니 담기처럼 상태를 바꾸는 버튼은 확인받아 눌러요. "
          "결제·로그인 화면이 나오면 멈추고 넘겨요."),
    };
}

View AgentSettingsPanel::header() const {
    const std::string title = L("비서가 행동하기");
    return HStack(8, Alignment::center,
                  {
                      HStack(4, Alignment::center, {Symbol("wand.and.stars"), Text(title)})
                          .font(Font::system(12, FontWeight::semibold)),
                      Spacer(),
                      Toggle(title, agentSwitch()).labelsHidden().controlSize(ControlSize::small),
                  });
}

View AgentSettingsPanel::consentSection() const {
    std::vector<View> rows{Divider(), SettingsRows::title(L("켜기 전에 확인해 주세요"))};
    for (const auto& point : consentBullets(byo_.provider.get())) rows.push_back(bullet(point));
    const AgentSettingsPanel panel = *this;
    rows.push_back(HStack(8, Alignment::center,
                          {
                              Button(L("동의하고 켜기"), [panel] { panel.agree(); }, ButtonStyles::borderedProminent)
                                  .controlSize(ControlSize::small),
                              Button(L("취소"), [panel] { panel.decline(); }).controlSize(ControlSize::small),
                          }));
    return VStack(6, Alignment::leading, std::move(rows));
}

View AgentSettingsPanel::agentSections() const {
    return VStack(8, Alignment::leading,
                  {
                      AgentRulesSection::body(agent_),
                      AgentGoalsSection::body(agent_.goals),
                      AgentMemorySection::body(agent_.memory),
                      NaverKeySection::body(keyring_, state_),
                      AgentLogSection::body(agent_.pending.audit().url(), state_),
                  });
}

View AgentSettingsPanel::body() const {
    return Panel({
        header(),
        note(L("메일 보내기, 일정·미리알림 추가, 쇼핑·항공권 찾기를 대신 준비하고, 맡긴 일은 적어 둬요. 하기 전에 카드로 보여 주고, "
               "확인해야 실행해요. 결제와 송금은 언제나 직접 해요.")),
        when(!byo_.provider.get().has_value(),
             [] { return note(L("먼저 위의 'AI 엔진'에서 Claude, ChatGPT 또는 Gemini를 연결해 주세요. 계획은 연결한 AI가 세워요.")); }),
        when(state_->askingConsent, [this] { return consentSection(); }),
        when(agent_.enabled.get() && agent_.consented.get(), [this] { return agentSections(); }),
    });
}

}  // namespace kettlemoor
