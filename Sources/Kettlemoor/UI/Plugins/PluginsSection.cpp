/*
 * Builds the plugins card: a header with a count, a grid of tiles and, below it, the detail of the
 * picked tile. The state is read through Stores, which the default constructor fills from the
 * shared instances and another caller can fill with its own. body() asks for that state afresh on
 * each drawing, while the picked plugin is kept in the section between drawings. A tap or a stored
 * switch emits changed, and watched() lists the signals after which the card should be drawn
 * again.
 */
#include "Kettlemoor/UI/Plugins/PluginsSection.hpp"

#include <algorithm>
#include <limits>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopFriends.hpp"
#include "Kettlemoor/UI/Components/FlexibleGrid.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/UI/Plugins/PluginFeaturePages.hpp"
#include "Kettlemoor/UI/Plugins/PluginReleaseText.hpp"
#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using plugins::PluginID;
using tessel::L;

namespace {

constexpr double kLargeText = 1.15;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool isWeekly(PluginID plugin) { return std::ranges::find(plugins::drip, plugin) != plugins::drip.end(); }

// The states are handed over as callables, so a drawing sees the value of that moment and not the
// one at construction. The page callable holds a reference to pages, so whoever takes these stores
// must keep pages alive.
PluginsSection::Stores sharedStores(PluginFeaturePages& pages) {
    auto& season = SeasonCenter::shared();
    auto& meet = RemoteMeet::shared();
    auto& center = PluginCenter::shared();
    return {
        center,
        center.manifest.get(),
        AppSettings::shared(),
        AppDefaults::store(),
        AppOpener::shared(),
        [] { return SocialQA::active.load(); },
        [&season] { return season.isOn(); },
        [&meet] { return meet.isOn.get(); },
        [] { return DesktopFriends::toggles(); },
        [&pages](PluginID plugin) { return pages.page(plugin); },
        {&season.didChange, &meet.isOn.didChange, &pages.changed, &MotionStore::shared().willChange,
         &HangingStore::shared().willChange, &WeatherWindow::shared().didChange, &MeadowStore::shared().willChange,
         &RugStore::shared().willChange, &CloneStore::shared().willChange},
    };
}

}  // namespace

// What every part of one drawing shares: the accent and the text scale.
struct PluginsSection::Look {
    Color accent;
    // Multiplies the font sizes set here: 1, or 1.15 with large settings text, which turns 12
    // points into 13.8.
    double scale;
};

PluginsSection::PluginsSection() : PluginsSection(std::make_shared<PluginFeaturePages>()) {}

// The page set goes in twice: the stores borrow it, and pages_ shares its ownership, which keeps
// the borrowed reference valid while the section lives.
PluginsSection::PluginsSection(std::shared_ptr<PluginFeaturePages> pages) : PluginsSection(sharedStores(*pages), pages) {}

PluginsSection::PluginsSection(Stores stores) : PluginsSection(std::move(stores), nullptr) {}

PluginsSection::PluginsSection(Stores stores, std::shared_ptr<PluginFeaturePages> pages)
    : stores_(std::move(stores)), pages_(std::move(pages)) {}

// A tile with a page becomes a button and can be picked. tap() asks again, so a plugin without a
// page cannot become selected_.
bool PluginsSection::hasPage(PluginID plugin) {
    return plugin == PluginID::remoteMeet || plugin == PluginID::season || isWeekly(plugin);
}

// A test run opens everything, whatever the centre holds; an absent testRun counts as no test run.
bool PluginsSection::isOpen(PluginID plugin) const {
    return (stores_.testRun && stores_.testRun()) || plugins::isInstalled(plugin) ||
           stores_.center.open.get().contains(plugin);
}

// Chooses the locked text and the announcement in place of the settings. Plugins outside the
// weekly list have no release to wait for.
bool PluginsSection::waiting(PluginID plugin) const {
    return isWeekly(plugin) && !(stores_.testRun && stores_.testRun()) && !stores_.center.open.get().contains(plugin);
}

// Counts along the drip list instead of taking the size of the open set, which may also hold
// plugins that are not weekly. With 3 of 10 weekly plugins and 2 others open this gives 3, so the
// header cannot show more than its total.
int PluginsSection::openedCount() const {
    const auto& open = stores_.center.open.get();
    return static_cast<int>(std::ranges::count_if(plugins::drip, [&open](PluginID p) { return open.contains(p); }));
}

