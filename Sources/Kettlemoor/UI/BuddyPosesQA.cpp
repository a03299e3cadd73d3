/*
 * Poses the shared buddy widget, gives the event loop a turn and paints the widget into a PNG,
 * once for each picture. The program's own singletons are driven for this: MotionStore turns the
 * buddy on and sets its boost, CursorBuddy puts the widget into a pose, and FriendMark is switched
 * to its qa mode for the reactions. The steps build on each other, since the boost of the last
 * swing pass is still set when the motion poses and the reactions are drawn.
 */
#include "Kettlemoor/UI/BuddyPosesQA.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "Desktop/EventLoopTurn.hpp"
#include "Kettlemoor/App/CursorBuddy.hpp"
#include "Kettlemoor/App/FriendMark.hpp"
#include "Kettlemoor/App/Reaction.hpp"
#include "Kettlemoor/Sprite/MotionStore.hpp"
#include "Kettlemoor/UI/DashboardSnapshot.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::BuddyPosesQA {
namespace {

constexpr double kScale = 3;
const QColor kLightBackground = QColor::fromRgbF(0.8f, 0.86f, 0.93f);

struct SwingPose {
    std::string_view name;
    double k;
    bool dizzy;
};
// The dizzy pose uses the same k as "rest", 0, so those two pictures differ by the dizzy flag
// alone.
constexpr SwingPose kSwingPoses[] = {{"rest", 0, false}, {"half", 0.5, false}, {"top", 1, false}, {"dizzy", 0, true}};

struct MotionPose {
    std::string_view name;
    bool windup;
    std::optional<double> fly;
};
const MotionPose kMotionPoses[] = {{"windup", true, std::nullopt}, {"fly", false, 0.6}};

// The view drawn over the background at kScale pixels per point; a view that is missing or has
// no size is skipped.
void writePicture(QWidget* view, const std::filesystem::path& to) {
    if (!view || view->width() <= 0 || view->height() <= 0) return;
    // width() and height() are whole numbers, so the casts lose nothing: a view of 40 by 50 points
    // gives an image of 120 by 150 pixels.
    QImage image(static_cast<int>(view->width() * kScale), static_cast<int>(view->height() * kScale),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw std::system_error(FileError::fileWriteUnknown);
    image.fill(kLightBackground);
    {
        // The inner block ends the painter before the image is encoded. Scaling the painter, not a
        // finished picture, has the widget draw itself at the larger size, so edges stay sharp.
        // DrawChildren without DrawWindowBackground keeps the light fill visible wherever the view
        // paints nothing.
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // The PNG is encoded in memory first, so a failed encoding leaves a file already at the target
    // untouched; it is truncated only once there are bytes to write.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty()) {
        throw std::system_error(FileError::fileWriteUnknown);
    }
    QFile file(QString::fromStdString(to.string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size()) {
        throw std::system_error(std::make_error_code(std::errc::io_error), to.string());
    }
}

}  // namespace

void renderBuddyPoses(const std::filesystem::path& folder) {
    auto& motion = MotionStore::shared();
    auto& buddy = CursorBuddy::shared();
    // Set before the buddy is switched on, so that it is already hidden when it comes up.
    CursorBuddy::qaHidden = true;
    motion.cursorBuddy.set(true);

    for (const BuddyBoost boost : {BuddyBoost::normal, BuddyBoost::big}) {
        motion.buddyBoost.set(boost);
        for (const auto& pose : kSwingPoses) {
            QWidget* view = buddy.qaPose(pose.k, pose.dizzy, false, std::nullopt);
            // The turn of the loop between posing and painting lets Qt handle events the new pose
            // has queued, such as layout, before the widget is rendered.
            desktop::turnEventLoop(0.1);
            writePicture(view, folder / ("desktop-buddy-" + std::string(rawValue(boost)) + "-" + std::string(pose.name) + ".png"));
        }
    }
    for (const auto& pose : kMotionPoses) {
        QWidget* view = buddy.qaPose(0, false, pose.windup, pose.fly);
        desktop::turnEventLoop(0.1);
        writePicture(view, folder / ("desktop-buddy-" + std::string(pose.name) + ".png"));
    }

    FriendMark::qa = true;
    for (const Reaction reaction : tessel::EnumCases<Reaction>::values) {
        // The moment scales with the reaction's own length: one with a duration of 2 is caught at
        // 0.8, one of 5 at 2.
        QWidget* view = buddy.qaPose(reaction, 0.4 * duration(reaction));
        desktop::turnEventLoop(0.1);
        writePicture(view, folder / ("desktop-buddy-react-" + std::string(rawValue(reaction)) + ".png"));
    }
    FriendMark::qa = false;
    motion.cursorBuddy.set(false);
}

}  // namespace kettlemoor::BuddyPosesQA
