#include "Kettlemoor/UI/Drift/DriftSection.hpp"

#include <fmt/format.h>

#include <QCursor>
#include <QMenu>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Components/Checkbox.hpp"
#include "Kettlemoor/UI/Drift/AppDisplayName.hpp"
#include "Kettlemoor/UI/Drift/DriftColors.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "Kettlemoor/UI/Drift/DriftTimeline.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "Kettlemoor/UI/Drift/TintedPanel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr double kLargeText = 1.15;

}  // namespace

DriftSection::DriftSection(DriftCenter& center, const AppSettings& settings, double now)
    : center_(center),
      settings_(settings),
      now_(now),
      places_(DriftExtensionPlaces::find(DriftTabHosts::Homes::user(), DriftExtensionPlaces::Programs::here())) {}

double DriftSection::scale() const { return settings_.settingsTextLarge.get() ? kLargeText : 1.0; }

std::optional<Color> DriftSection::tint() const { return kettlemoor::tint(settings_.palette.get(), DesktopTool::drift); }

void DriftSection::addSite(DriftLabel label) {
    DriftLists lists = center_.settings().lists;
    lists.add(site, label);
    center_.setLists(std::move(lists));
    site.clear();
    changed.emit();
}

void DriftSection::addApp(const std::string& app) {
    DriftLists lists = center_.settings().lists;
    lists.add(app, DriftLabel::drift);
    center_.setLists(std::move(lists));
}

void DriftSection::remove(const std::string& entry) {
    DriftLists lists = center_.settings().lists;
    lists.remove(entry);
    center_.setLists(std::move(lists));
}

View DriftSection::row(const std::string& title, View content) const {
    const double k = scale();
    return HStack(10, Alignment::center,
                  {Text(title)
                       .font(Font::system(12 * k))
                       .foregroundColor(Color::secondary)
                       .fixedSize(false, true)
                       .frame(92 * k, std::nullopt, Alignment::leading),
                   std::move(content)});
}

View DriftSection::onOff(const std::string& title, Binding<bool> isOn) const {
    return Toggle(title, std::move(isOn))
        .labelsHidden()
        .controlSize(ControlSize::mini)
        .tint(tint().value_or(Color::accent));
}

View DriftSection::chips(const std::string& title, const std::vector<std::string>& items,
                         std::function<void(const std::string&)> remove) const {
    const Font small = Font::system(10 * scale());
    View content;
    if (items.empty()) {
        content = Text(L("없음")).font(small).foregroundColor(Color::secondary);
    } else {
        std::vector<View> chipViews;
        for (const auto& item : items) {
            const std::string name = appDisplayName(item);
            chipViews.push_back(HStack(2, Alignment::center,
                                       {Text(name).font(small).lineLimit(1),
                                        Button(Symbol("xmark").font(Font::system(7, FontWeight::bold)),
                                               [remove, item] { remove(item); }, ButtonStyles::plain)
                                            .accessibilityLabel(L("%@ 빼기", appDisplayName(item)))})
                                    .padding(Edges::horizontal, 6)
                                    .padding(Edges::vertical, 2)
                                    .background(Capsule().fill(Color::primary.opacity(0.08)))
                                    .id(item));
        }
        content = FlowRow{4}.body(std::move(chipViews));
    }
    return HStack(6, Alignment::top,
                  {Text(title).font(small).foregroundColor(Color::secondary).frame(52, std::nullopt, Alignment::leading),
                   content});
}

View DriftSection::appMenu(const std::string& title, std::function<void(const std::string&)> pick) const {
    DriftDesk& desk = center_.desk();
    return Button(Text(title).font(Font::system(11 * scale())),
                  [&desk, pick] {
                      QMenu menu;
                      const std::string own = desk.ownId();
                      for (const DriftApp& app : desk.runningApps()) {
                          if (app.id.empty() || app.id == own) continue;
                          const std::string id = app.id;
                          QObject::connect(menu.addAction(QString::fromStdString(app.name.empty() ? app.id : app.name)),
                                           &QAction::triggered, [pick, id] { pick(id); });
                      }
                      menu.exec(QCursor::pos());
                  },
                  ButtonStyles::borderless)
        .controlSize(ControlSize::small)
        .fixedSize();
}

View DriftSection::header() const {
    const double k = scale();
    const auto cardTint = tint();
    DriftCenter& center = center_;
    return HStack(8, Alignment::center,
                  {
                      Text("🐾")
                          .font(Font::system(14 * k))
                          .frame(26 * k, 26 * k)
                          .background(Circle().fill(cardTint ? cardTint->opacity(0.25) : Color::primary.opacity(0.08)))
                          .accessibilityHidden(),
                      Text(L("딴짓 지킴이")).font(Font::system(13 * k, FontWeight::bold, FontDesign::rounded)),
                      Spacer(),
                      Toggle(L("딴짓 지킴이"), {[&center] { return center.settings().on; }, [&center](bool on) { center.setOn(on); }})
                          .labelsHidden()
                          .controlSize(ControlSize::small)
                          .tint(cardTint.value_or(Color::accent))
                          .id("drift.on"),
                  });
}

