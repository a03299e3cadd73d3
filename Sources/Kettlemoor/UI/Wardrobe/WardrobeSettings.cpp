// UI/Wardrobe holds the wardrobe settings.
#include "Kettlemoor/UI/Wardrobe/WardrobeSettings.hpp"

#include <algorithm>
#include <memory>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The bound on either side of zero for a shown position: step() clamps to it and nudgeRow()
// disables its buttons there.
constexpr std::int64_t kNudgeLimit = 8;
constexpr double kPreviewPixelSize = 4;
constexpr double kTitleWidth = 34;

bool endsWithHD(std::string_view id) { return id.ends_with("-hd"); }

// The original to draw for a key in a render style: the pixel style prefers the id without "-hd",
// the illustration style its "-hd" twin, each only when the catalogue has it.
std::string originalFor(const std::string& key, RenderStyle style) {
    if (style == RenderStyle::pixel && endsWithHD(key)) {
        // "-hd" has three characters, so "fox-hd" is tried as "fox". Without such an original the
        // key falls through unchanged.
        std::string shorter = key.substr(0, key.size() - 3);
        if (RenderStyleArt::hasOriginal(shorter)) return shorter;
    }
    if (style == RenderStyle::illustration && !endsWithHD(key) && RenderStyleArt::hasOriginal(key + "-hd")) {
        return key + "-hd";
    }
    return key;
}

// An outfit that sets no item becomes an empty optional, so the sprite cache gets no outfit at all
// and not an empty one.
std::optional<Outfit> dressing(const Outfit& outfit) {
    return Wardrobe::setsItem(outfit) ? std::optional(outfit) : std::nullopt;
}

// Everything the frames of a preview depend on: the character and outfit shown, the render
// style, the settings' own look (the menu-bar character and the dog's profile) and the colours
// the settings keep for that character.
struct PreviewFacts {
    std::string key;
    Outfit outfit;
    RenderStyle style;
    SpriteLook look;
    std::optional<tessel::CatProfile> catLook;
    std::optional<AppSettings::PartColors> colours;

    // Whatever buildPreview() reads from the settings has to be reflected in a field here, or a
    // change of it would leave the old preview standing. From the two maps only the entries under
    // this key are copied, so editing another character's entry does not alter these fields.
    PreviewFacts(const std::string& key_, const Outfit& outfit_, const AppSettings& settings)
        : key(key_), outfit(outfit_), style(settings.renderStyle.get()), look(settings) {
        if (const auto cat = settings.catLooks.get().find(key); cat != settings.catLooks.get().end()) catLook = cat->second;
        if (const auto own = settings.characterColors.get().find(key); own != settings.characterColors.get().end()) {
            colours = own->second;
        }
    }
    // The comparison is defaulted, so a field added later takes part in it without further work.
    friend bool operator==(const PreviewFacts&, const PreviewFacts&) = default;
};

// The last preview built, for as long as the program runs.
struct Kept {
    // Facts and cache are replaced together, so the facts describe the cache beside them.
    std::optional<PreviewFacts> facts;
    std::unique_ptr<DogSpriteCache> cache;
};

