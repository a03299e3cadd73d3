// The three option sections of the customize page and the bindings their controls write through.
#include <algorithm>
#include <utility>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Components/RGBColorOf.hpp"
#include "Kettlemoor/UI/Customize/CustomizeInputs.hpp"
#include "Kettlemoor/UI/Customize/CustomizeView.hpp"
#include "Kettlemoor/UI/Customize/OptionGrid.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using tessel::L;

namespace {

// Shown in the wells of a cat that has no look, where there is no colour of its own to read.
constexpr tessel::RGBColor grey{128, 128, 128};

// Scales each channel from 0..255 to the 0..1 range of the view colour: 128 becomes about 0.502.
// The bindings' setters go the other way through rgbColorOf.
viewkit::Color shown(tessel::RGBColor color) {
    return viewkit::Color::rgb(color.r / 255.0, color.g / 255.0, color.b / 255.0);
}

// The three option sections pass their rows through here, so they share the gap of 10 between the
// columns and 7 between the rows.
viewkit::View optionsPanel(std::vector<viewkit::View> rows) {
    return Panel({OptionGrid(10, 7, std::move(rows))});
}

viewkit::View wells(std::vector<viewkit::View> views) {
    return viewkit::HStack(12, std::move(views)).font(viewkit::Font::system(11));
}

// "기본 색으로": forgets the stored entry of one character, disabled while there is none.
template <class Map>
viewkit::View resetButton(Setting<Map>& setting, const std::string& id) {
    using namespace viewkit;
    // The setting is held by reference and has to outlive the button, while the id is copied,
    // because the caller's string may be gone by the time of the click.
    return Button(L("기본 색으로"),
                  [&setting, id] {
                      // The map is edited as a copy and stored back whole, so the entries of other
                      // characters return unchanged. Erasing an id that is absent leaves the map
                      // as it was.
                      Map map = setting.get();
                      map.erase(id);
                      setting.set(std::move(map));
                  })
        .controlSize(ControlSize::small)
        .disabled(!setting.get().contains(id));
}

}  // namespace

// One pop-up for several enum fields: the pointer to member picks the field, and its type E picks
// the cases and their koLabel texts. The setter copies the current profile, changes that one field
// and stores the whole, so the other fields keep what they hold at that moment rather than what
// they held when the view was built.
template <KoLabeled E>
viewkit::View CustomizeView::menu(E tessel::DogProfile::*field, const std::string& title) const {
    using namespace viewkit;
    AppSettings& settings = in_->settings;
    std::vector<std::pair<std::string, E>> options;
    for (E value : tessel::allCases<E>()) options.emplace_back(koLabel(value), value);
    // Both lambdas hold the settings object and the member pointer but not this page, so the page
    // itself may be gone when they run.
    const Binding<E> selection{[&settings, field] { return settings.profile.get().*field; },
                               [&settings, field](E value) {
                                   auto profile = settings.profile.get();
                                   profile.*field = value;
                                   settings.profile.set(std::move(profile));
                               }};
    return Picker(title, selection, std::move(options), PickerStyle::menu).fixedSize();
}

// The template's body is in this source file and not in the header, so an enum type that another
// file wants to use has to be instantiated here. A new field with an enum of its own needs its
// line too, or such a use fails to link.
template viewkit::View CustomizeView::menu(tessel::EarStyle tessel::DogProfile::*, const std::string&) const;
template viewkit::View CustomizeView::menu(tessel::TailStyle tessel::DogProfile::*, const std::string&) const;
template viewkit::View CustomizeView::menu(tessel::SnoutStyle tessel::DogProfile::*, const std::string&) const;
template viewkit::View CustomizeView::menu(tessel::BodyBuild tessel::DogProfile::*, const std::string&) const;
template viewkit::View CustomizeView::menu(tessel::CoatPattern tessel::DogProfile::*, const std::string&) const;

// The same read, copy and store steps as in menu, for a colour field: reading converts through
// shown, writing through rgbColorOf.
viewkit::Binding<viewkit::Color> CustomizeView::color(tessel::RGBColor tessel::DogProfile::*field) const {
    AppSettings& settings = in_->settings;
    return {[&settings, field] { return shown(settings.profile.get().*field); },
            [&settings, field](viewkit::Color color) {
                auto profile = settings.profile.get();
                profile.*field = rgbColorOf(color);
                settings.profile.set(std::move(profile));
            }};
}

