/*
 * Builds the settings page from panels and keeps the little state that belongs to it: the login
 * switch, its last error, and whether the help sheet or the guide lies on top. Settings are not
 * copied; bindings read and write the AppSettings or the services directly. Changes in those
 * sources and in the page's own state all end in the one signal `changed`, which attach() ties to
 * the host's redraw. Services bundles everything the page reaches outside itself, so it can be
 * constructed with the shared objects or with others.
 */
#include "Kettlemoor/UI/Settings/SettingsView.hpp"

#include <exception>

#include "Kettlemoor/AIDraw/AutoRefine.hpp"
#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/LoginItem.hpp"
#include "Kettlemoor/App/Shell/ProblemReport.hpp"
#include "Kettlemoor/App/SettingsFile/SetupFlow.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "Kettlemoor/UI/GuideSheet/GuideSheet.hpp"
#include "Kettlemoor/UI/Settings/MotionSettingsView.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "Kettlemoor/UI/Settings/HelpSheet.hpp"
#include "Kettlemoor/UI/Plugins/UpdateCard.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdate.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The platform's standard gap between the controls of a row.
constexpr double rowSpacing = 8;
// The guide closes and the popover with it before the character says the tour's first line.
constexpr double tourDelay = 0.35;

Text note(const std::string& text) {
    return Text(text).font(Font::system(11)).foregroundColor(Color::secondary);
}

}  // namespace

// The values are matched to the members of Services by position, so their order here has to follow
// the struct. The desktop view is made afresh for each call, while the report and the self-update
// check are functions, evaluated only when the page asks.
SettingsView::Services SettingsView::sharedServices() {
    return {LoginItem::shared(),
            AutoRefine::shared(),
            Updater::shared(),
            MotionStore::shared(),
            std::make_shared<DesktopSettingsView>(),
            platform::MainQueue::shared(),
            AppDefaults::store(),
            Tour::shared(),
            SpeechBubbleCenter::shared(),
            AppOpener::shared(),
            Pasteboard::general(),
            [] { return Diagnostics::report(); },
            {SetupFlow::exportPicked, SetupFlow::importPicked, SetupFlow::showBackups},
            [] { return NubbinUpdate::whyNotBySelf(NubbinUpdate::shared().installKind()); }};
}

SettingsView::SettingsView(AppSettings& settings, std::set<tessel::ExtraMotion> available, std::function<void()> onBack)
    : SettingsView(settings, std::move(available), std::move(onBack), sharedServices()) {}

// loginOn_ is filled by readLogin(), which goes through services_. Members are initialised in the
// order of their declaration, so services_ must stay declared before loginOn_.
SettingsView::SettingsView(AppSettings& settings, std::set<tessel::ExtraMotion> available, std::function<void()> onBack,
                           Services services)
    : settings_(settings),
      available_(std::move(available)),
      onBack_(std::move(onBack)),
      services_(std::move(services)),
      loginOn_(readLogin()) {
    // Every source feeds the same handler, since the page is rebuilt as a whole and need not know
    // what changed.
    const auto announce = [this] { changed.emit(); };
    watch_.push_back(settings_.willChange.connect(announce));
    watch_.push_back(services_.refine.route.didChange.connect(announce));
    watch_.push_back(services_.updater.changed.connect(announce));
    watch_.push_back(services_.motion.willChange.connect(announce));
    // The desktop section is optional: attach() and page() test the pointer too.
    if (services_.desktop) watch_.push_back(services_.desktop->changed.connect(announce));
}

// Defined in this file because HelpSheet is a complete type here, which is needed to destroy the
// sheet held by help_.
SettingsView::~SettingsView() = default;

// Keeps a reference to the host, which must outlive these connections. Each call adds another
// connection and replaces none.
void SettingsView::attach(ViewHost& host) {
    hostWatch_.push_back(changed.connect([&host] { host.invalidate(); }));
    if (services_.desktop) services_.desktop->attach(host);
}

bool SettingsView::readLogin() const { return services_.login.status() == LoginItem::Status::enabled; }