// Tries the sources in a fixed order: the menu-bar character, the cats, the originals and at last
// the dog. The first that knows the key draws the preview.
std::unique_ptr<DogSpriteCache> buildPreview(const std::string& key, const Outfit& outfit, const AppSettings& settings) {
    SpriteLook look(settings);
    // The settings' own look already describes the menu-bar character, so only its outfit is
    // swapped for the one being shown.
    if (key == Wardrobe::key(look)) {
        look.outfit = dressing(outfit);
        return std::make_unique<DogSpriteCache>(look, kPreviewPixelSize);
    }
    const RenderStyle style = settings.renderStyle.get();
    // The outer optional is filled even when the inner one is empty. That passes on "wears
    // nothing" as a definite answer, distinct from giving no outfit argument.
    const std::optional<std::optional<Outfit>> worn{dressing(outfit)};
    if (auto cat = CatCatalog::character(key)) {
        const auto& looks = settings.catLooks.get();
        const auto edited = looks.find(key);
        // A cat without an entry in the settings is passed with no profile.
        auto drawn = CharacterColors::cat(cat, edited == looks.end() ? std::nullopt : std::optional(edited->second));
        return std::make_unique<DogSpriteCache>(*drawn, kPreviewPixelSize, style, worn);
    }
    if (auto original = OriginalCatalog::character(originalFor(key, style))) {
        const auto& colours = settings.characterColors.get();
        // The colours are looked up under the key itself and not under the id originalFor() chose.
        // With the key "fox" in the illustration style, "fox-hd" may be drawn, yet in the colours
        // kept for "fox".
        const auto own = colours.find(key);
        auto drawn = CharacterColors::apply(own == colours.end() ? std::nullopt : std::optional(own->second), original);
        return std::make_unique<DogSpriteCache>(*drawn, kPreviewPixelSize, style, worn);
    }
    // A key that neither catalogue knows ends here and is drawn as the dog from the settings'
    // profile.
    return std::make_unique<DogSpriteCache>(settings.profile.get(), std::nullopt, kPreviewPixelSize, style, dressing(outfit));
}

}  // namespace

// The owned items are given as a function, so each call asks the season centre afresh and items
// given while the page is open can turn up. The centre's signal is watched so that the page
// redraws then.
WardrobeSettings::WardrobeSettings()
    : WardrobeSettings(Stores{AppSettings::shared(),
                              [] { return SeasonCenter::shared().state().owned; },
                              {&SeasonCenter::shared().didChange}}) {}

WardrobeSettings::WardrobeSettings(Stores stores) : stores_(std::move(stores)) {}

// Worked out from the settings at each call and not stored, so a page that follows the menu-bar
// character sees a change of it at once.
std::string WardrobeSettings::menuBarKey() const { return Wardrobe::key(SpriteLook(stores_.settings)); }

std::vector<std::pair<std::string, std::string>> WardrobeSettings::choices() const {
    const std::string menuBar = menuBarKey();
    std::vector<std::pair<std::string, std::string>> list{
        {menuBar, L("트레이 캐릭터") + " · " + stores_.settings.characterName()}};
    // When the dog is the menu-bar character it already heads the list, and a second entry would
    // carry the same key.
    if (menuBar != "dog") list.emplace_back("dog", L("강아지"));
    for (const auto* catalogue : {&CatCatalog::all(), &OriginalCatalog::all()}) {
        for (const auto& character : *catalogue) {
            const std::string id = character->id();
            // The "-hd" twins are left out because originalFor() picks between them by render
            // style. A menu-bar character with such an id is still offered, through the first
            // entry.
            if (endsWithHD(id) || id == menuBar) continue;
            list.emplace_back(id, character->displayName());
        }
    }
    return list;
}

std::string WardrobeSettings::chosenKey() const { return picked_.value_or(menuBarKey()); }

void WardrobeSettings::pick(const std::string& key) {
    // An empty picked_ means "follow the menu bar". Storing the key instead would hold the page on
    // this character after the menu bar moved to another.
    if (key == menuBarKey()) {
        picked_.reset();
    } else {
        picked_ = key;
    }
    // The pick is kept in the page and not in the settings, so the page has to announce the change
    // itself.
    changed.emit();
}

Outfit WardrobeSettings::outfit() const {
    const auto& all = stores_.settings.outfits.get();
    const auto entry = all.find(chosenKey());
    // A character without an entry reads as wearing nothing; looking it up does not create one.
    return entry == all.end() ? Outfit{} : entry->second;
}

void WardrobeSettings::setOutfit(Outfit outfit) {
    // The map is stored as a whole, so it is copied, changed under one key and set back; the other
    // characters' outfits go through untouched.
    auto all = stores_.settings.outfits.get();
    // Positions alone do not count as wearing something: setNudge() on a character without any
    // item ends in the erase below and keeps nothing.
    if (outfit.head || outfit.eyes || outfit.neck || outfit.shirt) {
        all[chosenKey()] = std::move(outfit);
    } else {
        // An outfit that wears nothing is not kept, and its positions go with it.
        all.erase(chosenKey());
    }
    stores_.settings.outfits.set(std::move(all));
}

