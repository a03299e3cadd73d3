/*
 * Builds two tabs over the same possessions: the shop, where items are bought, and the decor page,
 * where owned ones are put to use. The owned ids decide what can be chosen, while the slots,
 * wallpaper and floor in the state decide what counts as in use. Nothing here edits that state
 * directly; buttons and menu entries hand item ids to the pet model.
 */
#include <algorithm>

#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Pet/PetRoomArt.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"
#include "Kettlemoor/UI/Components/FlexibleGrid.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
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

namespace {

// Covers fill a whole surface and are swapped from the shop card itself; other kinds are furniture
// that goes into a slot.
bool isCover(PetItem::Kind kind) { return kind == PetItem::Kind::wallpaper || kind == PetItem::Kind::floorTile; }

View heading(const std::string& text) { return Text(text).font(Font::system(13, FontWeight::semibold)); }

}  // namespace

bool PetHomeView::inUse(const PetState& state, const std::string& id) {
    // A slot may be empty, and an empty optional compares unequal to any id, so no separate check
    // is needed.
    return id == state.wallpaper || id == state.floor ||
           std::any_of(state.slots.begin(), state.slots.end(), [&id](const auto& slot) { return slot == id; });
}

// The order of the tests matters: ownership comes first, then use, and the kind is asked last. An
// owned cover that is not in use gets a change button, while owned furniture gets a plain note,
// because placing it needs a slot chosen on the decor page.
PetHomeView::CardControl PetHomeView::cardControl(const PetState& state, const PetItem& item) {
    if (!state.owned.contains(item.id)) return CardControl::price;
    if (inUse(state, item.id)) return CardControl::inUse;
    return isCover(item.kind) ? CardControl::change : CardControl::owned;
}

double PetHomeView::previewScale(int width, int height) {
    // The largest scale that fits 74 by 34, but at most 2. A 37 by 20 picture is held to 34 / 20 =
    // 1.7, and a 10 by 10 one stops at 2. Raising the sizes to at least 1 avoids dividing by zero
    // for an empty picture.
    return std::min({74.0 / std::max(width, 1), 34.0 / std::max(height, 1), 2.0});
}

View PetHomeView::shopSection() {
    std::vector<PetItem> furniture;
    // The two iterators come from separate calls, so this relies on all() giving the same list
    // both times.
    std::copy_if(PetCatalog::all().begin(), PetCatalog::all().end(), std::back_inserter(furniture),
                 [](const PetItem& item) { return !isCover(item.kind); });
    return VStack(8, Alignment::center,
                  {
                      HStack(0, Alignment::center,
                             {
                                 Text(L("코인으로만 사요. 뽑기는 없어요."))
                                     .font(Font::system(11))
                                     .foregroundColor(Color::secondary),
                                 viewkit::Spacer(),
                                 coinLabel(),
                             }),
                      Panel({shopGrid(L("가구"), furniture)}),
                      Panel({shopGrid(L("벽지"), PetCatalog::items(PetItem::Kind::wallpaper))}),
                      Panel({shopGrid(L("바닥"), PetCatalog::items(PetItem::Kind::floorTile))}),
                  });
}

View PetHomeView::shopGrid(const std::string& title, const std::vector<PetItem>& items) {
    std::vector<View> cards;
    // The item id identifies the card, so its identity does not depend on its place in the grid.
    for (const PetItem& item : items) cards.push_back(shopCard(item).id(item.id));
    return VStack(8, Alignment::leading,
                  {heading(title), FlexibleGrid(GridColumns{4, 10, 6}, 6, std::move(cards))});
}

View PetHomeView::shopCard(const PetItem& item) {
    const PetState& s = state();
    const tessel::RGBAImage picture = PetRoomArt::preview(item);
    const double scale = previewScale(picture.width, picture.height);
    PetModel& pet = pet_;
    // Copied because the button action outlives this call, whereas item may belong to a list that
    // is gone by then, such as the local furniture vector. The model is captured by reference and
    // must outlive the button.
    const std::string id = item.id;
    View control;
    switch (cardControl(s, item)) {
        // Too few coins disable the button but leave the price readable; having exactly the price
        // is enough.
        case CardControl::price:
            control = viewkit::Button(Text(L("%lld 코인", item.price)), [&pet, id] { pet.buy(id); })
                          .controlSize(viewkit::ControlSize::small)
                          .disabled(s.coins < item.price);
            break;
        case CardControl::inUse: control = Text(L("사용 중")); break;
        case CardControl::change:
            control = viewkit::Button(L("바꾸기"), [&pet, id] { pet.cover(id); })
                          .controlSize(viewkit::ControlSize::small);
            break;
        case CardControl::owned: control = Text(L("보유 중")); break;
    }
    // The fixed heights for picture and control keep cards level with each other whether the
    // control is a button or just text.
    return VStack(4, Alignment::center,
                  {
                      View(viewkit::Image(picture.width, picture.height, picture.bytes)
                               .interpolation(viewkit::Interpolation::none)
                               .resizable())
                          .frame(picture.width * scale, picture.height * scale)
                          .frame(std::nullopt, 36),
                      Text(item.name).font(Font::system(10)).lineLimit(1),
                      control.font(Font::system(10, FontWeight::medium))
                          .foregroundColor(Color::secondary)
                          .frame(std::nullopt, 18),
                  })
        .padding(viewkit::Edges::vertical, 6)
        .frame(viewkit::FrameLimits().maxWidth(viewkit::infinity))
        .background(viewkit::RoundedRectangle(8, viewkit::Corners::continuous).fill(Color::primary.opacity(0.04)));
}

