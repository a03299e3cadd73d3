#include "Kettlemoor/UI/Day/DayRing.hpp"

#include <cmath>

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QSystemTrayIcon>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/UI/Day/DayWindow.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr double lineWidth = 3;
constexpr double trackEnd = -269.964;  // a full circle short of a hair, so the stroke never closes on itself

const QColor focusArc = QColor::fromRgbF(0.25f, 0.68f, 0.42f);
const QColor driftArc = QColor::fromRgbF(0.94f, 0.54f, 0.24f);

}  // namespace

DayRing::DayRing(DriftCenter& center)
    : center_(center), notices_(center.dayRingUpdate.connect([this] { update(); })) {}

DayRing& DayRing::shared() {
    static DayRing* ring = [] {
        auto* made = new DayRing(DriftCenter::shared());
        made->update();
        return made;
    }();
    return *ring;
}

QImage DayRing::image(int focus, int drift, int side, viewkit::Appearance appearance) {
    constexpr int scale = 2;
    QImage picture(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = side * 0.5 - 2.5;
    const QRectF circle(side * 0.5 - radius, side * 0.5 - radius, radius * 2, radius * 2);
    // Qt's arc angles, like the ring's, count counter-clockwise from three o'clock; a negative
    // span runs clockwise.
    const auto arc = [&](const QColor& color, double from, double to) {
        QPen pen(color, lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawArc(circle, static_cast<int>(std::lround(from * 16)), static_cast<int>(std::lround((to - from) * 16)));
    };
    QColor track = appearance == viewkit::Appearance::dark ? QColor(Qt::white) : QColor(Qt::black);
    track.setAlphaF(0.25f);
    arc(track, 90, trackEnd);
    const int total = focus + drift;
    if (total <= 0) return picture;
    const double t = static_cast<double>(focus) / total;
    const double u = 90 - 360 * t;
    if (t > 0) arc(focusArc, 90, u);
    if (t < 1) arc(driftArc, u, -270);
    return picture;
}

void DayRing::update() {
    if (HotspotPanel::qaInert) return;
    const auto& settings = center_.settings();
    if (!settings.dayOn || !settings.dayRing) {
        delete item_;
        item_ = nullptr;
        return;
    }
    const bool made = !item_;
    if (made) {
        item_ = new QSystemTrayIcon();
        QObject::connect(item_, &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason) { DayWindow::open(); });
    }
    const double now = platform::SystemClock::shared().now();
    const DaySummary summary(center_.day().day(now, center_.calendar()));
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    item_->setIcon(QIcon(QPixmap::fromImage(image(summary.focus, summary.drift, 16, dark ? viewkit::Appearance::dark
                                                                                         : viewkit::Appearance::light))));
    item_->setToolTip(QString::fromStdString(
        tessel::L("오늘 집중 %@ · 딴짓 %@", DayLog::duration(summary.focus), DayLog::duration(summary.drift))));
    // Shown once it has its picture: a tray takes no item without one.
    if (made) item_->show();
}

}  // namespace kettlemoor
