/*
 * Builds the desktop settings page from one bundle of store references and callbacks and keeps it
 * in step with them. The constructor hands each card its part of the bundle, and body() returns
 * either a single card or the full list, which makes the embedded sections on its first build.
 * Once attach() has been called, a signal from a watched store, from a section or from the page
 * itself invalidates the host, so the tree is built again from the current values. Sections can be
 * made before or after attach(), and both paths end up watching them. The portrait's hop is page
 * state too, changed through the host's animation when there is one.
 */
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/App/Chairs/ChairCenter.hpp"
#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/Clones/DesktopClones.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Kettlemoor/App/Office/StickyStore.hpp"
#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/App/Rug/DesktopRug.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/App/Rug/RugMenu.hpp"
#include "Kettlemoor/App/Rug/RugPhoto.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Chairs/ChairSettings.hpp"
#include "Kettlemoor/UI/Day/DaySection.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopFriends.hpp"
#include "Kettlemoor/UI/Drift/DriftSection.hpp"
#include "Kettlemoor/UI/DesktopSettings/HotkeysSection.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/UI/Office/StickyBoard.hpp"
#include "Kettlemoor/UI/Plugins/PluginsSection.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The keys of the page's own values, which follow whoever writes them.
constexpr const char* kPageKeys[] = {PlayMode::twoPlayerKey, PlayMode::p2CharacterKey, PlayCard::bestStarsKey,
                                     "friends.dance", PlayCard::lunchNudgeKey, "sponsor.gifts"};

// heroCache() compares looks alone, so this size has to stay the same for the whole run; a varying
// one would need to become part of that comparison.
constexpr double kHeroPixelSize = 2;

// `watch` holds raw pointers, some of them to signals inside the section itself. They stay valid
// because the body closure and `owner` both share ownership of it.
template <class Owned>
DesktopSettingsView::Section sectionOf(std::shared_ptr<Owned> owned, std::vector<platform::Signal<>*> watch) {
    return {[owned] { return owned->body(); }, std::move(watch), owned};
}

}  // namespace

// The values are matched to the fields of Stores by position, so a new field needs its entry at
// the same place. Neighbours such as the cry and chime callbacks have the same type, and swapping
// them would still compile.
DesktopSettingsView::Stores DesktopSettingsView::sharedStores() {
    // The makers below capture this reference. It names the shared instance, so they stay usable
    // after this function has returned.
    auto& settings = AppSettings::shared();
    return {
        settings,
        AppDefaults::store(),
        platform::MainQueue::shared(),
        MotionStore::shared(),
        RugStore::shared(),
        StickyStore::shared(),
        ClickGames::shared(),
        P2Character::shared(),
        PlayMode::shared(),
        StarGame::shared(),
        SponsorGifts::shared(),
        WeatherWindow::shared(),
        WeatherService::shared(),
        FocusCenter::shared(),
        BreathCenter::shared(),
        SponsorCenter::shared(),
        HangingStore::shared(),
        MeadowStore::shared(),
        CloneStore::shared(),
        ToyStore::shared(),
        FolderStore::shared(),
        FolderIcons::shared(),
        [] { return DesktopKit::reduceMotion(); },
        [](PoseCard card) { DesktopKit::celebrate().emit(card); },
        [] { StickyBoard::shared().addNote(); },
        FriendMenu::services().showLunch,
        [] { FriendCry::shared().play(FriendCry::Kind::normal, "preview", std::nullopt, true); },
        [] {
            static std::mt19937 random{std::random_device{}()};
            // Draws 0 to 4, both ends included. The volume is read from the stored record on each
            // play, so a newly saved one counts from the next chime.
            ChimeSound::shared().play(std::uniform_int_distribution<int>(0, 4)(random), hangingVolume(*AppDefaults::store()));
        },
        [] { return RugPhoto::stamp().has_value(); },
        [](RugCard::Done done) { RugMenu::pickPhoto(std::move(done)); },
        [] { DesktopRug::shared().smooth(); },
        WeatherWindow::askCity,
        SponsorRules::today,
        [] {
            auto section = std::make_shared<PluginsSection>();
            return sectionOf(section, section->watched());
        },
        [&settings] {
            auto& keys = Hotkeys::shared();
            auto section = std::make_shared<HotkeysSection>(keys, settings);
            return sectionOf(section, {&section->changed, &keys.on.didChange, &keys.map.didChange, &keys.failed.didChange});
        },
        [] {
            // Made afresh on every build so it shows the chair placed now; the last one stays
            // alive for the buttons of the tree drawn from it.
            auto shown = std::make_shared<std::optional<ChairSettings>>();
            // Put together by hand instead of with sectionOf, because what lives on is the holder
            // that each build refills, not one section made up front.
            return Section{[shown] {
                               shown->emplace(ChairSettings::current());
                               return Panel({(*shown)->body()});
                           },
                           {&ChairCenter::shared().lookChanged, &SeasonCenter::shared().didChange},
                           shown};
        },
        [&settings] {
            auto& center = DriftCenter::shared();
            // Read when the maker runs, which is at the first build of the full list and not when
            // the page is constructed.
            const double now = platform::MainQueue::shared().clock().now();
            auto section = std::make_shared<DriftSection>(center, settings, now);
            return sectionOf(section, {&center.didChange, &section->changed});
        },
        [&settings] {
            auto& center = DriftCenter::shared();
            const double now = platform::MainQueue::shared().clock().now();
            return sectionOf(std::make_shared<DaySection>(center, settings, now), {&center.didChange});
        },
    };
}