void WardrobeSettings::undress() {
    auto all = stores_.settings.outfits.get();
    // Erasing a key that has no entry does nothing, so undressing twice is harmless.
    all.erase(chosenKey());
    stores_.settings.outfits.set(std::move(all));
}

std::vector<Wardrobe::Item> WardrobeSettings::offered(Wardrobe::Slot slot, const std::optional<std::string>& worn) const {
    // Calling an empty function would throw, so stores without one count as owning nothing.
    const auto owned = stores_.owned ? stores_.owned() : std::vector<std::string>{};
    std::vector<Wardrobe::Item> items;
    for (auto& item : Wardrobe::items(slot)) {
        const bool given = std::ranges::find(owned, item.id) != owned.end();
        // Ordinary items are offered to everyone, seasonal ones only once given. The item being
        // worn stays in the list even if it is not among the given ones, so its row can still show
        // it as selected.
        if (!item.season || given || item.id == worn) items.push_back(std::move(item));
    }
    return items;
}

Outfit::Nudge WardrobeSettings::nudge(std::string_view slot) const {
    const auto current = outfit();
    // A missing map and a missing slot both read as the default position, so callers need not tell
    // them apart.
    if (!current.nudges) return {};
    const auto entry = current.nudges->find(std::string(slot));
    return entry == current.nudges->end() ? Outfit::Nudge{} : entry->second;
}

void WardrobeSettings::setNudge(std::string_view slot, Outfit::Nudge nudge) {
    Outfit current = outfit();
    auto map = current.nudges.value_or(std::map<std::string, Outfit::Nudge>{});
    // A position back at zero is removed, and a map left empty becomes no map. With only the hat
    // moved, from dx 1 to 0, the outfit again equals one that was never adjusted.
    if (nudge.dx == 0 && nudge.dy == 0) {
        map.erase(std::string(slot));
    } else {
        map[std::string(slot)] = nudge;
    }
    current.nudges = map.empty() ? std::nullopt : std::optional(std::move(map));
    // Going through setOutfit() applies its rule on empty outfits and writes the change to the
    // settings.
    setOutfit(std::move(current));
}

std::int64_t WardrobeSettings::shown(std::string_view slot, bool upDown) const {
    const auto current = nudge(slot);
    return upDown ? -current.dy : current.dx;
}

void WardrobeSettings::step(std::string_view slot, bool upDown, int by) {
    // The sum is made in shown units and then clamped. With dy at -3 the up-down stepper shows 3;
    // one plus gives 4, stored as dy -4. At 8 a further plus stays at 8.
    const std::int64_t value = std::clamp<std::int64_t>(shown(slot, upDown) + by, -kNudgeLimit, kNudgeLimit);
    // Starting from the current position keeps the other axis as it was.
    Outfit::Nudge next = nudge(slot);
    (upDown ? next.dy : next.dx) = upDown ? -value : value;
    setNudge(slot, next);
}

void WardrobeSettings::setNudging(bool open) {
    nudging_ = open;
    // Whether the rows are open is not a setting either, so the redraw has to be asked for here.
    changed.emit();
}

std::vector<platform::Signal<>*> WardrobeSettings::watched() {
    // The pointers lead into this object, its settings and the watched stores, so they hold only
    // while those live.
    std::vector<platform::Signal<>*> all{&changed, &stores_.settings.willChange};
    all.insert(all.end(), stores_.watch.begin(), stores_.watch.end());
    return all;
}

const DogSpriteCache& WardrobeSettings::preview(const std::string& key, const Outfit& outfit, const AppSettings& settings) {
    // One preview is shared by all pages. The returned reference stays good until a call with
    // different facts, which destroys the cache it points to.
    static Kept kept;
    PreviewFacts facts(key, outfit, settings);
    // The members are initialised from left to right, so facts has been moved from before
    // buildPreview() runs; that is why it is given the arguments.
    if (!kept.cache || kept.facts != facts) kept = Kept{std::move(facts), buildPreview(key, outfit, settings)};
    return *kept.cache;
}