View DriftSection::hourPicker(const std::string& title, bool end) const {
    DriftCenter& center = center_;
    std::vector<std::pair<std::string, int>> hours;
    for (int h = 0; h < 24; ++h) hours.emplace_back(fmt::format("{:02d}", h), h);
    Binding<int> hour{[&center, end] {
                          const DriftHours& stored = center.settings().hours;
                          return (end ? stored.end : stored.start) / 60;
                      },
                      [&center, end](int h) {
                          DriftHours changed = center.settings().hours;
                          (end ? changed.end : changed.start) = h * 60;
                          center.setHours(changed);
                      }};
    return Picker<int>(title, hour, std::move(hours), PickerStyle::menu)
        .controlSize(ControlSize::small)
        .frame(54, std::nullopt)
        .id(end ? "drift.hours.end" : "drift.hours.start");
}

View DriftSection::hoursRow() const {
    DriftCenter& center = center_;
    const double k = scale();
    const bool hoursOn = center.settings().hoursOn;
    return row(L("근무 시간"),
               // The hours go on to a second line where they do not fit beside the switch.
               FlowRow{4, true}.body(
                      {
                          onOff(L("근무 시간에 지켜보기"),
                                {[&center] { return center.settings().hoursOn; }, [&center](bool on) { center.setHoursOn(on); }}),
                          HStack(4, Alignment::center,
                                 {hourPicker(L("시작"), false),
                                  Text("~").font(Font::system(11 * k)).foregroundColor(Color::secondary),
                                  hourPicker(L("끝"), true),
                                  checkbox(L("평일만"),
                                           {[&center] { return center.settings().hours.weekdaysOnly; },
                                            [&center](bool on) {
                                                DriftHours changed = center.settings().hours;
                                                changed.weekdaysOnly = on;
                                                center.setHours(changed);
                                            }},
                                           11 * k)
                                      .controlSize(ControlSize::small)})
                              .fixedSize()
                              .disabled(!hoursOn),
                      }));
}

View DriftSection::listsEditor() {
    const double k = scale();
    const bool typed = !site.empty();
    return VStack(5, Alignment::leading,
                  {
                      row(L("목록에 넣기"),
                          HStack(4, Alignment::center,
                                 {
                                     TextField(L("사이트 주소"), {[this] { return site; },
                                                                  [this](std::string text) {
                                                                      site = std::move(text);
                                                                      changed.emit();
                                                                  }})
                                         .font(Font::system(11 * k))
                                         .controlSize(ControlSize::small)
                                         .id("drift.site"),
                                     Button(L("집중"), [this] { addSite(DriftLabel::focus); }).controlSize(ControlSize::small).disabled(!typed),
                                     Button(L("딴짓"), [this] { addSite(DriftLabel::drift); }).controlSize(ControlSize::small).disabled(!typed),
                                     appMenu(L("앱…"), [this](const std::string& app) { addApp(app); }),
                                 })),
                      chips(L("집중 목록"), center_.settings().lists.focus, [this](const std::string& entry) { remove(entry); }),
                      chips(L("딴짓 목록"), center_.settings().lists.drift, [this](const std::string& entry) { remove(entry); }),
                      Text(L("기본 딴짓: 영상·SNS·쇼핑·커뮤니티·게임·웹툰 사이트와 게임 앱. 업무 프로필에 '영상 편집'처럼 쓰면 그 종류는 딴짓으로 "
                             "치지 않아요. 카드에서 '딴짓 아님'을 누르면 집중 목록으로 옮겨요."))
                          .font(Font::system(10 * k))
                          .foregroundColor(Color::secondary)
                          .fixedSize(false, true),
                  });
}

View DriftSection::today() const {
    const double k = scale();
    const auto minutes = center_.log().minutes(now_, center_.calendar());
    auto of = [&](DriftLabel label) {
        const auto found = minutes.find(label);
        return found == minutes.end() ? 0 : found->second;
    };
    return VStack(4, Alignment::leading,
                  {
                      HStack(8, Alignment::center,
                             {Text(L("오늘")).font(Font::system(12 * k)).foregroundColor(Color::secondary),
                              Text(L("집중 %lld분 · 중립 %lld분 · 딴짓 %lld분", of(DriftLabel::focus), of(DriftLabel::neutral),
                                     of(DriftLabel::drift)))
                                  .font(Font::system(11 * k).monospacedDigit())
                                  .id("drift.today"),
                              Spacer()}),
                      DriftTimeline{center_.log().today(now_, center_.calendar()), now_, 12, center_.calendar()}.body(),
                  });
}