// A stored 1.7 gives 1 and -0.2 gives 0, while a volume stored as text gives the fallback 0.5.
double DesktopSettingsView::hangingVolume(const platform::SettingsStore& store) {
    constexpr double fallback = 0.5;
    const auto data = store.data("hangingFriends");
    if (!data) return fallback;
    const auto record = tessel::jsondepth::parse(*data).value;
    // The contains test must come before the lookup: on a const nlohmann object, operator[]
    // requires the key to exist.
    if (!record.is_object() || !record.contains("volume") || !record["volume"].is_number()) return fallback;
    const double volume = record["volume"].get<double>();
    // Tested before clamping, because clamp would let NaN through and turn an infinity into a
    // plausible 0 or 1.
    return std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : fallback;
}

namespace {

// The quick-ask preview answers today's progress at three of four to-dos, on the page's queue
// and in the persona's speech level; it takes no clicks.
QuickAskCard::Services quickAskServices(const DesktopSettingsView::Stores& stores) {
    FriendQuickAskView::Services preview = FriendQuickAskView::systemServices();
    preview.reduceMotion = stores.reduceMotion;
    // The pointers go to the settings and the queue themselves, so the closure below does not
    // depend on the Stores struct passed in.
    const AppSettings* settings = &stores.settings;
    platform::MainQueue* queue = &stores.queue;
    return {stores.motion,
            [settings, queue] {
                FriendQuickAsk::Hooks hooks = FriendQuickAsk::systemHooks();
                // Only the speech level is replaced among the system hooks. It is worked out each
                // time it is asked for, so it follows a change of persona.
                hooks.polite = [settings] {
                    return AssistantModel::persona(*settings, AssistantSettings::shared()).style == tessel::PersonaStyle::polite;
                };
                return FriendQuickAsk::sample({3, 4}, *queue, std::move(hooks), {});
            },
            std::move(preview)};
}

}  // namespace

DesktopSettingsView::DesktopSettingsView() : DesktopSettingsView(sharedStores()) {}

