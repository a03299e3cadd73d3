/*
 * Builds the characters tab: the originals, the user's own characters with a cell for making a new
 * one, the packs row and the pet row. An original may exist as a pair, a base id and the same id
 * with "-hd"; the list shows the base, and the render style decides which half is drawn. A click
 * on an original goes to the preview callback, while a click on a custom character stores it in
 * the settings and ends with done().
 */
#include <algorithm>
#include <utility>

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "Kettlemoor/UI/Picker/GPTPetRow.hpp"
#include "Kettlemoor/UI/Picker/PresetThumbs.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;
using tessel::SpriteCharacter;

namespace {

constexpr std::string_view hdSuffix = "-hd";

bool endsWithHD(const std::string& id) { return id.ends_with(hdSuffix); }

// The id must end in the suffix: the last three characters are cut without a look, so callers test
// endsWithHD() first. "fox-hd" gives "fox".
std::string baseOf(const std::string& id) { return id.substr(0, id.size() - hdSuffix.size()); }

// A rounded outline in dashes of 4 and gaps of 3 points, one point wide.
Shape dashedOutline(double radius) {
    // The half-point inset keeps the one-point line inside the rectangle. createStroke() returns
    // the dashes as areas, so the shape has to be filled, not stroked.
    return Shape([radius](const QRectF& rect) {
        QPainterPath outline;
        outline.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        QPainterPathStroker stroker{QPen(Qt::black, 1)};
        stroker.setDashPattern(QList<qreal>{4, 3});
        return stroker.createStroke(outline);
    });
}

}  // namespace

// An id such as "fox-hd" whose base "fox" is unknown stays whole, so listedOriginals() still lists
// it.
std::string DogPickerView::baseID(const std::string& id) {
    return endsWithHD(id) && RenderStyleArt::hasOriginal(baseOf(id)) ? baseOf(id) : id;
}

// With "fox" and "fox-hd" both known, either id gives "fox" under pixel and "fox-hd" under
// illustration; auto_ keeps the id it was given. An id that already has the ending gets no second
// one.
std::string DogPickerView::variantID(const std::string& id, RenderStyle style) {
    switch (style) {
        case RenderStyle::pixel: return baseID(id);
        case RenderStyle::illustration: {
            const std::string hd = id + std::string(hdSuffix);
            return !endsWithHD(id) && RenderStyleArt::hasOriginal(hd) ? hd : id;
        }
        case RenderStyle::auto_: return id;
    }
    return id;
}

std::vector<AnimatedCharacterPtr> DogPickerView::listedOriginals() const {
    const auto& hidden = settings_.hiddenCharacters.get();
    std::vector<AnimatedCharacterPtr> listed;
    for (const AnimatedCharacterPtr& character : OriginalCatalog::all()) {
        const std::string id = character->id();
        if (std::find(hidden.begin(), hidden.end(), id) != hidden.end()) continue;
        // Drops the "-hd" half of a pair. Hiding the base thus takes the twin off the list as
        // well, though the twin's own id is not among the hidden ones.
        if (baseID(id) != id) continue;
        listed.push_back(character);
    }
    return listed;
}

View DogPickerView::charactersTab() {
    return VStack(8, {
                         section(L("캐릭터")),
                         originalsGrid(),
                         section(L("나만의 캐릭터")),
                         when(!store_.characters().empty(),
                              [] {
                                  // The hint waits until a custom character exists, since before
                                  // that there is nothing to right-click.
                                  return View(Text(L("고치거나 지우려면 캐릭터를 오른쪽 클릭하세요"))
                                                  .font(Font::system(11))
                                                  .foregroundColor(Color::secondary)
                                                  .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)));
                              }),
                         customsGrid(),
                         packRow(),
                         petRow_->body(),
                     });
}

