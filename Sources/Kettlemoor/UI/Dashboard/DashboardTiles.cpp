/*
 * Lays out the dashboard's tiles and carries out the actions behind them. Most tiles just ask
 * setPage for a page, which is built later, when body() runs. The system monitor tile starts an
 * outside program instead and keeps a note when none could be opened, while the last tile opens a
 * menu that leads to the update check or to onQuit_.
 */
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/ProgramChoice.hpp"
#include "Kettlemoor/UI/Components/TileButton.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/UI/Dashboard/MoreMenu.hpp"
#include "Kettlemoor/UI/Settings/SettingsView.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

// The system monitors of the common desktops, in the order tried.
const ProgramChoice& systemMonitors() {
    // Built on the first call and kept for the rest of the run, so the reference returned stays
    // valid.
    static const ProgramChoice choice{L("시스템 모니터"),
                                      {{"org.gnome.SystemMonitor.desktop", "GNOME System Monitor"},
                                       {"gnome-system-monitor.desktop", "GNOME System Monitor"},
                                       {"org.kde.plasma-systemmonitor.desktop", "Plasma System Monitor"},
                                       {"org.kde.ksysguard.desktop", "KSysGuard"},
                                       {"xfce4-taskmanager.desktop", "Xfce Task Manager"},
                                       {"mate-system-monitor.desktop", "MATE System Monitor"},
                                       {"lxtask.desktop", "LXTask"}}};
    return choice;
}

}  // namespace

viewkit::View DashboardView::buttons() {
    using namespace viewkit;
    // kind is copied into the closure, which outlives this call. The payload stays empty, so the
    // settings tile opens that page without jumping to the update card.
    const auto go = [this](DashboardPage::Kind kind) { return [this, kind] { setPage(DashboardPage{kind, {}}); }; };
    return VStack(8, Alignment::center,
                  {
                      TileButton("sparkles", L("클리너"), go(DashboardPage::Kind::cleaner)),
                      TileButton("shield.lefthalf.filled", L("보안"), go(DashboardPage::Kind::security)),
                      TileButton("person.crop.square", L("캐릭터 선택"), go(DashboardPage::Kind::dog)),
                      TileButton("square.and.pencil", L("꾸미기"), go(DashboardPage::Kind::customize)),
                      TileButton("house", L("펫 키우기"), go(DashboardPage::Kind::pet)),
                      TileButton("bubble.left.and.bubble.right", L("AI 비서"), go(DashboardPage::Kind::assistant)),
                      TileButton("waveform.path.ecg", L("시스템 모니터"), [this] { openActivityMonitor(); }),
                      TileButton("gearshape", L("설정"), go(DashboardPage::Kind::settings)),
                      TileButton("ellipsis", L("더보기"),
                                 [this] { MoreMenu::show([this] { checkUpdate(); }, onQuit_); }),
                  });
}

// An empty result means a program was opened; otherwise the text says what is missing. The popover
// is asked to close only on success, so a failure leaves it to show the note.
std::optional<std::string> DashboardView::startSystemMonitor() {
    if (!systemMonitors().open(services_.opener)) return systemMonitors().missing();
    marloClosePopover().emit();
    return std::nullopt;
}

void DashboardView::openActivityMonitor() {
    // A successful start returns nothing and so wipes the note of an earlier failure. changed is
    // emitted in both cases, so the note's arrival and its removal are both announced.
    monitorNote_ = startSystemMonitor();
    if (monitorNote_ && HotspotPanel::qaLog) HotspotPanel::qaLog("dash note " + *monitorNote_);
    changed.emit();
}

void DashboardView::checkUpdate() {
    // The settings page, made anew even while it is on show, comes to the update card whose
    // status line answers the check, wherever the page was scrolled.
    setPageAnew(DashboardPage{DashboardPage::Kind::settings, std::string(SettingsView::updatesAnchor)});
    updater_.check(true);
}

}  // namespace kettlemoor