// Members are initialized in the order the class declares them. stores_ comes first and kit_
// second because everything after them is built from both; the initializers read stores_, since
// the parameter has already been moved from.
DesktopSettingsView::DesktopSettingsView(Stores stores)
    : stores_(std::move(stores)),
      kit_(stores_.settings, stores_.queue, {stores_.reduceMotion, stores_.celebrate}),
      decor_(kit_, stores_.settings, stores_.sampleChime),
      cursor_(kit_, stores_.motion, stores_.settings, stores_.sampleCry),
      clones_(kit_, {stores_.clones, stores_.defaults,
                     [] {
                         // Without a screen there is no frame to place a clone in, so nothing is
                         // added. Otherwise the spot is drawn inside the visible frame of the
                         // first screen, from random values of at least 0 and below 1.
                         const auto& screens = desktop::Screens::shared().space().screens();
                         if (screens.empty()) return;
                         static std::mt19937 random{std::random_device{}()};
                         DesktopClones::shared().add(DesktopClones::randomAddPoint(
                             screens.front().visibleFrame,
                             [] { return std::uniform_real_distribution<double>(0, 1)(random); }));
                     }}),
      hanging_(kit_, {stores_.hanging, stores_.weather, stores_.settings, HangingCard::choosePicture,
                      stores_.sampleChime}),
      meadow_(kit_, {stores_.meadow, stores_.defaults, HangingCard::choosePicture}),
      folder_(kit_, {stores_.folders, stores_.folderIcons, stores_.gifts,
                     [] { return FolderIcons::desktopFolders(); }, FolderCard::chooseFolders}),
      play_(kit_, {stores_.defaults, stores_.p2, stores_.play, stores_.stars, stores_.games, stores_.showLunch}),
      toys_(kit_, {stores_.toys, stores_.gifts}),
      sticky_(kit_, stores_.stickies, stores_.addNote),
      mac_(kit_, stores_.motion),
      rug_(kit_, {stores_.rug, stores_.gifts, stores_.hasRugPhoto, stores_.pickRugPhoto, stores_.smoothRug}),
      weather_(kit_, {stores_.weather, stores_.forecast, stores_.askCity}),
      focus_(kit_, {stores_.focus, stores_.breath, stores_.gifts}),
      quickAsk_(kit_, quickAskServices(stores_)),
      sponsor_(kit_, {stores_.sponsor, stores_.gifts, stores_.today}) {
    // The play mode or a game may write these keys while the page is open, so each write is passed
    // on as `changed`. The callbacks capture `this`, which is why the page itself holds the
    // subscriptions.
    for (const char* key : kPageKeys) keyWatch_.push_back(stores_.defaults->observe(key, [this] { changed.emit(); }));
}

// The season is tested before the hour: 3 December at 23 gets the December line, and 31 October
// gets its own line even without an hour. On 23 October at 20 neither season matches, and the late
// line is chosen.
std::string DesktopSettingsView::greeting(std::optional<int> month, std::optional<int> day, std::optional<int> hour) {
    // A missing month or day becomes 0, which matches no season.
    const int m = month.value_or(0), d = day.value_or(0);
    if (m == 12) return L("🎄 포근한 12월이에요");
    if (m == 10 && d >= 24 && d <= 31) return L("🎃 오늘은 살짝 으스스하게");
    if (!hour) return L("오늘도 같이 놀아요");
    // The hours split into 5 to 11, 12 to 19, and the rest, 20 to 4, which falls through to the
    // last line.
    if (*hour >= 5 && *hour <= 11) return L("좋은 아침이에요");
    if (*hour >= 12 && *hour <= 19) return L("오늘도 같이 놀아요");
    return L("늦었어요, 살살 놀아요");
}

std::string DesktopSettingsView::greeting(double date) {
    const std::time_t seconds = static_cast<std::time_t>(date);
    std::tm local{};
    // A time that cannot be converted gets the neutral greeting, the same as a missing hour.
    if (!localtime_r(&seconds, &local)) return greeting(std::nullopt, std::nullopt, std::nullopt);
    // tm_mon counts from 0, so December arrives as 11 and is passed on as 12, while tm_mday
    // already starts at 1.
    return greeting(local.tm_mon + 1, local.tm_mday, local.tm_hour);
}

std::string DesktopSettingsView::friendsLine(int count) {
    return count > 0 ? L("친구 %lld명이 나와 있어요", count) : L("다들 쉬는 중이에요. 하나 깨워 볼까요?");
}

// One entry is enough because the portrait shows one look at a time. Pages share it, and there is
// no lock, so it relies on being called on the main thread.
std::shared_ptr<const DogSpriteCache> DesktopSettingsView::heroCache(const SpriteLook& look) {
    static std::optional<std::pair<SpriteLook, std::shared_ptr<const DogSpriteCache>>> kept;
    if (kept && kept->first == look) return kept->second;
    auto cache = std::make_shared<const DogSpriteCache>(look, kHeroPixelSize);
    // Replaces the previous entry. A caller still holding the old cache keeps it alive through its
    // own shared pointer.
    kept.emplace(look, cache);
    return cache;
}

// Counts switches that are on, not single friends: three clones add 1, just as the rug does, so
// the result runs from 0 to 7. The switches are built anew over the page's own stores on each call
// and are only read, so no `tell` is needed.
int DesktopSettingsView::friendCount() const {
    int count = 0;
    for (const auto& toggle : DesktopFriends::toggles({stores_.motion, stores_.hanging, stores_.weather, stores_.meadow,
                                                       stores_.folders, stores_.rug, stores_.clones})) {
        count += toggle.isOn() ? 1 : 0;
    }
    return count;
}

