#include <gtest/gtest.h>


#include "ComponentHost.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "ViewKit/Shape.hpp"

using namespace kettlemoor;
using viewkit::Appearance;
using viewkit::Color;

namespace {

constexpr QSizeF kSize{300, 100};
const Color kTint = Color::rgb(0, 0, 1);

viewkit::View content() { return viewkit::Rectangle().fill(Color::clear).frame(50, 20).id("content"); }
viewkit::View plain() { return Panel({content()}); }
viewkit::View tinted() { return Panel(kTint, {content()}); }

// How far a pixel's red channel is darkened from white, as an opacity.
double coverage(const QImage& image, int x, int y) { return 1 - image.pixelColor(x, y).redF(); }

}  // namespace

TEST(Panel, PadsItsContentAndStretchesToTheOfferedWidth) {
    struct Case {
        const char* name;
        viewkit::View card;
        double padding;
    };
    const Case cases[] = {{"plain", plain(), 10}, {"tinted", tinted(), 12}};
    for (const Case& c : cases) {
        ComponentHost host(c.card, kSize);
        const QRectF card = host.host.root()->frame;
        EXPECT_DOUBLE_EQ(card.width(), kSize.width()) << c.name;
        EXPECT_DOUBLE_EQ(card.height(), 20 + 2 * c.padding) << c.name;
        EXPECT_EQ(host.frame("content").topLeft() - card.topLeft(), QPointF(c.padding, c.padding)) << c.name;
    }
}

TEST(Panel, FillsFaintlyAndOnlyTheTintedCardHasABorder) {
    struct Case {
        const char* name;
        viewkit::View card;
        Appearance appearance;
        double fill;     // opacity of the middle
        double edge;     // opacity of the outermost pixel column
    };
    // The primary colour is black at 0.85, so 0.06 of it darkens by 0.051. The border, 0.35 of
    // the tint, lies over the fill.
    const Case cases[] = {
        {"plain light", plain(), Appearance::light, 0.051, 0.051},
        {"tinted light", tinted(), Appearance::light, 0.10, 1 - 0.90 * 0.65},
        {"tinted dark", tinted(), Appearance::dark, 0.16, 1 - 0.84 * 0.65},
    };
    for (const Case& c : cases) {
        ComponentHost host(c.card, kSize, c.appearance);
        const QImage picture = host.picture();
        const int middle = int(host.host.root()->frame.center().y());
        EXPECT_NEAR(coverage(picture, 150, middle), c.fill, 0.01) << c.name;
        EXPECT_NEAR(coverage(picture, 0, middle), c.edge, 0.02) << c.name;
        EXPECT_NEAR(coverage(picture, 2, middle), c.fill, 0.01) << c.name << ": the border is 1.5 wide";
    }
}
