/*
 * Puts the pet page together: status line, room, gauges, care buttons and the section of the
 * selected tab. The views are built from the pet's state and hold no copy of it. User actions go
 * to the pet model or to setTab; changes in the settings, the model or the room come back through
 * the constructor's connections and are passed on as changed. Menus are described as plain entries
 * first and become a Qt menu when opened.
 */
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"

#include <cmath>

#include <fmt/format.h>

#include <QCursor>
#include <QMenu>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/UI/Components/FillBar.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using tessel::L;
using viewkit::Alignment;
using viewkit::Color;
using viewkit::Font;
using viewkit::FontWeight;
using viewkit::HStack;
using viewkit::Text;
using viewkit::View;
using viewkit::VStack;

// These strings double as lookup keys: title() passes them to L, so editing one also means
// updating its translations.
std::string_view rawValue(PetTab tab) {
    switch (tab) {
        case PetTab::missions: return "미션";
        case PetTab::shop: return "상점";
        case PetTab::decor: return "꾸미기";
        case PetTab::focus: return "집중";
        case PetTab::diary: return "일기";
    }
    return "";
}

std::string title(PetTab tab) { return L(rawValue(tab)); }

// room_ and focusTick_ are built from the member queue_, so queue_ must be declared before them:
// members are initialised in declaration order, whatever the order in this list.
PetHomeView::PetHomeView(SystemMonitor& monitor, AppSettings& settings, std::function<void()> onBack, PetModel& pet,
                         PetTab first, platform::MainQueue& queue, const LocalCalendar& calendar)
    : monitor_(monitor), settings_(settings), onBack_(std::move(onBack)), pet_(pet), queue_(queue),
      calendar_(calendar), tab_(first), room_(queue_), focusTick_(queue_) {
    // Three sources share one handler, so an observer of the page needs to watch just changed. The
    // handler captures this, so the connections must not outlive the view.
    const auto announce = [this] { changed.emit(); };
    subscriptions_.push_back(settings_.willChange.connect(announce));
    subscriptions_.push_back(pet_.willChange.connect(announce));
    subscriptions_.push_back(room_.changed.connect(announce));
}

const PetState& PetHomeView::state() const { return pet_.state(); }

void PetHomeView::setTab(PetTab tab) {
    // Choosing the current tab again emits nothing and so causes no needless rebuild.
    if (tab == tab_) return;
    tab_ = tab;
    changed.emit();
}

View PetHomeView::body() {
    // Kept in a local so that the sprites stay available while the room is built from them.
    const auto cache = sprites_.cache(settings_);
    const View content = VStack(10, Alignment::leading,
                                {
                                    status(),
                                    room_.body(*cache, state(), pet_.reaction()),
                                    gauges(),
                                    careButtons(),
                                    tabPicker(),
                                    section(),
                                });
    // The model is told the current time when the page appears, not while it is built, so building
    // the body leaves the pet untouched. The action captures the model and the queue instead of
    // the view.
    return PageScaffold(L("펫 키우기"), onBack_,
                        content.onAppear([&pet = pet_, &queue = queue_] { pet.adopt(queue.clock().now()); }));
}

View PetHomeView::status() const {
    const PetState& s = state();
    // The bar gets the raw fraction, while the spoken percentage is clamped first. The stage name
    // joins the line from level 5, where the first ornament is reached.
    return HStack(8, Alignment::center,
                  {
                      Text(settings_.characterName()).font(Font::system(13, FontWeight::bold)).lineLimit(1),
                      Text(L("Lv %lld", s.level)).font(Font::system(12, FontWeight::semibold)).monospacedDigit(),
                      FillBar(xpFraction(s), Color::purple, 6)
                          .frame(70, std::nullopt)
                          .accessibilityElement(false)
                          .accessibilityLabel(L("다음 레벨까지"))
                          .accessibilityValue(fmt::format("{:.1f}%", FillBar::clamped(xpFraction(s)) * 100)),
                      viewkit::when(s.level >= 5, Text(title(petStage(s.level)))
                                                      .font(Font::system(11))
                                                      .foregroundColor(Color::secondary)),
                      viewkit::Spacer(4),
                      coinLabel(),
                  });
}

