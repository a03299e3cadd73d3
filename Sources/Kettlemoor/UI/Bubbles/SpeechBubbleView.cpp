/*
 * Builds the speech bubble as one vertical stack from the fields set on the struct. body()
 * measures the words first, because their box needs a width before it can wrap, then stacks the
 * upper tail, the box, the pose card, the fortune card, the photo and the lower tail, leaving out
 * what is not set. The measuring and photo-fitting helpers are static and keep no state between
 * calls, so each body() measures its text again.
 */
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"

#include <algorithm>
#include <cmath>

#include <QPainterPath>

#include "Kettlemoor/UI/Fortune/FortuneCardView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

constexpr double kWidest = 240;
constexpr double kPhotoSide = 160;

View picture(const tessel::RGBAImage& image, bool smooth) {
    return Image(image.width, image.height, image.bytes)
        .interpolation(smooth ? Interpolation::smooth : Interpolation::none)
        .scaledTo(ContentMode::fit);
}

// The card under the words: the picture on a rounded white-edged tile, with a warm glow behind a
// proud one.
View poseCard(const tessel::RGBAImage& image, bool smooth, bool glows) {
    View tile = picture(image, smooth)
                    .padding(10)
                    .frame(96, 96)
                    .background(RoundedRectangle(18).fill(Color::windowBackground))
                    .overlay(RoundedRectangle(18).strokeBorder(Color::white, 3));
    if (glows) {
        // The views have no radial gradient or blur: rings of growing strength stand in for the
        // glow that fades from 85 % at radius 10 to clear at radius 80.
        std::vector<View> rings;
        constexpr int kRings = 8;
        for (int i = 0; i < kRings; ++i) {
            // The largest disc comes first: radius 80 at i = 0, then 8.75 less each time, down to
            // 18.75 at i = 7. The discs overlap, so the middle gathers the colour of all eight and
            // the rim that of just one.
            const double radius = 80 - i * (70.0 / kRings);
            rings.push_back(Circle().fill(Color::rgb(1, 0.86, 0.3, 0.85 / kRings)).frame(radius * 2, radius * 2));
        }
        tile = tile.background(ZStack(std::move(rings)));
    }
    return tile.accessibilityHidden();
}

}  // namespace

// The y axis runs downward, so the point at y = 0 is the tip and the base lies along the bottom
// edge.
Shape SpeechBubbleView::Tail() {
    return Path([](QSizeF size) {
        QPainterPath path;
        path.moveTo(size.width() / 2, 0);
        path.lineTo(size.width(), size.height());
        path.lineTo(0, size.height());
        path.closeSubpath();
        return path;
    });
}

double SpeechBubbleView::width(std::string_view text) {
    const Font font = Font::system(12);
    ViewHost host([words = std::string(text), font] { return Text(words).font(font); });
    const double line = host.fittingSize().width();
    // The 2 spare points count toward the limit: a line of 237.2 gives 240 and stays single, while
    // 238.4 would give 241 and goes on to wrapping.
    if (std::ceil(line) + 2 <= kWidest) return std::ceil(line) + 2;
    // Lays the words out at the given width with practically unlimited height, then divides the
    // height by the font's line height. Rounding absorbs small fractions in the layout.
    const auto lines = [&host, &font](double width) {
        host.setSize({width, 1e6});
        return std::lround(host.root()->frame.height() / font.lineHeight());
    };
    const long wanted = lines(kWidest);
    // Fewer lines never come from a narrower width: the narrowest width with as many lines as at
    // the widest balances them.
    int narrow = int(std::ceil(line / double(wanted))) - 1, wide = int(kWidest);
    // Halves the range while `wide` keeps to the wanted line count and `narrow` is taken as too
    // small. A 500-point line wrapped into 3 needs at least 167 a line, so the search runs between
    // 166 and 240. It ends when the two are neighbours, and `wide` is the answer.
    while (wide - narrow > 1) {
        const int middle = (narrow + wide) / 2;
        (lines(middle) <= wanted ? wide : narrow) = middle;
    }
    return wide;
}

QSizeF SpeechBubbleView::photoSize(double width, double height) {
    // Written as a negated test so that NaN is caught along with zero and negative sides; these
    // get the full square instead of a division by zero.
    if (!(width > 0) || !(height > 0)) return {kPhotoSide, kPhotoSide};
    // The smaller ratio keeps both sides within the limit and the 1.0 stops enlargement: 400 x 300
    // takes 0.4 and becomes 160 x 120, while 100 x 50 stays as it is.
    const double factor = std::min({kPhotoSide / width, kPhotoSide / height, 1.0});
    return {std::round(width * factor), std::round(height * factor)};
}

View SpeechBubbleView::body() const {
    const Color fill = tint.value_or(Color::windowBackground);
    const Shape box = RoundedRectangle(12);
    const double wide = width(text);
    View words = Text(text)
                     .font(Font::system(12))
                     .foregroundColor(tint ? Color::rgb(0.12, 0.12, 0.12) : Color::primary)
                     .multilineTextAlignment(TextAlignment::leading)
                     .fixedSize(false, true)
                     .frame(FrameLimits().idealWidth(wide).maxWidth(wide).alignment(Alignment::leading))
                     .padding(Edges::horizontal, 12)
                     .padding(Edges::vertical, 9)
                     .background(box.fill(fill))
                     .overlay(box.strokeBorder(Color::primary.opacity(0.12), 0.5));
    if (closable) {
        words = words.overlay(Symbol("xmark")
                                  .font(Font::system(7, FontWeight::bold))
                                  .foregroundColor(Color::secondary)
                                  .padding(5)
                                  .accessibilityLabel(tessel::L("닫기")),
                              Alignment::topTrailing);
    }
    const View tail = Tail().fill(fill).frame(14, 7);
    std::vector<View> stack{when(tailUp, tail), words};
    // A card without its picture adds nothing here, though it still widens the outer padding
    // below.
    if (card && art) {
        // Without an animation host the card shows as it ends: popped.
        stack.push_back(poseCard(*art, smooth, *card == PoseCard::proud).padding(Edges::top, 6));
    }
    if (fortune) stack.push_back(FortuneCardView{*fortune}.body().padding(Edges::top, 4));
    if (photo) {
        const QSizeF size = photoSize(photo->width, photo->height);
        const Shape corner = RoundedRectangle(10);
        stack.push_back(picture(*photo, true)
                            .frame(size.width(), size.height())
                            .clipShape(corner)
                            .overlay(corner.strokeBorder(Color::white, 3))
                            .padding(Edges::top, 6)
                            .accessibilityLabel(tessel::L("사진, 눌러서 크게 보기")));
    }
    // The same upward triangle serves below the bubble, turned half round. It comes last, so it
    // hangs under any card or photo rather than directly under the words.
    stack.push_back(when(tailDown, tail.rotationEffect(180)));
    // Zero spacing lets the tail touch the box; gaps between the other parts come from their own
    // top padding.
    return VStack(0, Alignment::center, std::move(stack))
        .shadow(Color::rgb(0, 0, 0, 0.22), 6, 0, 2)
        .padding(card ? 22 : 8)
        .fixedSize();
}

}  // namespace kettlemoor