viewkit::View CustomizeView::dogOptions() const {
    using namespace viewkit;
    using tessel::DogProfile;
    AppSettings& settings = in_->settings;
    // Used only while the views are built, to decide what is disabled. The bindings fetch the
    // profile from the settings again on each call.
    const DogProfile& profile = settings.profile.get();
    const Binding<std::string> name{[&settings] { return settings.profile.get().name; },
                                    [&settings](std::string text) {
                                        auto changed = settings.profile.get();
                                        changed.name = std::move(text);
                                        settings.profile.set(std::move(changed));
                                    }};
    const Binding<bool> fluffy{[&settings] { return settings.profile.get().fluffy; },
                               [&settings](bool on) {
                                   auto changed = settings.profile.get();
                                   changed.fluffy = on;
                                   settings.profile.set(std::move(changed));
                               }};
    // menu builds only the pop-up style, so the segmented snout picker has its binding and its
    // options spelled out here.
    const Binding<tessel::SnoutStyle> snout{[&settings] { return settings.profile.get().snout; },
                                            [&settings](tessel::SnoutStyle style) {
                                                auto changed = settings.profile.get();
                                                changed.snout = style;
                                                settings.profile.set(std::move(changed));
                                            }};
    std::vector<std::pair<std::string, tessel::SnoutStyle>> snouts;
    for (auto style : tessel::allCases<tessel::SnoutStyle>()) snouts.emplace_back(koLabel(style), style);

    // The pattern colour well is off while the pattern is solid. That is decided when the views
    // are built, so choosing another pattern turns the well on with the next redraw, not through
    // the binding.
    return VStack(8, {preview(),
                      optionsPanel({
                          row("이름", TextField(L("이름"), name)),
                          row("색", wells({well(L("털색"), color(&DogProfile::baseColor)),
                                           well(L("코색"), color(&DogProfile::noseColor))})),
                          row("귀", menu(&DogProfile::ears, L("귀"))),
                          row("꼬리", menu(&DogProfile::tail, L("꼬리"))),
                          row("주둥이", Picker(L("주둥이"), snout, std::move(snouts), PickerStyle::segmented).fixedSize()),
                          row("체형", menu(&DogProfile::build, L("체형"))),
                          row("무늬", HStack(12, {menu(&DogProfile::pattern, L("무늬")),
                                                  well(L("무늬색"), color(&DogProfile::secondaryColor))
                                                      .font(Font::system(11))
                                                      .disabled(profile.pattern == tessel::CoatPattern::solid)})),
                          row("털 모양", Toggle(L("복슬복슬한 털"), fluffy)),
                      })});
}

// Finds the catalogue entry by id, then asks by dynamic_cast whether it is a CatCharacter, the
// type read here for a profile. An unknown id and a cat of another type both give none, which
// catLook passes on.
std::optional<tessel::CatProfile> CustomizeView::breed(const std::string& catID) {
    const auto& all = CatCatalog::all();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& cat) { return cat->id() == catID; });
    if (found == all.end()) return std::nullopt;
    if (const auto* cat = dynamic_cast<const CatCharacter*>(found->get())) return cat->profile();
    return std::nullopt;
}

// A stored look wins over the built-in one, so a cat can be edited before it has an entry. When
// resetButton erases the entry, the lookup falls through to breed and the built-in colours return.
std::optional<tessel::CatProfile> CustomizeView::catLook(const std::string& catID) const {
    const auto& looks = in_->settings.catLooks.get();
    if (const auto stored = looks.find(catID); stored != looks.end()) return stored->second;
    return breed(catID);
}

// Binds one colour of one cat. The lambdas hold a copy of the page, which shares its inputs, and
// their own copy of the id, and they look the cat up on each call, so a reset or an edit made
// elsewhere shows at once on the next read.
viewkit::Binding<viewkit::Color> CustomizeView::catColor(const std::string& catID,
                                                         tessel::RGBColor tessel::CatProfile::*field) const {
    return {[page = *this, catID, field] {
                const auto look = page.catLook(catID);
                return shown(look ? (*look).*field : grey);
            },
            [page = *this, catID, field](viewkit::Color color) {
                // Starts from the whole look, stored or built-in, so the first change of one
                // colour writes an entry with all the cat's fields. If only the eye colour of an
                // untouched cat is changed, the new entry still holds breed's base colour.
                auto look = page.catLook(catID);
                // With no look there is no profile to put the colour into, so it is dropped and no
                // entry is made.
                if (!look) return;
                (*look).*field = rgbColorOf(color);
                auto looks = page.in_->settings.catLooks.get();
                looks[catID] = std::move(*look);
                page.in_->settings.catLooks.set(std::move(looks));
            }};
}