std::string PluginsSection::state(PluginID plugin) const {
    const auto switchState = [](bool on) { return on ? L("켜짐 · 눌러서 설정") : L("꺼짐 · 눌러서 켜기"); };
    // The season and the meeting are asked first because their text tells whether the feature is
    // on, not whether it is released. A missing callable reads as off.
    if (plugin == PluginID::season) return switchState(stores_.seasonOn && stores_.seasonOn());
    if (plugin == PluginID::remoteMeet) return switchState(stores_.meetOn && stores_.meetOn());
    if (!isWeekly(plugin)) return L("설치됨");
    if (!waiting(plugin)) return L("열림 · 눌러서 설정");
    // The lock stays outside the localised text.
    if (const auto day = PluginReleaseText::day(stores_.manifest, plugin)) return "🔒 " + L("곧 공개 · %@", *day);
    // Reached when the manifest has no readable day for the plugin, so the text promises no date.
    return "🔒 " + L("곧 공개");
}

std::optional<DesktopToggle> PluginsSection::desktopToggle(PluginID plugin) const {
    if (!plugins::isInstalled(plugin) || !stores_.toggles) return std::nullopt;
    const std::string name = plugins::name(plugin);
    for (auto& toggle : stores_.toggles()) {
        // Toggles are matched by title alone, so a title that differs from the plugin's name
        // leaves the tile without its switch and reports nothing.
        if (toggle.title == name) return toggle;
    }
    return std::nullopt;
}

void PluginsSection::tap(PluginID plugin) {
    if (!hasPage(plugin)) return;
    // Picking the same tile again closes its detail, and picking another moves the detail there,
    // so at most one is shown.
    selected_ = selected_ == plugin ? std::nullopt : std::optional(plugin);
    changed.emit();
}

// The list holds plain pointers, the first of them into this section, so it must not be used after
// the section is gone.
std::vector<platform::Signal<>*> PluginsSection::watched() {
    std::vector<platform::Signal<>*> all{&changed, &stores_.center.open.didChange, &stores_.settings.willChange};
    all.insert(all.end(), stores_.watch.begin(), stores_.watch.end());
    return all;
}

View PluginsSection::header(const Look& look) const {
    return HStack(8, Alignment::center,
                  {
                      Text("🧩")
                          .font(Font::system(14 * look.scale))
                          .frame(26 * look.scale, 26 * look.scale)
                          .background(Circle().fill(look.accent.opacity(0.25)))
                          .accessibilityHidden(),
                      Text(L("플러그인")).font(Font::system(13 * look.scale, FontWeight::bold, FontDesign::rounded)),
                      Spacer(),
                      Text(std::to_string(openedCount()) + "/" + std::to_string(plugins::drip.size()))
                          .font(Font::system(11 * look.scale).monospacedDigit())
                          .foregroundColor(Color::secondary),
                  });
}

View PluginsSection::tile(PluginID plugin, const Look& look) {
    const bool open = isOpen(plugin);
    const bool picked = selected_ == plugin;
    const auto toggle = desktopToggle(plugin);
    View content =
        VStack(3, Alignment::leading,
               {
                   HStack(5, Alignment::center,
                          {
                              Text(std::string(plugins::emoji(plugin)))
                                  .font(Font::system(14 * look.scale))
                                  .opacity(open ? 1 : 0.5),
                              // The name is offered the row before the space beside it, so a
                              // long name wraps between its words rather than inside one.
                              Text(plugins::name(plugin))
                                  .font(Font::system(12 * look.scale, FontWeight::semibold))
                                  .fixedSize(false, true)
                                  .layoutPriority(1),
                              Spacer(),
                              when(toggle.has_value(),
                                   [&] {
                                       // The lambda puts off reading toggle, which is an empty
                                       // optional for a tile without a switch. The label is hidden
                                       // because the name already stands in this row.
                                       return View(Toggle(toggle->title, {toggle->isOn, toggle->set})
                                                       .labelsHidden()
                                                       .controlSize(ControlSize::mini)
                                                       .tint(look.accent));
                                   }),
                          }),
                   Text(plugins::line(plugin))
                       .font(Font::system(10 * look.scale))
                       .foregroundColor(Color::secondary)
                       .fixedSize(false, true),
                   Text(state(plugin))
                       .font(Font::system(10 * look.scale, FontWeight::semibold))
                       .foregroundColor(open ? look.accent : Color::secondary),
               })
            .padding(7)
            .frame(FrameLimits().maxWidth(kInfinity).maxHeight(kInfinity).alignment(Alignment::topLeading));
    // Picked wins over open, so a picked plugin that is not open gets the full accent border
    // around an untinted tile. An open tile that is not picked has the accent at 0.35.
    const Color border = picked ? look.accent : open ? look.accent.opacity(0.35) : Color::primary.opacity(0.08);
    content = content.background(RoundedRectangle(10).fill(open ? look.accent.opacity(0.14) : Color::primary.opacity(0.05)))
                  .overlay(RoundedRectangle(10).strokeBorder(border, picked ? 2 : 1));
    // The identity comes from the raw value and not from the displayed name, so it does not depend
    // on the wording.
    const std::string identity = "plugin." + std::string(plugins::rawValue(plugin));
    // The button's action holds this, so the section must still exist when the tile is pressed.
    if (hasPage(plugin)) return Button(content, [this, plugin] { tap(plugin); }, ButtonStyles::plain).id(identity);
    // A tile with a desktop switch keeps the switch as its own control for assistive technology.
    return (toggle ? content : content.accessibilityElement()).id(identity);
}

