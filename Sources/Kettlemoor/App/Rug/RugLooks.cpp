/*
 * Turns a paint into the rug's textures. look() and art() settle which picture is printed, fit()
 * places its opaque part in a box, and mask() traces it into a coarse grid for a rug in the
 * character's shape. real() and plain() then build both sides from the same face, colour, art and
 * optional mask, real() falling back on plain() when tufting gives nothing. Results are passed on
 * as values and no state is kept here.
 */
#include "Kettlemoor/App/Rug/RugLooks.hpp"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "Kettlemoor/App/RugCloth/RugCanvas.hpp"
#include "Kettlemoor/App/RugCloth/RugPatterns.hpp"
#include "Kettlemoor/App/Rug/RugPhoto.hpp"
#include "Kettlemoor/App/RugCloth/RugTuft.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace RugArt {
namespace {

using desktop::Rect;

// Two passes of a 3 x 3 box average; the window is clipped at the edges but always divided by 9.
std::vector<float> smoothed(const std::vector<bool>& grid) {
    std::vector<float> values(grid.begin(), grid.end());
    for (int pass = 0; pass < 2; ++pass) {
        // A pass must read only finished values, so it writes to a second buffer. In a full grid
        // the first pass leaves 6/9 at an edge cell and 4/9 at a corner.
        std::vector<float> next(values.size());
        for (int row = 0; row < maskRows; ++row) {
            for (int col = 0; col < maskColumns; ++col) {
                float sum = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int r = row + dy, c = col + dx;
                        if (r >= 0 && c >= 0 && r < maskRows && c < maskColumns) sum += values[r * maskColumns + c];
                    }
                }
                next[row * maskColumns + col] = sum / 9;
            }
        }
        values = std::move(next);
    }
    return values;
}