viewkit::View CustomizeView::catOptions(const AnimatedCharacter& cat) const {
    using namespace viewkit;
    using tessel::CatProfile;
    const std::string id = cat.id();
    const auto look = catLook(id);
    // A cat without a look counts as not solid here; its pattern well is still off, because the
    // whole row is disabled through editable.
    const bool solid = look && look->coat == tessel::CatCoat::solid;
    // A cat with no look to change would take a colour and drop it: its wells stay off instead.
    const bool editable = look.has_value();
    // The rows with an empty title carry on the colour section: their title cell has no text, yet
    // their controls line up in the second column.
    return VStack(8, {livePreview(),
                      optionsPanel({
                          row("색", wells({well(L("털색"), catColor(id, &CatProfile::baseColor)),
                                           well(L("무늬색"), catColor(id, &CatProfile::secondaryColor)).disabled(solid),
                                           well(L("포인트색"), catColor(id, &CatProfile::accentColor))})
                                        .disabled(!editable)),
                          row("", wells({well(L("눈색"), catColor(id, &CatProfile::eyeColor)),
                                         well(L("코색"), catColor(id, &CatProfile::noseColor))})
                                      .disabled(!editable)),
                          row("", resetButton(in_->settings.catLooks, id)),
                      })});
}

// Reads the colour chosen for this part or, with none stored, the one CharacterColors::drawn works
// out from the part and the palette. The id, part and palette are copied into the lambdas, as the
// id and palette passed in are locals of originalOptions.
viewkit::Binding<viewkit::Color> CustomizeView::partColor(const std::string& id, const ColorPart& part,
                                                          const CharacterColors::Palette& palette) const {
    AppSettings& settings = in_->settings;
    return {[&settings, id, part, palette] {
                const auto& all = settings.characterColors.get();
                // Looked up with find at both levels, so that reading never adds an entry. An
                // empty entry would turn resetButton on with nothing to reset.
                if (const auto colors = all.find(id); colors != all.end()) {
                    if (const auto chosen = colors->second.find(part.id); chosen != colors->second.end()) {
                        return shown(chosen->second);
                    }
                }
                return shown(CharacterColors::drawn(part, palette));
            },
            [&settings, id, partID = part.id](viewkit::Color color) {
                auto all = settings.characterColors.get();
                // The brackets create the character's entry and the part's on first use. Only the
                // parts that were chosen are stored, unlike catColor, which stores a whole look.
                all[id][partID] = rgbColorOf(color);
                settings.characterColors.set(std::move(all));
            }};
}

viewkit::View CustomizeView::originalOptions(const AnimatedCharacter& original) const {
    using namespace viewkit;
    const std::string id = original.id();
    const auto& table = CharacterColors::parts();
    const auto listed = table.find(id);
    // A character that the table does not list gets no parts, and so a colour row without wells
    // above the reset button.
    const std::vector<ColorPart> parts = listed != table.end() ? listed->second : std::vector<ColorPart>{};

    // Stays as default constructed when the catalogue has no character of this id or has one that
    // is not a PaletteCharacter; partColor then works from that.
    CharacterColors::Palette palette;
    const auto& catalog = OriginalCatalog::all();
    const auto first = std::find_if(catalog.begin(), catalog.end(), [&](const auto& c) { return c->id() == id; });
    if (first != catalog.end()) {
        if (const auto* drawn = dynamic_cast<const PaletteCharacter*>(first->get())) palette = drawn->palette();
    }

    std::vector<View> lines;
    // Three wells to a line: seven parts give lines of 3, 3 and 1, the last one ending at min(6 +
    // 3, 7) = 7.
    for (std::size_t start = 0; start < parts.size(); start += 3) {
        std::vector<View> line;
        for (std::size_t i = start; i < std::min(start + 3, parts.size()); ++i) {
            line.push_back(well(parts[i].label, partColor(id, parts[i], palette)).id(parts[i].id));
        }
        lines.push_back(HStack(12, std::move(line)));
    }
    return VStack(8, {livePreview(),
                      optionsPanel({
                          row("색", VStack(6, Alignment::leading, std::move(lines)).font(Font::system(11))),
                          row("", resetButton(in_->settings.characterColors, id)),
                      })});
}

}  // namespace kettlemoor