View PetHomeView::coinLabel() const {
    return HStack(3, Alignment::center,
                  {
                      viewkit::Symbol("circle.circle.fill").foregroundColor(Color::yellow),
                      Text(L("%lld 코인", state().coins)).monospacedDigit(),
                  })
        .font(Font::system(12, FontWeight::medium))
        .accessibilityElement(true);
}

double PetHomeView::xpFraction(const PetState& state) {
    // A level needs ten points per level plus 20: level 1 needs 30, so 15 points fill half the
    // bar. Converting before dividing matters, as integer division would drop the fraction.
    return static_cast<double>(state.xp) / static_cast<double>(state.level * 10 + 20);
}

double PetHomeView::gaugeValue(const PetState& state, PetGauge gauge) {
    switch (gauge) {
        case PetGauge::food: return state.food;
        case PetGauge::mood: return state.mood;
        case PetGauge::energy: return state.energy;
        case PetGauge::clean: return state.clean;
    }
    return 0;
}

// Halves round away from zero, so 62.5 reads 63.
std::int64_t PetHomeView::gaugeNumber(double value) { return std::llround(value); }

// The unrounded value is tested: 24.6 is labelled 25 yet its bar is already red, while exactly 25
// keeps the gauge's own colour.
Color PetHomeView::barColor(PetGauge gauge, double value) { return value < 25 ? Color::red : gaugeColor(gauge); }

Color PetHomeView::gaugeColor(PetGauge gauge) {
    switch (gauge) {
        case PetGauge::food: return Color::orange;
        case PetGauge::mood: return Color::pink;
        case PetGauge::energy: return Color::rgb(0.85, 0.68, 0.10);
        case PetGauge::clean: return Color::blue;
    }
    return Color::primary;
}

View PetHomeView::gauges() const {
    const auto row = [this](PetGauge left, PetGauge right) {
        return HStack(14, Alignment::center, {gauge(left), gauge(right)});
    };
    return VStack(6, Alignment::center, {row(PetGauge::food, PetGauge::mood), row(PetGauge::energy, PetGauge::clean)});
}

View PetHomeView::gauge(PetGauge gauge) const {
    // Indexed by the gauge's numeric value, so the symbols must stay in the order of the
    // enumerators and a new gauge needs its own entry.
    static constexpr std::string_view symbols[] = {"fork.knife", "heart.fill", "bolt.fill", "drop.fill"};
    const double value = gaugeValue(state(), gauge);
    const std::string number = std::to_string(gaugeNumber(value));
    // Gauge values run on a scale to 100, hence the division for the bar. The fixed widths of
    // symbol, title and number leave the bars equally long in each row. The label and the number
    // are repeated for accessibility, where the parts are not offered one by one.
    return HStack(5, Alignment::center,
                  {
                      viewkit::Symbol(symbols[static_cast<std::size_t>(gauge)])
                          .font(Font::system(10))
                          .foregroundColor(gaugeColor(gauge))
                          .frame(14, std::nullopt),
                      Text(title(gauge)).font(Font::system(11)).frame(38, std::nullopt, Alignment::leading),
                      FillBar(value / 100, barColor(gauge, value), 7),
                      Text(number)
                          .font(Font::system(11))
                          .monospacedDigit()
                          .foregroundColor(Color::secondary)
                          .frame(22, std::nullopt, Alignment::trailing),
                  })
        .frame(viewkit::FrameLimits().maxWidth(viewkit::infinity))
        .accessibilityElement(false)
        .accessibilityLabel(title(gauge))
        .accessibilityValue(number);
}