View DogPickerView::originalsGrid() {
    const RenderStyle style = settings_.renderStyle.get();
    const bool originalShown = settings_.shownCharacter() == SpriteCharacter::original;
    const auto shownID = settings_.originalID.get();
    const auto& colors = settings_.characterColors.get();
    std::vector<View> cells;
    for (const AnimatedCharacterPtr& listed : listedOriginals()) {
        const std::string id = listed->id();
        AnimatedCharacterPtr variant = OriginalCatalog::character(variantID(id, style));
        // variantID() asks RenderStyleArt, while the character comes from OriginalCatalog; if that
        // lookup yields nothing, the listed one is drawn.
        if (!variant) variant = listed;
        // Colors are looked up by the listed id, so both halves of a pair share one choice.
        const auto own = colors.find(id);
        const auto image = PresetThumbs::ready(
            variant, own == colors.end() ? std::nullopt : std::optional(own->second), std::nullopt, style);
        // The stored id may be the twin: "fox-hd" still marks the cell of "fox".
        const bool selected = originalShown && shownID && baseID(*shownID) == id;
        // Unlike a cat or a custom character, an original is not stored by this click: the cell
        // hands the id of the drawn variant to the preview callback, if there is one.
        const View chosen = cell(image, listed->displayName(), std::nullopt, selected,
                                 [this, variantID = variant->id()] { if (onPreview_) onPreview_(variantID); })
                                .help(L("미리보기 열기"));
        cells.push_back(chosen.contextMenu(removable(id)));
    }
    return FlexibleGrid(columns_, 8, std::move(cells));
}

View DogPickerView::customsGrid() {
    const RenderStyle style = settings_.renderStyle.get();
    const bool customShown = settings_.shownCharacter() == SpriteCharacter::custom;
    const auto shownID = settings_.customCharacterID.get();
    std::vector<View> cells;
    for (const CustomCharacter& character : store_.characters()) {
        const std::string name = store_.shownName(character);
        // The action holds a copy of the character, so it does not depend on the store's list
        // staying unchanged.
        const View chosen =
            cell(PresetThumbs::custom(character, store_, style), name, std::nullopt,
                 customShown && shownID == character.id, [this, character] { chooseCustom(character); });
        cells.push_back(chosen.contextMenu(editMenu(character)));
    }
    cells.push_back(createCell());
    return FlexibleGrid(columns_, 8, std::move(cells));
}

std::vector<MenuItem> DogPickerView::editMenu(const CustomCharacter& character) {
    return {{L("꾸미기 · 삭제…"), false, [this, id = character.id] { if (onEdit_) onEdit_(id); }}};
}

// The id is stored first, so the kind does not switch to custom while the previous id is still
// set.
void DogPickerView::chooseCustom(const CustomCharacter& character) {
    settings_.customCharacterID.set(character.id);
    settings_.character.set(SpriteCharacter::custom);
    done();
}

View DogPickerView::createCell() const {
    // At the limit the cell stays visible but is disabled and dimmed, and gives the reason in its
    // text and its accessibility label.
    const bool full = store_.characters().size() >= CustomCharacterStore::limit;
    const std::string title = L("새 캐릭터 만들기");
    const View label =
        VStack(3, {
                      Symbol("plus").frame(68, 40),
                      // A long English name takes a second line rather than being cut.
                      Text(title)
                          .font(Font::system(11))
                          .multilineTextAlignment(TextAlignment::center)
                          .lineLimit(2)
                          .fixedSize(false, true),
                      when(full,
                           [] {
                               return View(Text(L("최대 %lld개 · 하나를 지우면 새로 만들 수 있어요",
                                                  static_cast<long long>(CustomCharacterStore::limit)))
                                               .font(Font::system(9))
                                               .multilineTextAlignment(TextAlignment::center));
                           }),
                  })
            .foregroundColor(Color::secondary)
            .padding(6)
            .frame(FrameLimits().maxWidth(infinity))
            .overlay(dashedOutline(10).fill(Color::secondary.opacity(0.6)));
    return Button(label, [this] { if (onCreate_) onCreate_(); }, ButtonStyles::plain)
        .accessibilityLabel(full ? L("새 캐릭터 만들기, 최대 개수라 지금은 만들 수 없음") : title)
        .disabled(full)
        .opacity(full ? 0.55 : 1);
}

}  // namespace kettlemoor