// 0 below 0.4, 1 above 0.6, smooth between.
double step(double x) {
    // The midpoint is kept: 0.5 gives t = 0.5 and 0.25 * 2 = 0.5, while 0.45 gives t = 0.25 and
    // about 0.16.
    const double t = std::clamp((x - 0.4) / 0.2, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

bool printsCharacter(RugFace face) { return face == RugFace::character || face == RugFace::photo; }

// The saved photo, decoded at most 1024 pixels on its longer side, one point per pixel.
std::optional<CharacterArt> photoArt() {
    QImageReader reader(QString::fromStdString(RugPhoto::url().string()));
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const int longer = std::max(size.width(), size.height());
    // The scaled size must be set before read(). A 4096 x 2048 photo is decoded at 1024 x 512; an
    // unknown size is -1 x -1 and is left unscaled.
    if (longer > RugPhoto::storedSide) reader.setScaledSize(size * (double(RugPhoto::storedSide) / longer));
    const QImage decoded = reader.read();
    if (decoded.isNull()) return std::nullopt;
    const QImage pixels = decoded.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    tessel::RGBAImage image{pixels.width(), pixels.height(),
                            tessel::Frame(static_cast<std::size_t>(pixels.width()) * pixels.height() * 4), true};
    for (int row = 0; row < pixels.height(); ++row) {
        std::copy_n(pixels.constScanLine(row), pixels.width() * 4,
                    image.bytes.begin() + static_cast<std::ptrdiff_t>(row) * pixels.width() * 4);
    }
    return CharacterArt{SpriteImage::bitmaps(image.width, image.height, {image}), true};
}

// The first walking frame of the look drawn at that pixel size.
std::optional<CharacterArt> walkFrame(const SpriteLook& look, double pixelSize, std::optional<bool> smooth) {
    const DogSpriteCache cache(look, pixelSize);
    const auto frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
    if (frames.empty()) return std::nullopt;
    return CharacterArt{frames.front(), smooth.value_or(cache.smooth())};
}

}  // namespace

SpriteLook look(const AppSettings& settings, const std::optional<std::string>& pick) {
    SpriteLook result(settings);
    if (!pick) return result;
    const auto& catalogue = OriginalCatalog::all();
    const bool known = std::any_of(catalogue.begin(), catalogue.end(), [&](const auto& c) { return c->id() == *pick; });
    if (!known) return result;
    // The settings' own character parts are cleared so that they do not carry over to the picked
    // one; art() tests custom first, so a leftover one could win over the pick. The style stays as
    // set.
    result.custom.reset();
    result.character = tessel::SpriteCharacter::original;
    result.readyID = *pick;
    result.colors.reset();
    result.cat.reset();
    result.outfit.reset();
    return result;
}

std::optional<CharacterArt> art(const RugPaint& paint) {
    if (paint.photo) {
        // A stamp without a decodable file falls through to the look, which a photo paint also
        // carries.
        if (auto photo = photoArt()) return photo;
    }
    if (!paint.look) return std::nullopt;
    const SpriteLook& look = *paint.look;
    if (look.custom && look.custom->styled(look.style, CustomCharacterStore::shared()).real) {
        return walkFrame(look, 8, true);
    }
    if (paint.finish == RugFinish::real) {
        SpriteLook illustrated = look;
        illustrated.style = RenderStyle::illustration;
        // A smooth ready character gives its widest bitmap. Any other, or one without a visible
        // frame, is drawn at pixel size 8 with the smoothness the cache reports.
        if (const auto ready = illustrated.ready(); ready && ready->smooth()) {
            if (auto best = full(*ready)) return best;
        }
        return walkFrame(illustrated, 8, std::nullopt);
    }
    return walkFrame(look, 1, std::nullopt);
}

std::optional<CharacterArt> full(const AnimatedCharacter& character) {
    for (tessel::DogPose pose : poses) {
        const auto frames = character.frames(pose);
        if (frames.empty() || !frames.front()) continue;
        const auto& reps = frames.front()->reps();
        const tessel::RGBAImage* widest = nullptr;
        for (const auto& rep : reps) {
            if (!widest || rep.width > widest->width) widest = &rep;
        }
        // A frame with nothing opaque is passed over just as a missing one is, so the next pose
        // gets its turn.
        if (!widest || !(opaqueBounds(*frames.front()).width > 0)) continue;
        tessel::RGBAImage picture = *widest;
        picture.smooth = true;
        return CharacterArt{SpriteImage::bitmaps(picture.width, picture.height, {picture}), true};
    }
    return std::nullopt;
}

std::vector<CharacterChoice> characterChoices(const std::vector<AnimatedCharacterPtr>& catalogue) {
    const auto named = [&](const std::string& id) -> AnimatedCharacterPtr {
        for (const auto& character : catalogue) {
            if (character->id() == id) return character;
        }
        return nullptr;
    };
    std::vector<CharacterChoice> choices{{std::nullopt, tessel::L("지금 캐릭터")}};
    for (const auto& character : catalogue) {
        if (!dynamic_cast<const CharacterPack*>(character.get())) continue;
        std::string id = character->id();
        constexpr std::string_view hd = "-hd";
        // With both "fox" and "fox-hd" in the catalogue the pack is listed as "fox"; without "fox"
        // it keeps its full id. The check below then drops the second of the two, whichever comes
        // first.
        if (id.ends_with(hd) && named(id.substr(0, id.size() - hd.size()))) id.resize(id.size() - hd.size());
        if (std::any_of(choices.begin(), choices.end(), [&](const auto& c) { return c.id == id; })) continue;
        const auto shown = named(id);
        choices.push_back({id, shown ? shown->displayName() : character->displayName()});
    }
    return choices;
}

std::vector<CharacterChoice> characterChoices() { return characterChoices(OriginalCatalog::all()); }

Rect opaqueBounds(const SpriteImage& image) {
    const int w = static_cast<int>(image.width() * 4), h = static_cast<int>(image.height() * 4);
    if (w <= 0 || h <= 0) return {};
    const tessel::RGBAImage pixels = image.render(w, h, Appearance::light, Interpolation::none);
    if (pixels.width != w || pixels.height != h) return {};
    int minCol = w, maxCol = -1, minRow = h, maxRow = -1;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            if (pixels.bytes[(static_cast<std::size_t>(row) * w + col) * 4 + 3] <= 8) continue;
            minCol = std::min(minCol, col);
            maxCol = std::max(maxCol, col);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    if (maxCol < 0) return {};
    // Rows count down from the top, so the bottom edge comes from maxRow: in a 16-point image h is
    // 64, and rows 8 to 23 give y = (64 - 23 - 1) / 4 = 10 and height 16 / 4 = 4.
    return {minCol / 4.0, (h - maxRow - 1) / 4.0, (maxCol - minCol + 1) / 4.0, (maxRow - minRow + 1) / 4.0};
}

std::optional<Fit> fit(const CharacterArt& art, const Rect& box) {
    if (!art.image) return std::nullopt;
    const Rect g = opaqueBounds(*art.image);
    if (!(g.width > 0) || !(g.height > 0)) return std::nullopt;
    double u = std::min(box.height / g.height, box.width / g.width);
    // A half point is one texture pixel, so each source point covers a whole number of them. Art
    // of 20 x 16 in the mat box has u = min(300 / 16, 460 / 20) = 18.75, floored to 18.5, and
    // measures 370 x 296. Where even 0.5 is too large, the art reaches past the box.
    if (!art.smooth) u = std::max(std::floor(2 * u), 1.0) * 0.5;
    const double w = g.width * u, h = g.height * u;
    return Fit{g, {std::round(box.midX() - w / 2), std::round(box.midY() - h / 2), w, h}};
}

int pixel(const std::optional<CharacterArt>& art, bool onMat) {
    if (!art) return 2;
    if (art->smooth) return 0;
    const auto fitted = fit(*art, onMat ? matBox : cardBox);
    if (!fitted) return 2;
    // The division recovers the scale chosen by fit(), and the factor 2 is the canvas scale: 18.5
    // points per source point give 37.
    return static_cast<int>(std::round(fitted->dst.width / fitted->src.width * 2));
}

std::optional<RugMask> mask(const CharacterArt& art, int grow) {
    const auto fitted = fit(art, matBox);
    if (!fitted) return std::nullopt;
    const tessel::RGBAImage drawing = drawn(maskColumns, maskRows, 0.25, [&](QPainter& painter, const Rect&) {
        draw(painter, art, *fitted);
    });
    std::vector<bool> grid(static_cast<std::size_t>(maskColumns) * maskRows);
    for (int row = 0; row < maskRows; ++row) {
        const int pictureRow = maskRows - 1 - row;  // the grid's row 0 is the picture's bottom
        for (int col = 0; col < maskColumns; ++col) {
            grid[row * maskColumns + col] =
                drawing.bytes[(static_cast<std::size_t>(pictureRow) * maskColumns + col) * 4 + 3] >= 128;
        }
    }
    int opening = 1;
    if (!art.smooth) {
        // a is the size of a source point in cells. At 18.5 canvas points it is 4.625, rounded to
        // 5, and the opening is 2; the floor of 2 keeps the opening at 1 or more.
        const int a = static_cast<int>(std::round(fitted->dst.width / fitted->src.width * 0.25));
        opening = std::max(a, 2) / 2;
    }
    // Eroding first removes the thin parts, and dilating by the same amount gives the rest back
    // about their former size. Only then does grow widen the outline, so that dropped parts are
    // not grown with it.
    auto shape = RugMask::erode(grid, maskColumns, maskRows, opening);
    shape = RugMask::dilate(shape, maskColumns, maskRows, opening);
    shape = RugMask::dilate(shape, maskColumns, maskRows, grow);
    shape = RugMask::filled(shape, maskColumns, maskRows);

    // The second grid is the same shape one cell smaller. cut() paints the rim where the first
    // covers and the second does not, so both are smoothed alike.
    RugMask result{maskColumns, maskRows, smoothed(shape), smoothed(RugMask::erode(shape, maskColumns, maskRows, 1))};
    // The test reads the smoothed cells, so a speck counts as nothing: a lone cell is left with a
    // peak of 1/9.
    if (std::none_of(result.cells.begin(), result.cells.end(), [](float v) { return v >= 0.5f; })) return std::nullopt;
    return result;
}

tessel::RGBAImage cut(const tessel::RGBAImage& image, const RugMask& mask, const RugColor& rim, bool lip) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.bytes.size() != static_cast<std::size_t>(w) * h * 4) return image;
    const double rimColor[] = {rim.red * 0.8 * 255, rim.green * 0.8 * 255, rim.blue * 0.8 * 255};
    tessel::RGBAImage result = image;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            std::uint8_t* px = &result.bytes[(static_cast<std::size_t>(i) * w + j) * 4];
            // Sampled at the pixel's centre, with v upward to match the mask: in an image 704
            // high, row 0 has v = 1 - 0.5 / 704.
            const double u = (j + 0.5) / w, v = 1 - (i + 0.5) / h;
            const double outer = step(mask.value(u, v, false));
            if (outer <= 0) {
                std::fill(px, px + 4, 0);
                continue;
            }
            // inner is held to outer so that the rim's share, outer - inner, cannot be negative.
            const double inner = std::min(step(mask.value(u, v, true)), outer);
            double shade = 1;
            // The second sample lies 7 canvas points lower. Where the picture is present here but
            // gone there, shade falls to 1 - 0.22 = 0.78; deeper inside both samples are 1 and it
            // stays 1.
            if (lip) shade = 1 - 0.22 * inner * (1 - step(mask.value(u, v - 7.0 / 352, true)));
            for (int c = 0; c < 3; ++c) {
                // The colour is weighted as premultiplied, with the same shares as the alpha
                // below, which add up to outer. The cap comes before the cast because a value
                // above 255 does not fit a byte.
                px[c] = static_cast<std::uint8_t>(std::min(rimColor[c] * (outer - inner) + px[c] * shade * inner, 255.0));
            }
            px[3] = static_cast<std::uint8_t>(std::min((outer - inner) * 255 + inner * px[3], 255.0));
        }
    }
    return result;
}