View DriftSection::settingsBlock() {
    DriftCenter& center = center_;
    const double k = scale();
    const DriftSettings& s = center.settings();
    const bool enabled = s.on || s.withTimer;
    // This system has no on-device language model, so the switch stays off and says so.
    const bool onDeviceReady = false;
    std::vector<std::pair<std::string, int>> needed;
    for (int n = DriftSettings::neededMin; n <= DriftSettings::neededMax; ++n) needed.emplace_back(L("%lld분", n * 3), n);
    return VStack(7, Alignment::leading,
                  {
                      hoursRow(),
                      row(L("딴짓 확정"),
                          Picker<int>(L("딴짓 확정"),
                                      {[&center] { return center.settings().needed; }, [&center](int n) { center.setNeeded(n); }},
                                      std::move(needed), PickerStyle::segmented)
                              .controlSize(ControlSize::small)),
                      row(L("브라우저 탭"),
                          VStack(2, Alignment::leading,
                                 {onOff(L("브라우저 탭 보기"),
                                        {[&center] { return center.settings().tabs; }, [&center](bool on) { center.setTabs(on); }}),
                                  when(s.tabs, [&] { return extensionRows(); }),
                                  when(!s.deniedBrowsers.empty(), [&] {
                                      return View(Text(L("허용 안 된 브라우저는 앱 이름으로만 봐요. 데스크톱 설정에서 켤 수 있어요."))
                                                      .font(Font::system(10 * k))
                                                      .foregroundColor(Color::orange)
                                                      .fixedSize(false, true));
                                  })})),
                      row(L("업무 프로필"),
                          TextField(L("예: 앱 개발자, 영상 편집자"),
                                    {[&center] { return center.settings().profile; },
                                     [&center](std::string text) { center.setProfile(std::move(text)); }})
                              .font(Font::system(11 * k))
                              .controlSize(ControlSize::small)
                              .id("drift.profile")),
                      row(L("이 컴퓨터 AI"),
                          HStack(6, Alignment::center,
                                 {onOff(L("애매한 건 이 컴퓨터 AI에게 묻기"),
                                        {[&center] { return center.settings().useAI; }, [&center](bool on) { center.setUseAI(on); }})
                                      .disabled(!onDeviceReady),
                                  Text(onDeviceReady ? L("규칙이 모르는 것만, 컴퓨터 안에서") : L("이 컴퓨터에서는 쓸 수 없어요"))
                                      .font(Font::system(10 * k))
                                      .foregroundColor(Color::secondary)
                                      .lineLimit(2)})),
                      listsEditor(),
                      Divider().padding(Edges::vertical, 2),
                      VStack(7, Alignment::leading, {catRows()}),
                      Divider().padding(Edges::vertical, 2),
                      today(),
                  })
        .disabled(!enabled)
        .opacity(enabled ? 1 : 0.55);
}

View DriftSection::body() {
    DriftCenter& center = center_;
    const double k = scale();
    const auto cardTint = tint();
    const bool on = center.settings().on;
    return TintedPanel(
        cardTint ? std::optional<Color>(on ? *cardTint : cardTint->opacity(0.5)) : std::nullopt,
        {
            header(),
            Text(L("딴짓이 길어지면 아까 하던 일로 돌아가자고 말해 줘요. 고양이가 대신 닫아 줄 수도 있어요"))
                .font(Font::system(12 * k))
                .foregroundColor(Color::primary.opacity(0.8))
                .fixedSize(false, true),
            row(L("타이머 중 자동"),
                onOff(L("집중 타이머 중엔 자동으로 켜기"),
                      {[&center] { return center.settings().withTimer; }, [&center](bool value) { center.setWithTimer(value); }})),
            settingsBlock(),
            HStack(0, {Spacer(), Button(L("기록 지우기"), [&center] { center.clearLog(); }).controlSize(ControlSize::small).id("drift.clearLog")}),
            Text(L("판단은 모두 이 컴퓨터 안에서 해요. 화면을 녹화하거나 찍지 않고, 기록은 3분마다 사이트나 앱 이름 하나와 집중·중립·딴짓만 "
                   "7일 동안 남겨요. 회의·화면 공유·녹화 중에는 카드를 미뤄요."))
                .font(Font::system(11 * k))
                .foregroundColor(Color::secondary)
                .fixedSize(false, true),
        });
}

}  // namespace kettlemoor
