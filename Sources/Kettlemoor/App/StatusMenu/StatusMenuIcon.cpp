#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "Kettlemoor/App/Shell/MenuAction.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr double pixelScale = 2;  // tray icons are drawn at 2x and scaled down by the host
constexpr int titleIconSize = 64;

QString qt(const std::string& text) { return QString::fromStdString(text); }

void addRows(QMenu& menu, const std::vector<StatusMenuItem>& items, platform::MainQueue& queue) {
    for (const StatusMenuItem& row : items) {
        switch (row.kind) {
            case StatusMenuItem::Kind::separator:
                menu.addSeparator();
                break;
            case StatusMenuItem::Kind::label:
                menu.addAction(qt(row.title))->setEnabled(false);
                break;
            case StatusMenuItem::Kind::submenu: {
                QMenu* sub = menu.addMenu(qt(row.title));
                addRows(*sub, row.items, queue);
                break;
            }
            case StatusMenuItem::Kind::action:
            case StatusMenuItem::Kind::quit: {
                QAction* action = menu.addAction(qt(row.title));
                action->setCheckable(row.on);
                action->setChecked(row.on);
                if (row.kind == StatusMenuItem::Kind::quit) action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
                auto* target = new MenuAction(row.run, action, queue);
                QObject::connect(action, &QAction::triggered, target, &MenuAction::fire);
                break;
            }
        }
    }
}

Appearance trayAppearance() {
    return QApplication::palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

constexpr double badgeOutline = 5;  // pixels, half of it outside the letters

QPainterPath textPath(const QString& text, QFont font, int pixelSize) {
    font.setPixelSize(pixelSize);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// The badge's text fills the bottom band and is outlined, so it reads on a light or dark panel.
void drawBadge(QPainter& painter, const QRect& band, const std::string& badge) {
    QFont font = painter.font();
    font.setBold(true);
    const QString text = qt(badge);
    const QSizeF room(band.width() - badgeOutline - 2, band.height() - badgeOutline);
    QPainterPath path = textPath(text, font, band.height());
    const QSizeF size = path.boundingRect().size();
    const double shrink = std::min({1.0, room.width() / std::max(size.width(), 1.0), room.height() / std::max(size.height(), 1.0)});
    if (shrink < 1) path = textPath(text, font, std::max(6, static_cast<int>(band.height() * shrink)));
    const QRectF box = path.boundingRect();
    path.translate(band.center().x() + 0.5 - box.center().x(), band.center().y() + 0.5 - box.center().y());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(QColor(0, 0, 0, 230), badgeOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
}

QPixmap badged(const StatusFace& face) {
    constexpr int side = StatusMenuIcon::badgedSize;
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    const int bandHeight = side * 2 / 5;
    const QRect above(0, 0, side, side - bandHeight);
    if (face.image && face.image->height() > 0) {
        const QImage frame = SpriteView::bitmap(*face.image, above.height() / face.image->height(), trayAppearance(),
                                                face.smooth);
        if (!frame.isNull()) {
            QRect target(QPoint(0, 0), frame.size().scaled(above.size(), Qt::KeepAspectRatio));
            target.moveCenter(above.center());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, face.smooth);
            painter.drawImage(target, frame);
        }
    }
    drawBadge(painter, QRect(0, side - bandHeight, side, bandHeight), face.badge);
    painter.end();
    return QPixmap::fromImage(canvas);
}

QPixmap drawnTitle(const std::string& title) {
    QPixmap pixmap(titleIconSize, titleIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(titleIconSize * 3 / 4);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, qt(title));
    return pixmap;
}

}  // namespace

StatusMenuIcon::StatusMenuIcon(platform::MainQueue& queue)
    : queue_(queue), tray_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, tray_.get(), [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
    });
    // A submenu once shown holds a window that cannot be taken down after the application is gone,
    // and this item may outlive it.
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, tray_.get(), [this] {
            tray_->setContextMenu(nullptr);
            menu_.reset();
        });
}

StatusMenuIcon::~StatusMenuIcon() { tray_->setContextMenu(nullptr); }

bool StatusMenuIcon::trayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void StatusMenuIcon::noteMissingTray() {
    static bool told = false;
    if (std::exchange(told, true)) return;
    std::cerr << tessel::L("시스템 트레이를 찾지 못했어요. 트레이가 켜지면 상태 아이콘이 나타나요.") << "\n";
}

std::unique_ptr<QMenu> StatusMenuIcon::buildMenu(const std::vector<StatusMenuItem>& items, platform::MainQueue& queue) {
    auto menu = std::make_unique<QMenu>();
    addRows(*menu, items, queue);
    return menu;
}

QIcon StatusMenuIcon::icon(const StatusFace& face) {
    if (!face.badge.empty()) return QIcon(badged(face));
    if (face.image && face.height > 0) {
        QImage frame = SpriteView::bitmap(*face.image, face.height / face.image->height() * pixelScale, trayAppearance(),
                                          face.smooth);
        if (!frame.isNull()) {
            frame.setDevicePixelRatio(pixelScale);
            return QIcon(QPixmap::fromImage(frame));
        }
    }
    return QIcon(drawnTitle(face.title));
}

void StatusMenuIcon::showFace(const StatusFace& face) {
    constexpr std::size_t keptFrames = 64;
    const std::string text = face.title + '\n' + face.badge;
    if (text != keptText_ || kept_.size() > keptFrames) {
        kept_.clear();
        keptText_ = text;
    }
    auto found = kept_.find(face.image.get());
    if (found == kept_.end()) found = kept_.emplace(face.image.get(), std::pair{face.image, icon(face)}).first;
    tray_->setIcon(found->second.second);
    tray_->setToolTip(qt(face.tooltip));
}

void StatusMenuIcon::show(const StatusFace& face, const std::vector<StatusMenuItem>& items) {
    auto menu = buildMenu(items, queue_);
    kept_.clear();  // the look or the panel's colours may have changed
    showFace(face);
    tray_->setContextMenu(menu.get());
    // The old menu may be the one on screen right now: it goes once its event has been handled.
    if (menu_) menu_.release()->deleteLater();
    menu_ = std::move(menu);
    if (!trayAvailable()) noteMissingTray();
    tray_->show();
}

}  // namespace kettlemoor
