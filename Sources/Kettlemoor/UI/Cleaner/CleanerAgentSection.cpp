/*
 * Lays out the cleaner's card of login and background items and opens the place where the desktop
 * manages them. The rows are built from the model's agents, and a row's button calls the model's
 * toggleAgent; busyAgent and agentNote in the model decide which row shows progress and whether a
 * warning stands under the list. A failed attempt to open the settings ends in agentNote, so its
 * message appears in this same card.
 */
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/ProgramChoice.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerRows.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The desktop's pages of login items, in the order tried.
const ProgramChoice& loginItemSettings() {
    // Built once, on the first call, and shared by the attempt to open a page and by the message
    // that tells which ones were missing.
    static const ProgramChoice choice{L("자동 시작 설정"),
                                      {{"org.gnome.tweaks.desktop", "GNOME Tweaks"},
                                       {"kcm_autostart.desktop", "KDE System Settings (Autostart)"}}};
    return choice;
}

}  // namespace

// The desktop's page of login items where it has one, else the autostart folder itself; the
// dashboard steps aside only once another program has it, and the card says what was tried.
void CleanerView::openLoginItemSettings() {
    auto& opener = AppOpener::shared();
    // When one of the pages opens, the folder is not tried at all.
    if (loginItemSettings().open(opener)) {
        marloClosePopover().emit();
        return;
    }
    const std::string folder = LoginItems::autostartFolder(CleanerPlaces::fromEnvironment());
    // The outcome arrives through a callback, so the popover is closed there and not right after
    // the call. The callback keeps its own copies of model_ and the folder and does not use this,
    // so it does not depend on the view still existing when the answer comes.
    opener.openLink("file://" + folder, [model = model_, folder](bool opened) {
        if (opened) {
            marloClosePopover().emit();
            return;
        }
        // Joins what was missing among the settings programs with the folder that could not be
        // opened, so the user still learns where to look by hand.
        model->agentNote.set(loginItemSettings().missing() + " " + L("자동 시작 폴더(%@)를 열 파일 관리자도 없어요.", folder));
    });
}

// Puts a note in the card when there are no agents, else the rows with dividers between them. The
// warning, if there is one, comes after the list, and the button for the desktop's settings is
// there in both cases.
View CleanerView::agentSection() {
    const auto& m = *model_;
    std::vector<View> rows;
    for (const auto& agent : m.agents.get()) rows.push_back(agentRow(agent));
    std::vector<View> card = rows.empty() ? std::vector<View>{cleanerrows::note(L("내가 설치한 백그라운드 항목이 없어요"))}
                                          : cleanerrows::divided(rows);
    if (m.agentNote.get()) {
        card.push_back(Text(*m.agentNote.get()).font(Font::system(11)).foregroundColor(Color::warn).fixedSize(false, true));
    }
    card.push_back(Divider());
    // This button uses this, unlike those in the rows, so the CleanerView has to be alive when it
    // is pressed.
    card.push_back(Button(Label(L("데스크톱 설정에서 자동 시작 항목 열기"), "gearshape"), [this] { openLoginItemSettings(); },
                          ButtonStyles::borderless)
                       .font(Font::system(12)));
    return VStack(8, Alignment::leading,
                  {
                      sectionTitle(L("로그인·백그라운드 항목"), std::nullopt).padding(Edges::top, 4),
                      Panel(card),
                      cleanerrows::caption(L("~/.config/autostart 와 ~/.config/systemd/user 에 있는 항목이에요. 끄기 전에 한 번 물어보고, 실행 중인 항목은 끝난 뒤에 꺼요. 끄면 보관 폴더에 옮겨 두어서 다시 켤 수 있어요. 정리하기에는 안 들어가요. 시스템에 설치된 로그인 항목은 이 목록에 없어요.")),
                  });
}

View CleanerView::agentRow(const LaunchAgent& agent) {
    // Only an enabled item with a real process id counts as running and has its button locked.
    // With pid 4312 an enabled item must finish first, while one already turned off can be turned
    // on again whatever its pid; a pid of 0 or below means no process.
    const bool running = agent.pid >= 1 && !agent.disabled;
    const auto& busy = model_->busyAgent.get();
    View action;
    // Agents are told apart by their file. While one is being switched, its row shows a spinner in
    // place of the button; with nothing busy the optional is empty and equals no file.
    if (busy == agent.file) {
        action = ProgressView().controlSize(ControlSize::small);
    } else {
        const std::string title = agent.disabled ? L("다시 켜기") : L("끄기");
        // The button gets copies of the model and the agent, because the agent here is a reference
        // into the model's list, which may have changed by the time of the press.
        auto model = model_;
        // A busy agent anywhere in the list disables the buttons of the other rows too, so a
        // second switch cannot be started from here before the first is done. The tooltip gives
        // the reason for a running item, otherwise the file.
        action = Button(title, [model, agent] { model->toggleAgent(agent); })
                     .controlSize(ControlSize::small)
                     .disabled(busy.has_value() || running)
                     .help(running ? L("지금 실행 중이라 끝난 뒤에 끌 수 있어요") : agent.file)
                     .accessibilityLabel(agent.label + " " + title);
    }
    const std::string detail =
        agent.state() + " · " + agent.when + " · " + RunawayRules::pathHint(agent.program, home_);
    return HStack(8, Alignment::center,
                  {
                      Symbol(agent.disabled ? "moon.zzz" : "gearshape.2")
                          .font(Font::system(14))
                          .foregroundColor(Color::secondary)
                          .frame(22, std::nullopt),
                      VStack(1, Alignment::leading,
                             {HStack(4, Alignment::center,
                                     {Text(agent.label).font(Font::system(12, FontWeight::medium)).lineLimit(1),
                                      when(agent.mine, [] {
                                          return View(Text(L("내가 만든 항목"))
                                                          .font(Font::system(10, FontWeight::medium))
                                                          .foregroundColor(Color::accent)
                                                          .fixedSize());
                                      })}),
                              Text(detail)
                                  .font(Font::system(11))
                                  .foregroundColor(running ? Color::warn : Color::secondary)
                                  .lineLimit(1)}),
                      Spacer(4),
                      action,
                  })
        .help(agent.file);
}

}  // namespace kettlemoor
