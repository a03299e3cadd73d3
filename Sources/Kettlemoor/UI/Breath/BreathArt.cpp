// UI/Breath holds the breathing break's panel, view and art.
#include "Kettlemoor/UI/Breath/BreathArt.hpp"

#include <cmath>

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "ViewKit/Color.hpp"
#include "ViewKit/Shape.hpp"

namespace kettlemoor::BreathArt {
namespace {

// Resolves against the light appearance whatever the system theme, so the scenes look the same in
// light and dark mode.
QColor ink(const char* hex, double opacity = 1) {
    return viewkit::Color::hex(hex).opacity(opacity).resolve(viewkit::Appearance::light);
}

// floor rounds down, so a negative x still lands between 0 and 1: -0.25 gives 0.75, where
// std::fmod would give -0.25. hash relies on this, as a sine can be negative.
double fract(double x) { return x - std::floor(x); }

void fill(QPainter& p, const QRectF& r, const QColor& c) { p.fillRect(r, c); }

void fillEllipse(QPainter& p, const QRectF& r, const QBrush& brush) {
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(r);
}

// Spreads the colours evenly from top to bottom: three get the stops 0, 0.5 and 1. It needs at
// least two, since a single one would divide 0 by 0.
QLinearGradient vertical(double top, double bottom, std::initializer_list<const char*> colours) {
    QLinearGradient g(0, top, 0, bottom);
    const double steps = double(colours.size() - 1);
    int i = 0;
    for (const char* c : colours) g.setColorAt(i++ / steps, ink(c));
    return g;
}

void stroke(QPainter& p, const QPainterPath& path, const QColor& c, double width,
            Qt::PenCapStyle cap = Qt::FlatCap) {
    QPen pen(c, width, Qt::SolidLine, cap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    p.strokePath(path, pen);
}

void dusk(QPainter& p, double w, double h, double t) {
    const double horizon = 0.7 * h;
    p.fillRect(QRectF(0, 0, w, horizon), vertical(0, horizon, {"#3B2A5C", "#C9587E", "#FFB36B"}));

    const QPointF sun(0.8 * w, horizon - 78);
    fillEllipse(p, QRectF(sun.x() - 46, sun.y() - 46, 92, 92), ink("#FFD58A", 0.25));
    fillEllipse(p, QRectF(sun.x() - 22, sun.y() - 22, 44, 44), ink("#FFE3A3"));

    for (int i = 0; i < 3; ++i) {
        const double cw = 70 + 30 * i;
        // The clouds are 70, 100 and 130 wide and drift 3, 4 and 5 points a second. fmod wraps at
        // w + cw and cw is then taken off, so a cloud leaves fully past the right edge and comes
        // back hidden at the left.
        const double x = std::fmod(90 * i + (i + 3) * t, w + cw) - cw;
        const double y = (0.14 + 0.1 * i) * h;
        viewkit::fillRoundedRect(p, QRectF(x, y, cw, 6), 3, viewkit::Corners::continuous, ink("#FFC7B0", 0.55));
    }

    const QColor building = ink("#2B1E3F");
    const QColor lit = ink("#FFCF7A", 0.9);
    int k = 0;
    for (double x = 0; w > 0 && x < w; ++k) {
        // Widths run from 18 to 40 points and heights from 18 to 64; the two constants draw
        // separate sequences from the same k. x grows by at least 20 a round, so the loop ends.
        const double bw = 18 + 22 * hash(k, 101.7029);
        const double bh = 18 + 46 * hash(k, 211.2291);
        const double top = horizon - bh;
        // The extra point reaches below the horizon, where the ground paints over it later, so no
        // gap shows.
        fill(p, QRectF(x, top, bw, bh + 1), building);
        for (double y = top + 5; y < horizon - 6; y += 8) {
            for (double wx = x + 4; wx < x + bw - 4; wx += 7) {
                const double m = std::trunc(7 * wx + y);
                // Lights about 28 of 100 windows. The seed comes from the position alone, so the
                // same windows stay lit from frame to frame.
                if (hash(m, 242.5223) < 0.28) fill(p, QRectF(wx, y, 3, 3), lit);
            }
        }
        x += bw + 2;
    }

    fill(p, QRectF(0, horizon, w, h - horizon), ink("#33244A"));
    fill(p, QRectF(0, 0.8 * h, w, 2), ink("#FFB36B", 0.35));
}

void lateOffice(QPainter& p, double w, double h, double t) {
    fill(p, QRectF(0, 0, w, h), ink("#18203A"));

    const QRectF W(0.5 * w, 0.1 * h, 0.42 * w, 0.42 * h);
    fill(p, W.adjusted(-4, -4, 4, 4), ink("#2C3550"));

    p.save();
    // Keeps sky, moon, stars and buildings inside the window. restore must come before the rest of
    // the room is painted, or the clip would cut that off too.
    p.setClipRect(W, Qt::IntersectClip);
    p.fillRect(W, vertical(W.top(), W.bottom(), {"#0B1030", "#22305E"}));
    fillEllipse(p, QRectF(W.right() - 34, W.top() + 10, 18, 18), ink("#F3E9C6"));
    for (int i = 0; i < 14; ++i) {
        // Swings between 0.4 and 1; 1.7 * i shifts the stars against each other so they do not
        // twinkle in step.
        const double opacity = (std::sin(1.7 * i + 1.5 * t) * 0.5 + 0.5) * 0.6 + 0.4;
        fill(p, QRectF(W.left() + W.width() * hash(i, 328.5786), W.top() + hash(i, 461.5747) * W.height() * 0.6, 1.5, 1.5),
             ink("#FFFFFF", opacity));
    }
    for (int i = 0; i < 6; ++i) {
        const double bh = (hash(i, 516.3378) * 0.3 + 0.25) * W.height();
        const double x = W.left() + W.width() * i / 6;
        fill(p, QRectF(x, W.bottom() - bh, W.width() / 6 - 2, bh), ink("#0E1328"));
        fill(p, QRectF(x + 5, W.bottom() - bh + 6, 3, 3), ink("#FFD27A", 0.8));
    }
    p.restore();

    fill(p, QRectF(W.center().x() - 1, W.top(), 2, W.height()), ink("#2C3550"));

    const QPointF c(0.24 * w, 0.2 * h);
    fillEllipse(p, QRectF(c.x() - 15, c.y() - 15, 30, 30), ink("#E9E4D8", 0.9));
    QPainterPath hands;
    hands.moveTo(c);
    hands.lineTo(c.x() + 7, c.y() - 4);
    hands.moveTo(c);
    hands.lineTo(c.x(), c.y() - 11);
    stroke(p, hands, ink("#2A2F45"), 2, Qt::RoundCap);

    fill(p, QRectF(0, 0.74 * h, w, 0.26 * h), ink("#0F1422"));

    // The glow shares its centre with the ellipse below and its radius is half the ellipse's
    // width, so it fades to nothing at the left and right ends. The screen is painted later and
    // covers its middle.
    QRadialGradient glow(QPointF(0.22 * w, 0.5 * h), 0.2 * w);
    glow.setColorAt(0, ink("#6FA8FF", 0.35));
    glow.setColorAt(1, ink("#6FA8FF", 0));
    fillEllipse(p, QRectF(0.02 * w, 0.3 * h, 0.4 * w, 0.4 * h), glow);

    fill(p, QRectF(0.03 * w, 0.6 * h, 0.4 * w, 6), ink("#2E344C"));
    fill(p, QRectF(0.09 * w, 0.4 * h, 0.24 * w, 0.17 * h), ink("#2A2F45"));
    fill(p, QRectF(0.1 * w, 0.41 * h, 0.22 * w, 0.15 * h), ink("#7DB2FF", 0.85));
    fill(p, QRectF(0.2 * w, 0.57 * h, 4, 0.03 * h), ink("#2A2F45"));
    fill(p, QRectF(0.36 * w, 0.54 * h, 12, 0.06 * h), ink("#E9E4D8"));

    const double x0 = 0.36 * w + 3;
    const double y0 = 0.53 * h;
    const double s = 2 * t;
    for (const double dx : {0.0, 6.0}) {
        // The second line runs two steps ahead of the first.
        const double phase = dx > 0 ? 2 : 0;
        QPainterPath steam;
        steam.moveTo(x0 + dx, y0);
        // The foot stays fixed while four higher points sway up to 2.5 points sideways, the last
        // one 20 points up.
        for (int j = 1; j <= 4; ++j) steam.lineTo(x0 + dx + 2.5 * std::sin(s + j + phase), y0 - 5 * j);
        stroke(p, steam, ink("#FFFFFF", 0.4), 1.2);
    }
}

void rainForest(QPainter& p, double w, double h, double t) {
    const double ground = 0.78 * h;
    p.fillRect(QRectF(0, 0, w, ground), vertical(0, ground, {"#9DB3AC", "#5E7B74"}));

    const char* layers[] = {"#6E8C84", "#4F6E64", "#36564A"};
    for (int L = 0; L < 3; ++L) {
        // L = 0 is the farthest row: it stands 24 points higher, with 7 smaller trees, against 5
        // taller ones at ground level in the front row. Rows drawn later cover earlier ones.
        const double b = ground - 12 * (2 - L);
        const double n = 6 - L;
        for (int j = 0; j <= 6 - L; ++j) {
            const double x = (hash(j, (L + 7.1) * 78.233) + j) * w / n - 20;
            const double th = hash(j, (L + 8.3) * 78.233) * 30 + 60 + 22 * L;
            const double half = 0.225 * th;
            QPainterPath tree;
            tree.moveTo(x, b - th);
            tree.lineTo(x + half, b);
            tree.lineTo(x - half, b);
            tree.closeSubpath();
            p.fillPath(tree, ink(layers[L]));
        }
    }

    fill(p, QRectF(0, ground, w, h - ground), ink("#2F473E"));

    const QRectF pond(0.62 * w, 0.86 * h, 70, 14);
    fillEllipse(p, pond, ink("#8FA8A2", 0.5));
    for (const double shift : {0.0, 0.5}) {
        // f runs from 0 to 1 every 1.6 seconds while the ring grows from 14 to 56 points wide and
        // fades out, so its jump back to the start goes unseen. The two rings are half a cycle
        // apart.
        const double f = fract(t / 1.6 + shift);
        const double d = 70 * 0.2 + 70 * 0.6 * f;
        QPainterPath ripple;
        ripple.addEllipse(QRectF(pond.center().x() - d / 2, pond.center().y() - d / 10, d, d / 5));
        stroke(p, ripple, ink("#FFFFFF", (1 - f) * 0.5), 1);
    }

    QPainterPath rain;
    for (int i = 0; i < 46; ++i) {
        const double x = hash(i, 735.3902) * (w + 20);
        // Drops fall 240 points a second. They start 20 points above the top, where the 11-point
        // streak is still hidden, and wrap only once their upper end has reached h.
        const double y = std::fmod(57 * i + 240 * t, h + 20) - 20;
        rain.moveTo(x, y);
        rain.lineTo(x - 3, y + 11);
    }
    stroke(p, rain, ink("#FFFFFF", 0.35), 1);
}

}  // namespace

// The large factor leaves a fraction that differs widely between neighbouring k, and c picks a
// separate sequence. Changing either constant here moves the buildings, stars, trees and rain.
double hash(double k, double c) { return fract(std::sin(k * 12.9898 + c) * 43758.5453); }

// save and restore undo the antialiasing hint set here and the pen and brush that the scene
// functions leave changed.
void draw(QPainter& painter, double w, double h, BreathScene scene, double t) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    switch (scene) {
        case BreathScene::dusk: dusk(painter, w, h, t); break;
        case BreathScene::lateOffice: lateOffice(painter, w, h, t); break;
        case BreathScene::rainForest: rainForest(painter, w, h, t); break;
    }
    painter.restore();
}

}  // namespace kettlemoor::BreathArt
