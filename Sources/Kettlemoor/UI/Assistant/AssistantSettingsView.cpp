/*
 * Builds the assistant's settings page as one column of panels and passes every change beneath it
 * on to `changed`. The constructor sets up the state shared by the panels and subscribes to the
 * stores. body() then puts the view tree together from what those stores hold at that moment. A
 * control writes to its store or to the shared state, the resulting signal reaches `changed`, and
 * an attached host is invalidated so that it builds the page again. State has to exist before the
 * subscriptions and the mail page, because both are made from the services inside it.
 */
#include "Kettlemoor/UI/Assistant/AssistantSettingsView.hpp"

#include <utility>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/App/Shell/PermissionFlow.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Integrations/AssistantVoice.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Engines/OnDeviceEngine.hpp"
#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelState.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentSettingsPanel.hpp"
#include "Kettlemoor/UI/Assistant/Settings/IntegrationsPanel.hpp"
#include "Kettlemoor/UI/Assistant/Settings/LineEditor.hpp"
#include "Kettlemoor/UI/Assistant/Settings/MailAccountsPage.hpp"
#include "Kettlemoor/UI/Assistant/Settings/NudgePanel.hpp"
#include "Kettlemoor/UI/Assistant/Settings/OwnAIPanel.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/Components/RemovalQuestion.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/SecretStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

using namespace viewkit;
using SettingsRows::note;
using SettingsRows::title;
using tessel::L;

// Read once, in the constructor. Setting it later affects pages made afterwards and leaves an open
// page as it is.
bool AssistantSettingsView::qaShowLines = false;

// Binds the page to the program-wide stores. The values are positional, so a new service has to be
// added at the same place here as in SettingsPageServices. Work that reaches beyond the page goes
// through callables, which lets another caller of the longer constructor put its own in their
// place.
SettingsPageServices SettingsPageServices::shared() {
    return {AssistantSettings::shared(),
            BYOStore::shared(),
            PopoverMemory::shared(),
            platform::MainQueue::shared(),
            platform::SecretStore::desktop(),
            [](std::string_view url, std::optional<std::string> anchor) {
                PermissionFlow::shared().openSettings(url, std::move(anchor));
            },
            [] { SpeechBubbleCenter::shared().dismiss(); },
            [](std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); },
            OwnAIChecks::live(),
            InboxSettings::shared(),
            InboxCenter::shared(),
            Pasteboard::general(),
            Phone::httpsTransport(),
            CalendarAccess::live(),
            [](std::optional<std::string> anchor, std::function<void(std::function<void()>)> prompt) {
                PermissionFlow::shared().holdUntilAnswered(std::move(anchor), prompt);
            },
            MailAccountsModel::over(MailAccounts::shared()),
            [](const std::string& title, const std::string& message, std::function<void(bool)> answered) {
                // The confirming button's label is fixed here, so callers supply just the title,
                // the message and the handler for the answer.
                askRemoval(title, message, tessel::L("빼기"), std::move(answered));
            },
            [] { return AssistantVoice::shared().whySilent(); },
            [] { return KdeConnect::find(); },
            nullptr,
            [](std::function<void(MailLink::Poll)> done) { MailLink::poll(done); }};
}

// Delegates with the address of the shared agent, which is never null, so a page made this way has
// the agent panel.
AssistantSettingsView::AssistantSettingsView(AppSettings& settings, std::function<void()> onBack)
    : AssistantSettingsView(settings, std::move(onBack), Services::shared(), &AgentCenter::shared()) {}

