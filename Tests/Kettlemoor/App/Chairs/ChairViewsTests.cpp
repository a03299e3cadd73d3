/*
 * Draws chairs offscreen and compares them pixel by pixel with the letter rows of their art and
 * with the dog's own sprite, then works the chair settings card through a view host. Pictures are
 * drawn at one pixel per point, so points in a layout serve directly as pixel coordinates. The
 * drawing tests cover the bands a chair is split into and which of them lies in front of the
 * sitter. The card tests press chips by id and read back the callback, the picked id and the
 * accessibility details.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/UI/Chairs/ChairLayer.hpp"
#include "Kettlemoor/UI/Chairs/ChairSeatView.hpp"
#include "Kettlemoor/UI/Chairs/ChairSettings.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Render.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// The id has to be in the catalog, as the result is dereferenced unchecked.
const ChairArt& chair(const std::string& id) { return *ChairCatalog::chair(id); }

QImage draw(const viewkit::View& view, QSizeF size) {
    qtTestApp();
    return viewkit::renderToImage(view, size, 1, viewkit::Appearance::light);
}

// The host is given no size, so the answer is what the view itself asks for.
QSizeF fitting(const viewkit::View& view) {
    qtTestApp();
    viewkit::ViewHost host([view] { return view; });
    return host.fittingSize();
}

// Looks up the letter at that place in the art. at() throws for a letter without a colour, so
// callers either test the letter first or name a pixel known to be lettered.
QColor colour(const ChairArt& art, int column, int row) {
    const tessel::PixelColor c = art.colors.at(art.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    return QColor(c.r, c.g, c.b);
}

std::shared_ptr<const DogSpriteCache> dog() {
    static const auto cache =
        std::make_shared<const DogSpriteCache>(tessel::DogProfile{}, std::nullopt, 2, RenderStyle::pixel, std::nullopt);
    return cache;
}

}  // namespace

TEST(ChairLayer, DrawsItsBandInPlaceAndAlwaysTakesTheWholeChair) {
    const ChairArt& wood = chair("chair-wood");
    // The wooden chair has 40 columns and 25 rows, so at 2 points a pixel it takes 80 x 50. Even
    // the empty band {0, 0} takes that size, which lets bands lie on top of each other without
    // shifting. Art with no rows takes no room.
    EXPECT_EQ(fitting(ChairLayer{wood, {0, 0}, 2}.body()), QSizeF(80, 50));
    EXPECT_EQ(fitting(ChairLayer{ChairArt{}, {0, 0}, 2}.body()), QSizeF(0, 0));

    const QImage empty = draw(ChairLayer{wood, {0, 0}, 2}.body(), {80, 50});
    // A band includes its first row and excludes its last: {0, 17} ends at y 33 and {17, 25}
    // begins at y 34, hence the split at 34 below.
    const QImage back = draw(ChairLayer{wood, {0, 17}, 2}.body(), {80, 50});
    const QImage front = draw(ChairLayer{wood, {17, 25}, 2}.body(), {80, 50});
    const QImage whole = draw(ChairLayer::whole(wood, 2).body(), {80, 50});
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(qAlpha(empty.pixel(x, y)), 0) << x << "," << y;
            // Complementary bands never overlap and together are the whole chair.
            const QRgb composed = y < 34 ? back.pixel(x, y) : front.pixel(x, y);
            ASSERT_EQ(qAlpha(y < 34 ? front.pixel(x, y) : back.pixel(x, y)), 0) << x << "," << y;
            ASSERT_EQ(composed, whole.pixel(x, y)) << x << "," << y;
        }
    }
    // Each lettered pixel is a px square of its colour; "." is clear.
    struct Case { int column, row; };
    for (const auto& c : {Case{4, 0}, Case{6, 1}, Case{1, 17}, Case{4, 24}}) {
        // Adding 1 lands inside the 2 x 2 square: column 4, row 0 is read at (9, 1). Rows 17 and
        // 24 are the first and the last row of the front band.
        EXPECT_EQ(whole.pixelColor(c.column * 2 + 1, c.row * 2 + 1), colour(wood, c.column, c.row)) << c.column << "," << c.row;
    }
    EXPECT_EQ(qAlpha(whole.pixel(0, 0)), 0);
}

TEST(ChairSeatView, PutsTheRowsFromFrontFromBeforeTheSitter) {
    // The dog's bottom edge lies on the seat row: where the dog covers that row, the sofa (whose
    // seat row is in front) shows its cushion and the wooden chair (seat row behind) shows the dog.
    const auto cache = dog();
    const PointSize sprite = cache->imageSize();
    ASSERT_EQ(sprite, (PointSize{68, 40}));
    const auto frame = cache->frames(tessel::DogPose::lying, std::nullopt, 0).front()->render(68, 40, Appearance::light,
                                                                                               Interpolation::none);
    struct Case { std::string id; bool seatInFront; };
    for (const auto& c : {Case{"chair-sofa", true}, Case{"chair-wood", false}, Case{"chair-bean", false}}) {
        const ChairArt& art = chair(c.id);
        const ChairArt::Layout layout = art.layout(sprite, 2);
        const QImage seated = draw(ChairSeatView{art, cache}.body(), {layout.size.width, layout.size.height});
        ASSERT_EQ(seated.size(), QSize(80, 56)) << c.id;
        // The chair's top is added because the panel is taller than the chair: the picture is 56
        // high and the wooden chair 50.
        const int y = static_cast<int>(layout.chair.y) + art.seatRow * 2 + 1;  // inside the seat row
        const int spriteY = y - static_cast<int>(layout.sitter.y);
        int checked = 0;
        for (int x = 0; x < 68; ++x) {
            // Goes from the sprite's x to the picture's, then to the chair's own columns. With a
            // sitter 6 points right of the chair's left edge, x 10 would fall in column (10 + 6) /
            // 2 = 8.
            const int column = (x + static_cast<int>(layout.sitter.x) - static_cast<int>(layout.chair.x)) / 2;
            const char letter = art.rows[static_cast<std::size_t>(art.seatRow)][static_cast<std::size_t>(column)];
            // The frame is 68 pixels wide with four bytes each, and the byte at offset 3 is alpha.
            const std::size_t at = (static_cast<std::size_t>(spriteY) * 68 + static_cast<std::size_t>(x)) * 4;
            // Only a pixel that both the dog and the chair cover can tell which of them is in
            // front. Half-clear dog pixels are left out because they would show a blend.
            if (frame.bytes[at + 3] != 255 || !art.colors.contains(letter)) continue;
            const QColor shown = seated.pixelColor(x + static_cast<int>(layout.sitter.x), y);
            const QColor dogColour(frame.bytes[at], frame.bytes[at + 1], frame.bytes[at + 2]);
            // Equal colours would match either way and prove nothing.
            if (dogColour == colour(art, column, art.seatRow)) continue;
            EXPECT_EQ(shown, c.seatInFront ? colour(art, column, art.seatRow) : dogColour) << c.id << " x " << x;
            ++checked;
        }
        // Guards against a pass in which every pixel was skipped.
        EXPECT_GT(checked, 0) << c.id;
    }
}

namespace {

// The card in a host, with what its chips tell assistive technology.
struct Card {
    // The comma makes sure the Qt application exists before the host is built. The settings are
    // captured by reference, so they have to outlive the card; the tests declare them first.
    explicit Card(ChairSettings& settings) : host((qtTestApp(), [&settings] { return settings.body(); })) {
        host.setSize({600, 200});
        host.rebuild();
    }
    // Merges what the chip and everything inside it report, so a help text or selected mark on an
    // inner node counts for the chip. The rebuild brings in changes since the last press. An id
    // that is not found gives an empty info.
    viewkit::AccessibilityInfo info(const std::string& id) {
        host.rebuild();
        viewkit::AccessibilityInfo merged;
        if (viewkit::Element* e = host.find(id)) e->visit([&](viewkit::Element& each) { each.node().describe(each, merged); });
        return merged;
    }
    // One disabled part is enough to make the chip count as disabled. An id that is not found
    // counts as enabled.
    bool enabled(const std::string& id) {
        host.rebuild();
        bool on = true;
        if (viewkit::Element* e = host.find(id)) e->visit([&](viewkit::Element& each) { on = on && each.environment.enabled; });
        return on;
    }
    // A press is a pointer down and up at the chip's centre, taken from its frame after the
    // rebuild. The assertion leaves only this helper, so the test itself goes on after a missing
    // chip.
    void press(const std::string& id) {
        host.rebuild();
        viewkit::Element* e = host.find(id);
        ASSERT_NE(e, nullptr) << id;
        host.pointerDown(e->frame.center());
        host.pointerUp(e->frame.center());
    }
    viewkit::ViewHost host;
};

}  // namespace

TEST(ChairSettings, SeasonChairsTheUserHasNotWonAreGreyedOutAndCannotBePicked) {
    std::vector<std::optional<std::string>> chosen;
    ChairSettings settings("", {"chair-bean"}, [&](const std::optional<std::string>& id) { chosen.push_back(id); });
    Card card(settings);
    struct Case { std::string chip; bool enabled; };
    const Case cases[] = {
        {"chair-chip-none", true}, {"chair-chip-chair-wood", true},
        {"chair-chip-chair-sofa", false}, {"chair-chip-chair-bean", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(card.enabled(c.chip), c.enabled) << c.chip;
        EXPECT_EQ(card.info(c.chip).help, c.enabled ? "" : "시즌 뽑기판에서 모아요") << c.chip;
    }
    // A press on a greyed-out chip must change nothing at all: no callback, no new pick, and the
    // no-chair chip stays selected.
    card.press("chair-chip-chair-sofa");
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(settings.picked(), "");
    EXPECT_TRUE(card.info("chair-chip-none").selected);
}

TEST(ChairSettings, AChipPicksItsChairAndTheNoChairChipRemovesIt) {
    std::vector<std::optional<std::string>> chosen;
    ChairSettings settings("", {}, [&](const std::optional<std::string>& id) { chosen.push_back(id); });
    Card card(settings);
    card.press("chair-chip-chair-wood");
    EXPECT_EQ(settings.picked(), "chair-wood");
    EXPECT_TRUE(card.info("chair-chip-chair-wood").selected);
    EXPECT_FALSE(card.info("chair-chip-none").selected);
    card.press("chair-chip-none");
    EXPECT_EQ(settings.picked(), "");
    // No chair is an empty text in picked() but an empty optional in the callback.
    EXPECT_EQ(chosen, (std::vector<std::optional<std::string>>{"chair-wood", std::nullopt}));
}