RugFaces real(RugFace face, FocusTheme color, const std::optional<CharacterArt>& character, const RugMask* shape) {
    // The source stays uncut, unlike in plain(), and the mask goes to the tufting as an argument.
    // With a mask a printed character moves from the card to the mat, so pixel() is asked about
    // the matching box.
    const tessel::RGBAImage source =
        shape && printsCharacter(face) ? characterMat(color, character, false) : front(face, color, character);
    if (auto tufted = RugTuft::faces(source, shape, true, pixel(character, shape != nullptr))) {
        return RugFaces{std::move(tufted->front), std::move(tufted->back), std::move(tufted->contact),
                        std::move(tufted->wide)};
    }
    return plain(face, color, character, shape);
}

tessel::RGBAImage front(RugFace face, FocusTheme color, const std::optional<CharacterArt>& character) {
    switch (face) {
        case RugFace::pattern: return diamonds(color);
        case RugFace::stripes: return stripes(color);
        case RugFace::check: return check(color);
        case RugFace::dots: return dots(color);
        case RugFace::hearts: return hearts(color);
        case RugFace::stars: return stars(color);
        case RugFace::rainbow: return rainbow(color);
        case RugFace::character:
        case RugFace::photo: return characterFace(color, character);
    }
    return characterFace(color, character);
}

tessel::RGBAImage back(RugFace, FocusTheme color, const RugMask* shape) {
    const RugPalette palette = colors(color);
    const tessel::RGBAImage ground = bitmap([&](QPainter& painter, const Rect& r) {
        painter.fillRect(QRectF(r.x, r.y, r.width, r.height), qColor(palette.band));
        if (!shape) strokeStitches(painter, r, RugColor::white(0.7));
    });
    return shape ? cut(ground, *shape, palette.ink, false) : ground;
}

RugFaces plain(RugFace face, FocusTheme color, const std::optional<CharacterArt>& character, const RugMask* shape) {
    tessel::RGBAImage top;
    if (!shape) {
        top = front(face, color, character);
    } else {
        // The lip is asked for on the top only; back() cuts to the same mask without it, so both
        // sides share one outline.
        top = cut(printsCharacter(face) ? characterMat(color, character, true) : front(face, color, character), *shape,
                  colors(color).ink, true);
    }
    return RugFaces{std::move(top), back(face, color, shape), std::nullopt, std::nullopt};
}

}  // namespace RugArt

}  // namespace kettlemoor