View WardrobeSettings::chip(const std::string& title, bool on, std::function<void()> action) const {
    const Color accent = paletteAccent(stores_.settings.palette.get());
    const View label = Text(title)
                           .font(Font::system(11, on ? FontWeight::semibold : FontWeight::regular))
                           .padding(Edges::horizontal, 8)
                           .padding(Edges::vertical, 3)
                           .background(Capsule().fill(on ? accent.opacity(0.22) : Color::secondary.opacity(0.1)));
    return Button(label, std::move(action), ButtonStyles::plain).accessibilitySelected(on);
}

View WardrobeSettings::dot(const std::optional<std::string>& hex, const std::string& name, bool on,
                           std::function<void()> action) const {
    const Color accent = paletteAccent(stores_.settings.palette.get());
    // No colour means the "none" dot: it stays clear and gets the slash symbol on top.
    Color fill = Color::clear;
    if (hex) {
        const auto rgb = tessel::RGBColor::fromHex(*hex);
        // The channels run from 0 to 255 and the view's colour from 0 to 1, so 51 becomes 0.2.
        fill = Color::rgb(rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
    }
    View label = ZStack({
                            Circle().fill(fill),
                            Circle().strokeBorder(on ? accent : Color::secondary.opacity(0.4), on ? 2 : 1),
                            when(!hex.has_value(), [] {
                                return View(Symbol("slash.circle").font(Font::system(10)).foregroundColor(Color::secondary));
                            }),
                        })
                     .frame(16, 16);
    return Button(label, std::move(action), ButtonStyles::plain)
        .help(name)
        .accessibilityLabel(name)
        .accessibilitySelected(on);
}

// The member pointer names the field to read and write, so one function serves hat, glasses and
// neck; the slot must be the one that belongs to that field.
View WardrobeSettings::itemRow(std::string_view title, std::optional<std::string> Outfit::*field, Wardrobe::Slot slot) {
    const Outfit current = outfit();
    const auto& worn = current.*field;
    const auto wear = [this, field](std::optional<std::string> id) {
        return [this, field, id] {
            // The outfit is read again at the click, so changes made since the row was built, such
            // as a position or another item, are not overwritten.
            Outfit next = outfit();
            next.*field = id;
            setOutfit(std::move(next));
        };
    };
    std::vector<View> chips{chip(L("없음"), !worn.has_value(), wear(std::nullopt))};
    for (const auto& item : offered(slot, worn)) chips.push_back(chip(item.name, worn == item.id, wear(item.id)));
    return HStack(6, Alignment::center,
                  {
                      Text(L(title)).font(Font::system(12)).foregroundColor(Color::secondary).frame(kTitleWidth, std::nullopt, Alignment::leading),
                      ScrollView(HStack(4, Alignment::center, std::move(chips)), Axis::horizontal, false),
                  });
}

View WardrobeSettings::shirtRow() {
    const Outfit current = outfit();
    const auto shirts = Wardrobe::items(Wardrobe::Slot::shirt);
    // The outfit keeps a shirt as its colour, while offered() compares ids, so the id is looked up
    // by colour first. A colour that no shirt item has yields no id, and then no dot is marked,
    // the "none" dot included.
    const auto wornShirt = std::ranges::find_if(shirts, [&](const Wardrobe::Item& item) { return item.hex == current.shirt; });
    const std::optional<std::string> worn = wornShirt == shirts.end() ? std::nullopt : std::optional(wornShirt->id);
    const auto wear = [this](std::optional<std::string> hex) {
        return [this, hex] {
            Outfit next = outfit();
            next.shirt = hex;
            setOutfit(std::move(next));
        };
    };
    std::vector<View> row{
        Text(L("셔츠")).font(Font::system(12)).foregroundColor(Color::secondary).frame(kTitleWidth, std::nullopt, Alignment::leading),
        dot(std::nullopt, L("없음"), !current.shirt.has_value(), wear(std::nullopt)),
    };
    for (const auto& item : offered(Wardrobe::Slot::shirt, worn)) {
        row.push_back(dot(item.hex, item.name, item.hex == current.shirt, wear(item.hex)));
    }
    return HStack(6, Alignment::center, std::move(row));
}

View WardrobeSettings::nudgeRow(std::string_view title, std::string_view slot) {
    const std::string name(slot);
    // The stepper runs only inside this function and may refer to name. The buttons' actions run
    // later and therefore carry their own copy.
    const auto stepper = [this, &name](std::string label, bool upDown) {
        return HStack(4, Alignment::center,
                      {
                          Text(std::move(label)).font(Font::system(11)),
                          Button(
                              "−", [this, name, upDown] { step(name, upDown, -1); })
                              .disabled(shown(name, upDown) <= -kNudgeLimit),
                          Button(
                              "+", [this, name, upDown] { step(name, upDown, 1); })
                              .disabled(shown(name, upDown) >= kNudgeLimit),
                      });
    };
    // The casts match %lld, since std::int64_t is not long long on every platform.
    return HStack(10, Alignment::center,
                  {
                      Text(L(title)).foregroundColor(Color::secondary).frame(kTitleWidth, std::nullopt, Alignment::leading),
                      stepper(L("좌우 %lld", static_cast<long long>(shown(name, false))), false),
                      stepper(L("위아래 %lld", static_cast<long long>(shown(name, true))), true),
                  })
        .controlSize(ControlSize::small);
}

View WardrobeSettings::body() {
    const std::string key = chosenKey();
    const Outfit current = outfit();
    // choices() gives the key first, and the picker wants the title first, so each pair is
    // swapped.
    std::vector<std::pair<std::string, std::string>> options;  // (title, key), as the picker takes them
    for (auto& [choice, name] : choices()) options.emplace_back(std::move(name), std::move(choice));
    // The getter asks chosenKey(), so after a pick of the menu-bar character the picker shows
    // whichever character that is now.
    const Binding<std::string> picker{[this] { return chosenKey(); }, [this](std::string chosen) { pick(chosen); }};
    const View disclosure =
        Button(HStack(5, Alignment::center,
                      {Symbol("chevron.right").rotationEffect(nudging_ ? 90 : 0).font(Font::system(10)),
                       Text(L("위치 조정")).font(Font::system(12))}),
               [this] { setNudging(!nudging_); }, ButtonStyles::plain);
    // The preview and the undress button use the outfit read above, so an edit reaches them when
    // body() is called again, which is what the signals in watched() are for.
    return VStack(8, Alignment::leading,
                  {
                      HStack(8, Alignment::center,
                             {Text(L("캐릭터")).font(Font::system(12)),
                              Picker(L("캐릭터"), picker, std::move(options)).controlSize(ControlSize::small)}),
                      HStack(0, Alignment::center,
                             {Spacer(), AnimatedDog{preview(key, current, stores_.settings), tessel::DogPose::walk, 30}.body(),
                              Spacer()})
                          .frame(std::nullopt, 80)
                          .padding(Edges::vertical, 6)
                          .background(RoundedRectangle(10).fill(Color::secondary.opacity(0.08))),
                      itemRow("모자", &Outfit::head, Wardrobe::Slot::head),
                      itemRow("눈", &Outfit::eyes, Wardrobe::Slot::eyes),
                      itemRow("목", &Outfit::neck, Wardrobe::Slot::neck),
                      shirtRow(),
                      VStack(0, Alignment::leading,
                             {
                                 disclosure,
                                 when(nudging_, [this] {
                                     // The second strings become keys in the outfit's position
                                     // map; renaming one would cut it off from positions already
                                     // stored. Shirts are mere colours here and get no position
                                     // row.
                                     return VStack(4, Alignment::leading,
                                                   {nudgeRow("모자", "head"), nudgeRow("눈", "eyes"), nudgeRow("목", "neck")})
                                         .padding(Edges::top, 4);
                                 }),
                             }),
                      HStack(8, Alignment::center,
                             {
                                 Text(L("모자·안경은 머리 위치를 찾아서 씌워요. 어긋나면 위치 조정으로 옮겨 주세요."))
                                     .font(Font::system(11))
                                     .foregroundColor(Color::secondary),
                                 Spacer(),
                                 Button(L("다 벗기"), [this] { undress(); })
                                     .controlSize(ControlSize::small)
                                     .disabled(!(current.head || current.eyes || current.neck || current.shirt)),
                             }),
                  });
}

}  // namespace kettlemoor