void DesktopSettingsView::callFriends() {
    static std::mt19937 random{std::random_device{}()};
    constexpr PoseCard poses[] = {PoseCard::cheer, PoseCard::dance, PoseCard::proud, PoseCard::sleepy, PoseCard::wave};
    // The upper bound 4 is the last index of `poses`; it has to grow with the list for a new pose
    // to be drawn.
    if (stores_.celebrate) stores_.celebrate(poses[std::uniform_int_distribution<int>(0, 4)(random)]);
    // The pose card has already gone out by now, so reduced motion skips only the portrait's hop.
    if (stores_.reduceMotion()) return;
    // Changes the flag inside the host's animation, or directly when no host is attached.
    // `changed` is emitted after that, so that a rebuild draws the new position.
    auto set = [this](bool hop, const Animation& animation) {
        auto change = [this, hop] { heroHop_ = hop; };
        if (host_) {
            host_->withAnimation(animation, change);
        } else {
            change();
        }
        changed.emit();
    };
    set(true, Animation::spring(0.25, 0.5));
    // Take-off sets the flag and lifts the portrait by 7; this delayed step clears it and brings
    // the offset back to 0. The closure holds its own copy of `set`, because the local one is gone
    // by the time it runs.
    heroLanding_ = stores_.queue.after(0.18, [set] { set(false, Animation::spring(0.35, 0.55)); });
}

View DesktopSettingsView::portrait(const Color& color) {
    const SpriteLook look(stores_.settings);
    const auto cache = heroCache(look);
    const PointSize size = cache->imageSize();
    // The portrait stands still on its first walking frame.
    const auto frames = cache->frames(tessel::DogPose::walk, std::nullopt, 0);
    // A blank of the sprite's size stands in when there is no frame or rendering yields nothing,
    // so the header keeps its layout.
    View sprite = Spacer(0).frame(size.width, size.height);
    if (!frames.empty() && frames.front()) {
        // Rendered at twice the size in points and then framed back to it, for sharp edges on
        // dense displays: a 30 by 40 sprite is drawn into 60 by 80 pixels.
        const auto pixels = frames.front()->render(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2),
                                                   kettlemoor::Appearance::light,
                                                   cache->smooth() ? kettlemoor::Interpolation::high
                                                                   : kettlemoor::Interpolation::none);
        if (pixels.width > 0) {
            // The view scales with the same choice as the rendering above, smooth or hard-edged,
            // so that the second scaling does not blur a pixel look.
            sprite = Image(pixels.width, pixels.height, pixels.bytes)
                         .interpolation(cache->smooth() ? viewkit::Interpolation::smooth : viewkit::Interpolation::none)
                         .resizable()
                         .frame(size.width, size.height);
        }
    }
    // The offset comes before the frame and the circles, so the sprite hops while the disc behind
    // it stays in place.
    return sprite.offset(0, heroHop_ ? -7 : 0)
        .frame(78, 78)
        .background(Circle().fill(color.opacity(0.2)))
        .overlay(Circle().strokeBorder(color.opacity(0.4), 1.5))
        .accessibilityElement(false)
        .accessibilityLabel(stores_.settings.characterName())
        .id("hero.portrait");
}

// The greeting and the count are worked out on each build, so they move on only when something
// redraws the page.
View DesktopSettingsView::hero() {
    const double k = kit_.k();
    // One colour tints both the portrait's disc and the button; a palette without an accent falls
    // back to the secondary colour.
    const Color color = accent(stores_.settings.palette.get()).value_or(Color::secondary);
    // Taken from the page's own queue, so a page given another clock greets by that clock.
    const double now = stores_.queue.clock().now();
    return HStack(12, Alignment::center,
                  {
                      portrait(color),
                      VStack(4, Alignment::leading,
                             {
                                 Text(greeting(now)).font(Font::system(15 * k, FontWeight::bold, FontDesign::rounded)).id("hero.greeting"),
                                 Text(friendsLine(friendCount()))
                                     .font(Font::system(12 * k))
                                     .foregroundColor(Color::secondary)
                                     .fixedSize(false, true)
                                     .id("hero.friends"),
                                 Button(Text(L("불러보기 👋"))
                                            .font(Font::system(12 * k, FontWeight::semibold, FontDesign::rounded))
                                            .padding(Edges::horizontal, 10)
                                            .padding(Edges::vertical, 4)
                                            .background(Capsule().fill(color.opacity(0.22)))
                                            .overlay(Capsule().strokeBorder(color.opacity(0.5), 1)),
                                        [this] { callFriends(); }, ButtonStyles::plain)
                                     .help(L("나와 있는 친구들이 모두 반응해요"))
                                     .id("hero.call"),
                             }),
                      Spacer(),
                  })
        .padding(Edges::horizontal, 4);
}