View PetHomeView::careButtons() {
    // While the pet is away, feeding is what brings it back, so that button stays enabled under
    // another title and the other two are disabled.
    const bool away = state().isAway();
    PetModel& pet = pet_;
    // Makes one action per kind of care. The inner lambda copies the kind and refers to the model,
    // not to this local helper, so it remains valid after the call.
    const auto care = [&pet](PetState::Care kind) { return [&pet, kind] { pet.care(kind); }; };
    return HStack(8, Alignment::center,
                  {
                      careButton(away ? L("밥 주고 데려오기") : L("밥 주기"), "fork.knife", care(PetState::Care::feed),
                                 false),
                      careButton(L("쓰다듬기"), "heart.fill", care(PetState::Care::pet), away),
                      careButton(L("씻기기"), "sparkles", care(PetState::Care::wash), away),
                  });
}

View PetHomeView::careButton(const std::string& title, std::string_view symbol, std::function<void()> action,
                             bool disabled) {
    const View label = HStack(4, Alignment::center, {viewkit::Symbol(symbol), Text(title).lineLimit(1)})
                           .font(Font::system(12, FontWeight::medium))
                           .frame(viewkit::FrameLimits().maxWidth(viewkit::infinity));
    return viewkit::Button(label, std::move(action), viewkit::ButtonStyles::bordered)
        .controlSize(viewkit::ControlSize::regular)
        .disabled(disabled)
        .accessibilityLabel(title);
}

View PetHomeView::tabPicker() {
    std::vector<std::pair<std::string, PetTab>> options;
    for (const PetTab tab : tessel::EnumCases<PetTab>::values) options.emplace_back(title(tab), tab);
    // The picker reads the tab through the first function and writes through setTab, so a choice
    // made here is announced like any other tab change.
    return viewkit::Picker<PetTab>("", {[this] { return tab_; }, [this](PetTab tab) { setTab(tab); }},
                                   std::move(options), viewkit::PickerStyle::segmented);
}

View PetHomeView::section() {
    const auto column = [](View content) { return VStack(8, Alignment::center, {std::move(content)}); };
    // The diary is already a single panel and is returned without the extra column.
    switch (tab_) {
        case PetTab::missions: return column(missionsSection());
        case PetTab::shop: return column(shopSection());
        case PetTab::decor: return column(decorSection());
        case PetTab::focus: return column(focusSection());
        case PetTab::diary: return diarySection();
    }
    return View();
}

View PetHomeView::menu(const std::string& title, std::vector<MenuEntry> entries) {
    const View label = HStack(3, Alignment::center,
                              {Text(title).font(Font::system(12)).lineLimit(1),
                               viewkit::Symbol("chevron.up.chevron.down").font(Font::system(9, FontWeight::bold))});
    // The entries move into the button's action and are fixed from then on; a later change of
    // state shows up in the menu once the page is rebuilt. The action goes through openMenu_ and
    // captures this, so the view must outlive the button.
    return viewkit::Button(label, [this, entries = std::move(entries)] { openMenu_(entries); },
                           viewkit::ButtonStyles::borderless)
        .fixedSize()
        .accessibilityLabel(title);
}

void PetHomeView::openNativeMenu(const std::vector<MenuEntry>& entries) {
    QMenu menu;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::button:
                // The connection keeps its own copy of the action, so the entry is no longer
                // needed once its row is made.
                QObject::connect(menu.addAction(QString::fromStdString(entry.title)), &QAction::triggered,
                                 entry.action);
                break;
            // A label is an action that cannot be chosen, which makes it a greyed line of text.
            case MenuEntry::Kind::label: menu.addAction(QString::fromStdString(entry.title))->setEnabled(false); break;
            case MenuEntry::Kind::divider: menu.addSeparator(); break;
        }
    }
    // Blocks in a nested event loop until the menu closes, which is why the menu can live on the
    // stack. The chosen action runs before this returns, and closing the menu without a choice
    // runs none.
    menu.exec(QCursor::pos());
}

}  // namespace kettlemoor