// A null `agent` is allowed: its signals are then not watched and body() leaves its panel out.
// Settings and agent are held by reference and by pointer, so both must outlive the page.
AssistantSettingsView::AssistantSettingsView(AppSettings& settings, std::function<void()> onBack, Services services,
                                             AgentCenter* agent)
    : settings_(settings), onBack_(std::move(onBack)), state_(std::make_shared<SettingsPageState>(std::move(services))),
      agent_(agent), agentPanel_(std::make_shared<AgentPanelState>()) {
    state_->showLines = qaShowLines;
    // Copied now because the onAppear in body() resets the remembered anchor. The copy in the
    // state still gives later rebuilds the same target.
    state_->anchor = state_->services.memory.anchor;
    // These connections capture `this`, which holds because the page cannot be copied. `watch_` is
    // declared after the state, the mail page and the agent panel state, so it is destroyed before
    // them.
    watch_.push_back(state_->changed.connect([this] { changed.emit(); }));
    watch_.push_back(state_->services.assistant.willChange.connect([this] { changed.emit(); }));
    watch_.push_back(state_->services.byo.willChange.connect([this] { changed.emit(); }));
    watch_.push_back(state_->services.inbox.willChange.connect([this] { changed.emit(); }));
    watch_.push_back(state_->services.inboxCenter.willChange.connect([this] { changed.emit(); }));
    watch_.push_back(settings_.willChange.connect([this] { changed.emit(); }));
    if (agent_) {
        // The loop deduces one pointer type from the braces, so a signal of another type needs its
        // own connect call. Goals and memory have signals of their own and are listed beside the
        // agent's.
        for (auto* signal : {&agent_->willChange, &agent_->goals.willChange, &agent_->memory.willChange, &agentPanel_->changed}) {
            watch_.push_back(signal->connect([this] { changed.emit(); }));
        }
    }

    SettingsPageServices& s = state_->services;
    // Made after the state, since it borrows stores and callbacks from the services there. The
    // getter captures the assistant store by reference and reads `mail` at each call, so it gives
    // the current value rather than the one at construction.
    mailPage_ = std::make_unique<MailAccountsPage>(MailAccountsPage::Services{
        s.mailAccounts, s.inbox, [&a = s.assistant] { return a.mail.get(); }, s.memory, s.openSettings, s.confirmRemoval});
    watch_.push_back(mailPage_->changed.connect([this] { changed.emit(); }));
}

// Defined here because the header only forward-declares MailAccountsPage, and the unique_ptr needs
// the complete type to delete it.
AssistantSettingsView::~AssistantSettingsView() = default;

// Each call adds a connection and keeps the earlier ones, so attaching a second host leaves the
// first one connected.
void AssistantSettingsView::attach(ViewHost& host) {
    hostWatch_.push_back(changed.connect([&host] { host.invalidate(); }));
}

View AssistantSettingsView::body() {
    // The onAppear handler captures this shared pointer instead of `this`, so the state it touches
    // stays alive even if the view outlasts the page.
    auto state = state_;
    const View content = VStack(8, Alignment::leading,
                                {
                                    Panel({OwnAIPanel(state_).body()}).id("byo"),
                                    when(agent_ != nullptr,
                                         [&] {
                                             // The agent is dereferenced inside the lambda, not in
                                             // the argument list, so a page without an agent never
                                             // evaluates it.
                                             return AgentSettingsPanel(*agent_, state_->services.byo, state_->services.keyring,
                                                                       agentPanel_)
                                                 .body()
                                                 .id("agent");
                                         }),
                                    Panel({IntegrationsPanel(state_, settings_).body()}).id("integrations"),
                                    Panel({mailPanel()}).id("mail"),
                                    Panel({personaPanel()}),
                                    Panel({enginePanel()}),
                                    Panel({NudgePanel(state_).body()}),
                                    Panel({linesDisclosure()}),
                                    Panel({voicePanel()}),
                                    Panel({neverPanel()}),
                                })
                             .onAppear([state] { state->services.memory.anchor.reset(); });
    return PageScaffold(L("비서 설정"), onBack_, std::nullopt, state_->anchor, content);
}

// The mail page is a member and survives rebuilds. The panels built inside body() are temporaries,
// so whatever they must remember has to live in `state_` or `agentPanel_`.
View AssistantSettingsView::mailPanel() const {
    return VStack(8, Alignment::leading, {title(L("메일 계정")), mailPage_->body()});
}

View AssistantSettingsView::personaPanel() const {
    AssistantSettings& a = state_->services.assistant;
    std::vector<std::pair<std::string, tessel::PersonaStyle>> styles;
    // Filled from the enum's cases, so a new style appears in the picker without a change here.
    for (const auto style : tessel::allCases<tessel::PersonaStyle>()) styles.emplace_back(tessel::label(style), style);
    // Capturing the local reference `a` by reference binds the store itself, so the closures stay
    // valid after this method returns.
    const Binding<tessel::PersonaStyle> persona{[&a] { return a.persona.get(); },
                                                [&a](tessel::PersonaStyle style) { a.persona.set(style); }};
    return VStack(8, Alignment::leading,
                  {
                      HStack(8, Alignment::center,
                             {title(L("말투")), Spacer(),
                              Picker(L("말투"), persona, std::move(styles)).controlSize(ControlSize::small).fixedSize()}),
                      note(personaNote()),
                  });
}