// Runs the makers once; later builds reuse the same sections, so whatever state they hold survives
// a redraw. The order of this list fixes the indexes cards() uses: 0 plugins, 1 hot keys, 2
// chairs, 3 drift, 4 day.
void DesktopSettingsView::makeSections() {
    if (sections_) return;
    sections_.emplace();
    for (const auto* maker : {&stores_.plugins, &stores_.hotkeys, &stores_.chairs, &stores_.drift, &stores_.day}) {
        // A missing maker still takes up a slot. Without it, a page lacking hot keys would move
        // the chairs from index 2 to 1 and draw them in the wrong place.
        sections_->push_back(*maker ? (*maker)() : Section{});
        // With a host already attached, attach() has run and cannot pick this section up, so it is
        // watched here.
        if (host_) watch(*host_, sections_->back());
    }
}

View DesktopSettingsView::cards() {
    makeSections();
    // The index is the maker's position, not the place on the page, where the sections stand
    // between the cards. An empty slot gives an empty view.
    auto section = [this](std::size_t i) {
        const Section& s = (*sections_)[i];
        return s.body ? s.body() : View();
    };
    return VStack(10, Alignment::leading,
                  {
                      hero(),
                      decor_.body(),
                      section(0),
                      section(1),
                      cursor_.body(),
                      clones_.body(),
                      hanging_.body(),
                      meadow_.body(),
                      folder_.body(),
                      play_.body(),
                      toys_.body(),
                      sticky_.body(),
                      mac_.body(),
                      rug_.body(),
                      section(2),
                      weather_.body(),
                      focus_.body(),
                      section(3),
                      section(4),
                      quickAsk_.body(),
                      sponsor_.body(),
                  });
}

// A single card returns before cards() is reached, so a page showing just one never makes the
// embedded sections.
View DesktopSettingsView::body() {
    if (stickyOnly) return sticky_.body();
    if (sponsorOnly) return sponsor_.body();
    if (playOnly) return play_.body();
    return cards();
}

void DesktopSettingsView::watch(ViewHost& host, const Section& section) {
    for (platform::Signal<>* signal : section.watch) {
        // Null entries are skipped, so a section may leave a signal out. The callback refers to
        // the host directly, which is why the host has to outlive these connections.
        if (signal) hostWatch_.push_back(signal->connect([&host] { host.invalidate(); }));
    }
}

void DesktopSettingsView::attach(ViewHost& host) {
    host_ = &host;
    // Lets the cards animate their own changes through the same host by way of the shared kit.
    kit_.animate = [&host](const Animation& animation, const std::function<void()>& change) {
        host.withAnimation(animation, change);
    };
    // Values watched by key have no store signal in this list. They arrive through `changed`,
    // which the constructor's observers emit, and the portrait's hop takes the same route.
    for (platform::Signal<>* signal : {&stores_.settings.willChange, &stores_.motion.willChange, &stores_.rug.willChange,
                                       &stores_.hanging.willChange, &stores_.meadow.willChange,
                                       &stores_.folders.willChange, &stores_.folderIcons.didChange,
                                       &stores_.clones.willChange, &stores_.toys.willChange,
                                       &stores_.stickies.willChange, &stores_.games.playing.didChange,
                                       &stores_.weather.didChange, &stores_.forecast.didChange, &stores_.focus.willChange,
                                       &stores_.breath.changed, &stores_.sponsor.didChange, &kit_.changed,
                                       &rug_.changed, &changed}) {
        hostWatch_.push_back(signal->connect([&host] { host.invalidate(); }));
    }
    // Covers sections made by a body() call before the host was attached. Those made later are
    // watched in makeSections(), so each is connected on one of the two paths.
    if (sections_) {
        for (const auto& section : *sections_) watch(host, section);
    }
}

}  // namespace kettlemoor
