/*
 * Turns a decoration's id into rows of characters with a colour for each character, then paints
 * them as square pixels. art() does the lookup and draw() the scaling and painting, so either can
 * be used without the other. body() resolves the art once, while it builds the view, and gives the
 * canvas its own copies, so a repaint neither looks the id up again nor needs the SeasonIcon to be
 * alive.
 */
#include "Kettlemoor/UI/Season/SeasonIcon.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"
#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {
namespace {

const std::vector<std::string> coinRows = {"..yyy..", ".yYYYy.", "yYWYYYy", "yYYYYYy", ".yYYYy.", "..yyy.."};
const std::vector<std::string> bubbleRows = {".KKKKK.", "KSSSSSK", "KSSSSSK", ".KKKKK.", "..KK...", "..K...."};
const std::vector<std::string> pieceRows = {".KK...KK.", "KSSKKKSSK", "KSSSSSSSK",
                                            ".KSSSSSK.", ".KSSSSSK.", ".KKKKKKK."};

// The template rows mark with 'S' the area that takes the item's own colour. auto makes a copy of
// the palette, so setting 'S' here does not change the one other pictures use.
SeasonIcon::Art withS(const std::vector<std::string>& rows, std::string_view hex) {
    auto ink = Wardrobe::ink();
    ink['S'] = tessel::PixelColor(tessel::RGBColor::fromHex(hex));
    return {rows, std::move(ink)};
}

// Grey of the same luminance, as a picture without saturation shows it.
QColor greyed(const tessel::PixelColor& c) {
    // The weights add up to 1, so channels of 0 to 255 give a level in the same range. Pure red
    // (255, 0, 0) gives 54.2, rounded to 54.
    const int level = static_cast<int>(std::lround(0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b));
    return QColor(level, level, level);
}

}  // namespace

// The catalogues are asked in turn and the first that knows the id wins. An id none of them knows
// gives an empty Art, for which draw() paints nothing.
SeasonIcon::Art SeasonIcon::art(const std::optional<std::string>& id) {
    if (!id) return {coinRows, Wardrobe::ink()};
    if (const auto* bubble = SeasonCatalog::bubble(id)) return withS(bubbleRows, bubble->hex);
    if (const ThrowItem* item = Throwables::item(std::string_view(*id))) return {item->art, Wardrobe::ink()};
    if (const ChairArt* chair = ChairCatalog::chair(id)) return {chair->rows, chair->colors};
    if (const auto* piece = Wardrobe::item(id)) {
        if (piece->hex) return withS(pieceRows, *piece->hex);
        return {piece->art, Wardrobe::ink()};
    }
    return {};
}

void SeasonIcon::draw(QPainter& painter, QSizeF size, const Art& art, bool dim) {
    std::size_t columns = 0;
    // Rows may differ in length; the longest sets the width and shorter ones stay clear at their
    // right end.
    for (const auto& row : art.rows) columns = std::max(columns, row.size());
    if (art.rows.empty() || columns == 0) return;
    // Rounding down keeps art pixels equal in size. The 7 x 6 coin in a 24 x 24 frame gets
    // min(3.43, 4) = 3 points per pixel, so it measures 21 x 18 and starts at (1.5, 3).
    const double u = std::floor(std::min(size.width() / double(columns), size.height() / double(art.rows.size())));
    // A frame with less than one point per art pixel rounds down to 0 and stays blank.
    if (u <= 0) return;
    const double x0 = (size.width() - double(columns) * u) / 2;
    const double y0 = (size.height() - double(art.rows.size()) * u) / 2;

    painter.save();
    // Multiplied into the current opacity, so an icon inside a half-clear parent fades along with
    // it.
    painter.setOpacity(painter.opacity() * (dim ? 0.35 : 1.0));
    for (std::size_t r = 0; r < art.rows.size(); ++r) {
        for (std::size_t j = 0; j < art.rows[r].size(); ++j) {
            const auto found = art.ink.find(art.rows[r][j]);
            if (found == art.ink.end()) continue;
            const auto& c = found->second;
            painter.fillRect(QRectF(x0 + double(j) * u, y0 + double(r) * u, u, u),
                             dim ? greyed(c) : QColor(c.r, c.g, c.b));
        }
    }
    painter.restore();
}

viewkit::View SeasonIcon::body() const {
    const Art picture = art(id);
    const bool dimmed = dim;
    return Canvas([picture, dimmed](QPainter& painter, QSizeF size, const viewkit::Environment&) {
               draw(painter, size, picture, dimmed);
           })
        .accessibilityLabel(id ? SeasonCatalog::name(*id) : tessel::L("코인"));
}

}  // namespace kettlemoor
