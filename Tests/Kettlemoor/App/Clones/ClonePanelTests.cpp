#include "Kettlemoor/App/Clones/ClonePanel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

// A 40 x 30 picture whose only pixels are a block of the given size and colour with its top left
// corner at (left, top), the rest clear: a character's art leaves a clear margin around it.
SpriteImagePtr inked(int left, int top, int width, int height, std::uint32_t rgb) {
    tessel::RGBAImage pixels = *tessel::RGBAImage::blank(40, 30);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            std::uint8_t* p = &pixels.bytes[std::size_t(y * 40 + x) * 4];
            p[0] = std::uint8_t(rgb >> 16), p[1] = std::uint8_t(rgb >> 8), p[2] = std::uint8_t(rgb), p[3] = 255;
        }
    return SpriteImage::bitmaps(40, 30, {pixels});
}

// The panel's pixels as the X server keeps them: each repaint clears its region and paints it
// again over what the earlier repaints left.
struct Screen final : QObject {
    explicit Screen(QWidget& canvas) : canvas(canvas) {
        QApplication::processEvents();
        pixels = whole();
        canvas.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || rendering) return false;
        pending.push_back(static_cast<QPaintEvent*>(event)->region());
        return true;
    }
    // Lets Qt repaint, then lays what it painted over the pixels.
    void settle() {
        QApplication::processEvents();
        for (const QRegion& region : pending) {
            QPainter clear(&pixels);
            clear.setCompositionMode(QPainter::CompositionMode_Clear);
            for (const QRect& r : region) clear.fillRect(r, Qt::transparent);
            clear.end();
            render(pixels, region);
        }
        pending.clear();
    }
    // What the panel shows when painted whole.
    QImage whole() {
        QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        render(image, QRegion(image.rect()));
        return image;
    }
    void render(QImage& into, const QRegion& region) {
        rendering = true;
        canvas.render(&into, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        rendering = false;
    }
    QWidget& canvas;
    QImage pixels;
    std::vector<QRegion> pending;
    bool rendering = false;
};

ClonePose at(const SpriteImagePtr& image, double x, double y) {
    ClonePose pose;
    pose.image = image;
    pose.feet = {x, y};
    pose.size = {40, 30};
    return pose;
}

// However a clone changes, the panel painted piece by piece shows exactly what it shows when it
// paints the same clones whole: no pixel is left from before, the neighbour it overlaps included.
TEST(ClonePanel, AfterEveryChangeThePanelShowsWhatAWholePaintingShows) {
    qtTestApp();
    const SpriteImagePtr wide = inked(5, 5, 30, 20, 0x3366cc);
    const SpriteImagePtr narrow = inked(18, 10, 4, 12, 0xcc6633);
    const ClonePose rest = at(wide, 200, 40);
    const auto changed = [&](auto&& set) {
        ClonePose pose = rest;
        set(pose);
        return pose;
    };
    struct Case {
        const char* what;
        ClonePose after;
    };
    const Case cases[] = {
        {"a step to the side", at(wide, 201.5, 40)},
        {"a hop", at(wide, 200, 57)},
        {"a frame with less ink", at(narrow, 200, 40)},
        {"turning round", changed([&](ClonePose& p) {
             p.image = narrow;
             p.mirrored = true;
         })},
        {"a smooth tilt and squash", changed([](ClonePose& p) {
             p.smooth = true;
             p.angle = 0.3;
             p.sx = 1.04;
             p.sy = 0.94;
             p.pivot = 15;
         })},
        {"a bob step", changed([](ClonePose& p) { p.bob = 1; })},
    };
    const ClonePose neighbour = at(narrow, 215, 40);
    for (const Case& c : cases) {
        platform::ManualQueue queue;
        const std::unique_ptr<ClonePanel> panel = ClonePanel::onDesktop(queue, false);
        panel->setFrame({0, 0, 400, 200});
        panel->orderFront();
        panel->draw({rest, neighbour});
        QWidget* canvas = dynamic_cast<QWidget&>(*panel).findChild<QWidget*>();
        ASSERT_NE(canvas, nullptr);
        Screen screen(*canvas);
        panel->draw({c.after, neighbour});
        screen.settle();
        EXPECT_EQ(screen.pixels, screen.whole()) << c.what;
        panel->draw({neighbour});
        screen.settle();
        EXPECT_EQ(screen.pixels, screen.whole()) << c.what << ", then gone";
    }
}

}  // namespace
}  // namespace kettlemoor