// Explains where the speaking style comes from. A style picked by the user gives a fixed sentence.
// With `auto_`, the style of the shown voice is used, and if that is missing or is `auto_` too,
// the preset of the shown character.
std::string AssistantSettingsView::personaNote() const {
    if (state_->services.assistant.persona.get() != tessel::PersonaStyle::auto_) return L("어떤 캐릭터든 이 말투로 말해요.");
    auto style = settings_.shownVoice().style;
    if (!style || *style == tessel::PersonaStyle::auto_) {
        // An id is passed for the cat and the original character alone. A cat, for example, is
        // looked up with `catID`, while for other kinds `id` stays empty and the kind decides.
        const auto kind = settings_.shownCharacter();
        std::optional<std::string> id;
        if (kind == tessel::SpriteCharacter::cat) id = settings_.catID.get();
        if (kind == tessel::SpriteCharacter::original) id = settings_.originalID.get();
        style = tessel::Persona::preset(kind, id);
    }
    const std::string tone = tessel::label(*style);
    // The arguments fill the placeholders in order: character name, tone, ending. Korean uses
    // "이에요" after a final consonant and "예요" after a vowel, so the ending is chosen from the tone
    // itself, not from the closing quote that stands between them.
    return L("%@의 기본 말투는 '%@'%@. 캐릭터를 바꾸면 말투도 따라 바뀌어요.", settings_.characterName(), tone,
             koreanPiece(particle(tone, "이에요", "예요")));
}

View AssistantSettingsView::enginePanel() const {
    // The computer's own model is never usable on this platform, so its reason is all there is.
    const auto reason = OnDeviceEngine::unavailableReason();
    // With no reason to show, the panel is just its title; `reason` is read only inside the
    // lambda, where it is known to hold a value.
    return VStack(8, Alignment::leading, {title(L("대화 엔진")), when(reason.has_value(), [&] { return note(*reason); })});
}

// Folds the line editor behind a button. The open flag lives in the shared state, so it survives
// rebuilds, and the editor object can be made anew each time.
View AssistantSettingsView::linesDisclosure() const {
    auto state = state_;
    const LineEditor editor(state_);
    const bool open = state_->showLines;
    const View label = HStack(5, Alignment::center,
                              {Symbol("chevron.right").rotationEffect(open ? 90 : 0).font(Font::system(10)),
                               editor.label()});
    return VStack(0, Alignment::leading,
                  {
                      Button(label,
                             [state] {
                                 // `showLines` is a plain flag that announces nothing by itself.
                                 // The emit after the flip is what reaches the page's `changed`
                                 // and gets the editor drawn or removed.
                                 state->showLines = !state->showLines;
                                 state->changed.emit();
                             },
                             ButtonStyles::plain),
                      when(open, [&] { return editor.content(); }),
                  });
}

View AssistantSettingsView::voicePanel() const {
    AssistantSettings& a = state_->services.assistant;
    const Binding<bool> voice{[&a] { return a.voice.get(); }, [&a](bool on) { a.voice.set(on); }};
    const auto& silence = state_->services.voiceSilence;
    // The reason for silence is asked for only while voice is on and a callable is set. With voice
    // off, or with no reason returned, `why` is empty and the ordinary note appears; otherwise the
    // warning takes its place.
    const auto why = a.voice.get() && silence ? silence() : std::nullopt;
    return VStack(8, Alignment::leading,
                  {
                      SettingsRows::switchRow(L("목소리로 읽어 주기"), voice, true),
                      why ? SettingsRows::warning(*why)
                          : note(L("답과 말풍선을 소리 내 읽어 줘요. 회의 중엔 꺼 두세요.")),
                  });
}

// Fixed text that reads no store. It tells the user how messages, mail and notifications are
// handled, so a change to that handling has to be carried into this wording by hand.
View AssistantSettingsView::neverPanel() const {
    return VStack(8, Alignment::leading,
                  {
                      HStack(5, Alignment::center, {Symbol("hand.raised"), Text(L("하지 않는 것"))})
                          .font(Font::system(12, FontWeight::semibold)),
                      note(L("문자·메일·알림 내용은 이 컴퓨터 안에서 말풍선과 대화에만 쓰고, 파일이나 기록에 남기지 않아요. 휴대폰 알림으로도 보내지 않아요. 내 AI에는 위에서 직접 켠 경우에만 일정 질문을 보내요.")),
                  });
}

}  // namespace kettlemoor