// The closures keep their own copies of the store and the key, because they outlive this call and
// key is only a view of its text.
View PluginsSection::storedSwitch(std::string_view key, std::string_view title, std::string_view help, const Look& look) {
    auto store = stores_.defaults;
    const std::string name(key);
    // A key that was never stored reads as on, so the switch starts on until the user turns it
    // off.
    Binding<bool> isOn{[store, name] { return store->boolean(name).value_or(true); },
                       [this, store, name](bool on) {
                           store->set(name, on);
                           // Emitted after the write, so a redraw it sets off reads the new value.
                           changed.emit();
                       }};
    return VStack(6, Alignment::leading,
                  {
                      Toggle(L(title), isOn).controlSize(ControlSize::small).tint(look.accent),
                      Text(L(help))
                          .font(Font::system(11 * look.scale))
                          .foregroundColor(Color::secondary)
                          .fixedSize(false, true),
                  });
}

View PluginsSection::detail(PluginID plugin, const Look& look) {
    const auto title = Text(std::string(plugins::emoji(plugin)) + " " + plugins::name(plugin))
                           .font(Font::system(12 * look.scale, FontWeight::bold));
    // Tested before the plugins are told apart, so a waiting plugin shows the announcement even
    // when it has a switch or page of its own.
    if (waiting(plugin)) {
        const std::string handle = stores_.manifest.handle;
        return VStack(6, Alignment::leading,
                      {
                          title,
                          Text(L("인스타 @%@ 에서 먼저 공개해요", handle))
                              .font(Font::system(11 * look.scale))
                              .foregroundColor(Color::secondary)
                              .fixedSize(false, true),
                          Button(L("인스타에서 보기"),
                                 [this, plugin] {
                                     const std::string link = PluginReleaseText::link(stores_.manifest, plugin);
                                     marloClosePopover().emit();
                                     stores_.opener.openURL(link);
                                 })
                              .controlSize(ControlSize::small),
                      });
    }
    // Stays an empty view when no case below applies, which leaves the title alone.
    View below;
    if (plugin == PluginID::playMoves) {
        below = storedSwitch(playMovesKey, "놀이 기술 쓰기",
                             "놀이 모드에서 ↑를 꾹 누르면 하늘을 날고, ↑를 빠르게 두 번 누르면 높이 점프해요. ← →를 빠르게 두 번 "
                             "누르면 대시해요. 둘이 놀기의 친구는 W·A·D로 똑같이 해요.",
                             look);
    } else if (plugin == PluginID::netPlay) {
        below = storedSwitch(netPlayKey, "친구의 같이 놀기 초대 받기",
                             "근처 친구에서 맺은 친구의 메뉴에서 같이 뛰기나 별 대결을 골라요. 받는 쪽이 수락해야 시작해요.", look);
    } else if (stores_.featurePage) {
        below = stores_.featurePage(plugin);
    }
    return VStack(6, Alignment::leading, {title, below});
}

View PluginsSection::body() {
    const AppPalette palette = stores_.settings.palette.get();
    // The tiles need a colour even for the palette without an accent, so it comes from
    // paletteAccent and not from the optional accent() that the panel uses.
    const Look look{paletteAccent(palette), stores_.settings.settingsTextLarge.get() ? kLargeText : 1.0};
    std::vector<View> tiles;
    for (const PluginID plugin : plugins::shown()) tiles.push_back(tile(plugin, look));
    std::vector<View> content{
        header(look),
        Text(L("새 플러그인이 매주 하나씩 열려요. 인스타 @%@ 에서 먼저 공개해요", stores_.manifest.handle))
            .font(Font::system(12 * look.scale))
            .foregroundColor(Color::primary.opacity(0.8))
            .fixedSize(false, true),
        FlexibleGrid(GridColumns{2, 10, 6}, 6, std::move(tiles)),
    };
    // The detail goes full width under the grid instead of inside its tile, so opening one leaves
    // the tiles where they are.
    if (selected_) {
        content.push_back(detail(*selected_, look)
                              .frame(FrameLimits().maxWidth(kInfinity).alignment(Alignment::leading))
                              .padding(Edges::top, 2));
    }
    // The plain palette has no accent of its own, so its card stays untinted.
    if (const auto tint = accent(palette)) return Panel(*tint, std::move(content));
    return Panel(std::move(content));
}

}  // namespace kettlemoor