// Asks the system to change the login item and then reads the state back. A failure is kept as
// text for programPanel() and does not leave this method.
void SettingsView::setLoginOn(bool on) {
    try {
        services_.login.setEnabled(on);
        // Cleared only after setEnabled() returned, so a success removes the message of an earlier
        // failure.
        loginError_.reset();
    } catch (const std::exception& error) {
        loginError_ = L("설정하지 못했어요: ") + error.what();
    }
    // The switch shows what the system did, not what was asked for.
    loginOn_ = readLogin();
    // Sent after failures too: the switch has to return to the real state and the error line has
    // to appear.
    changed.emit();
}

Binding<bool> SettingsView::loginBinding() {
    return {[this] { return loginOn_; }, [this](bool on) { setLoginOn(on); }};
}

void SettingsView::showHelp() {
    // Lets go of the previous sheet's signal before that sheet is replaced below.
    helpWatch_ = {};
    // The report is made once on opening, so what the user reads is the same text that is copied
    // or mailed, even if the state of the app moves on.
    helpReport_ = services_.report();
    help_ = std::make_unique<HelpSheet>(*helpReport_, [this] { closeHelp(); }, services_.pasteboard, services_.opener);
    // Passes the sheet's signal on, as the host listens only to the page. Without it the copy
    // button would not show its new title.
    helpWatch_ = help_->changed.connect([this] { changed.emit(); });
    changed.emit();
}

// The watch goes before the sheet whose signal it is connected to, and the redraw is asked for
// last, when help_ is already empty and body() leaves the overlay out.
void SettingsView::closeHelp() {
    helpWatch_ = {};
    help_.reset();
    helpReport_.reset();
    changed.emit();
}

void SettingsView::showGuide() {
    guide_ = true;
    changed.emit();
}

void SettingsView::closeGuide() {
    guide_ = false;
    changed.emit();
}

void SettingsView::startTour() {
    // Resets the flag first, so the guide is not there when the page is next drawn. The delay then
    // gives both closings time to finish.
    closeGuide();
    marloClosePopover().emit();
    // The call keeps its own handle, so the tour still starts when closing the popover takes the
    // page away.
    auto handle = std::make_shared<platform::Cancellable>();
    *handle = services_.queue.after(tourDelay, [handle, &tour = services_.tour, &bubbles = services_.bubbles,
                                                defaults = services_.defaults] { tour.begin(bubbles, *defaults); });
}

void SettingsView::openSource() {
    // The popover is closed before the browser is asked to open the page, in the same order as
    // openFile() on the security page.
    marloClosePopover().emit();
    services_.opener.openURL(AppInfo::repoURL);
}

// Lays the two sheets over the page. The guide is added last and would lie above the help sheet if
// both were open.
View SettingsView::body() {
    return page()
        .overlay(when(help_ != nullptr, [this] { return help_->body(); }))
        .overlay(when(guide_, [this] {
            // The guide is built on each redraw from guide_ alone; both of its ways out clear that
            // flag, startTour() by way of closeGuide().
            return GuideSheet([this] { startTour(); }, [this] { closeGuide(); }).body();
        }));
}

// Puts the sections in order. The AI panel appears only while the refine route has a value, and
// the watch on that route makes it come and go. An empty noSelfUpdate function counts as no reason
// given.
View SettingsView::page() {
    return PageScaffold(L("설정"), onBack_, std::nullopt, scrollTo_,
                        VStack(8, Alignment::center,
                               {
                                   programPanel(),
                                   MotionSettingsView(services_.motion, available_).body(),
                                   services_.desktop ? services_.desktop->body() : View(),
                                   when(services_.refine.route.get().has_value(), [this] { return aiPanel(); }),
                                   filePanel(),
                                   helpPanel(),
                                   UpdateCard(services_.updater, services_.noSelfUpdate ? services_.noSelfUpdate() : std::nullopt).body().id(std::string(updatesAnchor)),
                                   footer(),
                               }));
}