View PetHomeView::decorSection() {
    const PetState& s = state();
    std::vector<View> places{heading(L("벽"))};
    // Slots 0 to 2 hang on the wall and are labelled 1 to 3; the kind passed along limits their
    // menus to wall items.
    for (std::size_t i = 0; i < 3; ++i) places.push_back(slotRow(i, L("벽 %lld", i + 1), PetItem::Kind::wall));
    places.push_back(viewkit::Divider());
    places.push_back(heading(L("바닥")));
    // The remaining slots stand on the floor. Their labels start again at 1, so slot 3 reads 3 - 2
    // = 1.
    for (std::size_t i = 3; i < PetState::slotCount; ++i) {
        places.push_back(slotRow(i, L("바닥 %lld", i - 2), PetItem::Kind::floor));
    }
    return VStack(8, Alignment::center,
                  {
                      Panel(std::move(places)),
                      Panel({
                          coverRow(L("벽지"), PetItem::Kind::wallpaper, s.wallpaper),
                          coverRow(L("바닥재"), PetItem::Kind::floorTile, s.floor),
                          Text(L("상점에서 산 것만 고를 수 있어요.")).font(Font::system(11)).foregroundColor(Color::secondary),
                      }),
                  });
}

namespace {

// A row's name before its menu: 44 points at least, as wide as "Wallpaper" needs.
View petSlotLabel(const std::string& label) {
    return Text(label).font(Font::system(12)).fixedSize(true, false).frame(viewkit::FrameLimits().minWidth(44).alignment(Alignment::leading));
}

}  // namespace

View PetHomeView::slotRow(std::size_t slot, const std::string& label, PetItem::Kind kind) {
    const auto& held = state().slots.at(slot);
    // Null both for an empty slot and for an id the catalog does not know; either way the row
    // reads as empty.
    const PetItem* current = held ? PetCatalog::item(*held) : nullptr;
    return HStack(0, Alignment::center,
                  {
                      petSlotLabel(label),
                      menu(current ? current->name : L("비어 있음"), slotMenu(slot, kind)),
                      viewkit::Spacer(),
                  });
}

View PetHomeView::coverRow(const std::string& label, PetItem::Kind kind, const std::string& current) {
    // A cover id missing from the catalog is shown as it is, since a cover row has no empty state
    // to fall back on.
    const PetItem* item = PetCatalog::item(current);
    return HStack(0, Alignment::center,
                  {
                      petSlotLabel(label),
                      menu(item ? item->name : current, coverMenu(kind)),
                      viewkit::Spacer(),
                  });
}

std::vector<PetHomeView::MenuEntry> PetHomeView::slotMenu(std::size_t slot, PetItem::Kind kind) {
    PetModel& pet = pet_;
    // The model takes the place as a signed 64-bit number; the actions below keep their own copy
    // of it.
    const auto place = static_cast<std::int64_t>(slot);
    std::vector<MenuEntry> entries;
    for (const PetItem& item : PetCatalog::items(kind)) {
        if (!state().owned.contains(item.id)) continue;
        // The id is copied into the action, which runs long after the loop has moved on.
        entries.push_back(MenuEntry::button(item.name, [&pet, id = item.id, place] { pet.place(id, place); }));
    }
    // With nothing owned of this kind a note takes the place of the choices. The divider and the
    // clearing entry follow in either case, so a slot can still be emptied.
    if (entries.empty()) entries.push_back(MenuEntry::label(L("산 가구가 없어요")));
    entries.push_back(MenuEntry::divider());
    // Placing no item is how a slot is cleared.
    entries.push_back(MenuEntry::button(L("비우기"), [&pet, place] { pet.place(std::nullopt, place); }));
    return entries;
}

// Unlike slotMenu this offers no way to clear, because a cover is replaced rather than removed.
// With no owned cover of the kind the list is empty.
std::vector<PetHomeView::MenuEntry> PetHomeView::coverMenu(PetItem::Kind kind) {
    PetModel& pet = pet_;
    std::vector<MenuEntry> entries;
    for (const PetItem& item : PetCatalog::items(kind)) {
        if (!state().owned.contains(item.id)) continue;
        entries.push_back(MenuEntry::button(item.name, [&pet, id = item.id] { pet.cover(id); }));
    }
    return entries;
}

}  // namespace kettlemoor
