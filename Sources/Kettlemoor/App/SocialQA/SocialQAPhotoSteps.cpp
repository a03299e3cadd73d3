// The photo step of both scripts: the joiner sends a photo to its friend nearby, the host sees it
// arrive whole in the friend's conversation.

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kettlemoor/App/SocialMenu/SocialLaunch.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAKit.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"

namespace kettlemoor {

using namespace SocialQAKit;

// Draws the sample photo and returns it as PNG bytes, or nothing when the encoding fails.
std::optional<std::string> SocialQARun::photo() {
    constexpr int width = 600, height = 400;
    constexpr double angle = 30 * std::numbers::pi / 180;
    QImage image(width, height, QImage::Format_RGB32);
    // The gradient runs through the centre at 30 degrees up from the horizontal, across the
    // whole picture.
    const QPointF centre(width / 2.0, height / 2.0);
    // Half the picture's extent along the gradient's direction: (600 × 0.866 + 400 × 0.5) / 2 is
    // about 359.8. The end colours therefore fall on two opposite corners.
    const double reach = (width * std::cos(angle) + height * std::sin(angle)) / 2;
    // The vertical part is negative because y grows downwards in Qt. Here it is about (311.6,
    // -179.9), from orange at the lower left to teal at the upper right.
    const QPointF along(reach * std::cos(angle), -reach * std::sin(angle));
    QLinearGradient gradient(centre - along, centre + along);
    gradient.setColorAt(0, QColor(255, 149, 0));
    gradient.setColorAt(1, QColor(48, 176, 199));
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is saved.
    QPainter(&image).fillRect(image.rect(), gradient);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
    return png.toStdString();
}

SocialQAStep SocialQARun::hostPhotoStep() {
    return {.name = "사진 받기 (근처, 원본 포함)", .wait = 30, .check = withFriend([](const SocialFriend& buddy) -> Verdict {
                const auto photo = SocialQAChecks::receivedPhoto(SocialLaunch::chats().lines(buddy.id));
                // Waits while no photo has come. Once there is one, its verdict is final and its
                // line is printed a single time.
                if (!photo) return undecided;
                SocialQALines::say(photo->line);
                return photo->passed;
            })};
}

SocialQAStep SocialQARun::joinPhotoStep() {
    return {.name = "사진 보내기 (근처)",
            .wait = 20,
            .run =
                [] {
                    // Without a friend or a sample nothing is sent, and the check then has no
                    // photo entry to find.
                    const auto buddy = SocialQARun::buddy();
                    auto sample = buddy ? SocialQARun::photo() : std::nullopt;
                    if (!sample) return;
                    SocialLaunch::photos().sendPhoto(std::move(*sample), buddy->id,
                                                     [](const std::optional<std::string>& refused) {
                                                         SocialQALines::say(refused ? "photo refused " + *refused
                                                                                    : std::string("photo sent"));
                                                     });
                },
            .check = untilFriend([](const SocialFriend& buddy) {
                // Success is judged by an own photo entry in the conversation; the callback's
                // answer is only printed.
                const auto lines = SocialLaunch::chats().lines(buddy.id);
                return std::ranges::any_of(lines, [](const SocialChat::Entry& entry) { return entry.mine && entry.photo; });
            })};
}

}  // namespace kettlemoor