// The CPU switch writes straight to the settings, while the login switch goes through
// setLoginOn(), because the system can refuse. The error line takes up room only after such a
// failure.
View SettingsView::programPanel() {
    return Panel({
        switchRow(L("트레이에 CPU % 표시"),
                  {[this] { return settings_.showCPUPercent.get(); },
                   [this](bool on) { settings_.showCPUPercent.set(on); }}),
        Divider(),
        switchRow(L("로그인 시 자동 실행"), loginBinding()),
        when(loginError_.has_value(), [this] {
            return Text(*loginError_).font(Font::system(11)).foregroundColor(Color::red).fixedSize(false, true);
        }),
    });
}

View SettingsView::aiPanel() {
    const std::string title = L("AI 자동 다듬기");
    // Bound directly to the setting, whose change signal brings the redraw.
    const Binding<bool> isOn{[this] { return settings_.aiAutoRefine.get(); },
                             [this](bool on) { settings_.aiAutoRefine.set(on); }};
    return Panel({
        HStack(rowSpacing, Alignment::center,
               {
                   Text(title).font(Font::system(12, FontWeight::semibold)),
                   Spacer(),
                   Toggle(title, isOn).labelsHidden().controlSize(ControlSize::small),
               }),
        note(L("켜 두면 새 캐릭터에 사진을 넣을 때 비워 둔 모습(자는·뛰는 모습)을 AI가 그려요. 이때 사진이 ") +
             L("이 컴퓨터에 로그인된 ChatGPT(OpenAI)") + L("로 보내져요. 처음에는 꺼져 있어요."))
            .fixedSize(false, true),
    });
}

View SettingsView::filePanel() {
    // Only a short name for this method; each row takes its own copy of the function it runs.
    const auto& file = services_.file;
    return Panel({
        linkRow(L("내 설정 내보내기…"), "square.and.arrow.up", file.exportPicked),
        Divider(),
        linkRow(L("내 설정 가져오기…"), "square.and.arrow.down", file.importPicked),
        Divider(),
        linkRow(L("가져오기 전 백업 보기…"), "clock.arrow.circlepath", file.showBackups),
        note(L("내 컴퓨터끼리 설정을 옮기는 파일이에요. 직접 넣은 캐릭터와 매단 사진도 담기니 다른 사람에게는 조심해서 건네 "
               "주세요. 가져오기 전 상태는 최근 3개까지 백업에 남고, 백업 파일을 열면 그때로 돌아가요."))
            .fixedSize(false, true),
    });
}

View SettingsView::helpPanel() {
    return Panel({
        linkRow(L("사용법 다시 보기"), "questionmark.bubble", [this] { showGuide(); }),
        Divider(),
        linkRow(L("문제 보내기"), "ladybug", [this] { showHelp(); }),
        Divider(),
        linkRow(L("소스 코드 (GitHub)"), "chevron.left.forwardslash.chevron.right", [this] { openSource(); }),
    });
}

// The version is read when the footer is built and joined to the two translated parts.
View SettingsView::footer() const {
    return note(L("브램블윅 ") + AppInfo::version() + " · " + L("누구나 쓰고 고칠 수 있는 오픈 소스예요"));
}

// The text at the left is the visible label, so the toggle's own is hidden; it still gets the
// title as its name.
View SettingsView::switchRow(const std::string& title, Binding<bool> binding) const {
    return HStack(rowSpacing, Alignment::center,
                  {
                      Text(title).font(Font::system(12)),
                      Spacer(),
                      Toggle(title, std::move(binding)).labelsHidden().controlSize(ControlSize::mini),
                  });
}

// The whole row is one plain button, so a click on the gap or the arrow is meant to count as well
// as one on the words.
View SettingsView::linkRow(const std::string& title, const std::string& symbol, std::function<void()> action) const {
    const View label = HStack(rowSpacing, Alignment::center,
                              {
                                  Label(title, symbol).font(Font::system(12)),
                                  Spacer(),
                                  Symbol("chevron.right").font(Font::system(10)).foregroundColor(Color::secondary),
                              });
    // The label is set to the title alone, so the row is announced without its two symbols.
    return Button(label, std::move(action), ButtonStyles::plain).accessibilityLabel(title);
}

}  // namespace kettlemoor
