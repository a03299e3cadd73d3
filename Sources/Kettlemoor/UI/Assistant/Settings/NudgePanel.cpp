/*
 * Builds the panel that decides when the character speaks unasked. Its controls read and write the
 * assistant settings directly, so the panel holds no values of its own and a copy of it acts on
 * the same shared state. The mute is stored as an end time and compared with the queue's clock,
 * and the note under the AI switch is worked out from the chosen provider, the connection method
 * and whether the program can be found.
 */
#include "Kettlemoor/UI/Assistant/Settings/NudgePanel.hpp"

#include <utility>
#include <vector>

#include "Kettlemoor/Agent/Loop/AgentEngine.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"
#include "Kettlemoor/UI/Assistant/Settings/WorkHoursRows.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using SettingsRows::note;
using SettingsRows::switchRow;
using SettingsRows::title;
using tessel::L;

bool NudgePanel::muted() const {
    // Nothing has to clear the time for a mute to end: once the clock reaches it, the comparison
    // fails and the character may speak again.
    const auto until = state_->services.assistant.mutedUntil.get();
    return until && state_->services.queue.clock().now() < *until;
}

void NudgePanel::muteForAnHour() const {
    // The clock counts in seconds, so a press at 14:10 sets 15:10, which is the time muteRow then
    // shows.
    state_->services.assistant.mutedUntil.set(state_->services.queue.clock().now() + 3600);
    state_->services.dismissBubble();
}

void NudgePanel::unmute() const { state_->services.assistant.mutedUntil.set(std::nullopt); }

std::optional<std::string> NudgePanel::noWriter() const {
    const BYOStore& byo = state_->services.byo;
    const auto provider = byo.provider.get();
    // Tested first because the checks below need a provider. Only the command-line method looks
    // for a program, and a state whose checks have no programPath function is treated as if the
    // program were there.
    if (!provider) return L("'AI 엔진'에서 내 AI를 고르기 전에는 정해 둔 대사로 말해요.");
    const auto& programPath = state_->services.checks.programPath;
    if (byo.method.get() == BYOSettings::Method::cli && programPath && !programPath(*provider)) {
        return L("%@ 프로그램을 찾지 못해서 정해 둔 대사로 말해요.", std::string(programName(*provider)));
    }
    return std::nullopt;
}

View NudgePanel::muteRow() const {
    const bool isMuted = muted();
    // Reading the time without a test holds because muted() is true only when one is set.
    const std::string text =
        isMuted ? TimeOfDay::shortTime(*state_->services.assistant.mutedUntil.get()) + L("까지 조용히 있어요") : L("말풍선 잠시 끄기");
    // The action keeps its own copy of the panel and the mute as it was drawn, so a press does
    // what the button's label said even if the mute has run out since.
    const auto action = [panel = *this, isMuted] { isMuted ? panel.unmute() : panel.muteForAnHour(); };
    return HStack(8, Alignment::center,
                  {
                      Text(text).font(Font::system(12)),
                      Spacer(),
                      Button(isMuted ? L("다시 말하기") : L("1시간 조용히"), action).controlSize(ControlSize::small),
                  });
}

View NudgePanel::aiNote() const {
    if (const auto why = noWriter()) return note(*why);
    return note(L("내 AI가 상황에 맞게 대사를 새로 써요. 답이 없거나 늦으면 정해 둔 대사로 말하고, '대사 고치기'에서 고친 대사는 그대로 말해요."));
}

View NudgePanel::body() const {
    // The bindings below keep this reference, so the settings must outlive the drawn view.
    AssistantSettings& a = state_->services.assistant;
    std::vector<std::pair<std::string, NudgeFrequency>> frequencies;
    for (const auto frequency : tessel::allCases<NudgeFrequency>()) frequencies.emplace_back(label(frequency), frequency);
    const Binding<NudgeFrequency> nudges{[&a] { return a.nudges.get(); }, [&a](NudgeFrequency f) { a.nudges.set(f); }};
    const Binding<bool> aiNudges{[&a] { return a.aiNudges.get(); }, [&a](bool on) { a.aiNudges.set(on); }};
    const Binding<bool> fortune{[&a] { return a.fortuneMorning.get(); }, [&a](bool on) { a.fortuneMorning.set(on); }};
    return VStack(8, Alignment::leading,
                  {
                      HStack(8, Alignment::center,
                             {title(L("먼저 말 걸기")), Spacer(),
                              Picker(L("먼저 말 걸기"), nudges, std::move(frequencies), PickerStyle::segmented)
                                  .controlSize(ControlSize::small)
                                  .fixedSize()}),
                      note(L("배터리 10%, 컴퓨터가 뜨거울 때, 오래 걸린 작업이 끝났을 때, CPU를 오래 쓰는 프로그램이 있을 때 말풍선으로 알려 줘요. 영상 회의 앱이 앞에 있으면 조용히 있어요.")),
                      Divider(),
                      switchRow(L("AI가 그때그때 대사 만들기"), aiNudges, false),
                      when(a.aiNudges.get(), [this] { return aiNote(); }),
                      Divider(),
                      WorkHoursRows(state_).body(),
                      Divider(),
                      switchRow(L("아침에 오늘의 운세 알려 주기"), fortune, false),
                      note(L("오전에 처음 켜져 있을 때 한 번 말해 줘요. 회의나 화면 녹화 중이면 건너뛰어요.")),
                      Divider(),
                      muteRow(),
                  });
}

}  // namespace kettlemoor
